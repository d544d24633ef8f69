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

// Writes the looked-up address to *out even when the lookup fails, so a missing function ends up
// as a null pointer; load_library counts on that for the calls it treats as optional. The type
// comes from the Library field passed in and dlsym cannot check it, so each field's signature has
// to match the exported function.
template <typename F>
bool find(void* handle, const char* name, F* out) {
  void* const p = dlsym(handle, name);
  // The C ABI makes a data pointer from dlsym callable as the function it names.
  *out = reinterpret_cast<F>(p);
  return p != nullptr;
}

// Variant 0 keeps the build's own defaults apart from now; variant 1 adds the strict flags and the
// rejecting dst choice. It calls options_init without a test, so callers first make sure that
// lib.parse is set, which load_library allows only when options_init was found too.
morva_options modern_options(const Library& lib, int variant, int64_t now) {
  morva_options o;
  // Has to come first: o starts uninitialised, and the fields not assigned below keep what this
  // call gives them.
  lib.options_init(&o);
  o.has_now = 1;
  o.now_seconds = now;
  if (variant == 1) {
    o.flags = MORVA_PARSE_STRICT | MORVA_PARSE_DAY_FIRST;
    o.dst = MORVA_DST_REJECT;
  }
  return o;
}

// Compares named fields, not bytes, so padding and fields outside this list never decide the
// answer.
bool same_result(const morva_result& a, const morva_result& b) {
  return a.error == b.error && a.seconds == b.seconds && a.nanoseconds == b.nanoseconds &&
         a.utc_offset == b.utc_offset && a.fields == b.fields && a.warnings == b.warnings &&
         a.error_column == b.error_column && a.error_length == b.error_length;
}

// The 1.2 calls on the text against morva_parse's result r with the same options: the text with
// its length, each batch layout, and the zone of the result.
bool length_calls_agree(const Library& lib, const char* text, const morva_options& o,
                        const morva_result& r, char* zone, std::size_t zone_size) {
  const std::size_t n = std::strlen(text);
  morva_result by_length{};
  const int status = lib.parse_n(text, n, &o, &by_length);
  // The status has to follow the error code, 0 for MORVA_OK and -1 otherwise, besides the results
  // being equal.
  bool agree = status == (r.error == MORVA_OK ? 0 : -1) && same_result(by_length, r);
  char m1[512];
  char m2[512];
  lib.error_message(m1, sizeof m1, text, &r);
  lib.error_message(m2, sizeof m2, text, &by_length);
  agree = agree && std::strcmp(m1, m2) == 0;
  // A failed text is expected to give zero seconds and nanoseconds in the batch outputs, whatever
  // r holds in those fields.
  const int64_t want_seconds = r.error == MORVA_OK ? r.seconds : 0;
  const int32_t want_nanos = r.error == MORVA_OK ? r.nanoseconds : 0;
  const std::size_t want_failed = r.error == MORVA_OK ? 0 : 1;
  // The offset layouts take one more offset than texts: text i runs from offset i to offset i + 1.
  // For the single text "now" that is {0, 3}.
  const int32_t offsets32[2] = {0, static_cast<int32_t>(n)};
  const int64_t offsets64[2] = {0, static_cast<int64_t>(n)};
  const char* texts[1] = {text};
  for (int layout = 0; layout < 3; ++layout) {
    // Starting from -7 instead of 0 keeps an output that the call never wrote from passing for the
    // zero expected of a failure.
    int64_t seconds = -7;
    int32_t nanos = -7;
    int32_t error = -7;
    const std::size_t failed =
        layout == 0   ? lib.parse_batch(texts, &n, 1, &o, &seconds, &nanos, &error)
        : layout == 1 ? lib.parse_batch_offsets32(text, offsets32, 1, &o, &seconds, &nanos, &error)
                      : lib.parse_batch_offsets64(text, offsets64, 1, &o, &seconds, &nanos, &error);
    agree = agree && failed == want_failed && seconds == want_seconds && nanos == want_nanos &&
            error == r.error;
  }
  char z1[128];
  // This name goes to the caller's buffer, and measure keeps the one of variant 0 for the record.
  const std::size_t zn = lib.result_zone(zone, zone_size, &r);
  lib.result_zone(z1, sizeof z1, &by_length);
  // Both results must name the same zone, the returned length must be that of the text written,
  // and the name must be non-empty exactly when the parse succeeded.
  agree = agree && std::strcmp(zone, z1) == 0 && zn == std::strlen(zone) &&
          (r.error == MORVA_OK) == (zn > 0);
  return agree;
}

}  // namespace

// On true the five calls of the first chain are set, while the later ones may be null and need a
// test before use. The error text is written only on failure.
bool load_library(const char* path, Library* lib, char* error, std::size_t error_size) {
  *lib = Library{};
  // RTLD_NOW resolves every function the library needs at once, so an unresolved one fails here
  // with a reason instead of ending the process in the middle of a measurement.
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
  // The results are ignored on purpose: a null pointer already says that the build lacks the call,
  // and measure turns it into has_restricted_at and has_formatted_at.
  find(lib->handle, "morva_getdate_restricted_at", &lib->restricted_at);
  find(lib->handle, "morva_getdate_formatted_at", &lib->formatted_at);
  // The modern calls count as a group, with lib->parse as its mark. The length and batch calls are
  // looked up only once the group is complete, and each of them may still be null.
  if (find(lib->handle, "morva_options_init", &lib->options_init) &&
      find(lib->handle, "morva_parse", &lib->parse) &&
      find(lib->handle, "morva_parse_explain", &lib->parse_explain) &&
      find(lib->handle, "morva_error_message", &lib->error_message)) {
    find(lib->handle, "morva_parse_n", &lib->parse_n);
    find(lib->handle, "morva_parse_batch", &lib->parse_batch);
    find(lib->handle, "morva_parse_batch_offsets32", &lib->parse_batch_offsets32);
    find(lib->handle, "morva_parse_batch_offsets64", &lib->parse_batch_offsets64);
    find(lib->handle, "morva_result_zone", &lib->result_zone);
  } else {
    // parse may have been found before a later name of the group was not, so it is cleared;
    // otherwise measure would take the group as present and call a null pointer.
    lib->parse = nullptr;
  }
  return true;
}

// Both values fit the int32_t that getdate returns. A mismatch ends the loop at once, so after
// false the clock may still hold the first value.
bool clock_reaches_library(const Library& lib) {
  // Two values, so that a library reading the real clock cannot pass by the clock's chance.
  for (const int64_t pinned : {int64_t{1000000007}, int64_t{1614272400}}) {
    morva_compare_pin_clock(pinned);
    if (lib.getdate("now") != pinned) return false;
  }
  return true;
}

// Results that depend on an absent group are either zeroed or guarded by a has_ flag, since the
// same Results may still hold the previous text's answers.
void measure(const Library& lib, const char* text, int64_t now, Results* out) {
  // The calls without a time argument read this clock, and the others get the same instant as t,
  // so both kinds answer for one now.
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
  // report_line searches the report with strchr, which has no bound, so a terminator must exist
  // whatever the build wrote.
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
  out->has_modern = lib.parse != nullptr;
  out->has_length_calls = out->has_modern && lib.parse_n != nullptr && lib.parse_batch != nullptr &&
                          lib.parse_batch_offsets32 != nullptr &&
                          lib.parse_batch_offsets64 != nullptr && lib.result_zone != nullptr;
  out->length_calls_agree = true;
  out->result_zone[0] = '\0';
  out->modern_report[0] = '\0';
  // Leaves modern[] and modern_explain_status as they were; summarize reads them only when
  // has_modern is set.
  if (!out->has_modern) return;
  for (int v = 0; v < kModernVariants; ++v) {
    ModernOutcome& m = out->modern[v];
    const morva_options o = modern_options(lib, v, now);
    // A field that the parse leaves unwritten then reads as zero, not as the previous text's
    // value.
    std::memset(&m.result, 0, sizeof m.result);
    m.status = lib.parse(text, &o, &m.result);
    m.message[0] = '\0';
    if (m.status != 0) lib.error_message(m.message, sizeof m.message, text, &m.result);
    if (out->has_length_calls) {
      char zone[128];
      // Stored in a local first so that the calls run for each variant even after a disagreement.
      // Both zone buffers are 128 bytes, so the one size passed fits either.
      const bool agree = length_calls_agree(
          lib, text, o, m.result, v == 0 ? out->result_zone : zone, sizeof out->result_zone);
      out->length_calls_agree = out->length_calls_agree && agree;
    }
  }
  const morva_options o = modern_options(lib, 0, now);
  morva_result r{};
  // Uses the options of variant 0, which is why it is held against modern[0]. This check also runs
  // when the 1.2 calls are absent, so length_calls_agree can be false while has_length_calls is
  // false.
  out->modern_explain_status = lib.parse_explain(out->modern_report, kReportSize, text, &o, &r);
  out->modern_report[kReportSize - 1] = '\0';
  // The explaining call gives morva_parse's result.
  out->length_calls_agree = out->length_calls_agree &&
                            out->modern_explain_status == out->modern[0].status &&
                            same_result(r, out->modern[0].result);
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

// Starting from an all-zero record keeps the unused fields, and the modern ones of a build without
// those calls, at zero, which a byte comparison of records needs.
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
  rec.has_modern = r.has_modern ? 1u : 0u;
  if (r.has_modern) {
    for (int v = 0; v < kModernVariants; ++v) {
      const ModernOutcome& m = r.modern[v];
      rec.modern_status[v] = m.status;
      rec.modern_seconds[v] = m.result.seconds;
      rec.modern_nanos[v] = m.result.nanoseconds;
      rec.modern_offset[v] = m.result.utc_offset;
      rec.modern_fields[v] = m.result.fields;
      rec.modern_warnings[v] = m.result.warnings;
      rec.modern_error[v] = m.result.error;
      rec.modern_column[v] = m.result.error_column;
      rec.modern_length[v] = m.result.error_length;
      rec.modern_message_hash[v] = hash_text(m.message, strnlen(m.message, sizeof m.message));
    }
    rec.modern_explain_status = r.modern_explain_status;
    rec.modern_report_hash = hash_text(r.modern_report, strnlen(r.modern_report, kReportSize));
  }
  rec.has_length_calls = r.has_length_calls ? 1u : 0u;
  rec.length_calls_agree = r.length_calls_agree ? 1u : 0u;
  // Needs no guard: measure empties this text before it can return early, so a build without the
  // zone call gives the hash of an empty text.
  rec.result_zone_hash = hash_text(r.result_zone, strnlen(r.result_zone, sizeof r.result_zone));
  return rec;
}

}  // namespace morva::compare
