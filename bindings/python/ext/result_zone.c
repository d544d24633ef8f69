/* The zone a result is in, as the name that the Python layer builds a tzinfo from. */
#include "binding.h"  // Python.h comes first, as it sets the features of the system headers

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

PyObject* morva_py_result_zone(const morva_result* result, const morva_options* options) {
  /* The options' zone is the result's zone when the text gave none; a zone that the text named,
   * or the process's local zone, is known here only by its offset. */
  if ((result->fields & MORVA_GAVE_ZONE) == 0 && options->zone != NULL) {
    const char* name = morva_zone_name(options->zone);
    if (strcmp(name, "local") != 0) return PyUnicode_FromString(name);
  }
  int offset = result->utc_offset;
  int east = abs(offset);
  char text[16];
  if (east % 60 != 0)
    snprintf(text, sizeof text, "%c%02d:%02d:%02d", offset < 0 ? '-' : '+', east / 3600,
             east / 60 % 60, east % 60);
  else
    snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', east / 3600, east / 60 % 60);
  return PyUnicode_FromString(text);
}
