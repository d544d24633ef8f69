/* parse_many(): many texts, a chunk at a time, into datetime64[ns] values, with the GIL
 * released while the texts of numpy's fixed-width arrays are gathered and while the library
 * parses. */
#include "binding.h"  // Python.h comes first, as it sets the features of the system headers

#include <math.h>
#include <string.h>

#include "text_chunk.h"

/* datetime64's "not a time". */
#define NAT INT64_MIN

typedef enum source_kind {
  SOURCE_UCS4,    /* numpy 'U': fixed-width UCS4, trailing NULs not part of the text */
  SOURCE_BYTES,   /* numpy 'S': fixed-width bytes, the same */
  SOURCE_OBJECTS, /* numpy 'O', a list or a tuple: str, bytes or a missing value */
} source_kind;

typedef struct source {
  source_kind kind;
  Py_ssize_t count;
  const unsigned char* items; /* SOURCE_UCS4, SOURCE_BYTES */
  size_t itemsize;
  PyObject* const* objects; /* SOURCE_OBJECTS: a tuple's or array's items, else NULL */
  PyObject* list;           /* SOURCE_OBJECTS: the list, read item by item */
} source;

/* Item i of an object source; NULL (with an exception) when a list has shrunk under the call,
 * which only Python code run by the test for a missing value can do. */
static PyObject* object_at(const source* src, Py_ssize_t i) {
  if (src->list == NULL) return src->objects[i];
  if (i < PyList_GET_SIZE(src->list)) return PyList_GET_ITEM(src->list, i);
  PyErr_SetString(PyExc_RuntimeError, "the list of texts changed size during parse_many");
  return NULL;
}

/* The instant as nanoseconds since the epoch, when int64 holds it and it is not NaT's value. */
static int to_datetime64(int64_t seconds, int32_t nanoseconds, int64_t* out) {
  /* A negative second with a fraction is taken one second up, so that the product stays in
   * range for the instants just above datetime64's first. */
  if (seconds < 0 && nanoseconds > 0) {
    seconds += 1;
    nanoseconds -= 1000000000;
  }
  int64_t value;
  if (__builtin_mul_overflow(seconds, (int64_t)1000000000, &value) ||
      __builtin_add_overflow(value, (int64_t)nanoseconds, &value) || value == NAT)
    return 0;
  *out = value;
  return 1;
}

/* The length of a fixed-width item without its trailing NULs: in code points of UCS4, in
 * bytes. */
static size_t ucs4_length(const unsigned char* item, size_t units) {
  uint32_t c = 0;
  while (units > 0 && (memcpy(&c, item + 4 * (units - 1), 4), c == 0)) --units;
  return units;
}

static size_t bytes_length(const unsigned char* item, size_t units) {
  while (units > 0 && item[units - 1] == 0) --units;
  return units;
}

/* Fills the chunk from fixed-width items, without the GIL. Returns the index after the last
 * item taken, or -1 when memory ran out. */
static Py_ssize_t fill_fixed(const source* src, Py_ssize_t from, text_chunk* chunk) {
  Py_ssize_t i = from;
  for (; i < src->count && !text_chunk_full(chunk); ++i) {
    const unsigned char* item = src->items + (size_t)i * src->itemsize;
    int rc;
    if (src->kind == SOURCE_UCS4)
      rc = text_chunk_add_ucs4(chunk, item, ucs4_length(item, src->itemsize / 4));
    else
      rc = text_chunk_add_utf8(chunk, (const char*)item, bytes_length(item, src->itemsize));
    if (rc != 0) return -1;
  }
  return i;
}

int morva_py_is_missing(PyObject* item) {
  /* The two that lists hold most often are told without a call. */
  if (item == Py_None) return 1;
  if (PyFloat_Check(item)) return isnan(PyFloat_AS_DOUBLE(item)) ? 1 : 0;
  PyObject* answer = PyObject_CallOneArg(morva_py.is_missing, item);
  if (answer == NULL) return -1;
  int missing = PyObject_IsTrue(answer);
  Py_DECREF(answer);
  return missing;
}

/* Fills the chunk from objects, with the GIL: the UTF-8 cache of each str, the bytes of each
 * bytes. Returns the index after the last item taken, or -1 with an exception set. */
static Py_ssize_t fill_objects(const source* src, Py_ssize_t from, text_chunk* chunk) {
  Py_ssize_t i = from;
  for (; i < src->count && !text_chunk_full(chunk); ++i) {
    PyObject* item = object_at(src, i);
    if (item == NULL) return -1;
    int rc;
    if (PyUnicode_Check(item)) {
      PyObject* holder;
      Py_ssize_t length;
      const char* bytes = morva_py_utf8(item, &length, &holder);
      if (bytes == NULL) return -1;
      rc = text_chunk_add_utf8(chunk, bytes, (size_t)length);
      Py_XDECREF(holder);
    } else if (PyBytes_Check(item)) {
      rc = text_chunk_add_utf8(chunk, PyBytes_AS_STRING(item), (size_t)PyBytes_GET_SIZE(item));
    } else {
      Py_INCREF(item); /* the test may run Python code that replaces the item */
      int missing = morva_py_is_missing(item);
      Py_DECREF(item);
      if (missing < 0) return -1;
      if (!missing) {
        PyErr_Format(PyExc_TypeError, "text %zd is a %.100s, not a str, bytes or missing value", i,
                     Py_TYPE(item)->tp_name);
        return -1;
      }
      rc = text_chunk_add_missing(chunk);
    }
    if (rc != 0) {
      PyErr_NoMemory();
      return -1;
    }
  }
  return i;
}

/* Parses the filled chunk and writes its values from out[0]; the first text (its index in the
 * chunk) that fails, under errors="raise", stops it. Needs no GIL. */
typedef struct chunk_outcome {
  size_t failed;     /* texts that gave NaT for a fault (missing values not counted) */
  ptrdiff_t stopped; /* under "raise": the first failing text, or -1 */
  int outside;       /* ... which parsed but lies outside datetime64[ns] */
  int refused;       /* the batch call could not read its arguments */
} chunk_outcome;

static chunk_outcome parse_chunk(text_chunk* chunk, const morva_options* options, int coerce,
                                 int64_t* out) {
  chunk_outcome outcome = {0, -1, 0, 0};
  if (morva_parse_batch_offsets64(chunk->data, chunk->offsets, chunk->count, options,
                                  chunk->seconds, chunk->nanoseconds,
                                  chunk->errors) == (size_t)-1) {
    outcome.refused = 1;
    return outcome;
  }
  for (size_t t = 0; t < chunk->count; ++t) {
    if (chunk->missing[t]) {
      out[t] = NAT;
      continue;
    }
    int parsed = chunk->errors[t] == MORVA_OK;
    if (parsed && to_datetime64(chunk->seconds[t], chunk->nanoseconds[t], &out[t])) continue;
    if (!coerce) {
      outcome.stopped = (ptrdiff_t)t;
      outcome.outside = parsed;
      return outcome;
    }
    out[t] = NAT;
    outcome.failed++;
  }
  return outcome;
}

/* Raises ParseError for the chunk's text t (the text `index` of the call). */
static void raise_for(const text_chunk* chunk, size_t t, Py_ssize_t index, int outside,
                      const source* src, const morva_options* options) {
  const char* text = chunk->data + chunk->offsets[t];
  size_t length = (size_t)(chunk->offsets[t + 1] - chunk->offsets[t]);
  int as_bytes = src->kind == SOURCE_BYTES;
  if (outside) {
    morva_py_raise_outside_ns(text, length, chunk->seconds[t], index, as_bytes);
    return;
  }
  /* The batch gives only the kind of fault: the text is read again, with the same options and
   * the same "now", for its column and message. */
  morva_result result;
  if (morva_parse_n(text, length, options, &result) == 0) {
    PyErr_Format(PyExc_RuntimeError,
                 "text %zd failed in the batch and parsed on its own: the local zone changed "
                 "during the call",
                 index);
    return;
  }
  PyObject* original = src->kind == SOURCE_OBJECTS ? object_at(src, index) : NULL;
  if (original == NULL) PyErr_Clear(); /* the text is then shown from its bytes */
  morva_py_raise_fault(text, length, &result, index, original, as_bytes);
}

/* The source's items, from a list or tuple or from a one-dimensional contiguous buffer of
 * numpy's 'U', 'S' or 'O'. */
static int open_source(PyObject* texts, source* src, Py_buffer* view) {
  memset(src, 0, sizeof *src);
  if (PyList_Check(texts)) {
    src->kind = SOURCE_OBJECTS;
    src->count = PyList_GET_SIZE(texts);
    src->list = texts;
    return 0;
  }
  if (PyTuple_Check(texts)) {
    src->kind = SOURCE_OBJECTS;
    src->count = PyTuple_GET_SIZE(texts);
    src->objects = PySequence_Fast_ITEMS(texts);
    return 0;
  }
  if (PyObject_GetBuffer(texts, view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) return -1;
  const char* format = view->format;
  const int little = 1;
  char native = *(const char*)&little ? '<' : '>';
  if (format[0] == '@' || format[0] == '=' || format[0] == native) ++format;
  size_t digits = strspn(format, "0123456789");
  char code = format[digits];
  if (view->ndim != 1 || view->itemsize <= 0 || format[digits + (code != '\0')] != '\0' ||
      !(code == 'w' || code == 's' || (code == 'O' && digits == 0))) {
    PyErr_Format(PyExc_TypeError,
                 "texts must be a one-dimensional contiguous array of str, bytes or objects "
                 "in native byte order, not a buffer of '%s'",
                 view->format);
    PyBuffer_Release(view);
    return -1;
  }
  src->count = view->shape[0];
  src->itemsize = (size_t)view->itemsize;
  if (code == 'O') {
    src->kind = SOURCE_OBJECTS;
    src->objects = (PyObject* const*)view->buf;
  } else {
    src->kind = code == 'w' ? SOURCE_UCS4 : SOURCE_BYTES;
    src->items = view->buf;
  }
  return 0;
}

PyObject* morva_py_parse_many(PyObject* self, PyObject* args) {
  (void)self;
  PyObject *texts, *target, *zone;
  int has_now, now_nanoseconds, dst, coerce;
  long long now_seconds;
  unsigned flags;
  if (!PyArg_ParseTuple(args, "OOOiLiiIp", &texts, &target, &zone, &has_now, &now_seconds,
                        &now_nanoseconds, &dst, &flags, &coerce))
    return NULL;
  morva_options options;
  if (morva_py_options(zone, has_now, now_seconds, now_nanoseconds, dst, flags, &options) != 0)
    return NULL;
  morva_py_fix_now(&options); /* one "now" for every text, whatever the number of chunks */

  Py_buffer in = {0}, out = {0};
  source src;
  if (open_source(texts, &src, &in) != 0) return NULL;
  PyObject* value = NULL;
  text_chunk chunk;
  int chunk_ready = 0;
  if (PyObject_GetBuffer(target, &out, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS) != 0) goto done;
  if (out.len != src.count * (Py_ssize_t)sizeof(int64_t)) {
    PyErr_SetString(PyExc_ValueError, "the output buffer must hold one int64 per text");
    goto done;
  }
  if (text_chunk_init(&chunk) != 0) {
    PyErr_NoMemory();
    goto done;
  }
  chunk_ready = 1;

  int64_t* values = out.buf;
  size_t failed = 0;
  for (Py_ssize_t from = 0; from < src.count;) {
    text_chunk_clear(&chunk);
    Py_ssize_t next;
    chunk_outcome outcome = {0, -1, 0, 0};
    if (src.kind == SOURCE_OBJECTS) {
      next = fill_objects(&src, from, &chunk);
      if (next < 0) goto done;
      PyThreadState* saved = PyEval_SaveThread();
      outcome = parse_chunk(&chunk, &options, coerce, values + from);
      PyEval_RestoreThread(saved);
    } else {
      PyThreadState* saved = PyEval_SaveThread();
      next = fill_fixed(&src, from, &chunk);
      if (next >= 0) outcome = parse_chunk(&chunk, &options, coerce, values + from);
      PyEval_RestoreThread(saved);
      if (next < 0) {
        PyErr_NoMemory();
        goto done;
      }
    }
    if (outcome.refused) {
      PyErr_SetString(PyExc_SystemError, "the library refused the batch's arguments");
      goto done;
    }
    if (outcome.stopped >= 0) {
      raise_for(&chunk, (size_t)outcome.stopped, from + outcome.stopped, outcome.outside, &src,
                &options);
      goto done;
    }
    failed += outcome.failed;
    from = next;
    if (PyErr_CheckSignals() != 0) goto done;
  }
  value = PyLong_FromSize_t(failed);

done:
  if (chunk_ready) text_chunk_free(&chunk);
  if (out.obj != NULL) PyBuffer_Release(&out);
  if (in.obj != NULL) PyBuffer_Release(&in);
  return value;
}
