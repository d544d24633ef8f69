// SPDX-License-Identifier: MIT
// Fuzz target for morva_find. The input is
//
//   byte 0   bits 0-1 the daylight-saving choice, bit 2 day first, bit 3 strict,
//            bits 4-5 the zone, bits 6-7 the pinned now
//   byte 1   where the search starts, as a share of the text (0..255 of 255)
//   rest     the text, any bytes, NUL included, in a heap block of exactly its size
//
// Besides the sanitizers' own findings (a read past the text's end among them) it checks what
// must hold for every text:
// - a search that finds nothing says so with MORVA_OK, and one that finds a date gives a span
//   inside [from, length), with no NUL, line end or byte outside ASCII in it;
// - the result is exactly morva_parse's for the span alone, and a search repeated from the same
//   offset gives the same span and result;
// - searching on from each span's end visits spans in order, each after the one before, and
//   ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "morva-time.h"

namespace {

constexpr const char* kZones[] = {"UTC", "America/New_York", "Australia/Lord_Howe",
                                  "Pacific/Chatham"};
// A Wednesday, a day before New York's change of the clock, and the ends of the range.
constexpr int64_t kNows[] = {1772638200, 1772902800, -62135596800, 253402300799};

bool same(const morva_result& a, const morva_result& b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds && a.utc_offset == b.utc_offset &&
         a.fields == b.fields && a.warnings == b.warnings && a.error == b.error &&
         a.error_column == b.error_column && a.error_length == b.error_length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  const std::size_t length = size - 2;
  // Exactly the text's bytes, with nothing after them to stop a read that runs past the end.
  std::unique_ptr<char[]> text(new char[length == 0 ? 1 : length]);
  std::memcpy(text.get(), data + 2, length);
  const std::size_t first = length * data[1] / 255;

  morva_options o;
  morva_options_init(&o);
  o.dst = mode & 3;
  o.flags =
      ((mode & 4) != 0 ? MORVA_PARSE_DAY_FIRST : 0u) | ((mode & 8) != 0 ? MORVA_PARSE_STRICT : 0u);
  o.zone = morva_zone_get(kZones[(mode >> 4) & 3]);
  o.has_now = 1;
  o.now_seconds = kNows[(mode >> 6) & 3];
  FUZZ_CHECK(o.zone != nullptr);

  std::size_t from = first;
  std::size_t previous_end = first;
  for (std::size_t round = 0;; ++round) {
    FUZZ_CHECK(round <= length);  // each span moves the search on by at least a byte
    std::size_t start = 0;
    std::size_t end = 0;
    morva_result r;
    const int status = morva_find(text.get(), length, from, &o, &start, &end, &r);
    if (status != 0) {
      FUZZ_CHECK(status == -1);
      FUZZ_CHECK(r.error == MORVA_OK);
      break;
    }
    FUZZ_CHECK(start >= previous_end && start < end && end <= length);
    const std::string span(text.get() + start, end - start);
    for (const char c : span) {
      const auto u = static_cast<unsigned char>(c);
      FUZZ_CHECK(u != 0 && u != '\n' && u != '\r' && u < 0x80);
    }
    morva_result parsed;
    FUZZ_CHECK(morva_parse(span.c_str(), &o, &parsed) == 0);
    FUZZ_CHECK(same(r, parsed));
    std::size_t start2 = 0;
    std::size_t end2 = 0;
    morva_result again;
    FUZZ_CHECK(morva_find(text.get(), length, from, &o, &start2, &end2, &again) == 0);
    FUZZ_CHECK(start2 == start && end2 == end && same(again, r));
    previous_end = end;
    from = end;
  }
  return 0;
}
