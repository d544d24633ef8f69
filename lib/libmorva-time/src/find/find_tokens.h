// SPDX-License-Identifier: MIT
// The tokens that the finder cuts running text into: runs of letters, runs of digits, single
// punctuation bytes, and the breaks that no date crosses (a line end, a control byte, a byte
// outside ASCII). Each word is classed once against the modern reading's vocabulary, so that the
// finder sees where a date may begin and what a found span holds without reading it again.
#ifndef MORVA_TIME_FIND_TOKENS_H
#define MORVA_TIME_FIND_TOKENS_H

#include <cstddef>
#include <cstdint>

namespace morva::detail {

enum class FindKind : uint8_t {
  kWord,    // ASCII letters
  kNumber,  // ASCII digits
  kPunct,   // one printable ASCII byte that is neither
  kBreak,   // a line end, a control byte or a run of bytes 0x80..0xFF: no span crosses it
};

// What a word is to the modern reading.
enum class FindClass : uint8_t {
  kNone,       // punctuation, a number, or a word outside the vocabulary
  kMonth,      // value: 1..12
  kWeekday,    // value: 0 (Sunday)..6
  kDayWord,    // today, tomorrow, yesterday
  kNow,        // now
  kClockWord,  // noon, midday, midnight
  kUnit,       // value: the Unit
  kNumberWord,
  kArticle,  // a, an
  kCouple,
  kHalf,
  kOrdinal,  // first .. twelfth
  kShift,    // next, last, this
  kIn,
  kThe,
  kFiller,  // at, on
  kEnd,     // "end of month"
  kAgo,
  kFrom,
  kLater,  // later, hence
  kOf,
  kAnd,
  kSuffix,  // st, nd, rd, th
  kAfterBefore,
  kMeridian,  // am, pm
  kZone,      // an abbreviation or letter of a zone
  kWeekdays,  // "fridays", as in "2 fridays ago"
  kDayPart,   // morning, afternoon, evening, night
  kTonight,
  kPastTo,   // "past", "to" of "half past three" and "quarter to five": value +1, -1
  kQuarter,  // "quarter"
};

struct FindToken {
  std::size_t begin = 0;
  std::size_t end = 0;
  FindKind kind = FindKind::kBreak;
  FindClass cls = FindClass::kNone;
  bool blank_before = false;  // a blank stands between this token and the one before it
  bool capital = false;       // a word whose first letter is upper-case
  bool all_capitals = false;  // a word all of whose letters are upper-case
  int32_t value = 0;          // a word's class value; a punctuation token's byte
  std::size_t size() const { return end - begin; }
};

// Cuts text[0 .. length) from a given offset onward, one token per call.
class FindLexer {
 public:
  FindLexer(const char* text, std::size_t length, std::size_t from)
      : text_(text), length_(length), pos_(from) {}
  // False at the end of the text; otherwise the next token in *t.
  bool next(FindToken* t);
  std::size_t position() const { return pos_; }

 private:
  const char* text_;
  std::size_t length_;
  std::size_t pos_;
};

// The class of the word text[0 .. length) (any case), with its value.
FindClass classify_find_word(const char* text, std::size_t length, int32_t* value);
// Whether the reading's scanner knows the word text[0 .. length) (any case) by none of its
// lookups: not by its vocabulary, nor as a month, weekday, zone, meridian, "dst" or unit. A word
// of class kNone may still be known ("dst", "fortnights"); a zone's name ("Europe/Dublin") is
// read whole by the reading, and is not looked at here.
bool find_word_unknown(const char* text, std::size_t length);

constexpr bool find_is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool find_is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool find_is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace morva::detail

#endif  // MORVA_TIME_FIND_TOKENS_H
