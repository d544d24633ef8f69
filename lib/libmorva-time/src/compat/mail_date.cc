// SPDX-License-Identifier: MIT
// Programs read the Date: lines of mail more than any other text with names in it. The
// grammar takes such a line as twelve tokens, two of them words looked up in the vocabulary;
// this reader takes exactly the usual shape, byte by byte, and fills the parse as the grammar
// would have. Its two words are classified by the scanner's own lower-casing and word table,
// so that it finds the names the scanner finds, in every locale. Everything it does not take
// goes to the grammar; the test of this file checks, over every shape near this one, that both
// leave the same parse.
#include "compat/mail_date.h"

#include <cstddef>
#include <cstdint>

#include "compat/parse_state.h"
#include "text/char_classes.h"
#include "text/fixed_digits.h"
#include "text/word_classes.h"

namespace morva::detail {

namespace {

// What the scanner reads the three letters at t as, or null: a word of three letters (the
// scanner's word goes on through letters and dots, so the caller checks that the byte after
// them is neither), lower-cased as the scanner lower-cases it and looked up in its table.
const WordMatch* three_letter_word(const CharClasses chars, const char* t) {
  char word[3];
  for (std::size_t i = 0; i < 3; ++i) {
    // A byte 0x80..0xFF is no letter to the scanner, whatever the locale.
    const int c = static_cast<unsigned char>(t[i]);
    if (c >= 0x80 || !chars.is_alpha(c)) return nullptr;
    word[i] = static_cast<char>(chars.is_upper(c) ? chars.to_lower(c) : c);
  }
  const WordClass* w = find_word_class(word, 3, word_hash(word, 3));
  return w != nullptr ? &w->match : nullptr;
}

// The value of the three letters at t when the scanner reads them as a word of kind `token`.
bool three_letter_word(const CharClasses chars, const char* t, int token, int32_t* value) {
  const WordMatch* m = three_letter_word(chars, t);
  if (m == nullptr || m->token != token) return false;
  *value = m->value;
  return true;
}

}  // namespace

bool read_mail_date(CompatParse& p) {
  // [Www, ]d[d] Mon yyyy hh:mm[:ss] ±hhmm|Zzz[ (comment)], one blank between the parts. The checks
  // stop at the first that fails, and each reads only bytes that those before it have shown to
  // lie within the text, so no byte past the text's NUL is read.
  const char* t = p.text;
  std::size_t i = 0;
  int32_t weekday = -1;
  if (!ascii_digit(t[0])) {
    if (!three_letter_word(p.chars, t, TOK_WEEKDAY, &weekday) || t[3] != ',' || t[4] != ' ')
      return false;
    i = 5;
  }
  const std::size_t date_begin = i;
  int32_t day = 0;
  if (!fixed_digits(t + i, 1, &day)) return false;
  ++i;
  if (ascii_digit(t[i])) day = day * 10 + (t[i++] - '0');
  int32_t month = 0;
  int32_t year = 0;
  int32_t hour = 0;
  int32_t minutes = 0;
  // The blanks, the year's digits and the clock's hours and minutes are checked before the
  // month's letters are looked up, so that "3 weeks ago" or "25 feb 2021 utc" is refused
  // without a lookup; the three bytes before the second blank are known not to be the NUL
  // before it is read.
  if (t[i] != ' ' || t[i + 1] == '\0' || t[i + 2] == '\0' || t[i + 3] == '\0' || t[i + 4] != ' ' ||
      !fixed_digits(t + i + 5, 4, &year) || t[i + 9] != ' ' ||
      !colon_clock(t + i + 10, &hour, &minutes) ||
      !three_letter_word(p.chars, t + i + 1, TOK_MONTH_NAME, &month))
    return false;
  const std::size_t date_end = i + 9;
  const std::size_t clock_begin = i + 10;
  i = clock_begin + 5;
  int32_t seconds = 0;
  int32_t offset = 0;
  if (t[i] == ':') {
    if (!fixed_digits(t + i + 1, 2, &seconds)) return false;
    i += 3;
  }
  // The zone: an offset, or a zone name of three letters ("GMT", "EDT").
  if (t[i] != ' ') return false;
  ++i;
  const std::size_t zone_begin = i;
  int32_t zone_word = 0;
  int zone_token = 0;
  if (t[i] == '-' || t[i] == '+') {
    if (!fixed_digits(t + i + 1, 4, &offset)) return false;
    if (t[i] == '-') offset = -offset;
    i += 5;
  } else {
    const WordMatch* m = three_letter_word(p.chars, t + i);
    if (m == nullptr || (m->token != TOK_ZONE && m->token != TOK_DST_ZONE)) return false;
    zone_token = m->token;
    zone_word = m->value;
    i += 3;
  }
  const std::size_t zone_end = i;
  // A comment may follow, as mail writes the zone's name after its offset: "-0500 (EST)". One
  // without parentheses inside it is skipped as the scanner skips it.
  if (t[i] == ' ' && t[i + 1] == '(') {
    i += 2;
    while (t[i] != '\0' && t[i] != '(' && t[i] != ')') ++i;
    if (t[i] != ')') return false;
    ++i;
  }
  if (t[i] != '\0') return false;
  const std::size_t end = i;

  // The grammar's reading: a weekday item with its comma, a date item of a day, a month name
  // and a year, and a clock item, which holds the zone when it is an offset.
  ParseState& s = p.s;
  if (weekday >= 0) {
    s.weekday_ordinal = 1;
    s.weekday = weekday;
    ++s.weekday_items;
    p.place(&CompatParse::weekdays, {0, 4}, s.weekday_items - 1);
  }
  s.month = month;
  s.day = day;
  s.year = year;
  s.given |= kGivenYear | kGivenMonth | kGivenDay;
  ++s.date_items;
  p.place(&CompatParse::dates, {date_begin, date_end}, s.date_items - 1);
  s.hour = hour;
  s.minutes = minutes;
  s.seconds = seconds;
  s.meridian = MERIDIAN_24H;
  if (zone_token == 0) {
    // The offset belongs to the clock item; four digits always fit in minutes.
    s.dst_mode = DSTMODE_OFF;
    s.zone_minutes = static_cast<int32_t>(hhmm_minutes_west(offset));
    s.given |= kGivenZone;
    ++s.time_items;
    p.place(&CompatParse::clocks, {clock_begin, zone_end}, s.time_items - 1);
  } else {
    // A zone name is an item of its own after the clock item.
    ++s.time_items;
    p.place(&CompatParse::clocks, {clock_begin, zone_begin - 1}, s.time_items - 1);
    s.zone_minutes = zone_word;
    s.given |= kGivenZone;
    s.dst_mode = zone_token == TOK_DST_ZONE ? DSTMODE_ON : DSTMODE_OFF;
    ++s.zone_items;
    p.place(&CompatParse::zones, {zone_begin, zone_end}, s.zone_items - 1);
  }
  // The read position at the end of the text, as the scanner leaves it.
  p.input = t + end;
  return true;
}

}  // namespace morva::detail
