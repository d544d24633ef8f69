/* The zone a result is in, as the name that the Python layer builds a tzinfo from. */
#include "binding.h"

PyObject* morva_py_result_zone(const morva_result* result) {
  char name[256];
  size_t length = morva_result_zone(name, sizeof name, result);
  if (length == 0 || length >= sizeof name) {
    /* Every successful result has a zone, and no name of the zone database comes near the
     * buffer's size: a result without one is a fault of this module, not of the text. */
    PyErr_SetString(PyExc_SystemError, "the library gave no zone for a successful result");
    return NULL;
  }
  return PyUnicode_DecodeUTF8(name, (Py_ssize_t)length, "surrogateescape");
}
