// SPDX-License-Identifier: MIT
// The modern grammar's rules for timestamps that programs and servers write: the zone after an
// offset (Go's "+0100 CET"), UTC with an offset (JavaScript's "GMT+0100"), the offset after
// ctime's year (git's default date), and the names of UTC and of RFC 5322's zones.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modern/expectations.h"
#include "modern/modern_grammar.h"
#include "modern/modern_parser.h"
#include "text/modern_vocabulary.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

bool same_word(const char* text, Span s, const char* name) {
  const std::size_t n = s.end - s.begin;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[s.begin + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name[i] == '\0' || c != name[i]) return false;
  }
  return name[n] == '\0';
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ModernParser::is_utc_name(Span s) const {
  return same_word(p_.text, s, "ut") || same_word(p_.text, s, "utc") ||
         same_word(p_.text, s, "gmt");
}

bool ModernParser::is_mail_zone(Span s) const {
  for (const char* name : {"est", "edt", "cst", "cdt", "mst", "mdt", "pst", "pdt"})
    if (same_word(p_.text, s, name)) return true;
  return false;
}

bool ModernParser::unit_follows() {
  if (la_.peek2() != TOK_MODERN_WORD) return false;
  const ModernWord& w = kModernWords[la_.value2()];
  return w.kind == WordKind::kUnit && ((w.value & kAttachedOnly) == 0 || la_.next_attached());
}

bool ModernParser::abbreviation_shape(Span s) const {
  if (s.end - s.begin < 2 || s.end - s.begin > 6) return false;
  // Written as the zone database writes them: a capital first, and another ("ChST").
  int capitals = 0;
  for (std::size_t i = s.begin; i < s.end; ++i) {
    const char c = p_.text[i];
    if (c >= 'A' && c <= 'Z') {
      ++capitals;
    } else if (c < 'a' || c > 'z' || i == s.begin) {
      return false;
    }
  }
  return capitals >= 2;
}

bool ModernParser::offset_before() const {
  // A numeric offset: "Z" names no zone that a word could check.
  return f_.zone_kind == ZoneGiven::kOffset && !f_.have_abbreviation && have_last_ &&
         f_.zone_span.valid() && last_item_span_.end == f_.zone_span.end &&
         (p_.text[f_.zone_span.begin] == '+' || p_.text[f_.zone_span.begin] == '-');
}

bool ModernParser::abbreviation_after_offset(Span s, int32_t standard, bool have_standard) {
  f_.have_abbreviation = true;
  f_.abbreviation.at = s;
  f_.abbreviation.standard = standard;
  f_.abbreviation.have_standard = have_standard;
  f_.abbreviation.standard_only = is_utc_name(s);
  f_.abbreviation.after_offset = true;
  kind_ = ItemKind::kZone;
  return true;
}

bool ModernParser::numeric_abbreviation() {
  const Span s = la_.span();
  const std::size_t d = signed_digits(s);
  const int32_t v = la_.take();
  const int32_t a = v < 0 ? -v : v;
  // Only two or four digits name an offset; a longer run is refused below, and its value is
  // not turned into seconds, which would leave 32 bits ("-939990000").
  const int32_t seconds = d == 2 ? a * 3600 : d == 4 ? (a / 100) * 3600 + (a % 100) * 60 : 0;
  const int32_t named = p_.text[s.begin] == '-' ? -seconds : seconds;
  kind_ = ItemKind::kZone;
  if ((d != 2 && d != 4) || named != f_.zone_offset) {
    Fault f;
    f.kind = FaultKind::kZoneDisagrees;
    f.at = s;
    f.other = f_.zone_span;
    f.have_other = true;
    f.item_kind = ItemKind::kZone;
    f.values = faults::ZoneDisagrees{f_.zone_offset, named, d == 2 || d == 4};
    fail(p_, f);
    return false;
  }
  f_.have_abbreviation = true;
  f_.abbreviation.at = s;
  f_.abbreviation.standard = named;
  f_.abbreviation.have_standard = true;
  f_.abbreviation.standard_only = true;
  f_.abbreviation.after_offset = true;
  f_.abbreviation.numeric = true;
  return true;
}

bool ModernParser::monotonic_follows(Span s) const {
  return f_.have_abbreviation && f_.abbreviation.after_offset && have_last_ &&
         last_item_span_.end == f_.abbreviation.at.end && s.end == s.begin + 1 &&
         p_.text[s.begin] == 'm' && p_.byte_at(s.end) == '=';
}

bool ModernParser::monotonic_suffix(Span s) {
  la_.take();                                 // the m
  if (la_.buffered()) return zone_letter(s);  // not reached: nothing is read past the m
  std::size_t j = s.end + 1;
  if (p_.byte_at(j) == '+' || p_.byte_at(j) == '-') ++j;
  const std::size_t digits_from = j;
  while (is_digit(p_.byte_at(j))) ++j;
  if (j != digits_from && p_.byte_at(j) == '.') {
    const std::size_t fraction_from = ++j;
    while (is_digit(p_.byte_at(j))) ++j;
    if (j == fraction_from) return zone_letter(s);
  }
  // Only at the end of the text, where Go writes it.
  std::size_t k = j;
  while (is_blank(p_.byte_at(k))) ++k;
  if (j == digits_from || p_.text + k != p_.end) return zone_letter(s);
  p_.input = p_.text + j;
  la_.took_text(TOK_NUMBER, p_.text + s.begin, p_.input);
  kind_ = ItemKind::kFiller;
  return true;
}

bool ModernParser::offset_from_utc(Span utc) {
  const Span s = la_.span();
  if (signed_digits(s) <= 2 && !(la_.peek2() == ':' && la_.next_attached()))
    return refuse(kUtcOffsetDigits);
  if (!offset()) return false;
  f_.zone_span.begin = utc.begin;
  f_.offset_may_be_cut = true;
  kind_ = ItemKind::kZone;
  return true;
}

bool ModernParser::offset_after_year() {
  if (!offset()) return false;
  // git writes the wall time from the instant with this very offset: it is exact as written.
  f_.offset_may_be_cut = false;
  kind_ = ItemKind::kZone;
  return true;
}

bool ModernParser::log_date(int32_t day) {
  const int32_t month = la_.take();
  if (la_.peek() != '/' || !la_.attached()) return refuse(kLogDate);
  la_.take();
  if (la_.peek() != TOK_NUMBER || !la_.attached() || digits(la_.span()) != 4)
    return refuse(kLogDate);
  const int32_t year = la_.take();
  if (!begin_date()) return false;
  set_date(year, month, day);
  // Its %z is strftime's, which cuts an offset's seconds.
  f_.month_name_date = true;
  if (!date_done()) return false;
  if (la_.peek() != ':' || !la_.attached()) return true;
  la_.take();
  if (la_.peek() != TOK_NUMBER || !la_.attached()) return refuse(kLogDate);
  const int32_t hour = la_.take();
  if (la_.peek() != ':' || !la_.attached()) return refuse(kLogDate);
  if (!clock(hour)) return false;
  kind_ = ItemKind::kDateClock;
  return true;
}

bool ModernParser::bracket_close() {
  la_.take();
  bracketed_ = false;
  kind_ = ItemKind::kFiller;
  return true;
}

namespace {

bool annotation_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '+' || c == '/' || c == ':' || c == '=' || c == '.';
}

bool key_start(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool key_byte(char c) { return key_start(c) || (c >= '0' && c <= '9') || c == '-'; }
bool value_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

bool ModernParser::annotation_fault(Span s, AnnotationFault why) {
  Fault f;
  f.kind = FaultKind::kAnnotation;
  f.at = s;
  f.values = faults::Annotation{why};
  fail(p_, f);
  return false;
}

bool ModernParser::annotation() {
  la_.take();  // '['
  // The annotation is read byte by byte: its names and values are no words of the reading.
  const std::size_t open = la_.last_end_offset() - 1;
  if (la_.buffered()) return annotation_fault({open, open + 1}, AnnotationFault::kShape);
  std::size_t i = open + 1;
  while (annotation_byte(p_.byte_at(i)) || (i == open + 1 && p_.byte_at(i) == '!')) ++i;
  const Span whole{open, i + 1};
  if (p_.byte_at(i) != ']') return annotation_fault({open, i}, AnnotationFault::kShape);
  p_.input = p_.text + i + 1;
  la_.took_text(']', p_.text + open, p_.input);
  kind_ = ItemKind::kZone;
  const bool critical = p_.byte_at(open + 1) == '!';
  const std::size_t from = open + 1 + (critical ? 1 : 0);
  ++annotations_;
  std::size_t eq = from;
  while (eq < i && p_.byte_at(eq) != '=') ++eq;
  if (eq == i) {
    // A zone: only in the first annotation.
    if (annotations_ != 1 || from == i)
      return annotation_fault(whole, AnnotationFault::kSecondZone);
    return annotation_zone({from, i}, critical);
  }
  // key=value, with the value's parts parted by '-'.
  bool shape = key_start(p_.byte_at(from)) && eq + 1 < i;
  for (std::size_t k = from; k < eq && shape; ++k) shape = key_byte(p_.byte_at(k));
  for (std::size_t k = eq + 1; k < i && shape; ++k) shape = value_byte(p_.byte_at(k));
  if (!shape) return annotation_fault(whole, AnnotationFault::kShape);
  const Span key{from, eq};
  const Span value{eq + 1, i};
  if (same_word(p_.text, key, "u-ca")) {
    // The dates are read in the ISO calendar alone.
    if (!same_word(p_.text, value, "iso8601"))
      return annotation_fault(whole, AnnotationFault::kCalendar);
    return true;
  }
  // A key not read: passed over when elective, refused when critical, as RFC 9557 says.
  if (critical) return annotation_fault(whole, AnnotationFault::kCriticalKey);
  return true;
}

bool ModernParser::annotation_zone(Span name, bool critical) {
  (void)critical;  // an inconsistent offset is refused whether or not the flag asks it
  const char* text = p_.text + name.begin;
  const std::size_t n = name.end - name.begin;
  // A numeric offset: "[+01:00]".
  if (text[0] == '+' || text[0] == '-') {
    int32_t digits_value[4] = {0, 0, 0, 0};
    std::size_t nd = 0;
    bool shape = n == 6 ? text[3] == ':' : n == 5;
    for (std::size_t k = 1; k < n && shape; ++k) {
      if (text[k] == ':' && k == 3) continue;
      shape = is_digit(text[k]) && nd < 4;
      if (shape) digits_value[nd++] = text[k] - '0';
    }
    if (!shape || nd != 4) return annotation_fault(name, AnnotationFault::kShape);
    const int32_t hours = digits_value[0] * 10 + digits_value[1];
    const int32_t minutes = digits_value[2] * 10 + digits_value[3];
    if (hours > 23 || minutes > 59) return annotation_fault(name, AnnotationFault::kShape);
    const int32_t offset = (text[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    if (f_.zone_kind == ZoneGiven::kNone) {
      f_.zone_kind = ZoneGiven::kOffset;
      f_.zone_offset = offset;
      f_.zone_span = name;
      return true;
    }
    if (f_.zone_kind != ZoneGiven::kOffset || f_.have_abbreviation || f_.zone_offset != offset) {
      Fault f;
      f.kind = FaultKind::kZoneDisagrees;
      f.at = name;
      f.other = f_.zone_span;
      f.have_other = true;
      f.item_kind = ItemKind::kZone;
      f.values = faults::ZoneDisagrees{f_.zone_offset, offset, f_.zone_kind == ZoneGiven::kOffset};
      fail(p_, f);
      return false;
    }
    return true;
  }
  const Zone* z = named_zone(text, n);
  if (z == nullptr) {
    Fault f;
    f.kind = FaultKind::kUnknownZone;
    f.values = faults::UnknownZone{false};
    f.at = name;
    fail(p_, f);
    return false;
  }
  if (f_.zone_kind == ZoneGiven::kOffset && !f_.have_abbreviation) {
    // The offset before it must be the zone's at that instant, unless it is Z (or -00:00):
    // a time in UTC whose local offset is the zone's.
    const char first = p_.text[f_.zone_span.begin];
    f_.have_written_offset = true;
    f_.written_offset = f_.zone_offset;
    f_.written_offset_span = f_.zone_span;
    f_.utc_known = first == 'Z' || first == 'z' || (first == '-' && f_.zone_offset == 0);
  } else if (f_.zone_kind != ZoneGiven::kNone) {
    return annotation_fault(name, AnnotationFault::kSecondZone);
  }
  f_.zone_kind = ZoneGiven::kNamed;
  f_.zone = z;
  f_.zone_span = name;
  return true;
}

bool ModernParser::expanded_date() {
  // The year's sign and six digits ("+002024"), then the month and day as an ISO date has them.
  return iso_date(la_.take());
}

bool ModernParser::designated_time() {
  la_.take();  // the T
  if (!time_after_t()) return false;
  kind_ = ItemKind::kClock;
  return true;
}

bool ModernParser::take_long_number(int64_t* value, std::size_t* digit_count) {
  const Span s = la_.span();
  la_.take();
  // The scanner leaves its read position at a refused run's first digit.
  p_.input = p_.text + s.end;
  la_.took_text(TOK_NUMBER, p_.text + s.begin, p_.input);
  const std::size_t d = signed_digits(s);
  *digit_count = d;
  if (d > 15) {
    // The scanner's fault stands, no count moving a date that far; its limit is a count's.
    if (unit_after_long_number()) p_.fault.values = faults::NumberTooLarge{true};
    return false;
  }
  int64_t v = 0;
  for (std::size_t i = s.end - d; i < s.end; ++i) v = v * 10 + (p_.text[i] - '0');
  *value = p_.text[s.begin] == '-' ? -v : v;
  return true;
}

bool ModernParser::long_count(int64_t* count) {
  std::size_t d = 0;
  if (!take_long_number(count, &d)) return false;
  p_.fault = Fault{};
  p_.failed = 0;
  return true;
}

bool ModernParser::long_number() {
  const Span s = la_.span();
  const Fault too_large = p_.fault;
  int64_t v = 0;
  std::size_t d = 0;
  if (!take_long_number(&v, &d)) return false;
  p_.fault = Fault{};
  p_.failed = 0;
  if (unit_after_long_number()) return relative_phrase_from(v, 0);
  if (d == 14 && v > 0 && is_digit(p_.text[s.begin])) {
    // yyyymmddhhmmss, perhaps with a fraction and an offset after it.
    if (!begin_date()) return false;
    set_date(v / 10000000000, static_cast<int32_t>(v / 100000000 % 100),
             static_cast<int32_t>(v / 1000000 % 100));
    f_.date_span = s;
    if (!begin_time()) return false;
    f_.hour = static_cast<int32_t>(v / 10000 % 100);
    f_.minute = static_cast<int32_t>(v / 100 % 100);
    f_.second = static_cast<int32_t>(v % 100);
    if (!fraction()) return false;
    time_done();
    kind_ = ItemKind::kDateClock;
    return time_zone_suffix();
  }
  fail(p_, too_large);
  return false;
}

bool ModernParser::unit_after_long_number() {
  return la_.peek() == TOK_MODERN_WORD && kModernWords[la_.value()].kind == WordKind::kUnit;
}

bool ModernParser::line_seconds_follow() {
  // A date with its year ("Mon Mar  9 10:00:00 UTC 2026" ends with its year), and no numeric
  // abbreviation that a signed number of two or four digits after an offset may be ("-0300
  // -03").
  const Span next = la_.span();
  const std::size_t d = signed_digits(next);
  if (p_.text[next.begin] == '-' && (d == 2 || d == 4) && offset_before()) return false;
  // The zone is written, or the line is -u's (UTC's, read in the zone in use).
  const bool zoned = f_.zone_kind != ZoneGiven::kNone;
  if (!f_.year_given || !f_.have_date || !f_.have_time || (!zoned && !f_.dash_clock) ||
      f_.have_epoch || f_.have_relative || !have_last_ ||
      last_item_span_.end != (zoned ? f_.zone_span.end : f_.time_span.end) ||
      (f_.have_abbreviation && f_.abbreviation.at.end > f_.zone_span.end))
    return false;
  // The rest of the text is [-]digits[.digits] and blanks: nothing else may follow.
  std::size_t i = last_item_span_.end;
  while (is_blank(p_.byte_at(i))) ++i;
  if (p_.byte_at(i) == '-') ++i;
  const std::size_t digits_from = i;
  while (is_digit(p_.byte_at(i))) ++i;
  if (i == digits_from || i - digits_from > 15) return false;
  if (p_.byte_at(i) == '.') {
    const std::size_t fraction_from = ++i;
    while (is_digit(p_.byte_at(i))) ++i;
    if (i == fraction_from || i - fraction_from > 9) return false;
  }
  while (is_blank(p_.byte_at(i))) ++i;
  return p_.text + i == p_.end;
}

bool ModernParser::line_seconds() {
  // The look-ahead (a number or the scanner's run too long for one) is read again here, byte by
  // byte, and none of the scanner's values is used.
  const Span s = la_.span();
  la_.take();
  p_.fault = Fault{};
  p_.failed = 0;
  std::size_t i = s.begin;
  const bool negative = p_.byte_at(i) == '-';
  if (negative) ++i;
  int64_t whole = 0;
  for (; is_digit(p_.byte_at(i)); ++i) whole = whole * 10 + (p_.byte_at(i) - '0');
  int64_t nanos = 0;
  if (p_.byte_at(i) == '.') {
    int digits = 0;
    for (++i; is_digit(p_.byte_at(i)); ++i, ++digits) nanos = nanos * 10 + (p_.byte_at(i) - '0');
    nanos *= pow10(9 - digits);
  }
  p_.input = p_.text + i;
  la_.took_text(TOK_NUMBER, p_.text + s.begin, p_.input);
  // -1.5 is one and a half seconds before the epoch, as the tool prints it.
  int64_t seconds = negative ? -whole : whole;
  if (negative && nanos != 0) {
    seconds -= 1;
    nanos = 1000000000 - nanos;
  }
  f_.have_line_seconds = true;
  f_.line_seconds = seconds;
  f_.line_nanos = static_cast<int32_t>(nanos);
  f_.line_seconds_span = {s.begin, i};
  kind_ = ItemKind::kEpoch;
  return true;
}

bool ModernParser::dash_clock_follows() {
  if (la_.peek() != TOK_SIGNED_NUMBER || !la_.attached()) return false;
  const std::size_t b = la_.span().begin;
  const auto at = [&](std::size_t k) { return p_.byte_at(b + k); };
  return at(0) == '-' && is_digit(at(1)) && is_digit(at(2)) && at(3) == ':' && is_digit(at(4)) &&
         is_digit(at(5)) && at(6) == ':' && is_digit(at(7)) && is_digit(at(8)) &&
         !is_digit(at(9)) && at(9) != ':';
}

}  // namespace morva::detail
