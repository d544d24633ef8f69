/* SPDX-License-Identifier: MIT */
/* A text argument as the NUL-terminated string that morva_parse_explain reads. */
#ifndef MORVA_PG_TEXT_INPUT_H
#define MORVA_PG_TEXT_INPUT_H

#include "postgres.h"

/* Texts this short are copied onto the stack; longer ones into palloc'd memory, freed with
 * the call's memory context. */
#define MORVA_PG_SHORT_TEXT 512

typedef struct MorvaPgText {
  const char* string; /* NUL-terminated */
  size_t length;
  char short_copy[MORVA_PG_SHORT_TEXT];
} MorvaPgText;

void morva_pg_text(const text* value, MorvaPgText* out);

#endif
