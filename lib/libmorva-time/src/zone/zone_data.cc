// SPDX-License-Identifier: MIT
// The memory of a Zone: its one block, how it is laid out, released and finished, and the UTC
// zone that glibc falls back to.
#include "zone/zone_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "civil/civil.h"
#include "zone/rule_table.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

constexpr std::size_t align_up(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

// UTC named "UTC", as zone_finish would build it from a POSIX text alone.
constexpr char kUtcChars[] = "UTC";
constexpr ZoneType kUtcTypes[2] = {{0, 0, false}, {0, 0, true}};
constexpr Zone kUtcDefault = {
    .transitions = nullptr,
    .transition_types = nullptr,
    .types = kUtcTypes,
    .leaps = nullptr,
    .chars = kUtcChars,
    .buckets = nullptr,
    .bucket_shift = 0,
    .transition_count = 0,
    .timeline_count = 0,
    .type_count = 0,
    .leap_count = 0,
    .char_count = sizeof kUtcChars,
    .initial_type = 0,
    .before_type = 0,
    .posix_only = true,
    .has_rule = false,
    .rule = {},
    .fast_first = days_from_civil(kTmYearFirst, 1, 1) * kSecondsPerDay,
    .fast_last = days_from_civil(kTmYearLast + 1, 1, 1) * kSecondsPerDay - 1,
    .max_shift = 0,
    .bytes = 0,
};

}  // namespace

void ZoneDeleter::operator()(const Zone* z) const {
  if (z == &kUtcDefault) return;
  // The block was allocated writable; only the handle is const.
  std::free(const_cast<Zone*>(z));
}

bool zone_allocate(const ZoneCounts& c, ZoneBuilder* out) {
  // Counts are 32-bit, so every size below fits 64 bits without overflow.
  const uint64_t timeline = uint64_t{c.transitions} + c.rule_entries;
  const uint64_t types = uint64_t{c.types} + 2;
  uint64_t size = align_up(sizeof(Zone), alignof(int64_t));
  const uint64_t at_transitions = size;
  size += timeline * sizeof(int64_t);
  const uint64_t at_leaps = size;
  size += uint64_t{c.leaps} * sizeof(LeapRecord);
  const uint64_t at_buckets = size;
  size += (timeline + 1) * sizeof(uint32_t);
  size = align_up(static_cast<std::size_t>(size), alignof(ZoneType));
  const uint64_t at_types = size;
  size += types * sizeof(ZoneType);
  const uint64_t at_transition_types = size;
  size += timeline * sizeof(uint16_t);
  const uint64_t at_chars = size;
  size += c.chars;
  if (size > SIZE_MAX / 2 || timeline > UINT32_MAX) return false;
  auto* const block = static_cast<unsigned char*>(std::calloc(1, static_cast<std::size_t>(size)));
  if (block == nullptr) return false;
  Zone* const z = reinterpret_cast<Zone*>(block);
  out->zone = z;
  out->transitions = reinterpret_cast<int64_t*>(block + at_transitions);
  out->leaps = reinterpret_cast<LeapRecord*>(block + at_leaps);
  out->buckets = reinterpret_cast<uint32_t*>(block + at_buckets);
  out->types = reinterpret_cast<ZoneType*>(block + at_types);
  out->transition_types = reinterpret_cast<uint16_t*>(block + at_transition_types);
  out->chars = reinterpret_cast<char*>(block + at_chars);
  z->transitions = out->transitions;
  z->transition_types = out->transition_types;
  z->types = out->types;
  z->leaps = out->leaps;
  z->buckets = out->buckets;
  z->chars = out->chars;
  z->transition_count = c.transitions;
  z->timeline_count = c.transitions;
  z->type_count = c.types;
  z->leap_count = c.leaps;
  z->char_count = c.chars;
  z->bytes = static_cast<std::size_t>(size);
  out->rule_capacity = c.rule_entries;
  return true;
}

namespace {

// Where the rule's table of a zone starts, and what it holds; nothing to work out when the
// rule does not follow the transitions.
struct TablePlan {
  bool any;
  int64_t from;
  RuleTable table;
};

TablePlan plan_table(bool posix_only, bool has_rule, const PosixRule& rule, uint32_t transitions,
                     int64_t last_transition) {
  TablePlan p{};
  if (posix_only) {
    // A rule that never changes is a constant: no table, the whole range of the year.
    if (rule_never_daylight(rule)) return p;
    p.from = utc_year_start(kRuleTableFirstYear);
  } else if (has_rule && transitions > 0) {
    // glibc ignores the footer of a file without transitions.
    p.from = last_transition;
  } else {
    return p;
  }
  p.table = rule_table_plan(rule, p.from);
  p.any = p.table.expandable;
  return p;
}

}  // namespace

uint32_t zone_rule_entries(bool posix_only, bool has_rule, const PosixRule& rule,
                           uint32_t transitions, int64_t last_transition) {
  const TablePlan p = plan_table(posix_only, has_rule, rule, transitions, last_transition);
  return p.any ? p.table.count : 0;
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

// The timeline after the file's transitions: the rule's table where it can be worked out, and
// the range of instants in which the timeline decides alone.
void build_timeline(ZoneBuilder& b) {
  Zone* const z = b.zone;
  const uint32_t n = z->transition_count;
  const uint32_t rule_type = z->type_count;
  z->before_type = z->initial_type;
  z->fast_first = INT64_MIN;
  z->fast_last = INT64_MAX;
  if (z->posix_only || z->has_rule) {
    for (uint32_t k = 0; k < 2; ++k) {
      const PosixHalf& h = z->rule.half[k];
      b.types[rule_type + k] = {h.offset, h.name, k == 1};
    }
  }
  const int64_t last = n > 0 ? z->transitions[n - 1] : 0;
  const TablePlan p = plan_table(z->posix_only, z->has_rule, z->rule, n, last);
  if (z->posix_only && !p.any) {
    // Standard time wherever glibc can evaluate the rule at all.
    z->before_type = rule_type;
    z->fast_first = utc_year_start(kTmYearFirst);
    z->fast_last = utc_year_start(kTmYearLast + 1) - 1;
    return;
  }
  if (!z->posix_only && !(z->has_rule && n > 0)) return;  // the last type holds for ever
  if (!p.any || p.table.count != b.rule_capacity) {
    // The rule decides from the last transition on, evaluated at each instant.
    if (z->posix_only || last == INT64_MIN) {
      z->fast_first = 1;
      z->fast_last = 0;
    } else {
      z->fast_last = last - 1;
    }
    return;
  }
  rule_table_fill(z->rule, p.from, static_cast<uint16_t>(rule_type), b.transitions + n,
                  b.transition_types + n);
  z->timeline_count = n + p.table.count;
  if (z->posix_only) z->fast_first = p.from;
  z->fast_last = p.table.last;
}

}  // namespace

ZonePtr zone_finish(ZoneBuilder& b) {
  Zone* const z = b.zone;
  // Before the first transition glibc uses the first type that is not daylight time, or the
  // first type when all are.
  z->initial_type = 0;
  for (uint32_t i = 0; i < z->type_count; ++i) {
    if (!z->types[i].isdst) {
      z->initial_type = i;
      break;
    }
  }
  build_timeline(b);
  index_transitions(z->transitions, z->timeline_count, b.buckets, &z->bucket_shift);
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

const Zone& zone_utc() { return kUtcDefault; }

ZonePtr zone_utc_default() { return ZonePtr(&kUtcDefault); }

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
    case ZoneError::kUnreadable:
      return "cannot be read";
    case ZoneError::kChanged:
      return "changed while read";
  }
  return "unknown";
}

}  // namespace morva::detail
