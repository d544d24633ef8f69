/* The extension's shared declarations: the Python classes it raises, the options it builds. */
#ifndef MORVA_TIME_PY_BINDING_H
#define MORVA_TIME_PY_BINDING_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "morva-time.h"

/* The classes of the Python layer, handed over once by morva_time/__init__.py (_register):
 * the extension raises the package's own exceptions, so callers catch one class wherever the
 * fault was found. */
typedef struct morva_py_classes {
  PyObject* parse_error;  /* morva_time.ParseError */
  PyObject* unknown_zone; /* morva_time.UnknownZoneError */
  PyObject* is_missing;   /* obj -> bool: pandas' NA and NaT, numpy's NaT and NaN scalars */
} morva_py_classes;
extern morva_py_classes morva_py;

/* The options of one call, from the Python layer's plain values: a zone name (None: the
 * process's local zone), "now" (has_now 0: the clock), an enum morva_dst and MORVA_PARSE_*
 * flags. Returns 0, or -1 with UnknownZoneError (or TypeError) set. */
int morva_py_options(PyObject* zone, int has_now, long long now_seconds, int now_nanoseconds,
                     int dst, unsigned flags, morva_options* options);

/* Reads the clock into options that have no "now", so that the texts of one call, read in
 * several calls of the library, share one. */
void morva_py_fix_now(morva_options* options);

/* The bytes of a text, str (its UTF-8, see morva_py_utf8) or bytes; NULL with TypeError for
 * anything else. *holder keeps them alive when they had to be made. */
const char* morva_py_text(PyObject* text, Py_ssize_t* length, PyObject** holder);

/* Raises ParseError for a failed parse of the `length` bytes at `text`, with the library's
 * message; `index` is the text's place in a batch, or -1 for a single parse. `original` is the
 * text as the caller gave it (NULL: decoded from the bytes, as bytes when `as_bytes`). */
void morva_py_raise_fault(const char* text, size_t length, const morva_result* result,
                          Py_ssize_t index, PyObject* original, int as_bytes);

/* Raises ParseError (kind MORVA_ERROR_RANGE) for a text whose instant datetime64[ns] cannot
 * hold. */
void morva_py_raise_outside_ns(const char* text, size_t length, int64_t seconds, Py_ssize_t index,
                               int as_bytes);

/* The zone a successful result is in, as a str: a name of the zone database, "UTC", or an
 * offset such as "+05:30" (morva_result_zone). NULL with an exception set on failure. */
PyObject* morva_py_result_zone(const morva_result* result);

/* The UTF-8 bytes of a str, from its own cache; *holder keeps them alive when they had to be
 * made (a lone surrogate). NULL with an exception set on failure. */
const char* morva_py_utf8(PyObject* text, Py_ssize_t* length, PyObject** holder);

/* Whether an item among the texts is a missing value (None, NaN, NaT, NA): 1, 0, or -1 with an
 * exception set. */
int morva_py_is_missing(PyObject* item);

PyObject* morva_py_parse(PyObject* self, PyObject* args);
PyObject* morva_py_parse_many(PyObject* self, PyObject* args);
PyObject* morva_py_zone_label(PyObject* self, PyObject* args);
PyObject* morva_py_find(PyObject* self, PyObject* args);

#endif
