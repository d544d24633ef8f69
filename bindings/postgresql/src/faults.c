/* SPDX-License-Identifier: MIT */
/* Errors for refused texts: the library's message, with the fault's place as the detail. */
#include "postgres.h"

#include <string.h>

#include "faults.h"

/* A message quotes the word it refuses; past this length (a text of one long word) it is cut
 * at the end, which keeps the cause and the column at its start. */
#define MESSAGE_LIMIT 1024

void morva_pg_printable(char* text) {
  for (; *text != '\0'; text++) {
    const unsigned char c = (unsigned char)*text;
    if ((c < 0x20 && c != '\n') || c >= 0x7f) *text = '?';
  }
}

void morva_pg_raise_fault(const char* string, const morva_result* result) {
  char message[MESSAGE_LIMIT];
  const size_t length = morva_error_message(message, sizeof message, string, result);

  if (length >= sizeof message) memcpy(message + sizeof message - 4, "...", 4);
  morva_pg_printable(message);
  if (result->error_column > 0)
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("%s", message),
                    errdetail("Fault: %s, at column %d (%d %s).", morva_error_text(result->error),
                              result->error_column, result->error_length,
                              result->error_length == 1 ? "byte" : "bytes")));
  ereport(ERROR,
          (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("%s", message),
           errdetail("Fault: %s, at no column of the text.", morva_error_text(result->error))));
}

void morva_pg_raise_out_of_range(const morva_result* result) {
  ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE),
                  errmsg("the instant %lld.%09d seconds since 1970 lies outside the range of "
                         "timestamptz",
                         (long long)result->seconds, result->nanoseconds)));
}
