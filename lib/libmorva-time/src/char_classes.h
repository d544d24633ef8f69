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
  static bool has(int c, Class k) {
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

}  // namespace morva::detail

#endif  // MORVA_TIME_CHAR_CLASSES_H
