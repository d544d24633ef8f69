// SPDX-License-Identifier: MIT
// The finder's tokens: cutting running text into words, numbers, punctuation and breaks, and
// classing each word with the lookups that the modern reading's scanner makes, in its order
// (its own vocabulary first, then the month, weekday, zone and meridian names).
#include "find/find_tokens.h"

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
  }
  return FindClass::kNone;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

FindClass classify_find_word(const char* text, std::size_t length, int32_t* value) {
  *value = 0;
  if (length == 0 || length > kWordChars) return FindClass::kNone;
  char word[kWordChars];
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    word[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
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

bool FindLexer::next(FindToken* t) {
  bool blank = false;
  while (pos_ < length_ && find_is_blank(text_[pos_])) {
    ++pos_;
    blank = true;
  }
  if (pos_ >= length_) return false;
  *t = FindToken{};
  t->begin = pos_;
  t->blank_before = blank;
  const char c = text_[pos_];
  const auto u = static_cast<unsigned char>(c);
  if (find_is_letter(c)) {
    bool upper = true;
    while (pos_ < length_ && find_is_letter(text_[pos_])) {
      upper = upper && text_[pos_] >= 'A' && text_[pos_] <= 'Z';
      ++pos_;
    }
    t->kind = FindKind::kWord;
    t->capital = c >= 'A' && c <= 'Z';
    t->all_capitals = upper;
  } else if (find_is_digit(c)) {
    while (pos_ < length_ && find_is_digit(text_[pos_])) ++pos_;
    t->kind = FindKind::kNumber;
  } else if (u >= 0x80) {
    while (pos_ < length_ && static_cast<unsigned char>(text_[pos_]) >= 0x80) ++pos_;
    t->kind = FindKind::kBreak;
  } else {
    ++pos_;
    t->kind = is_control(u) ? FindKind::kBreak : FindKind::kPunct;
    t->value = u;
  }
  t->end = pos_;
  if (t->kind == FindKind::kWord)
    t->cls = classify_find_word(text_ + t->begin, t->size(), &t->value);
  return true;
}

}  // namespace morva::detail
