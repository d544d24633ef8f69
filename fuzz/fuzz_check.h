// SPDX-License-Identifier: MIT
// The fuzz targets' check: a property that fails stops the run with its place and text, so that
// libFuzzer keeps the input that broke it.
#ifndef MORVA_TIME_FUZZ_CHECK_H
#define MORVA_TIME_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

#endif  // MORVA_TIME_FUZZ_CHECK_H
