/* The length-taking and batch calls over morva_parse, until the library exports its own. */
#include "library_calls.h"

#include <string.h>

/* Lets texts of known length go through morva_parse, which reads up to a NUL: a NUL inside the
   length is reported as a fault here, and the batch call applies that check to each text in turn. */
int morva_py_parse_n(const char* text, size_t length, const morva_options* options,
                     morva_result* result) {
  const char* nul = memchr(text, '\0', length);
  if (nul == NULL) return morva_parse(text, options, result);
  memset(result, 0, sizeof *result);
  result->error = MORVA_ERROR_BYTE;
  /* Columns count from 1: a NUL at offset 2 gives column 3. */
  result->error_column = (int32_t)(nul - text) + 1;
  result->error_length = 1;
  return -1;
}

size_t morva_py_parse_batch(const char* const* texts, const size_t* lengths, size_t n,
                            const morva_options* options, int64_t* seconds, int32_t* nanoseconds,
                            int32_t* errors) {
  size_t failed = 0;
  for (size_t i = 0; i < n; ++i) {
    morva_result result;
    int rc = morva_py_parse_n(texts[i], lengths[i], options, &result);
    /* A text refused for its NUL gives 0 here, as the epoch does; only errors[i] tells them apart. */
    seconds[i] = result.seconds;
    nanoseconds[i] = result.nanoseconds;
    errors[i] = rc == 0 ? MORVA_OK : result.error;
    failed += rc != 0;
  }
  return failed;
}
