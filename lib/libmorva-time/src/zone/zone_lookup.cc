// SPDX-License-Identifier: MIT
// Lookups in a Zone: the local time of an instant (what glibc's localtime_r gives), the offset
// alone, the standard offset around an instant, and the instants of a wall-clock reading.
// Nothing here writes to the zone, allocates or calls the system.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "civil/civil.h"
#include "zone/posix_rule.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

// What is in force at an instant, before the calendar.
struct Moment {
  int32_t offset;
  bool isdst;
  uint32_t abbr;
  int64_t correction;  // leap seconds inserted so far
  int hit;             // the instant is the hit-th inserted second in a row (reads as :60)
  bool ok;             // false where glibc's conversion fails before the calendar
};

// The UTC year of t when it fits tm_year, as glibc's conversion needs it for the rule.
bool rule_year(int64_t t, int64_t* year) {
  *year = utc_year_of(t);
  return *year - 1900 >= INT_MIN && *year - 1900 <= INT_MAX;
}

void from_rule(const Zone& z, int64_t t, int64_t year, Moment* m) {
  const PosixHalf& h = z.rule.half[posix_is_dst(z.rule, t, year) ? 1 : 0];
  m->isdst = &h == &z.rule.half[1];
  m->offset = h.offset;
  m->abbr = h.name;
}

void from_type(const Zone& z, uint32_t type, Moment* m) {
  const ZoneType& ty = z.types[type];
  m->offset = ty.offset;
  m->isdst = ty.isdst;
  m->abbr = ty.abbr;
}

// The index of the last timeline entry at or before t; t is at or after the first one. The
// bucket of t bounds the search to the entries near it, and the search is without branches on
// the comparisons, which a random instant would mispredict at every step.
uint32_t transition_index(const Zone& z, int64_t t) {
  const uint32_t n = z.timeline_count;
  if (t >= z.transitions[n - 1]) return n - 1;
  const uint64_t b =
      (static_cast<uint64_t>(t) - static_cast<uint64_t>(z.transitions[0])) >> z.bucket_shift;
  const uint32_t lo = z.buckets[b];
  const int64_t* base = z.transitions + lo;
  uint32_t length = z.buckets[b + 1] - lo + 1;
  while (length > 1) {
    const uint32_t half = length / 2;
    base = base[half] <= t ? base + half : base;
    length -= half;
  }
  return static_cast<uint32_t>(base - z.transitions);
}

// The type in force at t, for t inside the fast range.
uint32_t fast_type(const Zone& z, int64_t t) {
  if (z.timeline_count == 0 || t < z.transitions[0]) return z.before_type;
  return z.transition_types[transition_index(z, t)];
}

bool in_fast_range(const Zone& z, int64_t t) { return t >= z.fast_first && t <= z.fast_last; }

// The index of the last leap-second record at or before t; t is at or after the first one.
uint32_t leap_index(const Zone& z, int64_t t) {
  uint32_t lo = 0;
  uint32_t hi = z.leap_count;
  while (hi - lo > 1) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (z.leaps[mid].transition <= t) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

Moment moment_at(const Zone& z, int64_t t) {
  Moment m{};
  m.ok = true;
  if (in_fast_range(z, t)) [[likely]] {
    from_type(z, fast_type(z, t), &m);
  } else if (z.posix_only) {
    int64_t year = 0;
    if (!rule_year(t, &year)) {
      m.ok = false;
      m.offset = z.rule.half[0].offset;
      m.abbr = z.rule.half[0].name;
      return m;
    }
    from_rule(z, t, year, &m);
    return m;
  } else {
    // Beyond the timeline: the file's last transition lies behind, so the rule decides, or the
    // last type where the UTC year does not fit (as glibc has it). Before the first transition
    // the timeline always decides.
    const uint32_t n = z.transition_count;
    int64_t year = 0;
    if (z.has_rule && rule_year(t, &year)) {
      from_rule(z, t, year, &m);
    } else {
      from_type(z, z.transition_types[n - 1], &m);
    }
  }
  if (z.leap_count == 0 || t < z.leaps[0].transition) return m;
  uint32_t i = leap_index(z, t);
  m.correction = z.leaps[i].correction;
  if (t == z.leaps[i].transition &&
      ((i == 0 && z.leaps[i].correction > 0) ||
       (i > 0 && z.leaps[i].correction > z.leaps[i - 1].correction))) {
    m.hit = 1;
    while (i > 0 && z.leaps[i].transition == z.leaps[i - 1].transition + 1 &&
           z.leaps[i].correction == z.leaps[i - 1].correction + 1) {
      ++m.hit;
      --i;
    }
  }
  return m;
}

// The wall-clock reading of t as seconds, when t has a calendar and does not read as :60.
bool reading_of(const Zone& z, int64_t t, int64_t* reading, Moment* moment) {
  const Moment m = moment_at(z, t);
  if (moment != nullptr) *moment = m;
  if (!m.ok || m.hit != 0) return false;
  std::tm tm{};
  if (!broken_down_time(t, int64_t{m.offset} - m.correction, &tm)) return false;
  // The reading is t shifted; within int64 since the calendar fits.
  return !__builtin_add_overflow(t, int64_t{m.offset} - m.correction, reading);
}

// The first instant after x at which what is in force may change (a transition, a leap
// record, the rule's changes or the start of a UTC year under the rule); INT64_MAX if none.
int64_t next_boundary(const Zone& z, int64_t x) {
  int64_t best = INT64_MAX;
  const uint32_t n = z.transition_count;
  if (n > 0 && x < z.transitions[n - 1]) {
    const int64_t b =
        x < z.transitions[0] ? z.transitions[0] : z.transitions[transition_index(z, x) + 1];
    if (b < best) best = b;
  }
  if (z.leap_count > 0 && x < z.leaps[z.leap_count - 1].transition) {
    // The first record after x; x lies before the last one.
    const uint32_t next = z.leaps[0].transition > x ? 0 : leap_index(z, x) + 1;
    if (z.leaps[next].transition < best) best = z.leaps[next].transition;
  }
  // Under the rule, every instant of a UTC year is judged by that year's two changes.
  const bool rule_applies = z.posix_only || (z.has_rule && n > 0 && x >= z.transitions[n - 1]);
  int64_t year = 0;
  if (rule_applies && !rule_year(x, &year) && year < 1970) {
    // Below the first year that tm_year holds, the rule starts to apply where that year starts.
    const int64_t first = days_from_civil(int64_t{INT_MIN} + 1900, 1, 1) * kSecondsPerDay;
    if (first > x && first < best) best = first;
  } else if (rule_applies && rule_year(x, &year)) {
    const int64_t next_year = days_from_civil(year + 1, 1, 1) * kSecondsPerDay;
    if (next_year < best) best = next_year;
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(year)));
    for (const PosixHalf& h : z.rule.half) {
      const int64_t c = posix_change(h, y);
      if (c > x && c < best) best = c;
    }
  }
  return best;
}

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

}  // namespace

bool zone_local_tm(const Zone& zone, int64_t instant, std::tm* out) {
  const Moment m = moment_at(zone, instant);
  if (!m.ok) return false;
  if (!broken_down_time(instant, int64_t{m.offset} - m.correction, out)) return false;
  out->tm_sec += m.hit;
  out->tm_isdst = m.isdst ? 1 : 0;
  out->tm_gmtoff = m.offset;
  out->tm_zone = zone.chars + m.abbr;
  return true;
}

ZoneOffset zone_offset_at(const Zone& zone, int64_t instant) {
  const Moment m = moment_at(zone, instant);
  return {m.offset, m.isdst};
}

int32_t zone_standard_offset_at(const Zone& z, int64_t instant) {
  const Moment m = moment_at(z, instant);
  if (!m.isdst) return m.offset;
  const uint32_t n = z.transition_count;
  if (z.posix_only || (z.has_rule && n > 0 && instant >= z.transitions[n - 1]))
    return z.rule.half[0].offset;
  // The nearest earlier standard type: at the transitions before the one in force, then
  // the type before the first transition.
  const bool after_first = n > 0 && instant >= z.transitions[0];
  const uint32_t in_force = after_first ? transition_index(z, instant) : 0;
  if (after_first) {
    for (uint32_t j = in_force; j-- > 0;) {
      const ZoneType& t = z.types[z.transition_types[j]];
      if (!t.isdst) return t.offset;
    }
    if (!z.types[z.initial_type].isdst) return z.types[z.initial_type].offset;
  }
  // Else the nearest later one.
  for (uint32_t j = after_first ? in_force + 1 : 0; j < n; ++j) {
    const ZoneType& t = z.types[z.transition_types[j]];
    if (!t.isdst) return t.offset;
  }
  if (z.has_rule) return z.rule.half[0].offset;
  // Crafted data may put the offset within an hour of the int32 limit.
  return m.offset >= INT32_MIN + 3600 ? m.offset - 3600 : INT32_MIN;
}

namespace {

// Readings within this many seconds of 1970 have a calendar at any offset, and subtracting an
// offset from one cannot overflow.
constexpr int64_t kPlainReadings = int64_t{1} << 40;

// zone_resolve_local where the whole window lies in the fast range and no leap second is in
// play: the stretches of constant type are the timeline's entries, walked from the one in force
// at the window's start. The walk and its judgements are those of the general case below; the
// general one cuts stretches at more places (year starts, changes that change nothing), which
// adds nothing, as a stretch holds an instant of the reading only at the reading less its
// offset, and two neighbours with one offset share that instant.
LocalResolution resolve_in_timeline(const Zone& z, int64_t local_seconds, int64_t lo, int64_t hi) {
  LocalResolution r{};
  r.gap_transition = INT64_MIN;
  const uint32_t n = z.timeline_count;
  if (n == 0 || hi < z.transitions[0]) {
    // One stretch, one offset: the constant path of fixed zones.
    const int32_t offset = z.types[z.before_type].offset;
    r.count = 1;
    r.instant[0] = local_seconds - offset;
    r.offset[0] = offset;
    return r;
  }
  // The entry in force at lo; UINT32_MAX for the stretch before the first entry.
  uint32_t i = lo < z.transitions[0] ? UINT32_MAX : transition_index(z, lo);
  bool have_previous = false;
  bool previous_after = false;
  int32_t previous_offset = 0;
  bool gap_found = false;
  int64_t x = lo;
  for (;;) {
    const uint32_t type = i == UINT32_MAX ? z.before_type : z.transition_types[i];
    // The next entry that starts later (the rule's part repeats the last transition's instant).
    uint32_t next = i == UINT32_MAX ? 0 : i + 1;
    while (next < n && z.transitions[next] <= x) ++next;
    const int64_t boundary = next < n ? z.transitions[next] : INT64_MAX;
    const int64_t end = boundary > hi ? hi : boundary - 1;
    const int32_t offset = z.types[type].offset;
    const int64_t candidate = local_seconds - offset;
    if (candidate >= x && candidate <= end) {
      if (r.count < 2) {
        r.instant[r.count] = candidate;
        r.offset[r.count] = offset;
        ++r.count;
      } else {
        r.instant[1] = candidate;
        r.offset[1] = offset;
      }
    }
    if (!gap_found && have_previous && previous_after && candidate < x) {
      gap_found = true;
      r.gap_offset_before = previous_offset;
      r.gap_offset_after = offset;
      r.gap_transition = x;
    }
    have_previous = true;
    previous_after = candidate > end;
    previous_offset = offset;
    if (boundary > hi) break;
    x = boundary;
    i = next;
    while (i + 1 < n && z.transitions[i + 1] == x) ++i;
  }
  if (r.count > 0 || !gap_found) {
    r.gap_offset_before = r.gap_offset_after = 0;
    r.gap_transition = INT64_MIN;
  }
  return r;
}

}  // namespace

SingleInstant zone_resolve_single(const Zone& z, int64_t local_seconds) {
  const int64_t window = z.max_shift + 1;
  if (z.leap_count != 0 || window > kPlainReadings || local_seconds < -kPlainReadings ||
      local_seconds > kPlainReadings)
    return {};
  const int64_t lo = local_seconds - window;
  const int64_t hi = local_seconds + window;
  if (lo < z.fast_first || hi > z.fast_last) return {};
  // One stretch of one type over the whole window: no entry starts inside it. Its instant lies
  // inside the window, as no offset is larger than max_shift.
  uint32_t type = z.before_type;
  const uint32_t n = z.timeline_count;
  if (n != 0 && hi >= z.transitions[0]) {
    if (lo < z.transitions[0]) return {};
    const uint32_t i = transition_index(z, lo);
    if (i + 1 < n && z.transitions[i + 1] <= hi) return {};
    type = z.transition_types[i];
  }
  const int32_t offset = z.types[type].offset;
  return {local_seconds - offset, offset, true};
}

LocalResolution zone_resolve_local(const Zone& zone, int64_t local_seconds) {
  const int64_t window = zone.max_shift + 1;
  const int64_t lo = saturating_add(local_seconds, -window);
  const int64_t hi = saturating_add(local_seconds, window);
  if (zone.leap_count == 0 && lo >= zone.fast_first && hi <= zone.fast_last &&
      local_seconds >= -kPlainReadings && local_seconds <= kPlainReadings &&
      window <= kPlainReadings) [[likely]]
    return resolve_in_timeline(zone, local_seconds, lo, hi);
  LocalResolution r{};
  r.gap_transition = INT64_MIN;
  // Walk the stretches of constant offset and correction that can hold an instant reading
  // local_seconds; each holds at most one, at local_seconds minus its shift.
  bool have_previous = false;
  bool previous_after = false;  // the previous stretch read earlier than local_seconds
  int32_t previous_offset = 0;
  bool gap_found = false;
  int64_t x = lo;
  for (;;) {
    const int64_t boundary = next_boundary(zone, x);
    const int64_t end = boundary > hi ? hi : boundary - 1;  // last instant of the stretch
    const Moment m = moment_at(zone, x);
    int64_t candidate = 0;
    const bool has_candidate =
        m.ok &&
        !__builtin_sub_overflow(local_seconds, int64_t{m.offset} - m.correction, &candidate);
    if (has_candidate) {
      int64_t reading = 0;
      if (candidate >= x && candidate <= end && reading_of(zone, candidate, &reading, nullptr) &&
          reading == local_seconds) {
        if (r.count < 2) {
          r.instant[r.count] = candidate;
          r.offset[r.count] = m.offset;
          ++r.count;
        } else {
          r.instant[1] = candidate;
          r.offset[1] = m.offset;
        }
      }
      // A gap lies between a stretch whose readings all come before local_seconds and a
      // following one whose readings all come after it.
      if (!gap_found && have_previous && previous_after && candidate < x) {
        gap_found = true;
        r.gap_offset_before = previous_offset;
        r.gap_offset_after = m.offset;
        r.gap_transition = x;
      }
      have_previous = true;
      previous_after = candidate > end;
      previous_offset = m.offset;
    } else {
      have_previous = false;
    }
    if (boundary > hi) break;
    x = boundary;
  }
  if (r.count > 0 || !gap_found) {
    r.gap_offset_before = r.gap_offset_after = 0;
    r.gap_transition = INT64_MIN;
  }
  return r;
}

}  // namespace morva::detail
