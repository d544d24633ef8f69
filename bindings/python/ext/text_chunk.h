/* A chunk of texts laid out for the batch call as Apache Arrow lays out a column of strings: one
 * buffer of UTF-8 bytes and the offsets of the texts in it. */
#ifndef MORVA_TIME_PY_TEXT_CHUNK_H
#define MORVA_TIME_PY_TEXT_CHUNK_H

#include <stddef.h>
#include <stdint.h>

/* A chunk holds at most this many texts, and stops taking more once its bytes pass
 * MORVA_PY_CHUNK_BYTES (a longer text still goes in, alone): small enough that a chunk's texts
 * are still in cache when they are parsed, large enough that releasing the GIL once per chunk
 * costs nothing. */
enum { MORVA_PY_CHUNK_TEXTS = 4096, MORVA_PY_CHUNK_BYTES = 1 << 18 };

typedef struct text_chunk {
  char* data;
  size_t used, capacity;
  size_t count;
  int64_t* offsets;       /* text i is data[offsets[i] .. offsets[i + 1]) */
  unsigned char* missing; /* 1: None, NaN, NaT or NA (an empty text, whose result is not read) */
  int64_t* seconds;
  int32_t* nanoseconds;
  int32_t* errors;
} text_chunk;

/* Every function here needs no GIL: they allocate with PyMem_Raw*. 0, or -1 when memory ran
 * out. */
int text_chunk_init(text_chunk* chunk);
void text_chunk_free(text_chunk* chunk);
void text_chunk_clear(text_chunk* chunk);

/* Whether the chunk takes no more texts. */
int text_chunk_full(const text_chunk* chunk);

int text_chunk_add_utf8(text_chunk* chunk, const char* bytes, size_t length);
/* `count` code points of native-endian UCS4 at `ucs4` (any alignment), written as UTF-8. */
int text_chunk_add_ucs4(text_chunk* chunk, const unsigned char* ucs4, size_t count);
int text_chunk_add_missing(text_chunk* chunk);

#endif
