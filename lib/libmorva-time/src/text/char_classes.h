// SPDX-License-Identifier: MIT
// The character classes that the scanner tests, in the caller's current locale (setlocale,
// uselocale). The <cctype> functions are calls out of the library, several per character; on
// glibc the locale's class and lower-case tables are read once per parse instead, the same
// tables that glibc's own <ctype.h> macros index, and each test is an inline bit test.
#ifndef MORVA_TIME_CHAR_CLASSES_H
#define MORVA_TIME_CHAR_CLASSES_H

#include <cctype>
#include <cstdint>

#ifdef __GLIBC__
#include <ctype.h>
#endif

namespace morva::detail {

// A negative value (a byte 0x80..0xFF read as a signed char) belongs to no class: it never
// reaches a table or <cctype>, whose behaviour is undefined for it.
class CharClasses {
 public:
  // The classes of plain ASCII, whatever the locale: letters a-z and A-Z, the six blanks.
  static CharClasses ascii();

  // The classes of the calling thread's locale as it is now; valid while that locale stays.
  static CharClasses current() {
#ifdef __GLIBC__
    return CharClasses(*__ctype_b_loc(), *__ctype_tolower_loc());
#else
    return CharClasses();
#endif
  }

  bool is_space(int c) const { return c >= 0 && has(c, kSpace); }
  bool is_alpha(int c) const { return c >= 0 && has(c, kAlpha); }
  bool is_upper(int c) const { return c >= 0 && has(c, kUpper); }
  // The lower-case form of c, for 0 <= c <= 127.
  int to_lower(int c) const {
#ifdef __GLIBC__
    return static_cast<int>(to_lower_[c]);
#else
    if (ascii_) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    return std::tolower(c);
#endif
  }

 private:
#ifdef __GLIBC__
  enum Class : unsigned { kSpace = _ISspace, kAlpha = _ISalpha, kUpper = _ISupper };
  CharClasses(const unsigned short* classes, const int32_t* to_lower)
      : classes_(classes), to_lower_(to_lower) {}
  bool has(int c, Class k) const { return (static_cast<unsigned>(classes_[c]) & k) != 0; }
  const unsigned short* classes_;  // indexed -128..255, as by glibc's macros
  const int32_t* to_lower_;
#else
  enum Class { kSpace, kAlpha, kUpper };
  CharClasses() = default;
  bool ascii_ = false;
  bool has(int c, Class k) const {
    if (ascii_) {
      switch (k) {
        case kSpace:
          return c == ' ' || (c >= '\t' && c <= '\r');
        case kAlpha:
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case kUpper:
          return c >= 'A' && c <= 'Z';
      }
    }
    switch (k) {
      case kSpace:
        return std::isspace(c) != 0;
      case kAlpha:
        return std::isalpha(c) != 0;
      case kUpper:
        return std::isupper(c) != 0;
    }
    return false;
  }
#endif
};

#ifdef __GLIBC__
namespace ascii_tables {
// Laid out as glibc's own tables, indexed -128..255 through a pointer 128 entries in.
struct Tables {
  unsigned short classes[384];
  int32_t to_lower[384];
};
constexpr Tables make() {
  Tables t{};
  for (int c = -128; c < 256; ++c) {
    unsigned short bits = 0;
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (upper || lower) bits |= _ISalpha;
    if (upper) bits |= _ISupper;
    if (c == ' ' || (c >= '\t' && c <= '\r')) bits |= _ISspace;
    t.classes[c + 128] = bits;
    t.to_lower[c + 128] = upper ? c - 'A' + 'a' : c;
  }
  return t;
}
inline constexpr Tables kTables = make();
}  // namespace ascii_tables

inline CharClasses CharClasses::ascii() {
  return CharClasses(ascii_tables::kTables.classes + 128, ascii_tables::kTables.to_lower + 128);
}
#else
inline CharClasses CharClasses::ascii() {
  CharClasses c;
  c.ascii_ = true;
  return c;
}
#endif

}  // namespace morva::detail

#endif  // MORVA_TIME_CHAR_CLASSES_H
