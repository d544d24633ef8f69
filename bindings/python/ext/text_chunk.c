/* A chunk of texts: their UTF-8 bytes gathered into one buffer, from str, bytes and UCS4. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>  // first, as it sets the features of the system headers

#include <string.h>

#include "text_chunk.h"

int text_chunk_init(text_chunk* chunk) {
  memset(chunk, 0, sizeof *chunk);
  const size_t n = MORVA_PY_CHUNK_TEXTS;
  chunk->capacity = MORVA_PY_CHUNK_BYTES + 4096;
  chunk->data = PyMem_RawMalloc(chunk->capacity);
  chunk->offsets = PyMem_RawMalloc((n + 1) * sizeof *chunk->offsets);
  chunk->missing = PyMem_RawMalloc(n);
  chunk->seconds = PyMem_RawMalloc(n * sizeof *chunk->seconds);
  chunk->nanoseconds = PyMem_RawMalloc(n * sizeof *chunk->nanoseconds);
  chunk->errors = PyMem_RawMalloc(n * sizeof *chunk->errors);
  if (chunk->data && chunk->offsets && chunk->missing && chunk->seconds && chunk->nanoseconds &&
      chunk->errors) {
    chunk->offsets[0] = 0;
    return 0;
  }
  text_chunk_free(chunk);
  return -1;
}

void text_chunk_free(text_chunk* chunk) {
  PyMem_RawFree(chunk->data);
  PyMem_RawFree(chunk->offsets);
  PyMem_RawFree(chunk->missing);
  PyMem_RawFree(chunk->seconds);
  PyMem_RawFree(chunk->nanoseconds);
  PyMem_RawFree(chunk->errors);
  memset(chunk, 0, sizeof *chunk);
}

void text_chunk_clear(text_chunk* chunk) {
  chunk->used = 0;
  chunk->count = 0;
}

int text_chunk_full(const text_chunk* chunk) {
  return chunk->count == MORVA_PY_CHUNK_TEXTS || chunk->used >= MORVA_PY_CHUNK_BYTES;
}

/* Room for `bytes` more bytes: the buffer grows for a text longer than a chunk's share. */
static char* reserve(text_chunk* chunk, size_t bytes) {
  if (bytes > chunk->capacity - chunk->used) {
    if (bytes > SIZE_MAX / 4 || chunk->used > SIZE_MAX / 4) return NULL;
    size_t capacity = 2 * (chunk->used + bytes);
    char* data = PyMem_RawRealloc(chunk->data, capacity);
    if (data == NULL) return NULL;
    chunk->data = data;
    chunk->capacity = capacity;
  }
  return chunk->data + chunk->used;
}

/* Records the text of `length` bytes just written at the end of the data. */
static void commit(text_chunk* chunk, size_t length, unsigned char missing) {
  chunk->missing[chunk->count] = missing;
  chunk->used += length;
  chunk->count++;
  chunk->offsets[chunk->count] = (int64_t)chunk->used;
}

int text_chunk_add_utf8(text_chunk* chunk, const char* bytes, size_t length) {
  char* out = reserve(chunk, length);
  if (out == NULL) return -1;
  memcpy(out, bytes, length);
  commit(chunk, length, 0);
  return 0;
}

int text_chunk_add_missing(text_chunk* chunk) {
  commit(chunk, 0, 1);
  return 0;
}

static uint32_t code_point_at(const unsigned char* ucs4, size_t i) {
  uint32_t c;
  memcpy(&c, ucs4 + 4 * i, sizeof c);
  return c;
}

int text_chunk_add_ucs4(text_chunk* chunk, const unsigned char* ucs4, size_t count) {
  char* out = reserve(chunk, 4 * count);
  if (out == NULL) return -1;
  unsigned char* p = (unsigned char*)out;
  size_t i = 0;
  /* Nearly every text that people parse in bulk is ASCII, one byte per code point: found so
   * with one pass that the compiler vectorises, then narrowed in another. */
  uint32_t any = 0;
  for (size_t k = 0; k < count; ++k) any |= code_point_at(ucs4, k);
  if (any < 0x80) {
    for (; i < count; ++i) p[i] = (unsigned char)code_point_at(ucs4, i);
    p += count;
  }
  for (; i < count; ++i) {
    uint32_t c = code_point_at(ucs4, i);
    if (c < 0x80) {
      *p++ = (unsigned char)c;
    } else if (c < 0x800) {
      *p++ = (unsigned char)(0xC0 | c >> 6);
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) { /* a lone surrogate too, as str's "surrogatepass" writes it */
      *p++ = (unsigned char)(0xE0 | c >> 12);
      *p++ = (unsigned char)(0x80 | (c >> 6 & 0x3F));
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      *p++ = (unsigned char)(0xF0 | c >> 18);
      *p++ = (unsigned char)(0x80 | (c >> 12 & 0x3F));
      *p++ = (unsigned char)(0x80 | (c >> 6 & 0x3F));
      *p++ = (unsigned char)(0x80 | (c & 0x3F));
    } else { /* no code point: a byte that no UTF-8 text holds, so that the parse refuses it */
      *p++ = 0xFF;
    }
  }
  commit(chunk, (size_t)((char*)p - out), 0);
  return 0;
}
