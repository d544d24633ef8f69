// SPDX-License-Identifier: MIT
// The finder's tokens: cutting running text into words, numbers, punctuation and breaks, and
// classing each word with the lookups that the modern reading's scanner makes, in its order
// (its own vocabulary first, then the month, weekday, zone and meridian names).
#include "find/find_tokens.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/modern_vocabulary.h"
#include "text/tokens.h"
#include "text/word_classes.h"
#include "text/word_lookup.h"

namespace morva::detail {

namespace {

FindClass class_of(WordKind k) {
  switch (k) {
    case WordKind::kUnit:
      return FindClass::kUnit;
    case WordKind::kNumberWord:
      return FindClass::kNumberWord;
    case WordKind::kArticle:
      return FindClass::kArticle;
    case WordKind::kCouple:
      return FindClass::kCouple;
    case WordKind::kOrdinal:
      return FindClass::kOrdinal;
    case WordKind::kDayWord:
      return FindClass::kDayWord;
    case WordKind::kNow:
      return FindClass::kNow;
    case WordKind::kNoon:
    case WordKind::kMidnight:
      return FindClass::kClockWord;
    case WordKind::kNext:
    case WordKind::kLast:
    case WordKind::kThis:
      return FindClass::kShift;
    case WordKind::kAgo:
      return FindClass::kAgo;
    case WordKind::kIn:
      return FindClass::kIn;
    case WordKind::kFrom:
      return FindClass::kFrom;
    case WordKind::kLater:
      return FindClass::kLater;
    case WordKind::kOf:
      return FindClass::kOf;
    case WordKind::kThe:
      return FindClass::kThe;
    case WordKind::kFiller:
      return FindClass::kFiller;
    case WordKind::kAnd:
      return FindClass::kAnd;
    case WordKind::kEnd:
      return FindClass::kEnd;
    case WordKind::kSuffix:
      return FindClass::kSuffix;
    case WordKind::kHalf:
      return FindClass::kHalf;
    case WordKind::kAfter:
    case WordKind::kBefore:
      return FindClass::kAfterBefore;
    case WordKind::kWeekdays:
      return FindClass::kWeekdays;
    case WordKind::kDayPart:
      return FindClass::kDayPart;
    case WordKind::kTonight:
      return FindClass::kTonight;
    case WordKind::kPast:
    case WordKind::kTo:
      return FindClass::kPastTo;
    case WordKind::kQuarter:
      return FindClass::kQuarter;
  }
  return FindClass::kNone;
}

// The classes of bytes that the cutting tests, one load per byte.
enum ByteClass : uint8_t {
  kUpper = 1,
  kLower = 2,
  kDigit = 4,
  kBlank = 8,
  kHigh = 16,     // 0x80..0xFF
  kControl = 32,  // the other bytes below 0x20, and DEL
};

constexpr std::array<uint8_t, 256> byte_classes() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 0;
    if (c >= 'A' && c <= 'Z') k = kUpper;
    if (c >= 'a' && c <= 'z') k = kLower;
    if (c >= '0' && c <= '9') k = kDigit;
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') k = kBlank;
    if (c >= 0x80) k = kHigh;
    if ((c < 0x20 && k != kBlank) || c == 0x7f) k = kControl;
    t[static_cast<std::size_t>(c)] = k;
  }
  return t;
}
constexpr std::array<uint8_t, 256> kByteClasses = byte_classes();

uint8_t class_at(const char* text, std::size_t i) {
  return kByteClasses[static_cast<unsigned char>(text[i])];
}

// The length, first letter and last letter of every word of the vocabulary, so that most words
// of running text are known to be none of them without a lookup.
constexpr std::size_t kFilterLength = 12;
struct WordFilter {
  std::array<uint32_t, kFilterLength * 26> last_letters{};
  std::size_t longest = 0;
  constexpr void add(const char* w, std::size_t n) {
    if (n > longest) longest = n;
    if (n == 0 || n >= kFilterLength) return;
    const char a = w[0];
    const char z = w[n - 1];
    if (a < 'a' || a > 'z' || z < 'a' || z > 'z') return;  // "a.m.", "sun.": no word of letters
    last_letters[n * 26 + static_cast<std::size_t>(a - 'a')] |= 1u << (z - 'a');
  }
  // Whether a word of n letters, whose first and last letters are a and z in lower case, may
  // be one of the vocabulary.
  constexpr bool may_hold(char a, char z, std::size_t n) const {
    if (n >= kFilterLength || a < 'a' || a > 'z' || z < 'a' || z > 'z') return false;
    return (last_letters[n * 26 + static_cast<std::size_t>(a - 'a')] >> (z - 'a') & 1u) != 0;
  }
};

constexpr WordFilter build_filter() {
  WordFilter f{};
  for (const ModernWord& w : kModernWords) f.add(w.name, name_length(w.name));
  for (std::size_t i = 0; i < kWordClasses.count; ++i)
    f.add(kWordClasses.words[i].name.data(), kWordClasses.words[i].length);
  return f;
}
constexpr WordFilter kWordFilter = build_filter();

constexpr char lower_letter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
static_assert(kWordFilter.longest < kFilterLength, "a word of the vocabulary outgrows the filter");

}  // namespace

FindClass classify_find_word(const char* text, std::size_t length, int32_t* value) {
  *value = 0;
  if (length == 0 || length >= kFilterLength) return FindClass::kNone;
  // Most words of running text are none of the vocabulary by their length and their first and
  // last letters alone, and are not copied.
  if (!kWordFilter.may_hold(lower_letter(text[0]), lower_letter(text[length - 1]), length))
    return FindClass::kNone;
  char word[kFilterLength];
  for (std::size_t i = 0; i < length; ++i) word[i] = lower_letter(text[i]);
  const int entry = find_modern_word(word, length);
  if (entry >= 0) {
    const ModernWord& w = kModernWords[entry];
    *value = w.value;
    return class_of(w.kind);
  }
  const WordClass* wc = find_word_class(word, length, word_hash(word, length));
  if (wc == nullptr) return FindClass::kNone;
  *value = wc->match.value;
  switch (wc->match.token) {
    case TOK_MONTH_NAME:
      return FindClass::kMonth;
    case TOK_WEEKDAY:
      return FindClass::kWeekday;
    case TOK_ZONE:
    case TOK_DST_ZONE:
      return FindClass::kZone;
    case TOK_MERIDIAN:
      return FindClass::kMeridian;
    default:
      return FindClass::kNone;
  }
}

bool find_word_unknown(const char* text, std::size_t length) {
  if (length == 0 || length >= kFilterLength) return true;
  char word[kFilterLength];
  for (std::size_t i = 0; i < length; ++i) word[i] = lower_letter(text[i]);
  if (!kWordFilter.may_hold(word[0], word[length - 1], length)) return true;
  return find_modern_word(word, length) < 0 &&
         find_word_class(word, length, word_hash(word, length)) == nullptr;
}

bool FindLexer::next(FindToken* t) {
  bool blank = false;
  while (pos_ < length_ && class_at(text_, pos_) == kBlank) {
    ++pos_;
    blank = true;
  }
  if (pos_ >= length_) return false;
  const std::size_t begin = pos_;
  const uint8_t k = class_at(text_, pos_);
  *t = FindToken{};
  t->begin = begin;
  t->blank_before = blank;
  if ((k & (kUpper | kLower)) != 0) {
    uint8_t seen = 0;
    uint8_t c = k;
    do {
      seen |= c;
      ++pos_;
    } while (pos_ < length_ && ((c = class_at(text_, pos_)) & (kUpper | kLower)) != 0);
    t->kind = FindKind::kWord;
    t->capital = k == kUpper;
    t->all_capitals = seen == kUpper;
    t->end = pos_;
    t->cls = classify_find_word(text_ + begin, pos_ - begin, &t->value);
    return true;
  }
  if (k == kDigit) {
    do ++pos_;
    while (pos_ < length_ && class_at(text_, pos_) == kDigit);
    t->kind = FindKind::kNumber;
  } else if (k == kHigh) {
    do ++pos_;
    while (pos_ < length_ && class_at(text_, pos_) == kHigh);
    t->kind = FindKind::kBreak;
  } else {
    t->value = static_cast<unsigned char>(text_[pos_]);
    ++pos_;
    t->kind = k == kControl ? FindKind::kBreak : FindKind::kPunct;
  }
  t->end = pos_;
  return true;
}

}  // namespace morva::detail
