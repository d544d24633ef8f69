// SPDX-License-Identifier: MIT
// Loading one build of the library, and the calls made on each text.
#include "measurement.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "pinned_clock.h"
#include "text_hash.h"

namespace morva::compare {

namespace {

template <typename F>
bool find(void* handle, const char* name, F* out) {
  void* const p = dlsym(handle, name);
  // The C ABI makes a data pointer from dlsym callable as the function it names.
  *out = reinterpret_cast<F>(p);
  return p != nullptr;
}

}  // namespace

bool load_library(const char* path, Library* lib, char* error, std::size_t error_size) {
  *lib = Library{};
  lib->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (lib->handle == nullptr) {
    std::snprintf(error, error_size, "cannot load %s: %s", path, dlerror());
    return false;
  }
  const char* missing = nullptr;
  if (!find(lib->handle, "morva_getdate", &lib->getdate))
    missing = "morva_getdate";
  else if (!find(lib->handle, "morva_getdate_at", &lib->getdate_at))
    missing = "morva_getdate_at";
  else if (!find(lib->handle, "morva_getdate_restricted", &lib->restricted))
    missing = "morva_getdate_restricted";
  else if (!find(lib->handle, "morva_getdate_formatted", &lib->formatted))
    missing = "morva_getdate_formatted";
  else if (!find(lib->handle, "morva_getdate_explain_at", &lib->explain_at))
    missing = "morva_getdate_explain_at";
  if (missing != nullptr) {
    std::snprintf(error, error_size, "%s does not export %s", path, missing);
    return false;
  }
  find(lib->handle, "morva_getdate_restricted_at", &lib->restricted_at);
  find(lib->handle, "morva_getdate_formatted_at", &lib->formatted_at);
  return true;
}

bool clock_reaches_library(const Library& lib) {
  // Two values, so that a library reading the real clock cannot pass by the clock's chance.
  for (const int64_t pinned : {int64_t{1000000007}, int64_t{1614272400}}) {
    morva_compare_pin_clock(pinned);
    if (lib.getdate("now") != pinned) return false;
  }
  return true;
}

void measure(const Library& lib, const char* text, int64_t now, Results* out) {
  morva_compare_pin_clock(now);
  const time_t t = static_cast<time_t>(now);
  out->at = lib.getdate_at(text, t);
  out->clock = lib.getdate(text);
  for (int i = 0; i < 4; ++i)
    out->restricted[i] = lib.restricted(text, kRestrictions[i][0], kRestrictions[i][1]);
  // Cleared first, so that a call that writes nothing shows as an empty text, not the last one.
  out->formatted[0] = '\0';
  out->report[0] = '\0';
  out->formatted_status = lib.formatted(out->formatted, kFormattedSize, text, kFormat);
  out->explain_result = lib.explain_at(out->report, kReportSize, text, t);
  out->report[kReportSize - 1] = '\0';
  out->has_restricted_at = lib.restricted_at != nullptr;
  out->has_formatted_at = lib.formatted_at != nullptr;
  for (int i = 0; i < 4; ++i)
    out->restricted_at[i] = out->has_restricted_at ? lib.restricted_at(text, kRestrictions[i][0],
                                                                       kRestrictions[i][1], t)
                                                   : 0;
  out->formatted_at[0] = '\0';
  out->formatted_at_status =
      out->has_formatted_at ? lib.formatted_at(out->formatted_at, kFormattedSize, text, kFormat, t)
                            : 0;
}

Line report_line(const char* report, int number) {
  const char* p = report;
  for (int n = 1; n < number; ++n) {
    const char* const newline = std::strchr(p, '\n');
    if (newline == nullptr) return {p + std::strlen(p), 0};
    p = newline + 1;
  }
  const char* const end = std::strchr(p, '\n');
  return {p, end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p)};
}

Record summarize(const Results& r) {
  Record rec{};
  rec.at = r.at;
  rec.clock = r.clock;
  for (int i = 0; i < 4; ++i) rec.restricted[i] = r.restricted[i];
  rec.formatted_status = r.formatted_status;
  rec.explain_result = r.explain_result;
  for (int i = 0; i < 4; ++i) rec.restricted_at[i] = r.restricted_at[i];
  rec.formatted_at_status = r.formatted_at_status;
  rec.has_at_functions = (r.has_restricted_at ? 1u : 0u) | (r.has_formatted_at ? 2u : 0u);
  // The message of a failure is compared as well as a formatted text: both are what a caller
  // shows. strnlen: a buffer that a faulty build left unterminated still ends here.
  rec.formatted_hash = hash_text(r.formatted, strnlen(r.formatted, kFormattedSize));
  rec.formatted_at_hash =
      r.has_formatted_at ? hash_text(r.formatted_at, strnlen(r.formatted_at, kFormattedSize)) : 0;
  const Line verdict = report_line(r.report, 1);
  const Line counts = report_line(r.report, 3);
  rec.verdict_hash = hash_text(verdict.begin, verdict.length);
  rec.counts_hash = hash_text(counts.begin, counts.length);
  rec.report_hash = hash_text(r.report, strnlen(r.report, kReportSize));
  return rec;
}

}  // namespace morva::compare
