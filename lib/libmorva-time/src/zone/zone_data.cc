// SPDX-License-Identifier: MIT
// The memory of a Zone: its one block, how it is laid out, released and finished, and the UTC
// zone that glibc falls back to.
#include "zone/zone_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zone/zone.h"

namespace morva::detail {

namespace {

constexpr std::size_t align_up(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void ZoneDeleter::operator()(const Zone* z) const {
  // The block was allocated writable; only the handle is const.
  std::free(const_cast<Zone*>(z));
}

bool zone_allocate(uint32_t transitions, uint32_t types, uint32_t leaps, uint32_t chars,
                   ZoneBuilder* out) {
  // Counts are 32-bit, so every size below fits 64 bits without overflow.
  uint64_t size = align_up(sizeof(Zone), alignof(int64_t));
  const uint64_t at_transitions = size;
  size += uint64_t{transitions} * sizeof(int64_t);
  const uint64_t at_leaps = size;
  size += uint64_t{leaps} * sizeof(LeapRecord);
  const uint64_t at_buckets = size;
  size += (uint64_t{transitions} + 1) * sizeof(uint32_t);
  size = align_up(static_cast<std::size_t>(size), alignof(ZoneType));
  const uint64_t at_types = size;
  size += uint64_t{types} * sizeof(ZoneType);
  const uint64_t at_transition_types = size;
  size += transitions;
  const uint64_t at_chars = size;
  size += chars;
  if (size > SIZE_MAX / 2) return false;
  auto* const block = static_cast<unsigned char*>(std::calloc(1, static_cast<std::size_t>(size)));
  if (block == nullptr) return false;
  Zone* const z = reinterpret_cast<Zone*>(block);
  out->zone = z;
  out->transitions = reinterpret_cast<int64_t*>(block + at_transitions);
  out->leaps = reinterpret_cast<LeapRecord*>(block + at_leaps);
  out->buckets = reinterpret_cast<uint32_t*>(block + at_buckets);
  out->types = reinterpret_cast<ZoneType*>(block + at_types);
  out->transition_types = block + at_transition_types;
  out->chars = reinterpret_cast<char*>(block + at_chars);
  z->transitions = out->transitions;
  z->transition_types = out->transition_types;
  z->types = out->types;
  z->leaps = out->leaps;
  z->buckets = out->buckets;
  z->chars = out->chars;
  z->transition_count = transitions;
  z->type_count = types;
  z->leap_count = leaps;
  z->char_count = chars;
  z->bytes = static_cast<std::size_t>(size);
  return true;
}

namespace {

// The narrowest buckets of which there are no more than transitions: with transitions spread
// as the zone database spreads them (a few a year at most) each holds one or two.
void index_transitions(const int64_t* t, uint32_t n, uint32_t* buckets, uint32_t* shift) {
  *shift = 0;
  if (n == 0) return;
  // The span as unsigned: crafted data may put the transitions at both ends of int64.
  const uint64_t first = static_cast<uint64_t>(t[0]);
  const uint64_t span = static_cast<uint64_t>(t[n - 1]) - first;
  while (*shift < 63 && (span >> *shift) >= n) ++*shift;
  const uint64_t count = (span >> *shift) + 1;  // buckets 0 .. span >> shift
  uint32_t j = 0;
  for (uint64_t b = 0; b < count; ++b) {
    const uint64_t start = (b << *shift);  // from the first transition
    while (j + 1 < n && static_cast<uint64_t>(t[j + 1]) - first <= start) ++j;
    buckets[b] = j;
  }
  buckets[count] = n - 1;
}

}  // namespace

ZonePtr zone_finish(ZoneBuilder& b) {
  Zone* const z = b.zone;
  index_transitions(z->transitions, z->transition_count, b.buckets, &z->bucket_shift);
  // Before the first transition glibc uses the first type that is not daylight time, or the
  // first type when all are.
  z->initial_type = 0;
  for (uint32_t i = 0; i < z->type_count; ++i) {
    if (!z->types[i].isdst) {
      z->initial_type = i;
      break;
    }
  }
  int64_t shift = 0;
  for (uint32_t i = 0; i < z->type_count; ++i) {
    const int64_t m = magnitude(z->types[i].offset);
    if (m > shift) shift = m;
  }
  if (z->has_rule || z->posix_only) {
    for (const PosixHalf& h : z->rule.half) {
      const int64_t m = magnitude(h.offset);
      if (m > shift) shift = m;
    }
  }
  int64_t correction = 0;
  for (uint32_t i = 0; i < z->leap_count; ++i) {
    const int64_t m = magnitude(z->leaps[i].correction);
    if (m > correction) correction = m;
  }
  z->max_shift = shift + correction;
  b.zone = nullptr;
  return ZonePtr(z);
}

void zone_discard(ZoneBuilder& b) {
  std::free(b.zone);
  b.zone = nullptr;
}

ZonePtr zone_utc_default() {
  ZoneBuilder b{};
  if (!zone_allocate(0, 0, 0, 4, &b)) return nullptr;
  std::memcpy(b.chars, "UTC", 4);
  b.zone->posix_only = true;
  // Both halves at offset 0 with the same (empty) rule: never daylight time.
  b.zone->rule = {};
  return zone_finish(b);
}

const char* zone_error_name(ZoneError e) {
  switch (e) {
    case ZoneError::kNone:
      return "none";
    case ZoneError::kNotTzif:
      return "not TZif data";
    case ZoneError::kMalformed:
      return "malformed TZif data";
    case ZoneError::kNoMemory:
      return "out of memory";
    case ZoneError::kCannotOpen:
      return "cannot open";
    case ZoneError::kNotRegular:
      return "not a regular file";
    case ZoneError::kIsDirectory:
      return "a directory";
    case ZoneError::kTooLarge:
      return "too large";
    case ZoneError::kReadError:
      return "read error";
    case ZoneError::kBadRule:
      return "POSIX TZ text not taken";
  }
  return "unknown";
}

}  // namespace morva::detail
