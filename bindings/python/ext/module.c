/* The module morva_time._morva: its functions, the library's constants, and the hand-over of
 * the Python layer's classes. */
#include "binding.h"

/* Import builds the module from the method table and adds the library's enum values as integers,
   which Python code can pass back as dst and flags or compare with a fault's kind. The classes sit
   in this one process-wide struct, NULL until _register fills it. Raising a ParseError calls
   parse_error from here, so _register has to run before a parse that may fail. */
morva_py_classes morva_py;

static PyObject* register_classes(PyObject* self, PyObject* args) {
  (void)self;
  PyObject *parse_error, *unknown_zone, *is_missing;
  if (!PyArg_ParseTuple(args, "OOO", &parse_error, &unknown_zone, &is_missing)) return NULL;
  /* PyArg_ParseTuple lends its objects, so each needs a reference of its own to outlive the call
     in a global. */
  Py_INCREF(parse_error);
  Py_INCREF(unknown_zone);
  Py_INCREF(is_missing);
  /* The macro accepts the NULL of the first call, and on a later one releases the old class only
     after the new one is stored. */
  Py_XSETREF(morva_py.parse_error, parse_error);
  Py_XSETREF(morva_py.unknown_zone, unknown_zone);
  Py_XSETREF(morva_py.is_missing, is_missing);
  Py_RETURN_NONE;
}

static PyObject* error_text(PyObject* self, PyObject* args) {
  (void)self;
  int kind;
  if (!PyArg_ParseTuple(args, "i", &kind)) return NULL;
  return PyUnicode_FromString(morva_error_text(kind));
}

PyObject* morva_py_zone_label(PyObject* self, PyObject* args) {
  (void)self;
  PyObject* zone;
  if (!PyArg_ParseTuple(args, "O", &zone)) return NULL;
  morva_options options;
  /* Passing has_now as 1 with 0 seconds fixes now at the epoch, so the label does not depend on
     the clock. */
  if (morva_py_options(zone, 1, 0, 0, MORVA_DST_COMPATIBLE, 0, &options) != 0) return NULL;
  /* The zone a text that names none is read in: the zone itself, as a result reports it. */
  static const char text[] = "1970-01-01 00:00";
  morva_result result;
  /* The array's size counts its closing NUL, which must not be parsed as text: 17 - 1 = 16 bytes. */
  if (morva_parse_n(text, sizeof text - 1, &options, &result) != 0) {
    morva_py_raise_fault(text, sizeof text - 1, &result, -1, NULL, 0);
    return NULL;
  }
  return morva_py_result_zone(&result);
}

/* Arguments are taken by position, so a change of order here must match the function's
   PyArg_ParseTuple format and its Python callers. */
static PyMethodDef methods[] = {
    {"_register", register_classes, METH_VARARGS,
     "_register(ParseError, UnknownZoneError, is_missing): the classes the module raises."},
    {"parse", morva_py_parse, METH_VARARGS,
     "parse(text, zone, has_now, now_seconds, now_nanoseconds, dst, flags)\n"
     "-> (seconds, nanoseconds, utc_offset, zone_name)"},
    {"parse_many", morva_py_parse_many, METH_VARARGS,
     "parse_many(texts, out, zone, has_now, now_seconds, now_nanoseconds, dst, flags, coerce)\n"
     "-> the number of texts that failed; out receives datetime64[ns] values as int64"},
    {"find", morva_py_find, METH_VARARGS,
     "find(text, from_byte, every, zone, has_now, now_seconds, now_nanoseconds, dst, flags)\n"
     "-> [(start, end, seconds, nanoseconds, utc_offset, zone_name)], spans in UTF-8 bytes"},
    {"zone_label", morva_py_zone_label, METH_VARARGS,
     "zone_label(zone) -> the name or offset of the zone that texts naming none are read in"},
    {"error_text", error_text, METH_VARARGS, "error_text(kind) -> the library's short description"},
    {NULL, NULL, 0, NULL}};

/* The size -1 tells Python that the module keeps its state in C globals, with none allocated per
   module. */
static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT, "_morva",
    "The C core of morva_time over libmorva-time's C API; use the package morva_time.", -1,
    methods};

PyMODINIT_FUNC PyInit__morva(void) {
  PyObject* m = PyModule_Create(&module);
  if (m == NULL) return NULL;
  static const struct {
    const char* name;
    long value;
  } constants[] = {
      {"DST_COMPATIBLE", MORVA_DST_COMPATIBLE},
      {"DST_EARLIER", MORVA_DST_EARLIER},
      {"DST_LATER", MORVA_DST_LATER},
      {"DST_REJECT", MORVA_DST_REJECT},
      {"PARSE_DAY_FIRST", MORVA_PARSE_DAY_FIRST},
      {"PARSE_STRICT", MORVA_PARSE_STRICT},
      {"OK", MORVA_OK},
      {"ERROR_SYNTAX", MORVA_ERROR_SYNTAX},
      {"ERROR_UNKNOWN_WORD", MORVA_ERROR_UNKNOWN_WORD},
      {"ERROR_NUMBER", MORVA_ERROR_NUMBER},
      {"ERROR_INVALID_DATE", MORVA_ERROR_INVALID_DATE},
      {"ERROR_RANGE", MORVA_ERROR_RANGE},
      {"ERROR_REPEATED_ITEM", MORVA_ERROR_REPEATED_ITEM},
      {"ERROR_UNKNOWN_ZONE", MORVA_ERROR_UNKNOWN_ZONE},
      {"ERROR_ZONE_LETTER", MORVA_ERROR_ZONE_LETTER},
      {"ERROR_BYTE", MORVA_ERROR_BYTE},
      {"ERROR_AMBIGUOUS", MORVA_ERROR_AMBIGUOUS},
      {"ERROR_SKIPPED_TIME", MORVA_ERROR_SKIPPED_TIME},
      {"ERROR_REPEATED_TIME", MORVA_ERROR_REPEATED_TIME},
      {"ERROR_ARGUMENT", MORVA_ERROR_ARGUMENT},
  };
  /* If one constant cannot be added, the module is released and the import fails with the
     exception already set. */
  for (size_t i = 0; i < sizeof constants / sizeof constants[0]; ++i) {
    if (PyModule_AddIntConstant(m, constants[i].name, constants[i].value) != 0) {
      Py_DECREF(m);
      return NULL;
    }
  }
  return m;
}
