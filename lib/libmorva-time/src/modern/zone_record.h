// SPDX-License-Identifier: MIT
// The record of a result's zone in the detail area: its layout, its check value, and the
// writing of the records whose first words are the same at every parse (the text's own offset,
// UTC, the process's zone), inline, as most successful parses write one of them.
#ifndef MORVA_TIME_MODERN_ZONE_RECORD_H
#define MORVA_TIME_MODERN_ZONE_RECORD_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "morva-time.h"
#include "zone/zone_registry.h"

namespace morva::detail {

enum class ZoneKind : uint8_t {
  kUtc = 1,     // "UTC"
  kOffset = 2,  // the result's utc_offset
  kNamed = 3,   // a name of the zone database, kept in the record
  kLocal = 4,   // the process's zone, named when asked
};

// The longest name kept: every name that a zone handle or a text can give is shorter.
inline constexpr std::size_t kNameBytes = sizeof(morva_zone::name);

// The record's layout and version: a record of another layout (another build's, or bytes that
// never were a record) has another tag, or fails the check.
inline constexpr uint32_t kZoneRecordTag = 0x5a54564d;  // "MVTZ"
inline constexpr uint32_t kZoneRecordVersion = 1;

// The record at the start of the detail area. The name follows it, in words of eight bytes, the
// last one padded with zero bytes; nothing after that is written.
struct ZoneRecord {
  uint32_t tag;
  uint32_t version;
  uint8_t kind;
  uint8_t length;  // of the name, kNamed only
  uint8_t reserved[6];
  uint64_t check;
};
inline constexpr std::size_t kNameAt = sizeof(ZoneRecord);
static_assert(sizeof(ZoneRecord) == 3 * sizeof(uint64_t), "the record is three words");
static_assert(kNameAt + kNameBytes <= sizeof(morva_result::detail), "the record must fit");

// A mix of the record, its name's words and the result's instant and offset, so that a record
// left beside another result's fields, or altered, is not taken. Words, not bytes: a parse pays
// for it on every result.
class Check {
 public:
  constexpr explicit Check(const ZoneRecord& z) {
    mix(uint64_t{z.tag} << 32 | z.version);
    mix(uint64_t{z.kind} << 8 | z.length);
  }
  // Each word is multiplied by a constant of its own and the products summed: the products do
  // not wait for one another, where a chain of mixes would make every parse wait for them all.
  [[gnu::always_inline]] constexpr void mix(uint64_t w) {
    sum_ += (w ^ (w >> 31)) * (0x9e3779b97f4a7c15u + 2 * count_++);
  }
  [[gnu::always_inline]] constexpr uint64_t with(const morva_result& r) {
    mix(static_cast<uint64_t>(r.seconds));
    mix(static_cast<uint32_t>(r.utc_offset));
    const uint64_t h = sum_ * 0xbf58476d1ce4e5b9u;
    return h ^ (h >> 29);
  }

 private:
  uint64_t sum_ = 0x6d6f7276612d746du;
  uint64_t count_ = 0;
};

// The record of a kind without a name (kUtc, kOffset, kLocal) for the result's instant and
// offset, already written: the record and the first part of its check are constants, stored as
// the words they are.
template <ZoneKind kKind>
[[gnu::always_inline]] inline void write_plain_zone_record(morva_result* result) {
  static_assert(kKind != ZoneKind::kNamed, "a name is written with its record");
  static constexpr ZoneRecord kRecord{
      kZoneRecordTag, kZoneRecordVersion, static_cast<uint8_t>(kKind), 0, {}, 0};
  static constexpr auto kWords = std::bit_cast<std::array<uint64_t, 3>>(kRecord);
  static constexpr Check kPrefix(kRecord);
  Check check = kPrefix;
  result->detail[0] = kWords[0];
  result->detail[1] = kWords[1];
  result->detail[2] = check.with(*result);
}

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_ZONE_RECORD_H
