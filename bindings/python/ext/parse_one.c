/* parse(): one text, str or bytes, to the instant, its offset and the name of its zone. */
#include "binding.h"

/* The UTF-8 bytes of a str, from its own cache (no copy for ASCII). A str with a lone
 * surrogate, which UTF-8 cannot hold, is written with the surrogate's three bytes, which the
 * library refuses as a byte it does not know: never dropped, never a different text. The bytes
 * end in NUL. *holder keeps them alive when they are a new object. */
const char* morva_py_utf8(PyObject* text, Py_ssize_t* length, PyObject** holder) {
  *holder = NULL;
  const char* bytes = PyUnicode_AsUTF8AndSize(text, length);
  if (bytes != NULL || !PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return bytes;
  PyErr_Clear();
  *holder = PyUnicode_AsEncodedString(text, "utf-8", "surrogatepass");
  if (*holder == NULL) return NULL;
  *length = PyBytes_GET_SIZE(*holder);
  return PyBytes_AS_STRING(*holder);
}

const char* morva_py_text(PyObject* text, Py_ssize_t* length, PyObject** holder) {
  if (PyUnicode_Check(text)) return morva_py_utf8(text, length, holder);
  *holder = NULL;
  if (PyBytes_Check(text)) {
    *length = PyBytes_GET_SIZE(text);
    return PyBytes_AS_STRING(text);
  }
  PyErr_Format(PyExc_TypeError, "text must be str or bytes, not %.100s", Py_TYPE(text)->tp_name);
  return NULL;
}

PyObject* morva_py_parse(PyObject* self, PyObject* args) {
  (void)self;
  PyObject *text, *zone;
  int has_now, now_nanoseconds, dst;
  long long now_seconds;
  unsigned flags;
  if (!PyArg_ParseTuple(args, "OOiLiiI", &text, &zone, &has_now, &now_seconds, &now_nanoseconds,
                        &dst, &flags))
    return NULL;
  morva_options options;
  if (morva_py_options(zone, has_now, now_seconds, now_nanoseconds, dst, flags, &options) != 0)
    return NULL;

  PyObject* holder;
  Py_ssize_t length;
  const char* bytes = morva_py_text(text, &length, &holder);
  if (bytes == NULL) return NULL;
  int as_bytes = PyBytes_Check(text);

  morva_result result;
  PyObject* value = NULL;
  if (morva_parse_n(bytes, (size_t)length, &options, &result) == 0) {
    PyObject* zone_name = morva_py_result_zone(&result);
    if (zone_name != NULL)
      value = Py_BuildValue("(LiiN)", (long long)result.seconds, result.nanoseconds,
                            result.utc_offset, zone_name);
  } else {
    morva_py_raise_fault(bytes, (size_t)length, &result, -1, text, as_bytes);
  }
  Py_XDECREF(holder);
  return value;
}
