/* The options record of a call, built from the Python layer's plain values. */
#include "binding.h"  // Python.h comes first, as it sets the features of the system headers

#include <time.h>

void morva_py_fix_now(morva_options* options) {
  if (options->has_now) return;
  struct timespec clock;
  clock_gettime(CLOCK_REALTIME, &clock);
  options->has_now = 1;
  options->now_seconds = clock.tv_sec;
  options->now_nanoseconds = (int32_t)clock.tv_nsec;
}

int morva_py_options(PyObject* zone, int has_now, long long now_seconds, int now_nanoseconds,
                     int dst, unsigned flags, morva_options* options) {
  if (morva_py.parse_error == NULL) {
    PyErr_SetString(PyExc_RuntimeError, "import morva_time, not its extension module alone");
    return -1;
  }
  morva_options_init(options);
  options->flags = flags;
  options->dst = dst;
  options->has_now = has_now != 0;
  options->now_seconds = now_seconds;
  options->now_nanoseconds = now_nanoseconds;
  if (zone == Py_None) return 0; /* the process's local zone, as TZ names it at each call */
  if (!PyUnicode_Check(zone)) {
    PyErr_SetString(PyExc_TypeError, "zone must be a str or None");
    return -1;
  }
  Py_ssize_t length = 0;
  const char* name = PyUnicode_AsUTF8AndSize(zone, &length);
  if (name == NULL) return -1;
  /* A name with a NUL inside would be looked up as its first part: "Europe/Paris\0x" must not
   * quietly read in Paris. */
  options->zone = strlen(name) == (size_t)length ? morva_zone_get(name) : NULL;
  if (options->zone == NULL) {
    /* The library's reason: unknown (with the nearest name of the zone database when one is
     * close), or a zone file that is there but cannot be used. */
    char why[512] = "";
    if (strlen(name) == (size_t)length) morva_zone_error(why, sizeof why, name);
    PyObject* error = PyObject_CallFunction(morva_py.unknown_zone, "Os", zone, why);
    if (error != NULL) {
      PyErr_SetObject((PyObject*)Py_TYPE(error), error);
      Py_DECREF(error);
    }
    return -1;
  }
  return 0;
}
