// SPDX-License-Identifier: MIT
// A check run under a locale of the calling thread's own (uselocale), for the tests that show
// that a parse follows the caller's locale.
#ifndef MORVA_TIME_TESTS_THREAD_LOCALE_H
#define MORVA_TIME_TESTS_THREAD_LOCALE_H

#include <locale.h>

// Turkish differs from C inside 0..127: its upper-case 'I' lowers to the dotless i (0xFD in
// ISO-8859-9), not to 'i'.
inline constexpr const char* kTurkish = "tr_TR.ISO-8859-9";

// Runs `check` with `name` as the calling thread's locale; false when the system lacks it.
template <typename F>
bool with_thread_locale(const char* name, F check) {
  const locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return false;
  const locale_t outer = uselocale(loc);
  check();
  uselocale(outer);
  freelocale(loc);
  return true;
}

#endif  // MORVA_TIME_TESTS_THREAD_LOCALE_H
