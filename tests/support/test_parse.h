// SPDX-License-Identifier: MIT
// A parse on the test's own stack, made as an exported call makes one (this thread's locale
// and local conversions), for the tests that drive the scanner, the grammar or the entry point
// alone.
#ifndef MORVA_TIME_TEST_PARSE_H
#define MORVA_TIME_TEST_PARSE_H

#include <cstdint>

#include "compat/compat_parse.h"
#include "compat/compat_words.h"
#include "compat/getdate.h"
#include "grammar/parse.h"
#include "grammar/scanner.h"

struct TestParse {
  explicit TestParse(const char* text, morva::detail::ParseEvents* events = nullptr)
      : p(morva::detail::thread_parse(text, events)) {}
  morva::detail::CompatParse p;
};

// The compatible reading's next token of the parse: its kind, and its value through `value`
// (left as it was for tokens without one).
inline int next_token(morva::detail::Parse& p, int32_t* value) {
  morva::detail::ScannedToken t;
  t.value = *value;
  morva::detail::scan_next<morva::detail::CompatWords>(p, &t);
  *value = t.value;
  return t.token;
}

#endif  // MORVA_TIME_TEST_PARSE_H
