/* find(): the date expressions inside a longer text, with their byte spans. */
#include "binding.h"

/* One found date as the Python layer takes it: (start, end, seconds, nanoseconds, utc_offset,
 * zone name), the span in bytes of the text's UTF-8. */
static PyObject* found(size_t start, size_t end, const morva_result* result) {
  PyObject* zone = morva_py_result_zone(result);
  if (zone == NULL) return NULL;
  return Py_BuildValue("(nnLiiN)", (Py_ssize_t)start, (Py_ssize_t)end, (long long)result->seconds,
                       result->nanoseconds, result->utc_offset, zone);
}

PyObject* morva_py_find(PyObject* self, PyObject* args) {
  (void)self;
  PyObject *text, *zone;
  Py_ssize_t from;
  int every, has_now, now_nanoseconds, dst;
  long long now_seconds;
  unsigned flags;
  if (!PyArg_ParseTuple(args, "OnpOiLiiI", &text, &from, &every, &zone, &has_now, &now_seconds,
                        &now_nanoseconds, &dst, &flags))
    return NULL;
  morva_options options;
  if (morva_py_options(zone, has_now, now_seconds, now_nanoseconds, dst, flags, &options) != 0)
    return NULL;
  morva_py_fix_now(&options); /* one "now" for every date of the text */

  PyObject* holder;
  Py_ssize_t length;
  const char* bytes = morva_py_text(text, &length, &holder);
  if (bytes == NULL) return NULL;

  PyObject* dates = PyList_New(0);
  /* The bytes belong to an object that nothing can change (a str, bytes or the holder of its
   * UTF-8), so the search runs without the GIL. */
  size_t at = from < 0 ? 0 : (size_t)from;
  while (dates != NULL && at <= (size_t)length) {
    size_t start, end;
    morva_result result;
    PyThreadState* saved = PyEval_SaveThread();
    int rc = morva_find(bytes, (size_t)length, at, &options, &start, &end, &result);
    PyEval_RestoreThread(saved);
    if (rc != 0) {
      if (result.error != MORVA_OK) {
        PyErr_Format(PyExc_SystemError, "morva_find refused its arguments (fault %d)",
                     result.error);
        Py_CLEAR(dates);
      }
      break;
    }
    if (result.error != MORVA_OK) { /* a span is what parses: never expected */
      morva_py_raise_fault(bytes + start, end - start, &result, -1, NULL, 0);
      Py_CLEAR(dates);
      break;
    }
    PyObject* date = found(start, end, &result);
    if (date == NULL || PyList_Append(dates, date) != 0) Py_CLEAR(dates);
    Py_XDECREF(date);
    if (!every) break;
    at = end > at ? end : at + 1;
  }
  Py_XDECREF(holder);
  return dates;
}
