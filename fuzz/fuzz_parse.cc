// SPDX-License-Identifier: MIT
// Fuzz target for the modern reading's entry points. The input is
//
//   byte 0   bits 0-1 the daylight-saving choice, bit 2 day first, bit 3 strict,
//            bits 4-5 the zone, bits 6-7 the pinned now
//   byte 1   the size of the output buffers (0..255)
//   rest     the text, then a NUL, then a format for morva_format, then perhaps a NUL and the
//            options' bytes, each of which may be missing (an input without them reads as
//            bytes 0 and 1 say):
//            0  now: 0 as byte 0 says, 1..15 an end of a range (of 64 bits, of the years
//               0001..9999, where a zone's wall clock leaves them), 16..255 the next 8 bytes
//            1  nanoseconds of now: 0, 999999999, 1, -1 or 10^9 (refused), else from the byte
//            2  the zone: 0 as byte 0 says, else one of a few more, or none (the process's
//               zone, TZ among the fuzz zones)
//            3  the record's size: 0 its own, else any size up to 16 bytes past it, so that
//               older records and sizes that end inside a field are met
//            4  bits 0-1 the choice of year for a date without one (none, past, future,
//               nearest), the rest flags this library does not know, ORed in (they change
//               nothing)
//            5  the daylight-saving choice as a raw value: 0 as byte 0 says, else 128 less it
//            6  a byte past the record, for a size past it (non-zero: refused)
//
// Besides the sanitizers' own findings it checks what must hold for every text:
// - a parse is repeatable, and morva_parse_explain gives the same status and result (also -1
//   for a null result, as morva_parse): the explaining parse always runs the grammar and the
//   general resolver, so this is also the check that the fast readers of timestamps, mail
//   dates and epoch seconds give exactly what the grammar gives;
// - a record of any size is read only as far as its size says (it is a heap block of exactly
//   that size), is refused when the size ends inside a field or a value cannot be read, and
//   otherwise reads as the whole record with the fields it lacks at their defaults;
// - a success is an instant of the years 0001..9999, or up to a day beyond them (a wall time
//   at their ends read at an offset), with nanoseconds in 0..999999999, and it
//   reads back as itself from its RFC 3339 text with nanoseconds, in the zone it was read in;
// - a failure has a known kind, and a column and length inside the text (or 0 and 0);
// - morva_parse_n of the text with its length, and each of its copies in a batch, gives the
//   same answer, reading no byte past the length; a NUL among the bytes is refused;
// - morva_result_zone names a zone for a success and none for a failure, cut as snprintf;
// - morva_find's first date is a span inside the text with the span's own parse as result;
// - morva_error_message and morva_format return what snprintf would, cut to the buffer, with
//   nothing written beyond it (each buffer is a heap block of exactly its size), and the
//   message of a shorter text than the one parsed reads no byte past it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_environment.h"
#include "morva-time.h"

namespace {

constexpr const char* kZones[] = {"UTC", "America/New_York", "Australia/Sydney", "+05:30"};
// Zones whose offsets are far from whole hours or change often, and fixed offsets at the ends.
constexpr const char* kMoreZones[] = {"Australia/Lord_Howe",
                                      "Pacific/Chatham",
                                      "Africa/Casablanca",
                                      "Europe/Dublin",
                                      "Pacific/Kiritimati",
                                      "Pacific/Niue",
                                      "+14:00",
                                      "-12:00"};
// A Wednesday, a day before New York's change of the clock, and the ends of the range.
constexpr int64_t kNows[] = {1772638200, 1772902800, -62135596800, 253402300799};
constexpr int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00Z
constexpr int64_t kLast = 253402300799;   // 9999-12-31T23:59:59Z
// The ends: of 64 bits, of the years 0001..9999 and a second past each, the first day (still
// the year 0 west of Greenwich) and the last half day (the year 10000 east of it), the epoch.
constexpr int64_t kEnds[] = {
    INT64_MIN,      INT64_MIN + 1, INT64_MAX,    INT64_MAX - 1, kFirst, kFirst - 1,
    kFirst + 86399, kLast,         kLast + 1,    kLast - 43199, 0,      -1,
    INT32_MIN,      INT32_MAX,     INT64_MIN / 2};
// The sizes at which a record ends on a whole field: flags, dst, has_now, now_seconds,
// now_nanoseconds, reserved, zone.
constexpr std::size_t kFieldEnds[] = {8, 12, 16, 24, 28, 32, sizeof(morva_options)};

bool whole_fields(std::size_t size) {
  if (size > sizeof(morva_options)) return size % alignof(morva_options) == 0;
  for (const std::size_t end : kFieldEnds)
    if (size == end) return true;
  return false;
}

bool same(const morva_result& a, const morva_result& b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds && a.utc_offset == b.utc_offset &&
         a.fields == b.fields && a.warnings == b.warnings && a.error == b.error &&
         a.error_column == b.error_column && a.error_length == b.error_length;
}

// A text written into a heap block of exactly `size` bytes, as snprintf would cut it.
void check_cut(const char* written, std::size_t size, const std::string& whole) {
  if (size == 0) return;
  const std::size_t kept = whole.size() < size - 1 ? whole.size() : size - 1;
  FUZZ_CHECK(std::memcmp(written, whole.data(), kept) == 0);
  FUZZ_CHECK(written[kept] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  const std::size_t buffer_size = data[1];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t nul = rest.find('\0');
  const std::string text = rest.substr(0, nul);
  const std::string after = nul == std::string::npos ? "" : rest.substr(nul + 1);
  const std::size_t second_nul = after.find('\0');
  const std::string format = after.substr(0, second_nul);
  const std::string tail = second_nul == std::string::npos ? "" : after.substr(second_nul + 1);
  const auto option = [&tail](std::size_t i) {
    return i < tail.size() ? static_cast<uint8_t>(tail[i]) : uint8_t{0};
  };

  morva_options o;
  morva_options_init(&o);
  o.dst = mode & 3;
  o.flags =
      ((mode & 4) != 0 ? MORVA_PARSE_DAY_FIRST : 0u) | ((mode & 8) != 0 ? MORVA_PARSE_STRICT : 0u);
  o.zone = morva_zone_get(kZones[(mode >> 4) & 3]);
  FUZZ_CHECK(o.zone != nullptr);
  o.has_now = 1;
  o.now_seconds = kNows[(mode >> 6) & 3];

  if (const uint8_t now = option(0); now >= 1 && now <= std::size(kEnds)) {
    o.now_seconds = kEnds[now - 1];
  } else if (now > std::size(kEnds) && tail.size() >= 9) {
    std::memcpy(&o.now_seconds, tail.data() + 1, sizeof o.now_seconds);
  }
  constexpr int32_t kNanos[] = {0, 999999999, 1, -1, 1000000000};
  const uint8_t nanos = option(1);
  o.now_nanoseconds = nanos < std::size(kNanos) ? kNanos[nanos] : nanos * 3921568;
  // The process's zone is set at every input, so that an input reads alike wherever it runs.
  const bool process_zone = option(2) > std::size(kMoreZones);
  use_fuzz_zone(kFuzzZones[process_zone ? option(2) & 7 : 0]);
  if (option(2) != 0) {
    if (process_zone) {
      o.zone = nullptr;
    } else {
      o.zone = morva_zone_get(kMoreZones[option(2) - 1]);
      FUZZ_CHECK(o.zone != nullptr);
    }
  }
  // Its low two bits choose the year of a date written without one (none, past, future,
  // nearest); the rest are flags this library does not know.
  constexpr uint32_t kPrefer[] = {0, MORVA_PARSE_PREFER_PAST, MORVA_PARSE_PREFER_FUTURE,
                                  MORVA_PARSE_PREFER_NEAREST};
  o.flags |= kPrefer[option(4) & 3] | (static_cast<uint32_t>(option(4) >> 2) << 8);
  if (option(5) != 0) o.dst = static_cast<int32_t>(option(5)) - 128;
  const std::size_t record_size = option(3) == 0 ? sizeof o : option(3) % (sizeof o + 17);
  o.size = static_cast<uint32_t>(record_size);

  // The record as a caller of another version holds it: exactly its size on the heap (room
  // for the size field at least), the bytes past this version's record zero or the input's.
  const std::size_t block = record_size < sizeof o.size ? sizeof o.size : record_size;
  std::unique_ptr<unsigned char[]> held(new unsigned char[block]());
  std::memcpy(held.get(), &o, block < sizeof o ? block : sizeof o);
  if (block > sizeof o) held[block - 1] = option(6);
  const auto* record = reinterpret_cast<const morva_options*>(held.get());

  // What the record reads as: refused, or the whole record with the missing fields at their
  // defaults (no now, the clock's; no zone, the process's).
  morva_options full;
  morva_options_init(&full);
  std::memcpy(&full, &o, record_size < sizeof o ? record_size : sizeof o);
  full.size = sizeof full;
  const bool refused =
      !whole_fields(record_size) || (record_size > sizeof o && option(6) != 0) ||
      full.dst < MORVA_DST_COMPATIBLE || full.dst > MORVA_DST_REJECT ||
      (full.has_now != 0 && (full.now_nanoseconds < 0 || full.now_nanoseconds > 999999999));
  // Without a pinned now the clock is read, and two parses may see two seconds.
  const bool pinned = full.has_now != 0;

  morva_result r;
  const int status = morva_parse(text.c_str(), record, &r);
  FUZZ_CHECK(status == 0 || status == -1);
  if (refused) {
    FUZZ_CHECK(status == -1 && r.error == MORVA_ERROR_ARGUMENT);
    char report[64];
    morva_result explained;
    FUZZ_CHECK(morva_parse_explain(report, sizeof report, text.c_str(), record, &explained) == -1);
    FUZZ_CHECK(explained.error == MORVA_ERROR_ARGUMENT);
    return 0;
  }
  if (pinned) {
    morva_result whole;
    FUZZ_CHECK(morva_parse(text.c_str(), &full, &whole) == status);
    FUZZ_CHECK(same(r, whole));
  }
  // The same arguments with a null result are refused by both calls.
  FUZZ_CHECK(morva_parse(text.c_str(), record, nullptr) == -1);
  FUZZ_CHECK(morva_parse_explain(nullptr, 0, text.c_str(), record, nullptr) == -1);
  // What is compared below is read in the record's zone with the record's now.
  o = full;

  morva_result again;
  const int again_status = morva_parse(text.c_str(), record, &again);
  if (pinned) FUZZ_CHECK(again_status == status && same(r, again));

  std::unique_ptr<char[]> report(new char[buffer_size == 0 ? 1 : buffer_size]);
  morva_result explained;
  const int explained_status = morva_parse_explain(buffer_size == 0 ? nullptr : report.get(),
                                                   buffer_size, text.c_str(), record, &explained);
  if (pinned) FUZZ_CHECK(explained_status == status && same(r, explained));

  if (status == 0) {
    FUZZ_CHECK(r.error == MORVA_OK);
    FUZZ_CHECK(r.nanoseconds >= 0 && r.nanoseconds <= 999999999);
    FUZZ_CHECK(r.seconds >= kFirst - 86400 && r.seconds <= kLast + 86401);
    // The instant names itself in RFC 3339 with nanoseconds, whenever its wall time in the
    // zone lies inside the range too.
    char iso[64];
    if (pinned && morva_format(iso, sizeof iso, "%Y-%m-%dT%H:%M:%S.%N%:z", r.seconds, r.nanoseconds,
                               o.zone) != 0) {
      morva_result back;
      FUZZ_CHECK(morva_parse(iso, &o, &back) == 0);
      FUZZ_CHECK(back.seconds == r.seconds && back.nanoseconds == r.nanoseconds);
    }
  } else {
    FUZZ_CHECK(r.error >= MORVA_ERROR_SYNTAX && r.error <= MORVA_ERROR_REPEATED_TIME);
    FUZZ_CHECK(r.error != MORVA_ERROR_ARGUMENT);
    FUZZ_CHECK(r.error_column >= 0 && r.error_length >= 0);
    FUZZ_CHECK(r.error_column == 0 ? r.error_length == 0
                                   : static_cast<std::size_t>(r.error_column) - 1 +
                                             static_cast<std::size_t>(r.error_length) <=
                                         text.size());
    FUZZ_CHECK(*morva_error_text(r.error) != '\0');
  }

  // The same text with its length, in a block of exactly that length, and among others in a
  // batch: the same answer. The input's bytes up to the format, NUL included, are read no
  // further than their length; a NUL among them is refused.
  {
    std::unique_ptr<char[]> exact(new char[text.size() + 1]);
    std::memcpy(exact.get(), text.data(), text.size());
    morva_result with_length;
    const int n_status = morva_parse_n(exact.get(), text.size(), record, &with_length);
    if (pinned) FUZZ_CHECK(n_status == status && same(r, with_length));
    const std::size_t raw_length = nul == std::string::npos ? rest.size() : nul + 1;
    std::unique_ptr<char[]> raw(new char[raw_length + 1]);
    std::memcpy(raw.get(), rest.data(), raw_length);
    morva_result raw_result;
    const int raw_status = morva_parse_n(raw.get(), raw_length, record, &raw_result);
    if (nul != std::string::npos) FUZZ_CHECK(raw_status == -1 && raw_result.error != MORVA_OK);

    const char* texts[] = {exact.get(), "2024-03-10T14:22:01Z", exact.get()};
    const std::size_t lengths[] = {text.size(), 20, text.size()};
    int64_t seconds[3];
    int32_t nanoseconds[3];
    int32_t errors[3];
    const std::size_t failed =
        morva_parse_batch(texts, lengths, 3, record, seconds, nanoseconds, errors);
    FUZZ_CHECK(failed <= 3);
    FUZZ_CHECK(errors[1] == MORVA_OK && seconds[1] == 1710080521 && nanoseconds[1] == 0);
    if (pinned) {
      FUZZ_CHECK(failed == (status == 0 ? 0u : 2u));
      for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        FUZZ_CHECK(errors[i] == r.error);
        FUZZ_CHECK(seconds[i] == (status == 0 ? r.seconds : 0));
        FUZZ_CHECK(nanoseconds[i] == (status == 0 ? r.nanoseconds : 0));
      }
    }
  }

  // The zone of the result, whole and cut to a block of exactly the buffer's size.
  {
    char zone_name[256];
    const std::size_t zone_length = morva_result_zone(zone_name, sizeof zone_name, &r);
    FUZZ_CHECK(zone_length < sizeof zone_name);
    FUZZ_CHECK(std::strlen(zone_name) == zone_length);
    FUZZ_CHECK(status == 0 ? zone_length > 0 : zone_length == 0);
    std::unique_ptr<char[]> cut(new char[buffer_size == 0 ? 1 : buffer_size]);
    FUZZ_CHECK(morva_result_zone(buffer_size == 0 ? nullptr : cut.get(), buffer_size, &r) ==
               zone_length);
    check_cut(cut.get(), buffer_size, zone_name);
  }

  // The first date in the text is a span inside it whose result is the span's own parse.
  {
    std::size_t begin = 0;
    std::size_t end = 0;
    morva_result found;
    const int found_status = morva_find(text.data(), text.size(), 0, record, &begin, &end, &found);
    FUZZ_CHECK(found_status == 0 || found_status == -1);
    if (found_status == 0) {
      FUZZ_CHECK(begin < end && end <= text.size());
      morva_result span;
      const int span_status = morva_parse_n(text.data() + begin, end - begin, record, &span);
      if (pinned) FUZZ_CHECK(span_status == 0 && same(found, span));
    } else {
      FUZZ_CHECK(found.error == MORVA_OK);
    }
  }

  // The message, whole and cut.
  char whole_message[2048];
  const std::size_t message_length =
      morva_error_message(whole_message, sizeof whole_message, text.c_str(), &r);
  FUZZ_CHECK(message_length < sizeof whole_message);
  FUZZ_CHECK(std::strlen(whole_message) == message_length);
  std::unique_ptr<char[]> message(new char[buffer_size == 0 ? 1 : buffer_size]);
  FUZZ_CHECK(morva_error_message(buffer_size == 0 ? nullptr : message.get(), buffer_size,
                                 text.c_str(), &r) == message_length);
  check_cut(message.get(), buffer_size, whole_message);
  // The same result with a shorter text, in a block of exactly its length: the message reads
  // no further than its NUL.
  if (status != 0) {
    const std::size_t shorter = buffer_size % (text.size() + 1);
    std::unique_ptr<char[]> part(new char[shorter + 1]);
    std::memcpy(part.get(), text.data(), shorter);
    part[shorter] = '\0';
    char cut_message[2048];
    FUZZ_CHECK(morva_error_message(cut_message, sizeof cut_message, part.get(), &r) <
               sizeof cut_message);
  }

  // The format given, in a block of exactly the buffer's size.
  if (status == 0 && buffer_size > 0) {
    std::unique_ptr<char[]> out(new char[buffer_size]);
    const std::size_t n =
        morva_format(out.get(), buffer_size, format.c_str(), r.seconds, r.nanoseconds, o.zone);
    FUZZ_CHECK(n < buffer_size);
    if (n != 0) FUZZ_CHECK(std::strlen(out.get()) == n);
  }
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  use_fuzz_zone(kFuzzZones[0]);
  return 0;
}
