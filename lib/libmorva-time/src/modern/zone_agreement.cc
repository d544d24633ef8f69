// SPDX-License-Identifier: MIT
// The zone of a machine-written timestamp at the wall time it names: abbreviations read at their
// date, and offsets checked against the abbreviation or the zone written with them.
#include "modern/zone_agreement.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "text/abbreviation_offsets.h"
#include "text/modern_vocabulary.h"
#include "zone/platform_zone.h"
#include "zone/zone.h"

namespace morva::detail {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text's word (length n) is `name`, compared without case.
bool same_word(const char* word, std::size_t n, const char* name) {
  for (std::size_t i = 0; i < n; ++i)
    if (name[i] == '\0' || lower(word[i]) != lower(name[i])) return false;
  return name[n] == '\0';
}

// An offset cut to whole minutes, as RFC 5322's and Go's ±hhmm write one with seconds.
constexpr int32_t whole_minutes(int32_t offset) { return offset / 60 * 60; }

// An offset that stands for `exact`: the same, or `exact` cut to its minutes.
constexpr bool written_as(int32_t written, int32_t exact) {
  return written == exact || written == whole_minutes(exact);
}

constexpr int32_t kNoOffset = INT32_MIN;

// The instants (at most two, in order) at which the zone in use reads `wall` under the
// abbreviation, each with its offset; with `written`, only offsets that it stands for.
struct Matches {
  int count = 0;
  int64_t instant[2] = {0, 0};
  int32_t offset[2] = {0, 0};
  void add(int64_t t, int32_t off) {
    for (int i = 0; i < count; ++i)
      if (instant[i] == t) return;
    if (count == 2) {
      // More than two: keep the earliest and the latest.
      if (t < instant[0]) {
        instant[0] = t;
        offset[0] = off;
      } else if (t > instant[1]) {
        instant[1] = t;
        offset[1] = off;
      }
      return;
    }
    instant[count] = t;
    offset[count] = off;
    ++count;
    if (count == 2 && instant[0] > instant[1]) {
      std::swap(instant[0], instant[1]);
      std::swap(offset[0], offset[1]);
    }
  }
};

// A zone of the engine: each offset that a type or the rule gives the abbreviation is tried,
// and kept where the zone's type at that instant is that abbreviation with that offset.
void engine_matches(const Zone& z, const char* a, std::size_t n, int64_t wall, int32_t written,
                    Matches* m) {
  const auto try_offset = [&](int32_t off) {
    if (written != kNoOffset && !written_as(written, off)) return;
    const int64_t t = wall - off;
    std::tm tm{};
    if (!zone_local_tm(z, t, &tm) || tm.tm_gmtoff != off || tm.tm_zone == nullptr) return;
    if (same_word(a, n, tm.tm_zone)) m->add(t, off);
  };
  for (uint32_t i = 0; i < z.type_count; ++i)
    if (same_word(a, n, z.chars + z.types[i].abbr)) try_offset(z.types[i].offset);
  if (z.posix_only || z.has_rule)
    for (const PosixHalf& h : z.rule.half)
      if (same_word(a, n, z.chars + h.name)) try_offset(h.offset);
}

// The platform's zone (a TZ value that only the platform reads): the offsets in force a day
// either side of the wall time are the only ones that can read it.
void platform_matches(const char* a, std::size_t n, int64_t wall, int32_t written, Matches* m) {
  for (const int64_t near : {wall - 86400, wall, wall + 86400}) {
    std::tm tm{};
    if (!platform_local_tm(near, &tm)) continue;
    const auto off = static_cast<int32_t>(tm.tm_gmtoff);
    if (written != kNoOffset && !written_as(written, off)) continue;
    if (!platform_local_tm(wall - off, &tm) || tm.tm_gmtoff != off || tm.tm_zone == nullptr)
      continue;
    if (same_word(a, n, tm.tm_zone)) m->add(wall - off, off);
  }
}

Matches in_use(const ModernOptions& o, const char* a, std::size_t n, int64_t wall,
               int32_t written) {
  Matches m;
  if (o.zone != nullptr)
    engine_matches(*o.zone, a, n, wall, written, &m);
  else if (o.platform_local)
    platform_matches(a, n, wall, written, &m);
  return m;
}

// How far from a date an abbreviation counts as in use there: a daylight-saving name written
// in winter ("IST" in Dublin in March) means the offset it has in the zone's summers.
constexpr int64_t kNearUse = int64_t{366} * 86400;

// The offset of the abbreviation in the zone at the use of it nearest to the wall time, when
// one lies within kNearUse of it.
bool near_use(const Zone& z, const char* a, std::size_t n, int64_t wall, int32_t* offset) {
  int64_t best = kNearUse + 1;
  const auto consider = [&](int64_t from, int64_t to, const ZoneType& type) {
    if (!same_word(a, n, z.chars + type.abbr)) return;
    const int64_t t = wall - type.offset;
    const int64_t d = t < from ? from - t : t >= to ? t - to + 1 : 0;
    if (d < best) {
      best = d;
      *offset = type.offset;
    }
  };
  const uint32_t count = z.timeline_count;
  if (count == 0 || z.posix_only) {
    if (z.posix_only || z.has_rule) {
      // The rule's two halves are each in use every year.
      for (const PosixHalf& h : z.rule.half) {
        if (same_word(a, n, z.chars + h.name)) {
          *offset = h.offset;
          return true;
        }
      }
    }
    if (z.type_count > 0) consider(INT64_MIN, INT64_MAX, z.types[z.before_type]);
    return best <= kNearUse;
  }
  consider(INT64_MIN, z.transitions[0], z.types[z.before_type]);
  for (uint32_t i = 0; i < count; ++i)
    consider(z.transitions[i], i + 1 < count ? z.transitions[i + 1] : INT64_MAX,
             z.types[z.transition_types[i]]);
  if (best > kNearUse && z.has_rule && wall - z.max_shift > z.transitions[count - 1]) {
    for (const PosixHalf& h : z.rule.half) {
      if (same_word(a, n, z.chars + h.name)) {
        *offset = h.offset;
        return true;
      }
    }
  }
  return best <= kNearUse;
}

// Whether the zone in use has ever used the abbreviation.
bool ever_in_use(const ModernOptions& o, const char* a, std::size_t n) {
  if (o.zone == nullptr) return false;
  const Zone& z = *o.zone;
  for (uint32_t i = 0; i < z.type_count; ++i)
    if (same_word(a, n, z.chars + z.types[i].abbr)) return true;
  if (z.posix_only || z.has_rule)
    for (const PosixHalf& h : z.rule.half)
      if (same_word(a, n, z.chars + h.name)) return true;
  return false;
}

bool is_ambiguous(const char* a, std::size_t n) {
  for (const char* name : kAmbiguousAbbreviations)
    if (same_word(a, n, name)) return true;
  return false;
}

// What the zone database's table says of the abbreviation and a written offset: whether it had
// that very offset, whether exactly one of its offsets with seconds cuts to it (*cut), and
// whether it is in the table at all.
struct TableSays {
  bool any = false;
  bool exact = false;
  bool one_cut = false;
};
TableSays table_says(const char* a, std::size_t n, int32_t written, int32_t* cut) {
  TableSays says;
  int cuts = 0;
  for (const AbbreviationOffset& e : kAbbreviationOffsets) {
    if (!same_word(a, n, e.name)) continue;
    says.any = true;
    if (e.offset == written) says.exact = true;
    if (e.offset != written && whole_minutes(e.offset) == written) {
      *cut = e.offset;
      ++cuts;
    }
  }
  says.one_cut = cuts == 1;
  return says;
}

void one(LocalResolution* r, int64_t wall, int32_t offset) {
  *r = LocalResolution{};
  r->count = 1;
  r->instant[0] = wall - offset;
  r->offset[0] = offset;
}

void from_matches(LocalResolution* r, const Matches& m) {
  *r = LocalResolution{};
  r->count = m.count;
  for (int i = 0; i < m.count; ++i) {
    r->instant[i] = m.instant[i];
    r->offset[i] = m.offset[i];
  }
}

// The fault of a zone written with an offset, or of an abbreviation: the offsets written and
// meant for kZoneDisagrees, whether an offset stood before it for kAbbreviationNotInUse.
bool fault(Parse& p, FaultKind kind, Span at, Span other, int32_t written, int32_t meaning,
           bool have_meaning) {
  Fault f;
  f.kind = kind;
  f.at = at;
  f.other = other;
  f.have_other = other.valid();
  f.item_kind = ItemKind::kZone;
  if (kind == FaultKind::kZoneDisagrees)
    f.values = faults::ZoneDisagrees{written, meaning, have_meaning};
  else if (kind == FaultKind::kAbbreviationNotInUse)
    f.values = faults::AbbreviationNotInUse{other.valid()};
  fail(p, f);
  return false;
}

// An abbreviation alone: as the zone in use had it at that wall time, else its standard
// meaning, else refused.
bool abbreviation_alone(Parse& p, const ModernOptions& o, const AbbreviationGiven& g, int64_t wall,
                        LocalResolution* r, bool* ambiguous) {
  const char* a = p.text + g.at.begin;
  const std::size_t n = g.at.end - g.at.begin;
  if (!g.standard_only) {
    const Matches m = in_use(o, a, n, wall, kNoOffset);
    if (m.count > 0) {
      from_matches(r, m);
      return true;
    }
    int32_t near = 0;
    if (o.zone != nullptr && near_use(*o.zone, a, n, wall, &near)) {
      one(r, wall, near);
      return true;
    }
  }
  if (!g.have_standard) return fault(p, FaultKind::kAbbreviationNotInUse, g.at, {}, 0, 0, false);
  *ambiguous = !g.standard_only && is_ambiguous(a, n);
  one(r, wall, g.standard);
  return true;
}

// An offset and the abbreviation written after it: one zone when the abbreviation can mean
// that offset (cut to minutes, the exact offset it stands for is taken).
bool offset_and_abbreviation(Parse& p, const ModernOptions& o, const ModernFields& f, int64_t wall,
                             LocalResolution* r) {
  const AbbreviationGiven& g = f.abbreviation;
  const char* a = p.text + g.at.begin;
  const std::size_t n = g.at.end - g.at.begin;
  const int32_t written = f.zone_offset;
  if (g.standard_only) {
    if (g.standard == written) {
      one(r, wall, written);
      return true;
    }
    return fault(p, FaultKind::kZoneDisagrees, g.at, f.zone_span, written, g.standard, true);
  }
  const Matches m = in_use(o, a, n, wall, written);
  if (m.count > 0) {
    from_matches(r, m);
    return true;
  }
  // An offset with seconds of the abbreviation that cuts to the one written is what was meant
  // only while some zone was at such an offset (before 1973).
  const bool doubt = cut_offset_in_doubt(written, wall - written, f.offset_minus_zero);
  int32_t cut = written;
  const TableSays says = table_says(a, n, written, &cut);
  if (says.one_cut && doubt) {
    if (says.exact)  // St. John's NST: -03:30:52 until 1935, -03:30 since
      return fault(p, FaultKind::kOffsetInDoubt, f.zone_span, {}, written, 0, false);
    one(r, wall, cut);
    return true;
  }
  if (says.exact) {
    one(r, wall, written);
    return true;
  }
  if (says.any)
    return fault(p, FaultKind::kZoneDisagrees, g.at, f.zone_span, written, g.standard,
                 g.have_standard);
  if (g.have_standard && g.standard == written) {
    one(r, wall, written);
    return true;
  }
  if (g.have_standard || ever_in_use(o, a, n))
    return fault(p, FaultKind::kZoneDisagrees, g.at, f.zone_span, written, g.standard,
                 g.have_standard);
  // A word of no table: a local mean time ("LMT", "BMT") had an offset with seconds that the
  // written minutes do not give, as may any zone while some zone had such an offset; otherwise
  // it is a name the offset explains.
  if ((n >= 2 && lower(a[n - 2]) == 'm' && lower(a[n - 1]) == 't') || doubt)
    return fault(p, FaultKind::kAbbreviationNotInUse, g.at, f.zone_span, written, 0, false);
  one(r, wall, written);
  return true;
}

// An offset and the zone named after it: the zone's offset at that instant, or the other
// instant of a fold.
bool offset_and_zone(Parse& p, const ModernFields& f, int64_t wall, LocalResolution* r) {
  if (f.utc_known) {
    one(r, wall, 0);
    return true;
  }
  const LocalResolution in_zone = zone_resolve_local(*f.zone, wall);
  for (int i = 0; i < in_zone.count; ++i) {
    if (written_as(f.written_offset, in_zone.offset[i])) {
      one(r, wall, in_zone.offset[i]);
      return true;
    }
  }
  const int32_t there = zone_offset_at(*f.zone, wall - f.written_offset).offset;
  return fault(p, FaultKind::kZoneDisagrees, f.zone_span, f.written_offset_span, f.written_offset,
               there, true);
}

// An offset from a writer that cuts seconds: as written where no zone had an offset with seconds
// that cuts to it then; else exact when the zone in use has it then, the zone's offset with
// seconds when that one cuts to it, and otherwise in doubt.
bool cut_offset(Parse& p, const ModernOptions& o, const ModernFields& f, int64_t wall,
                LocalResolution* r) {
  const int32_t written = f.zone_offset;
  if (!cut_offset_in_doubt(written, wall - written, f.offset_minus_zero)) {
    one(r, wall, written);
    return true;
  }
  LocalResolution there{};
  if (o.zone != nullptr) {
    there = zone_resolve_local(*o.zone, wall);
    // The zone's readings of the wall time, and its offset at the instant the text names.
    const int32_t at = zone_offset_at(*o.zone, wall - written).offset;
    // -0000 names no offset (RFC 5322): a zone at UTC then does not make it sure.
    if (at == written && !f.offset_minus_zero) {
      one(r, wall, written);
      return true;
    }
    for (int i = 0; i < there.count; ++i) {
      if (written_as(written, there.offset[i]) &&
          !(f.offset_minus_zero && there.offset[i] == written)) {
        one(r, wall, there.offset[i]);
        return true;
      }
    }
  } else if (o.platform_local) {
    int32_t platform_offset = 0;
    if (platform_offset_at(wall - written, &platform_offset) && platform_offset == written &&
        !f.offset_minus_zero) {
      one(r, wall, written);
      return true;
    }
  }
  return fault(p, FaultKind::kOffsetInDoubt, f.zone_span, {}, written, 0, false);
}

}  // namespace

// The last instant at which any offset with seconds was in force: after it (and its day's
// margin) no offset is in doubt, which every timestamp of the last fifty years asks.
constexpr int64_t kLastCutInstant = [] {
  int64_t last = INT64_MIN;
  for (const CutOffset& c : kCutOffsets) last = c.until > last ? c.until : last;
  return last;
}();

bool cut_offset_in_doubt(int32_t offset, int64_t instant, bool minus_zero) {
  // +0000 is UTC (RFC 5322's meaning, and what -R writes for a local mean time); -0000 is what
  // strftime makes of Accra's -00:00:52 of before 1915.
  if ((offset == 0 && !minus_zero) || instant >= kLastCutInstant + 86400) return false;
  const auto* end = std::end(kCutOffsets);
  const auto* c = std::lower_bound(std::begin(kCutOffsets), end, offset,
                                   [](const CutOffset& e, int32_t v) { return e.offset < v; });
  // A day's margin: the instant is read at the offset written, not the one cut.
  return c != end && c->offset == offset && instant < c->until + 86400;
}

bool stamp_zone_at_wall(Parse& p, const ModernOptions& o, const ModernFields& f, int64_t wall,
                        LocalResolution* r, bool* ambiguous) {
  *ambiguous = false;
  if (f.zone_kind == ZoneGiven::kNamed) return offset_and_zone(p, f, wall, r);
  if (!f.have_abbreviation) return cut_offset(p, o, f, wall, r);
  if (f.abbreviation.after_offset) return offset_and_abbreviation(p, o, f, wall, r);
  return abbreviation_alone(p, o, f.abbreviation, wall, r, ambiguous);
}

}  // namespace morva::detail
