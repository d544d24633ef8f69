// SPDX-License-Identifier: MIT
// The modern grammar's zones and weekdays: offsets, names of the zone database (through the zone
// registry), abbreviations in use in the zone read in or in the shared table, and weekdays.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "civil/civil.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

bool ModernParser::begin_zone() {
  if (f_.zone_kind != ZoneGiven::kNone) return too_many(ItemKind::kZone, f_.zone_span);
  f_.zone_span = la_.last_span();
  return true;
}

bool ModernParser::zone_item() {
  const int t = la_.peek();
  const Span s = la_.span();
  const int32_t v = la_.value();
  if (t == TOK_ZONE_NAME) {
    la_.take();
    const Zone* z = named_zone(p_.text + s.begin, s.end - s.begin);
    if (z == nullptr) {
      Fault f;
      f.kind = FaultKind::kUnknownZone;
      f.values = faults::UnknownZone{false};
      f.at = s;
      fail(p_, f);
      return false;
    }
    if (!begin_zone()) return false;
    f_.zone_kind = ZoneGiven::kNamed;
    f_.zone = z;
    kind_ = ItemKind::kZone;
    return true;
  }
  la_.take();
  if (s.end - s.begin == 1) {
    // One-letter zones are unreliable (RFC 5322): only Z, UTC, is read, and it means UTC
    // whatever zone the text is read in, so no zone is asked about it.
    if (p_.text[s.begin] != 'z' && p_.text[s.begin] != 'Z') return zone_letter(s);
    if (!begin_zone()) return false;
    f_.zone_kind = ZoneGiven::kOffset;
    f_.zone_offset = 0;
    f_.zone_span = s;
    kind_ = ItemKind::kZone;
    return true;
  }
  // "GMT+0100", "UTC-05:00": JavaScript's and others' offset from UTC.
  if (is_utc_name(s) && la_.peek() == TOK_SIGNED_NUMBER && la_.attached() && tight(la_.span()))
    return offset_from_utc(s);
  bool dst = t == TOK_DST_ZONE;
  const bool dst_word = t == TOK_ZONE && la_.accept(TOK_DST);
  // Today's meaning of the abbreviation, else the compatible table's: its standard offset
  // in minutes west, a daylight name an hour ahead of it.
  // (A word outside that table carries no value: one of the others names it.)
  bool have_standard = t != TOK_WORD;
  int32_t standard = t == TOK_WORD ? 0 : -v * 60 + (dst ? 3600 : 0);
  if (const ModernZone* known = modern_zone(s)) {
    standard = known->offset;
    have_standard = true;
  }
  if (!dst_word && offset_before()) return abbreviation_after_offset(s, standard, have_standard);
  if (!begin_zone()) return false;
  f_.zone_kind = ZoneGiven::kOffset;
  f_.zone_span = {s.begin, la_.last_end_offset()};
  kind_ = ItemKind::kZone;
  if (dst_word) {
    f_.zone_offset = standard + 3600;
    return true;
  }
  // The resolution reads the abbreviation at the date the text names; the offset it had in the
  // zone in use now stands until then (for a text whose day is the reader's).
  int32_t in_zone = 0;
  f_.zone_offset = abbreviation_in_use(s, &in_zone) ? in_zone : standard;
  f_.have_abbreviation = true;
  f_.abbreviation.at = s;
  f_.abbreviation.standard = standard;
  f_.abbreviation.have_standard = have_standard;
  f_.abbreviation.standard_only = is_utc_name(s) || (f_.mail_date && is_mail_zone(s));
  return true;
}

bool ModernParser::abbreviation_in_use(Span s, int32_t* offset) {
  int32_t ignored = 0;
  return o_.zone != nullptr &&
         zone_abbreviation_offset(*o_.zone, p_.text + s.begin, s.end - s.begin, o_.now_seconds,
                                  offset != nullptr ? offset : &ignored);
}

const ModernZone* ModernParser::modern_zone(Span s) {
  return find_modern_zone(p_.text + s.begin, s.end - s.begin);
}

bool ModernParser::weekday(int32_t w, WeekdayMode mode, int32_t ordinal) {
  if (f_.have_weekday) return too_many(ItemKind::kWeekday, f_.weekday_span);
  f_.have_weekday = true;
  f_.weekday = w;
  f_.weekday_mode = mode;
  f_.weekday_ordinal = ordinal;
  // The weekday's span is its words; a comma after it ("Sun, 10 Mar") belongs to the item
  // but names nothing.
  f_.weekday_span = item_span();
  la_.accept(',');
  kind_ = ItemKind::kWeekday;
  return true;
}

}  // namespace morva::detail
