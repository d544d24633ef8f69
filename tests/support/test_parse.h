// SPDX-License-Identifier: MIT
// A parse on the test's own stack, made as an exported call makes one (this thread's locale
// and local conversions), for the tests that drive the scanner, the grammar or the entry point
// alone.
#ifndef MORVA_TIME_TEST_PARSE_H
#define MORVA_TIME_TEST_PARSE_H

#include "compat/getdate.h"
#include "grammar/parse.h"

struct TestParse {
  explicit TestParse(const char* text, morva::detail::ParseEvents* events = nullptr)
      : p(morva::detail::thread_parse(text, events)) {
    p.s.input = text;
  }
  morva::detail::Parse p;
};

#endif  // MORVA_TIME_TEST_PARSE_H
