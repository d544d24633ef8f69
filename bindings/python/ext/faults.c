/* ParseError as the extension raises it: the library's fault, its message, the text and place. */
#include "binding.h"  // Python.h comes first, as it sets the features of the system headers

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

/* The text for the exception's .text: the caller's own object when there is one, else the
 * bytes decoded as UTF-8 (a str) or kept as they are (bytes, for a bytes input). */
static PyObject* text_object(const char* text, size_t length, PyObject* original, int as_bytes) {
  if (original != NULL) {
    Py_INCREF(original);
    return original;
  }
  if (as_bytes) return PyBytes_FromStringAndSize(text, (Py_ssize_t)length);
  PyObject* decoded = PyUnicode_DecodeUTF8(text, (Py_ssize_t)length, "surrogatepass");
  if (decoded == NULL) { /* a code point that no str holds: shown replaced, never dropped */
    PyErr_Clear();
    decoded = PyUnicode_DecodeUTF8(text, (Py_ssize_t)length, "replace");
  }
  return decoded;
}

/* Calls ParseError(reason, kind=..., column=..., length=..., text=..., index=...) and raises
 * the result; steals nothing. */
static void raise_parse_error(const char* reason, int kind, int column, int length, PyObject* text,
                              Py_ssize_t index) {
  /* The message quotes the text, whose bytes need not be UTF-8 (a bytes input): they are shown
   * escaped. */
  PyObject* args = Py_BuildValue(
      "(N)", PyUnicode_DecodeUTF8(reason, (Py_ssize_t)strlen(reason), "backslashreplace"));
  PyObject* kwargs = NULL;
  if (args != NULL) {
    PyObject* where = Py_None;
    if (index >= 0)
      where = PyLong_FromSsize_t(index);
    else
      Py_INCREF(where);
    if (where != NULL)
      kwargs = Py_BuildValue("{s:i,s:i,s:i,s:O,s:N}", "kind", kind, "column", column, "length",
                             length, "text", text, "index", where);
  }
  if (kwargs != NULL) {
    PyObject* error = PyObject_Call(morva_py.parse_error, args, kwargs);
    if (error != NULL) {
      PyErr_SetObject((PyObject*)Py_TYPE(error), error);
      Py_DECREF(error);
    }
  }
  Py_XDECREF(args);
  Py_XDECREF(kwargs);
}

void morva_py_raise_fault(const char* text, size_t length, const morva_result* result,
                          Py_ssize_t index, PyObject* original, int as_bytes) {
  /* The message is formed from the text as it was parsed, which it quotes and points into; the
   * library reads it as a C string, so a copy ends it in NUL (a NUL inside, itself the fault,
   * ends the quote there). */
  char* copy = PyMem_Malloc(length + 1);
  if (copy == NULL) {
    PyErr_NoMemory();
    return;
  }
  memcpy(copy, text, length);
  copy[length] = '\0';
  char small[256];
  char* reason = small;
  size_t needed = morva_error_message(small, sizeof small, copy, result);
  if (needed >= sizeof small) {
    reason = PyMem_Malloc(needed + 1);
    if (reason == NULL) {
      PyMem_Free(copy);
      PyErr_NoMemory();
      return;
    }
    morva_error_message(reason, needed + 1, copy, result);
  }
  PyMem_Free(copy);
  PyObject* shown = text_object(text, length, original, as_bytes);
  if (shown != NULL) {
    raise_parse_error(reason, result->error, result->error_column, result->error_length, shown,
                      index);
    Py_DECREF(shown);
  }
  if (reason != small) PyMem_Free(reason);
}

void morva_py_raise_outside_ns(const char* text, size_t length, int64_t seconds, Py_ssize_t index,
                               int as_bytes) {
  char reason[160];
  snprintf(reason, sizeof reason,
           "the instant %" PRId64
           " s since the epoch lies outside what datetime64[ns] holds "
           "(1677-09-21 00:12:43 to 2262-04-11 23:47:16 UTC)",
           seconds);
  PyObject* shown = text_object(text, length, NULL, as_bytes);
  if (shown == NULL) return;
  raise_parse_error(reason, MORVA_ERROR_RANGE, 0, 0, shown, index);
  Py_DECREF(shown);
}
