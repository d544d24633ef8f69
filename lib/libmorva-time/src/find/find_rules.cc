// SPDX-License-Identifier: MIT
// The finder's rules for a span that the modern reading accepts: which spans are dates in
// running text and which are numbers, idioms and words that only look like one. Each rule reads
// the span's tokens and the bytes around it; none reads the text again.
#include "find/find_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "find/find_tokens.h"
#include "morva-time.h"
#include "text/modern_vocabulary.h"

namespace morva::detail {

namespace {

constexpr uint32_t kGaveItem =
    MORVA_GAVE_DATE | MORVA_GAVE_TIME | MORVA_GAVE_WEEKDAY | MORVA_GAVE_RELATIVE | MORVA_GAVE_EPOCH;

// Words before a date that make a bare month and day, a slash date without a year, a lone
// ordinal day or an abbreviated weekday a date: "due 3/4", "by the 5th", "until Fri".
constexpr const char* kPrepositions[] = {
    "on",   "by",      "until", "till",  "til",  "before",  "after", "from",     "since",
    "to",   "through", "thru",  "due",   "for",  "between", "until", "starting", "ending",
    "next", "this",    "last",  "every", "each", "around",  "about",
};

// Words before a weekday that name a feast or a phrase, not the coming day ("Good Friday",
// "Man Friday"), and words before a count that make it a rate ("once in a week").
constexpr const char* kWeekdayNamePrefixes[] = {
    "good",  "black", "cyber", "ash",    "holy",   "maundy", "man", "girl",
    "super", "blue",  "palm",  "easter", "shrove", "giving", "fat", "casual",
};
constexpr const char* kRateWords[] = {"once", "twice", "thrice", "times", "per", "every"};

// Days that have a name and a date of their own, which the reading does not know: a clock time
// or a weekday beside one ("on Christmas Day at noon", "at midnight on New Year's Eve", "Easter
// Sunday at 10am", "at 9am on my birthday") is on that day, and read alone it would be today or
// the coming weekday. kNamedDays name the day alone; kDayNamers name it before "day".
constexpr const char* kNamedDays[] = {
    "christmas", "xmas",     "halloween", "thanksgiving", "easter",   "hanukkah",
    "chanukah",  "diwali",   "eid",       "ramadan",      "passover", "purim",
    "kwanzaa",   "hogmanay", "valentine", "valentines",   "birthday", "anniversary",
    "solstice",  "equinox",  "midsummer", "yom",          "rosh",
};
constexpr const char* kDayNamers[] = {
    "boxing",      "labor",     "labour",    "memorial",     "independence", "mother",
    "mothers",     "father",    "fathers",   "patrick",      "patricks",     "canada",
    "australia",   "bastille",  "veterans",  "presidents",   "election",     "victoria",
    "remembrance", "armistice", "groundhog", "inauguration", "flag",         "national",
};
// Words of the day a name is given ("Christmas Day", "New Year's Eve", "Easter morning").
constexpr const char* kNamedDayParts[] = {"day",     "eve",       "night",   "morning",
                                          "evening", "afternoon", "weekend", "week"};
// Words between a date and a named day after it: "at noon on the day", "at 9am on my birthday".
constexpr const char* kNamedDayLinks[] = {"on",  "for", "over", "during", "the",  "my",   "your",
                                          "our", "his", "her",  "their",  "this", "next", "last"};

// Parts of the day that the reading does not know, which go on with a day before them: "on
// Sunday mornings" is every Sunday.
constexpr const char* kPartsOfDays[] = {"mornings", "afternoons", "evenings", "nights"};

// Words of numbers beyond the reading's, and the words that join them: "forty five minutes
// ago" is not "five minutes ago", nor "a hundred and two days" "two days".
constexpr const char* kNumberWordsBeyond[] = {
    "forty",   "fifty",    "sixty",   "seventy", "eighty", "ninety",
    "hundred", "thousand", "million", "dozen",   "score",
};

// Counts of minutes that a clock is read in ("ten to six", "twenty-five to four"): "one to
// two" and "three to five" are ranges.
constexpr int32_t kClockMinutes[] = {5, 10, 20, 25};

// Words before "ten to twelve" that make it a range.
constexpr const char* kRangeWords[] = {"from", "between", "than"};

// Month names that are also common words: "may", "march", "mar".
constexpr const char* kWordlikeMonths[] = {"may", "march", "mar"};

// Zone abbreviations of today's table that are also English words, taken only in capitals.
constexpr const char* kWordlikeZones[] = {"wet", "west", "met", "wat", "cat", "eat"};

constexpr bool is_alnum(char c) { return find_is_letter(c) || find_is_digit(c); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_word(const char* text, std::size_t begin, std::size_t end, const char* word) {
  const std::size_t n = std::strlen(word);
  if (end - begin != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (lower(text[begin + i]) != word[i]) return false;
  return true;
}

template <std::size_t N>
bool word_in(const char* text, std::size_t begin, std::size_t end, const char* const (&words)[N]) {
  for (const char* w : words)
    if (same_word(text, begin, end, w)) return true;
  return false;
}

bool is_punct(const FindToken& t, const char* text, char c) {
  return t.kind == FindKind::kPunct && text[t.begin] == c;
}

// The word that ends, past blanks, right before offset `at` on the same line: [*b, *e).
bool word_before(const char* text, std::size_t at, std::size_t* b, std::size_t* e) {
  std::size_t i = at;
  while (i > 0 && find_is_blank(text[i - 1])) --i;
  const std::size_t end = i;
  while (i > 0 && find_is_letter(text[i - 1])) --i;
  if (i == end) return false;
  // Part of a longer run ("x2day"): no word of its own.
  if (i > 0 && find_is_digit(text[i - 1])) return false;
  *b = i;
  *e = end;
  return true;
}

// The word that begins, past blanks, right at or after offset `at` on the same line: [*b, *e).
// An apostrophe and the letters after it belong to the word before ("Year's" is "Year").
bool word_after(const char* text, std::size_t length, std::size_t at, std::size_t* b,
                std::size_t* e) {
  std::size_t i = at;
  if (i < length && text[i] == '\'') {
    ++i;
    while (i < length && find_is_letter(text[i])) ++i;
  }
  while (i < length && find_is_blank(text[i])) ++i;
  const std::size_t begin = i;
  while (i < length && find_is_letter(text[i])) ++i;
  if (i == begin || (i < length && find_is_digit(text[i]))) return false;
  *b = begin;
  *e = i;
  return true;
}

// Whether offset `at` begins a sentence: nothing but blanks before it on its line, or the end
// of one before them.
bool sentence_starts(const char* text, std::size_t at) {
  std::size_t i = at;
  while (i > 0 && find_is_blank(text[i - 1])) --i;
  if (i == 0) return true;
  const char c = text[i - 1];
  return c == '.' || c == '!' || c == '?' || c == '\n' || c == '\r' || c == '"' || c == ':';
}

}  // namespace

namespace {

// The bytes that glue a span after them to what they end: letters, digits, and the marks of
// numbers, paths, prices and names.
constexpr std::array<bool, 256> glue_bytes() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = is_alnum(static_cast<char>(c));
  for (const char c : std::string_view("._/$#@+\\&%^~`|")) t[static_cast<unsigned char>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kGlueBytes = glue_bytes();

}  // namespace

bool glued_before(const char* text, std::size_t begin) {
  if (begin == 0) return false;
  const char c = text[begin - 1];
  if (kGlueBytes[static_cast<unsigned char>(c)]) return true;
  const bool after_alnum = begin >= 2 && is_alnum(text[begin - 2]);
  if ((c == ':' || c == '-') && after_alnum) return true;
  // "-05:00", "-1 day": a sign, which the span would lose, and with it its meaning.
  if (c == '-' && find_is_digit(text[begin])) return true;
  return c == '\'' && begin >= 2 && find_is_letter(text[begin - 2]);
}

namespace {

bool number_at(const FindToken* t, std::size_t n, std::size_t i) {
  return i < n && t[i].kind == FindKind::kNumber;
}
bool attached_punct(const FindToken* t, std::size_t n, std::size_t i, char c) {
  return i < n && t[i].kind == FindKind::kPunct && t[i].value == c && !t[i].blank_before;
}

// The last token of the run of numbers joined by `sep` with no blank that begins at t[i]
// ("1.2.3", "3/4/26"), and the count of its numbers.
std::size_t run_end(const FindToken* t, std::size_t n, std::size_t i, char sep,
                    std::size_t* count) {
  *count = 1;
  std::size_t j = i;
  while (attached_punct(t, n, j + 1, sep) && number_at(t, n, j + 2) && !t[j + 2].blank_before) {
    j += 2;
    ++*count;
  }
  return j;
}

// Whether a run of two numbers or more, t[i] .. t[j], is no date wherever a span ends: it goes
// on past the tokens given ("1.2.3" of "1.2.3.4"), it is a version or an address (1.2.3,
// 1.2.10, 10.0.0.1), or its slashes do not part a day, a month and a year of two or four
// digits.
bool run_refused(const char* text, std::size_t length, const FindToken* t, std::size_t i,
                 std::size_t j, std::size_t count, char sep) {
  const std::size_t after = t[j].end;
  if (after + 1 < length && text[after] == sep && find_is_digit(text[after + 1])) return true;
  if (count >= 4) return true;
  if (sep == '.' && count == 3 && t[j].size() != 4) return true;
  if (sep == '/' && count == 3) {
    const bool year_first = t[i].size() == 4;
    const std::size_t year = year_first ? t[i].size() : t[j].size();
    if (year != 4 && year != 2) return true;
    if (t[i + 2].size() > 2 || (year_first ? t[j].size() : t[i].size()) > 2) return true;
  }
  return false;
}

// "16:9", "2:1": minutes and seconds have two digits, so a number, a colon and a number of
// another length are a ratio.
bool ratio_at(const FindToken* t, std::size_t n, std::size_t i) {
  return number_at(t, n, i) && attached_punct(t, n, i + 1, ':') && number_at(t, n, i + 2) &&
         !t[i + 2].blank_before && t[i + 2].size() != 2;
}

class Judge {
 public:
  explicit Judge(const FoundSpanView& s)
      : s_(s), t_(s.tokens), n_(s.count), fields_(s.result->fields) {}

  Verdict run() {
    if (Verdict v = number_shapes(); v != Verdict::kTake) return v;
    if (Verdict v = zone_words(); v != Verdict::kTake) return v;
    if (Verdict v = continuation(); v != Verdict::kTake) return v;
    if (named_day_beside()) return Verdict::kDropClause;
    if (Verdict v = spoken(); v != Verdict::kTake) return v;
    if (!glued_before_ok()) return Verdict::kDrop;  // not reached: no such start is tried
    if (ends_a_count()) return Verdict::kDrop;
    if (filler_parted()) return Verdict::kDrop;
    // "10:30-11:30 tomorrow", "10am-11am": a range, of which no part is the date.
    if (const std::size_t r = clock_range(); r < n_) {
      // "Fri 13 Mar, 19:00-23:00": a comma parts the date from the range after it.
      std::size_t comma = n_;
      for (std::size_t k = 1; k < n_; ++k)
        if (punct(k, ',')) comma = k;
      return comma < r ? Verdict::kBeforeComma : Verdict::kDropClause;
    }
    if (range_follows() || weekday_and_count()) return Verdict::kDropClause;
    if (!ends_well() || !glued_after_ok()) return Verdict::kShorter;
    if ((fields_ & kGaveItem) == 0) return Verdict::kShorter;  // a zone or "now" alone
    // A shorter span from the same start reads a part of these items, and breaks the same rule:
    // no count gains its "ago", no weekday its "next", by losing words at its end.
    if (!relative_ok() || !weekday_ok() || !month_ok() || !slash_ok() || !ordinal_day_ok())
      return Verdict::kDrop;
    // "tomorrow at 10 people" is still "tomorrow" without its bare hour.
    return epoch_ok() && time_ok() ? Verdict::kTake : Verdict::kShorter;
  }

 private:
  const char* text() const { return s_.text; }
  std::size_t begin() const { return t_[0].begin; }
  std::size_t end() const { return t_[n_ - 1].end; }
  bool punct(std::size_t i, char c) const { return i < n_ && is_punct(t_[i], text(), c); }
  bool attached(std::size_t i) const { return i < n_ && !t_[i].blank_before; }
  bool cls(std::size_t i, FindClass c) const { return i < n_ && t_[i].cls == c; }
  bool number(std::size_t i) const { return i < n_ && t_[i].kind == FindKind::kNumber; }
  bool word(std::size_t i, const char* w) const {
    return i < n_ && same_word(text(), t_[i].begin, t_[i].end, w);
  }
  bool gave(uint32_t f) const { return (fields_ & f) != 0; }

  // The word before the span, on its line.
  bool before_is(const char* w) const {
    std::size_t b = 0;
    std::size_t e = 0;
    return word_before(text(), begin(), &b, &e) && same_word(text(), b, e, w);
  }
  template <std::size_t N>
  bool before_in(const char* const (&words)[N]) const {
    std::size_t b = 0;
    std::size_t e = 0;
    return word_before(text(), begin(), &b, &e) && word_in(text(), b, e, words);
  }
  // "on" opens the span, or a preposition stands right before it.
  bool introduced() const { return word(0, "on") || before_in(kPrepositions); }
  // "on, sat" and "at, 5": a filler that a comma parts from what follows introduces nothing.
  bool filler_parted() const { return cls(0, FindClass::kFiller) && punct(1, ','); }

  // ---- Numbers -------------------------------------------------------------------------

  // Runs of numbers joined by one kind of separator with no blank: versions and addresses
  // (1.2.3, 10.0.0.1), fractions and dates (3/4, 3/4/26), clock times (16:9).
  Verdict number_shapes() {
    // A number alone (404, 20260310) is none, unless it has the fourteen digits of a stamp
    // (20240306153000), which the reading takes only where they are a date and a time.
    if (n_ == 1 && number(0) && t_[0].size() != 14) return Verdict::kShorter;
    for (std::size_t i = 0; i < n_; ++i) {
      if (!number(i)) continue;
      for (const char sep : {'.', '/'}) {
        if (i >= 2 && punct(i - 1, sep) && attached(i) && number(i - 2)) continue;  // inside a run
        std::size_t count = 0;
        const std::size_t j = run_end(t_, n_, i, sep, &count);
        if (count < 2) continue;
        if (run_refused(s_.text, s_.length, t_, i, j, count, sep)) return Verdict::kDrop;
        if (sep == '/' && count == 2) slash_without_year_ = true;
      }
      if (ratio_at(t_, n_, i)) return Verdict::kDrop;
    }
    return Verdict::kTake;
  }

  // ---- Zones ---------------------------------------------------------------------------

  // How a zone word reads in running text: 1 a zone, 0 an English word (the span should end
  // before it), -1 a zone that the finder cannot be sure of ("IT", "ET"), so no date.
  static int zone_word(const char* text, const FindToken& t) {
    if (t.cls != FindClass::kZone || t.size() < 2) return 1;
    bool known = false;
    for (const ModernZone& z : kModernZones)
      if (same_word(text, t.begin, t.end, z.name)) known = true;
    if (known) return word_in(text, t.begin, t.end, kWordlikeZones) && !t.all_capitals ? 0 : 1;
    return t.all_capitals ? -1 : 0;
  }

  Verdict zone_words() {
    for (std::size_t i = 0; i < n_; ++i) {
      const int z = zone_word(text(), t_[i]);
      if (z < 0) return Verdict::kDrop;
      if (z == 0) return Verdict::kShorter;
    }
    return Verdict::kTake;
  }

  // ---- Neighbours ----------------------------------------------------------------------

  // The token after the span goes on with the date, which then could not be read whole: a
  // meridian, a zone, an offset, or a number after a number ("Tue Mar 10 14:22:01 2026
  // -0500" that ends early). A shorter span would give another instant, so none is taken.
  Verdict continuation() const {
    const FindToken* nx = s_.next;
    if (nx == nullptr || nx->kind == FindKind::kBreak) return Verdict::kTake;
    if (nx->cls == FindClass::kMeridian) return Verdict::kDropClause;
    // "10/Oct/2000:13:55:36 -0700 GET /": after an offset, which names the zone, a word in
    // capitals that no zone of today's table is named is a word of its own (a request's method).
    if (nx->cls == FindClass::kZone && zone_word(text(), *nx) < 0 && ends_in_offset())
      return Verdict::kTake;
    if (nx->cls == FindClass::kZone && nx->size() >= 2 && zone_word(text(), *nx) != 0 &&
        (nx->all_capitals || zone_word(text(), *nx) > 0))
      return Verdict::kDropClause;
    // A number after a number ("14:22:01 2026"), unless it begins a clock time of its own
    // ("10:30 11:30").
    if (nx->kind == FindKind::kNumber && number(n_ - 1) &&
        !(nx->end + 1 < s_.length && text()[nx->end] == ':' && find_is_digit(text()[nx->end + 1])))
      return Verdict::kDropClause;
    // "midnight tonight", "Sunday mornings": a part of the day that the reading did not take
    // with the span; the span alone, or a clock time after it, would be another instant.
    if (nx->cls == FindClass::kDayPart || nx->cls == FindClass::kTonight ||
        word_in(text(), nx->begin, nx->end, kPartsOfDays))
      return Verdict::kDropClause;
    // "tonight at 2", "tomorrow at 25:00": the clock time of a day that the reading refused.
    if (!gave(MORVA_GAVE_TIME) && nx->cls == FindClass::kFiller && clock_follows(*nx))
      return Verdict::kDropClause;
    const char c = text()[nx->begin];
    if ((c == '+' || c == '-') && nx->blank_before && nx->end < s_.length &&
        find_is_digit(text()[nx->end]))
      return Verdict::kDropClause;
    // "8:00 AM (PST)": a zone in a comment, which the reading passes over.
    if (c == '(' && zone_follows(nx->end)) return Verdict::kDropClause;
    // "2024-03-06T15:30:00[Europe/Paris]": a zone in brackets that the reading did not take.
    if (c == '[' && !nx->blank_before) return Verdict::kDropClause;
    return Verdict::kTake;
  }

  // Whether a named day stands right before the span or, past "on", "for" or "the", right after
  // it: the span would be a part of that day's date.
  bool named_day_beside() const {
    // A span that writes a date of its own is that date ("my birthday is on March 3 at 5pm",
    // "the party is tomorrow at 5pm", "Christmas 2026-12-25").
    for (std::size_t i = 0; i < n_; ++i) {
      if (cls(i, FindClass::kMonth) || cls(i, FindClass::kDayWord)) return false;
      if (number(i) && (punct(i + 1, '/') || punct(i + 1, '-') || punct(i + 1, '.')) &&
          attached(i + 1))
        return false;
    }
    std::size_t b = 0;
    std::size_t e = 0;
    std::size_t at = end();
    for (int k = 0; k < 4 && word_after(text(), s_.length, at, &b, &e); ++k, at = e) {
      if (names_day_at(b, e)) return true;
      if (!word_in(text(), b, e, kNamedDayLinks)) break;
    }
    // Before: "Christmas at noon", "Christmas Day at noon", "New Year's Eve at 8", "Easter
    // Sunday", "Good Friday at 3pm".
    if (!word_before(text(), begin(), &b, &e)) return false;
    if (word_in(text(), b, e, kWeekdayNamePrefixes) && first_is_weekday()) return true;
    if (word_in(text(), b, e, kNamedDays)) return true;
    if (!word_in(text(), b, e, kNamedDayParts)) return false;
    std::size_t day_begin = b;
    // "Year's Eve": the apostrophe and its letters go with the word before them.
    while (day_begin > 0 && find_is_blank(text()[day_begin - 1])) --day_begin;
    std::size_t at_word = day_begin;
    if (at_word >= 2 && find_is_letter(text()[at_word - 1])) {
      std::size_t i = at_word;
      while (i > 0 && find_is_letter(text()[i - 1])) --i;
      if (i > 0 && text()[i - 1] == '\'') at_word = i - 1;
    }
    std::size_t nb = 0;
    std::size_t ne = 0;
    return word_before(text(), at_word, &nb, &ne) && names_day_at(nb, ne);
  }

  // Whether the word text[b, e) names a day: alone, before "day", or as "new year".
  bool names_day_at(std::size_t b, std::size_t e) const {
    if (word_in(text(), b, e, kNamedDays)) return true;
    std::size_t nb = 0;
    std::size_t ne = 0;
    if ((same_word(text(), b, e, "year") || same_word(text(), b, e, "years")) &&
        word_before(text(), b, &nb, &ne) && same_word(text(), nb, ne, "new"))
      return true;
    if (!word_after(text(), s_.length, e, &nb, &ne)) return false;
    if (word_in(text(), b, e, kDayNamers) && same_word(text(), nb, ne, "day")) return true;
    return same_word(text(), b, e, "new") &&
           (same_word(text(), nb, ne, "year") || same_word(text(), nb, ne, "years"));
  }

  bool first_is_weekday() const {
    const std::size_t i = word(0, "on") ? 1 : 0;
    return cls(i, FindClass::kWeekday);
  }

  // Whether the span ends in a numeric offset: "-0700", "+05:30", "+05".
  bool ends_in_offset() const {
    if (!gave(MORVA_GAVE_ZONE) || !number(n_ - 1)) return false;
    std::size_t k = n_ - 1;
    if (k >= 2 && punct(k - 1, ':') && attached(k - 1) && number(k - 2)) k -= 2;
    return k >= 1 && (punct(k - 1, '+') || punct(k - 1, '-')) && attached(k);
  }

  // Whether a clock time begins after the word `at` ("at 2", "at half past", "at noon").
  bool clock_follows(const FindToken& at) const {
    if (!same_word(text(), at.begin, at.end, "at")) return false;
    std::size_t b = at.end;
    while (b < s_.length && find_is_blank(text()[b])) ++b;
    if (b < s_.length && find_is_digit(text()[b])) return true;
    std::size_t e = b;
    while (e < s_.length && find_is_letter(text()[e])) ++e;
    int32_t value = 0;
    const FindClass c = classify_find_word(text() + b, e - b, &value);
    return c == FindClass::kNumberWord || c == FindClass::kHalf || c == FindClass::kQuarter ||
           c == FindClass::kClockWord;
  }

  // ---- Spoken phrases ------------------------------------------------------------------

  Verdict spoken() const {
    // "forty five minutes ago": the span would be the end of a number it cannot read.
    if (number(0) || cls(0, FindClass::kNumberWord)) {
      std::size_t b = 0;
      std::size_t e = 0;
      if (word_before(text(), begin(), &b, &e)) {
        int32_t value = 0;
        if (classify_find_word(text() + b, e - b, &value) == FindClass::kNumberWord ||
            word_in(text(), b, e, kNumberWordsBeyond))
          return Verdict::kDrop;
        std::size_t nb = 0;
        std::size_t ne = 0;
        if (same_word(text(), b, e, "and") && word_before(text(), b, &nb, &ne) &&
            (word_in(text(), nb, ne, kNumberWordsBeyond) ||
             classify_find_word(text() + nb, ne - nb, &value) == FindClass::kNumberWord))
          return Verdict::kDrop;
      }
    }
    for (std::size_t i = 0; i < n_; ++i) {
      // "The Tonight Show", "the last night of the tour", "that last night": a night of a
      // story, not the coming one.
      const bool night = cls(i, FindClass::kTonight) ||
                         (cls(i, FindClass::kShift) && cls(i + 1, FindClass::kDayPart));
      if (night && (i > 0 ? cls(i - 1, FindClass::kThe) || word(i - 1, "that")
                          : before_is("the") || before_is("that")))
        return Verdict::kDrop;
      if (cls(i, FindClass::kPastTo) && !clock_phrase_ok(i)) return Verdict::kDrop;
    }
    return Verdict::kTake;
  }

  // A clock phrase whose "past" or "to" is token p: "half past three", "quarter to five",
  // "twenty past four" and "5 minutes past 3" are times; "10 to 12" and "5 past 3" in digits,
  // "one to two", "from ten to twelve" and "ten to twelve people" are ranges and counts.
  bool clock_phrase_ok(std::size_t p) const {
    if (p == 0) return true;
    const std::size_t c = p - 1;
    if (cls(c, FindClass::kHalf) || cls(c, FindClass::kQuarter) || cls(c, FindClass::kUnit))
      return true;
    if (number(c)) return false;
    if (t_[p].value > 0) return true;  // "twenty past four"
    // The count of a "to": one word, or tens and a digit ("twenty five", "twenty-five").
    int32_t minutes = t_[c].value;
    std::size_t first = c;
    if (c >= 1 && cls(c - 1, FindClass::kNumberWord)) {
      first = c - 1;
    } else if (c >= 2 && punct(c - 1, '-') && cls(c - 2, FindClass::kNumberWord)) {
      first = c - 2;
    }
    if (first != c) minutes += t_[first].value;
    bool clock_count = false;
    for (const int32_t m : kClockMinutes) clock_count = clock_count || m == minutes;
    if (!clock_count) return false;
    if (first > 0 ? word_in(text(), t_[first - 1].begin, t_[first - 1].end, kRangeWords)
                  : before_in(kRangeWords))
      return false;
    // "ten to twelve people": the span ends in the hour, and a word or number goes on.
    const FindToken* nx = s_.next;
    const bool ends_in_hour = p + 2 == n_;
    return !(ends_in_hour && nx != nullptr &&
             (nx->kind == FindKind::kWord || nx->kind == FindKind::kNumber));
  }

  // Whether a zone abbreviation (of two letters or more) stands at offset `at`, past blanks.
  bool zone_follows(std::size_t at) const {
    while (at < s_.length && find_is_blank(text()[at])) ++at;
    std::size_t e = at;
    while (e < s_.length && find_is_letter(text()[e])) ++e;
    int32_t value = 0;
    return e - at >= 2 && classify_find_word(text() + at, e - at, &value) == FindClass::kZone;
  }

  // "a week from tuesday", "3 days before Friday": the span is the end of a count that the
  // reading could not join to it.
  bool ends_a_count() const {
    std::size_t b = 0;
    std::size_t e = 0;
    if (!word_before(text(), begin(), &b, &e)) return false;
    if (!same_word(text(), b, e, "from") && !same_word(text(), b, e, "after") &&
        !same_word(text(), b, e, "before"))
      return false;
    std::size_t ub = 0;
    std::size_t ue = 0;
    int32_t value = 0;
    return word_before(text(), b, &ub, &ue) &&
           classify_find_word(text() + ub, ue - ub, &value) == FindClass::kUnit;
  }

  bool glued_before_ok() const { return !glued_before(text(), begin()); }

  // The byte after the span does not glue it to more letters, digits or a longer number.
  bool glued_after_ok() const {
    const std::size_t e = end();
    if (e >= s_.length) return true;
    const char c = text()[e];
    if (is_alnum(c) || c == '_' || c == '@' || c == '$' || c == '%') return false;
    // A longer number ("555-1234", "1.2.3.4") or a range ("10am-11am", which the finder leaves
    // whole rather than take half of).
    const bool digit_next = e + 1 < s_.length && find_is_digit(text()[e + 1]);
    return !(digit_next && std::strchr(".:/,+-", c) != nullptr);
  }

  // The span ends in a letter or a digit, or in the dot of "a.m.", or in the ']' of a zone
  // written after a time ("[Europe/Paris]"); it holds no comment.
  bool ends_well() const {
    // "[10/Oct/2000:13:55:36 -0700]": brackets that the reading took around the whole span,
    // which it reads only when the ']' ends it.
    if (punct(0, '[')) return punct(n_ - 1, ']');
    for (std::size_t i = 0; i < n_; ++i) {
      if (punct(i, '(')) return zone_comment(i);
      if (punct(i, ')')) return false;
      if (punct(i, '[') && (i == 0 || !attached(i))) return false;
    }
    const FindToken& last = t_[n_ - 1];
    if (last.kind == FindKind::kWord || last.kind == FindKind::kNumber) return true;
    if (punct(n_ - 1, '.'))
      return n_ >= 3 && word(n_ - 2, "m") && attached(n_ - 2) && punct(n_ - 3, '.');
    if (punct(n_ - 1, ']')) {
      for (std::size_t i = 1; i < n_; ++i)
        if (punct(i, '[')) return true;
    }
    return false;
  }

  // A comment that names the zone of an offset or abbreviation before it, and ends the span:
  // "-0500 (EST)", "+0000 (Coordinated Universal Time)".
  bool zone_comment(std::size_t open) const {
    if (open == 0 || !(number(open - 1) || cls(open - 1, FindClass::kZone))) return false;
    if (!punct(n_ - 1, ')') || n_ - 1 == open + 1) return false;
    for (std::size_t i = open + 1; i + 1 < n_; ++i)
      if (t_[i].kind != FindKind::kWord) return false;
    return true;
  }

  // ---- What the span gave ----------------------------------------------------------------

  // "@1700000000": seconds of an instant, not "@5" (a mention, or "at 5").
  bool epoch_ok() const {
    if (!gave(MORVA_GAVE_EPOCH)) return true;
    for (std::size_t i = 0; i + 1 < n_; ++i)
      if (punct(i, '@') && number(i + 1) && t_[i + 1].size() < 9) return false;
    return true;
  }

  // "10:30-11:30" read as 10:30 at UTC-11:30: a range of two clock times, not an offset,
  // when the second is the later. The token where the range begins, or n_ when there is none.
  std::size_t clock_range() const {
    for (std::size_t i = 0; i + 4 < n_; ++i) {
      if (!(number(i) && punct(i + 1, ':') && number(i + 2))) continue;
      if (i > 0 && punct(i - 1, ':')) continue;  // minutes and seconds, not an hour
      // "2024-11-03T01:30:00-04:00": the time of a stamp, whose offset follows it.
      if (i > 0 && attached(i) && t_[i - 1].kind == FindKind::kWord && t_[i - 1].size() == 1)
        continue;
      std::size_t j = i + 3;
      if (punct(j, ':') && number(j + 1)) j += 2;
      if (!(punct(j, '-') && attached(j) && number(j + 1) && attached(j + 1) && punct(j + 2, ':') &&
            number(j + 3)))
        continue;
      const int first = value(i) * 60 + value(i + 2);
      const int second = value(j + 1) * 60 + value(j + 3);
      if (second > first) return i;
    }
    return n_;
  }

  // "10am-11am", "9:00-17:00": a dash and a digit right after a span that ends in a clock time.
  bool range_follows() const {
    const std::size_t e = end();
    if (e + 1 >= s_.length || text()[e] != '-' || !find_is_digit(text()[e + 1])) return false;
    return cls(n_ - 1, FindClass::kMeridian) || (n_ >= 2 && number(n_ - 1) && punct(n_ - 2, ':'));
  }

  bool time_ok() const {
    if (!gave(MORVA_GAVE_TIME)) return true;
    // "at 10": a bare hour only where the sentence pauses after it ("see you at 10."), not
    // before a word ("at 10 sites"), unless a date or a weekday goes with it ("March 3rd at 9
    // works").
    for (std::size_t i = 0; i + 1 < n_ && !gave(MORVA_GAVE_DATE | MORVA_GAVE_WEEKDAY); ++i) {
      if (!word(i, "at") || !number(i + 1)) continue;
      if (punct(i + 2, ':') || punct(i + 2, '.') || cls(i + 2, FindClass::kMeridian)) continue;
      if (i + 2 < n_) continue;  // more items follow: "at 10 tomorrow"
      const FindToken* nx = s_.next;
      if (nx == nullptr || nx->kind == FindKind::kBreak) continue;
      const char c = text()[nx->begin];
      if (nx->kind == FindKind::kPunct && std::strchr(".,;!?)", c) != nullptr) continue;
      return false;
    }
    return true;
  }

  // A count of time alone ("it took 3 days", "a second opinion") is a length, not a date: it
  // is one after "in", before "ago" or "from now", and after next, last or this with a unit of
  // a week or longer ("next week", not "last minute"). "in a minute" and "in a second" say
  // "soon", "in a day" is a length ("built in a day"); "in an hour" and "in a week" are dates.
  bool relative_ok() const {
    if (!gave(MORVA_GAVE_RELATIVE)) return true;
    // "ran the 100 m in 11.2 s": a count with a fraction and a unit of one letter is a
    // measurement, as a stopwatch or a log of timings writes it.
    for (std::size_t i = 0; i + 3 < n_; ++i)
      if (number(i) && punct(i + 1, '.') && attached(i + 1) && number(i + 2) && attached(i + 2) &&
          cls(i + 3, FindClass::kUnit) && t_[i + 3].size() == 1)
        return false;
    bool ago = false;
    bool from = false;
    for (std::size_t i = 0; i < n_; ++i) {
      if (cls(i, FindClass::kAgo) || word(i, "hence")) ago = true;
      if (cls(i, FindClass::kFrom)) from = true;
      if (cls(i, FindClass::kShift) && cls(i + 1, FindClass::kUnit)) {
        const auto u = static_cast<Unit>(t_[i + 1].value & 0xff);
        if (u != Unit::kWeek && u != Unit::kMonth && u != Unit::kYear && u != Unit::kFortnight)
          return false;
      }
    }
    for (std::size_t i = 0; i + 1 < n_; ++i) {
      const auto u = static_cast<Unit>(t_[i + 1].value & 0xff);
      const bool idiom = (cls(i, FindClass::kArticle) || cls(i, FindClass::kHalf)) &&
                         cls(i + 1, FindClass::kUnit) && (u == Unit::kDay || u >= Unit::kMinute);
      if (idiom && !ago && !from) return false;
    }
    // A unit with no count: "second place", "in second".
    for (std::size_t i = 0; i < n_; ++i) {
      if (!cls(i, FindClass::kUnit) || cls(i + 1, FindClass::kWeekday) ||
          cls(i + 1, FindClass::kAfterBefore))
        continue;
      if (i == 0 || cls(i - 1, FindClass::kIn)) return false;
    }
    if (gave(MORVA_GAVE_DATE | MORVA_GAVE_TIME | MORVA_GAVE_WEEKDAY)) return true;
    if (ago || from || cls(0, FindClass::kNow)) return true;  // "now + 2 hours"
    if (cls(0, FindClass::kIn)) return !before_in(kRateWords);
    for (std::size_t i = 0; i + 1 < n_; ++i)
      if (cls(i, FindClass::kShift) && cls(i + 1, FindClass::kUnit)) return true;
    return false;
  }

  // "Friday in 3 days", "Tuesday 2 weeks ago": a weekday and a count from today, which the
  // reading joins into a day that the sentence does not mean ("Fri, in 3 days" is a Monday,
  // "Tuesday 2 weeks ago" the Tuesday after the day two weeks ago); no part of them is the
  // date either. "3 days from friday" counts from the weekday and is one date.
  bool weekday_and_count() const {
    if (!gave(MORVA_GAVE_WEEKDAY) || !gave(MORVA_GAVE_RELATIVE)) return false;
    for (std::size_t w = 0; w < n_; ++w) {
      if (!cls(w, FindClass::kWeekday)) continue;
      bool from = false;
      for (std::size_t i = 0; i < w; ++i) from = from || cls(i, FindClass::kFrom);
      for (std::size_t i = 0; i + 1 < n_ && !from; ++i)
        if (counts(i) && cls(i + 1, FindClass::kUnit)) return true;
    }
    return false;
  }

  bool counts(std::size_t i) const {
    return number(i) || cls(i, FindClass::kNumberWord) || cls(i, FindClass::kArticle) ||
           cls(i, FindClass::kCouple) || cls(i, FindClass::kHalf);
  }

  // A weekday alone: a full name ("see you Monday"), unless it names a feast ("Good Friday")
  // or follows "the" ("the sun"); an abbreviation ("sat", "Wed", "sun") only after next, last,
  // this, an ordinal, "on" or a preposition ("until Fri").
  bool weekday_ok() const {
    if (!gave(MORVA_GAVE_WEEKDAY)) return true;
    for (std::size_t w = 0; w < n_; ++w) {
      if (!cls(w, FindClass::kWeekday)) continue;
      if (w > 0 && cls(w - 1, FindClass::kThe)) return false;
      if (w == 0 && before_is("the")) return false;
    }
    if (gave(MORVA_GAVE_DATE | MORVA_GAVE_TIME | MORVA_GAVE_RELATIVE)) return true;
    std::size_t w = 0;
    while (w < n_ && !cls(w, FindClass::kWeekday)) ++w;
    if (w == n_) return true;
    // "is a Saturday", "on a Monday": any such day, not the coming one.
    if ((w > 0 && cls(w - 1, FindClass::kArticle)) ||
        (w == 0 && (before_is("a") || before_is("an"))))
      return false;
    if (w > 0 && (cls(w - 1, FindClass::kShift) || cls(w - 1, FindClass::kOrdinal) ||
                  cls(w - 1, FindClass::kSuffix) || cls(w - 1, FindClass::kUnit) ||
                  cls(w - 1, FindClass::kFiller)))
      return true;
    const FindToken& t = t_[w];
    const bool full = t.size() >= 6 && same_word(text(), t.end - 3, t.end, "day");
    if (!full) return introduced();
    return w > 0 || !before_in(kWeekdayNamePrefixes);
  }

  std::size_t month_index() const {
    std::size_t m = 0;
    while (m < n_ && !cls(m, FindClass::kMonth)) ++m;
    return m;
  }

  bool has_year_digits() const {
    for (std::size_t i = 0; i < n_; ++i)
      if (number(i) && t_[i].size() == 4) return true;
    return false;
  }

  // "may", "march" and "mar" with a day and nothing else ("we march 5 miles", "5 may be
  // enough") are dates after "on" or a preposition, or capitalised inside a sentence.
  bool month_ok() const {
    const std::size_t m = month_index();
    if (m == n_ || gave(MORVA_GAVE_TIME | MORVA_GAVE_WEEKDAY)) return true;
    if (!word_in(text(), t_[m].begin, t_[m].end, kWordlikeMonths)) return true;
    if (has_year_digits()) return true;
    for (std::size_t i = 0; i < n_; ++i)
      if (cls(i, FindClass::kSuffix)) return true;
    if (introduced()) return true;
    return t_[m].capital && (m > 0 || !sentence_starts(text(), begin()));
  }

  // "3/4" without a year is a fraction unless "on", a preposition, a weekday or a time makes it
  // a date; never before "of" ("3/4 of users").
  bool slash_ok() const {
    if (!slash_without_year_) return true;
    const FindToken* nx = s_.next;
    if (nx != nullptr && same_word(text(), nx->begin, nx->end, "of")) return false;
    if (gave(MORVA_GAVE_TIME | MORVA_GAVE_WEEKDAY)) return true;
    return introduced();
  }

  // "5th" or "the 21st" with no month is a rank ("came 5th", "the 21st century") unless "on"
  // or a preposition makes it a day ("by the 5th").
  bool ordinal_day_ok() const {
    if (!gave(MORVA_GAVE_DATE) || gave(MORVA_GAVE_WEEKDAY) || month_index() != n_)
      return true;  // "Friday the 13th": the weekday makes the day a date
    bool suffixed = false;
    for (std::size_t i = 0; i < n_; ++i) {
      if (number(i) && cls(i + 1, FindClass::kSuffix)) suffixed = true;
      if (cls(i, FindClass::kUnit) || punct(i, '/') || punct(i, '-') || punct(i, '.'))
        return true;  // "the 1st of next month", 12/25
    }
    if (!suffixed) return true;
    return introduced();
  }

  int value(std::size_t i) const {
    int v = 0;
    for (std::size_t k = t_[i].begin; k < t_[i].end && v < 100000; ++k)
      v = v * 10 + (text()[k] - '0');
    return v;
  }

  const FoundSpanView& s_;
  const FindToken* t_;
  std::size_t n_;
  uint32_t fields_;
  bool slash_without_year_ = false;
};

}  // namespace

Verdict judge_span(const FoundSpanView& span) {
  if (span.count == 0) return Verdict::kShorter;
  return Judge(span).run();
}

bool may_end_span(const FindToken& t) {
  if (t.kind == FindKind::kPunct) return t.value == '.' || t.value == ']' || t.value == ')';
  if (t.kind != FindKind::kWord) return true;
  switch (t.cls) {
    case FindClass::kThe:
    case FindClass::kOf:
    case FindClass::kFiller:
    case FindClass::kIn:
    case FindClass::kArticle:
    case FindClass::kAnd:
    case FindClass::kFrom:
    case FindClass::kHalf:
    case FindClass::kQuarter:
    case FindClass::kPastTo:
    case FindClass::kShift:
    case FindClass::kEnd:
    case FindClass::kCouple:
    case FindClass::kAfterBefore:
      return false;
    default:
      return true;
  }
}

namespace {

bool punct_is(const FindToken* t, char c) {
  return t != nullptr && t->kind == FindKind::kPunct && t->value == c;
}

bool class_in(const FindToken* t, std::initializer_list<FindClass> classes) {
  if (t == nullptr || t->kind != FindKind::kWord) return false;
  for (const FindClass c : classes)
    if (t->cls == c) return true;
  return false;
}

}  // namespace

bool start_may_take(const FindToken& t, const FindToken* next, const FindToken* third) {
  const bool number_next = next != nullptr && next->kind == FindKind::kNumber;
  if (t.kind == FindKind::kNumber) {
    // A number begins a date only with what follows it: a separator (2026-03-10, 3/15, 14:22,
    // 25.12.2026, 1,5 hours), a month, a weekday, a unit, a suffix, am or pm, "noon", a part
    // of the day ("8 tonight", "3 in the afternoon", "9 this morning", "10 at night"), a
    // counted weekday, "past" or "to", or a letter such as the 'T' of 20240310T1422 and the
    // 'a' of "10 a.m.". A stamp of fourteen digits stands alone.
    if (t.size() == 14) return true;
    if (next == nullptr) return false;
    if (next->kind == FindKind::kPunct)
      return std::strchr(":/.-,", static_cast<char>(next->value)) != nullptr;
    if (next->kind != FindKind::kWord) return false;
    return next->size() == 1 ||
           class_in(next, {FindClass::kMonth, FindClass::kWeekday, FindClass::kUnit,
                           FindClass::kSuffix, FindClass::kMeridian, FindClass::kClockWord,
                           FindClass::kTonight, FindClass::kIn, FindClass::kShift,
                           FindClass::kFiller, FindClass::kWeekdays, FindClass::kPastTo});
  }
  if (t.kind == FindKind::kPunct) {
    // "[10/Oct/2000:13:55:36 -0700]": a bracket that the reading takes around a whole date.
    if (t.value == '[') return number_next || class_in(next, {FindClass::kWeekday});
    // "+002024-03-06T15:30:00Z": a year of six digits with its sign.
    if (t.value == '+' || t.value == '-')
      return number_next && next->size() == 6 && !next->blank_before;
    return t.value == '@' && (number_next || punct_is(next, '-') || punct_is(next, '+')) &&
           !next->blank_before;
  }
  switch (t.cls) {
    case FindClass::kWeekday:
    case FindClass::kDayWord:
    case FindClass::kClockWord:
    case FindClass::kTonight:
      return true;
    case FindClass::kMonth:
      return number_next || class_in(next, {FindClass::kThe}) || punct_is(next, '.') ||
             punct_is(next, ',') || punct_is(next, '-') || punct_is(next, '/');
    case FindClass::kFiller:
      return number_next ||
             class_in(next, {FindClass::kWeekday, FindClass::kMonth, FindClass::kDayWord,
                             FindClass::kClockWord, FindClass::kThe, FindClass::kShift,
                             FindClass::kOrdinal, FindClass::kTonight, FindClass::kHalf,
                             FindClass::kQuarter, FindClass::kNumberWord, FindClass::kArticle});
    case FindClass::kIn:
      return number_next || class_in(next, {FindClass::kNumberWord, FindClass::kArticle,
                                            FindClass::kHalf, FindClass::kCouple});
    case FindClass::kThe:
      // "the day after tomorrow": a unit after "the" begins no other date.
      if (class_in(next, {FindClass::kUnit})) return class_in(third, {FindClass::kAfterBefore});
      return number_next || class_in(next, {FindClass::kOrdinal, FindClass::kShift, FindClass::kEnd,
                                            FindClass::kMonth});
    case FindClass::kArticle:
      return class_in(next, {FindClass::kUnit, FindClass::kCouple, FindClass::kQuarter});
    case FindClass::kNumberWord:
      // "twenty days", "twenty five", "twenty-five", "two fridays ago", "ten past four".
      return class_in(next, {FindClass::kUnit, FindClass::kNumberWord, FindClass::kWeekdays,
                             FindClass::kPastTo}) ||
             (punct_is(next, '-') && !next->blank_before);
    case FindClass::kHalf:
      return class_in(next, {FindClass::kArticle, FindClass::kPastTo});
    case FindClass::kQuarter:
      return class_in(next, {FindClass::kPastTo});
    case FindClass::kCouple:
    case FindClass::kEnd:
      return class_in(next, {FindClass::kOf});
    case FindClass::kOrdinal:
      return class_in(next, {FindClass::kWeekday, FindClass::kUnit});
    case FindClass::kShift:
      return class_in(next, {FindClass::kWeekday, FindClass::kUnit, FindClass::kDayPart});
    case FindClass::kUnit:
      // "second friday", "day after tomorrow": any other unit first is a count without one.
      return class_in(next, {FindClass::kWeekday, FindClass::kAfterBefore});
    case FindClass::kNow:
      return punct_is(next, '+') || punct_is(next, '-');
    default:
      return false;
  }
}

bool start_refused(const char* text, std::size_t length, const FindToken* t, std::size_t n) {
  if (n == 0) return false;
  if (t[0].kind == FindKind::kNumber) {
    // Every window from the start holds the run or a part of it, which the rules refuse, or
    // is the number alone.
    for (const char sep : {'.', '/'}) {
      std::size_t count = 0;
      const std::size_t j = run_end(t, n, 0, sep, &count);
      if (count >= 2 && run_refused(text, length, t, 0, j, count, sep)) return true;
    }
    return ratio_at(t, n, 0);
  }
  if (t[0].cls == FindClass::kWeekday) {
    // An abbreviated weekday before a word the reading does not know ("the sun was") can only
    // be read alone, and is then a date only after a preposition.
    const FindToken& w = t[0];
    const bool full = w.size() >= 6 && same_word(text, w.end - 3, w.end, "day");
    const bool zone_name = n > 2 && attached_punct(t, n, 2, '/');  // "Fri Europe/Dublin 05:00"
    const bool alone = n == 1 || t[1].kind == FindKind::kBreak ||
                       (t[1].kind == FindKind::kWord && t[1].cls == FindClass::kNone &&
                        !zone_name && find_word_unknown(text + t[1].begin, t[1].size()));
    std::size_t b = 0;
    std::size_t e = 0;
    return !full && alone &&
           !(word_before(text, w.begin, &b, &e) && word_in(text, b, e, kPrepositions));
  }
  return false;
}

}  // namespace morva::detail
