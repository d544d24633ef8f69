// SPDX-License-Identifier: MIT
// Writes TZif data for tests: a zone described field by field, encoded as RFC 8536 lays it
// out, so that tests can craft valid files and then break them in one place.
#ifndef MORVA_TIME_TESTS_ZONE_TZIF_BYTES_H
#define MORVA_TIME_TESTS_ZONE_TZIF_BYTES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Encoded in six bytes. The offset is in seconds east of UTC, and abbr is a byte index into
// TzifSpec::chars: in "LMT\0STD\0DST\0", 8 selects DST.
struct TzifType {
  int32_t offset;
  uint8_t isdst;
  uint8_t abbr;
};

struct TzifSpec {
  char version = '2';  // '\0' for version 1
  std::vector<int64_t> transitions;
  // One index into types per transition, in the same order. The header counts only the
  // transitions, so a different length here shifts everything after it.
  std::vector<uint8_t> transition_types;
  std::vector<TzifType> types;
  std::string chars;  // the abbreviations, each with its NUL
  // Each pair is an instant and the total correction from then on, not the step.
  std::vector<std::pair<int64_t, int32_t>> leaps;
  std::string footer;       // without the newlines
  bool indicators = false;  // write standard/wall and UT/local indicators (all 0)
};

inline void put32(std::string& out, uint32_t v) {
  // Most significant byte first, as TZif requires: 3600 becomes 00 00 0E 10.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
inline void put64(std::string& out, uint64_t v) {
  put32(out, static_cast<uint32_t>(v >> 32));
  put32(out, static_cast<uint32_t>(v));
}

// Writes 44 bytes, with the counts at offsets 20, 24, 28, 32, 36 and 40. Tests patch counts by
// these offsets, so their order must stay.
inline void tzif_header(std::string& out, char version, uint32_t isut, uint32_t isstd,
                        uint32_t leap, uint32_t time, uint32_t type, uint32_t chars) {
  out += "TZif";
  out.push_back(version);
  out.append(15, '\0');
  for (uint32_t v : {isut, isstd, leap, time, type, chars}) put32(out, v);
}

inline void tzif_block(std::string& out, const TzifSpec& s, bool wide) {
  for (int64_t t : s.transitions) {
    if (wide) {
      put64(out, static_cast<uint64_t>(t));
    } else {
      // Only the low 32 bits are kept, so 2^32 + 5 is written as 5; the wide block holds the full
      // time.
      put32(out, static_cast<uint32_t>(static_cast<int32_t>(t)));
    }
  }
  for (uint8_t i : s.transition_types) out.push_back(static_cast<char>(i));
  for (const TzifType& t : s.types) {
    put32(out, static_cast<uint32_t>(t.offset));
    out.push_back(static_cast<char>(t.isdst));
    out.push_back(static_cast<char>(t.abbr));
  }
  out += s.chars;
  for (const auto& [when, correction] : s.leaps) {
    if (wide) {
      put64(out, static_cast<uint64_t>(when));
    } else {
      put32(out, static_cast<uint32_t>(static_cast<int32_t>(when)));
    }
    put32(out, static_cast<uint32_t>(correction));
  }
  if (s.indicators) out.append(2 * s.types.size(), '\0');
}

inline std::string tzif_bytes(const TzifSpec& s) {
  std::string out;
  const auto n = [](std::size_t v) { return static_cast<uint32_t>(v); };
  const uint32_t indicators = s.indicators ? n(s.types.size()) : 0;
  tzif_header(out, s.version, indicators, indicators, n(s.leaps.size()), n(s.transitions.size()),
              n(s.types.size()), n(s.chars.size()));
  tzif_block(out, s, false);
  // Version 1 ends after the 32-bit block, with no second header or footer.
  if (s.version == '\0') return out;
  tzif_header(out, s.version, indicators, indicators, n(s.leaps.size()), n(s.transitions.size()),
              n(s.types.size()), n(s.chars.size()));
  tzif_block(out, s, true);
  // An empty footer still gives both newlines.
  out += "\n" + s.footer + "\n";
  return out;
}

#endif  // MORVA_TIME_TESTS_ZONE_TZIF_BYTES_H
