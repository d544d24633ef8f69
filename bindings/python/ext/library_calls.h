/* The library's length-taking and batch calls as the extension uses them. */
#ifndef MORVA_TIME_PY_LIBRARY_CALLS_H
#define MORVA_TIME_PY_LIBRARY_CALLS_H

#include "morva-time.h"

/* morva_parse_n: the `length` bytes at `text`, a NUL among them a fault at its column. The
 * bytes must be followed by a NUL (every text the extension hands over is). */
int morva_py_parse_n(const char* text, size_t length, const morva_options* options,
                     morva_result* result);

/* morva_parse_batch: text i is texts[i] with lengths[i] bytes, each followed by a NUL. Returns
 * the number of texts that failed. */
size_t morva_py_parse_batch(const char* const* texts, const size_t* lengths, size_t n,
                            const morva_options* options, int64_t* seconds, int32_t* nanoseconds,
                            int32_t* errors);

#endif
