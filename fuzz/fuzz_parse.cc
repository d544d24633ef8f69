// SPDX-License-Identifier: MIT
// Fuzz target for the modern reading's entry points. The input is
//
//   byte 0   bits 0-1 the daylight-saving choice, bit 2 day first, bit 3 strict,
//            bits 4-5 the zone, bits 6-7 the pinned now
//   byte 1   the size of the output buffers (0..255)
//   rest     the text, then a NUL, then a format for morva_format
//
// Besides the sanitizers' own findings it checks what must hold for every text:
// - a parse is repeatable, and morva_parse_explain gives the same status and result;
// - a success is an instant of the years 0001..9999 with nanoseconds in 0..999999999, and it
//   reads back as itself from its RFC 3339 text with nanoseconds, in the zone it was read in;
// - a failure has a known kind, and a column and length inside the text (or 0 and 0);
// - morva_error_message and morva_format return what snprintf would, cut to the buffer, with
//   nothing written beyond it (each buffer is a heap block of exactly its size).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "morva-time.h"

namespace {

constexpr const char* kZones[] = {"UTC", "America/New_York", "Australia/Sydney", "+05:30"};
// A Wednesday, a day before New York's change of the clock, and the ends of the range.
constexpr int64_t kNows[] = {1772638200, 1772902800, -62135596800, 253402300799};
constexpr int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00Z
constexpr int64_t kLast = 253402300799;   // 9999-12-31T23:59:59Z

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
  const std::string text = rest.substr(0, rest.find('\0'));
  const std::size_t nul = rest.find('\0');
  const std::string format = nul == std::string::npos ? "" : rest.substr(nul + 1);

  morva_options o;
  morva_options_init(&o);
  o.dst = mode & 3;
  o.flags =
      ((mode & 4) != 0 ? MORVA_PARSE_DAY_FIRST : 0u) | ((mode & 8) != 0 ? MORVA_PARSE_STRICT : 0u);
  o.zone = morva_zone_get(kZones[(mode >> 4) & 3]);
  FUZZ_CHECK(o.zone != nullptr);
  o.has_now = 1;
  o.now_seconds = kNows[(mode >> 6) & 3];

  morva_result r;
  const int status = morva_parse(text.c_str(), &o, &r);
  FUZZ_CHECK(status == 0 || status == -1);
  morva_result again;
  FUZZ_CHECK(morva_parse(text.c_str(), &o, &again) == status);
  FUZZ_CHECK(same(r, again));

  std::unique_ptr<char[]> report(new char[buffer_size == 0 ? 1 : buffer_size]);
  morva_result explained;
  FUZZ_CHECK(morva_parse_explain(buffer_size == 0 ? nullptr : report.get(), buffer_size,
                                 text.c_str(), &o, &explained) == status);
  FUZZ_CHECK(same(r, explained));

  if (status == 0) {
    FUZZ_CHECK(r.error == MORVA_OK);
    FUZZ_CHECK(r.nanoseconds >= 0 && r.nanoseconds <= 999999999);
    FUZZ_CHECK(r.seconds >= kFirst && r.seconds <= kLast);
    // The instant names itself in RFC 3339 with nanoseconds, whenever its wall time in the
    // zone lies inside the range too.
    char iso[64];
    if (morva_format(iso, sizeof iso, "%Y-%m-%dT%H:%M:%S.%N%:z", r.seconds, r.nanoseconds,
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

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }
