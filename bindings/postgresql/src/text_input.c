/* SPDX-License-Identifier: MIT */
/* Texts copied for the library without a palloc for the short ones that most rows hold. */
#include "postgres.h"

#include <string.h>

#include "text_input.h"
#include "utils/builtins.h"

void morva_pg_text(const text* value, MorvaPgText* out) {
  const size_t length = VARSIZE_ANY_EXHDR(value);

  out->length = length;
  if (length < sizeof out->short_copy) {
    memcpy(out->short_copy, VARDATA_ANY(value), length);
    out->short_copy[length] = '\0';
    out->string = out->short_copy;
  } else {
    out->string = text_to_cstring(value);
  }
}
