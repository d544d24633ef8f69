// SPDX-License-Identifier: MIT
// One build of the library, loaded by path, and what it answers for one text at one "now":
// every parsing call with its full results, and the compact record of them that two builds
// are compared on.
#ifndef MORVA_COMPARE_MEASUREMENT_H
#define MORVA_COMPARE_MEASUREMENT_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <type_traits>

#include "morva-time.h"

namespace morva::compare {

// The format of the formatted calls: every field that depends on the zone and the date.
inline constexpr const char kFormat[] = "%Y-%m-%d %H:%M:%S %Z %z %j %a";
inline constexpr std::size_t kFormattedSize = 128;
// Far above the report's own limits, so that no report is ever cut by the buffer.
inline constexpr std::size_t kReportSize = std::size_t{64} * 1024;

// The (date_only, time_only) flags of the restricted calls, in record order.
inline constexpr int kRestrictions[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

struct Library {
  void* handle = nullptr;
  int32_t (*getdate)(const char*) = nullptr;
  int32_t (*getdate_at)(const char*, time_t) = nullptr;
  int32_t (*restricted)(const char*, int, int) = nullptr;
  int (*formatted)(char*, std::size_t, const char*, const char*) = nullptr;
  int32_t (*explain_at)(char*, std::size_t, const char*, time_t) = nullptr;
  // Exported by later builds only; null when the build has none.
  int32_t (*restricted_at)(const char*, int, int, time_t) = nullptr;
  int (*formatted_at)(char*, std::size_t, const char*, const char*, time_t) = nullptr;
  // The modern reading (1.1) and the calls for programs and bindings (1.2).
  void (*options_init)(morva_options*) = nullptr;
  int (*parse)(const char*, const morva_options*, morva_result*) = nullptr;
  int (*parse_explain)(char*, std::size_t, const char*, const morva_options*,
                       morva_result*) = nullptr;
  std::size_t (*error_message)(char*, std::size_t, const char*, const morva_result*) = nullptr;
  int (*parse_n)(const char*, std::size_t, const morva_options*, morva_result*) = nullptr;
  std::size_t (*parse_batch)(const char* const*, const std::size_t*, std::size_t,
                             const morva_options*, int64_t*, int32_t*, int32_t*) = nullptr;
  std::size_t (*parse_batch_offsets32)(const char*, const int32_t*, std::size_t,
                                       const morva_options*, int64_t*, int32_t*,
                                       int32_t*) = nullptr;
  std::size_t (*parse_batch_offsets64)(const char*, const int64_t*, std::size_t,
                                       const morva_options*, int64_t*, int32_t*,
                                       int32_t*) = nullptr;
  std::size_t (*result_zone)(char*, std::size_t, const morva_result*) = nullptr;
};

// The modern reading's options of the compared parses: the process's zone at the pinned now,
// as they are; and strict, day first, refusing wall times in gaps and folds.
inline constexpr int kModernVariants = 2;

// What one modern parse gave: the result's public fields, the message of a fault, and the
// report of the explaining call.
struct ModernOutcome {
  int status;
  morva_result result;
  char message[512];
};

// Loads the library at `path` into this process (RTLD_LOCAL, so a second build in another
// process never meets it) and finds its functions. On failure the reason is in `error`.
bool load_library(const char* path, Library* lib, char* error, std::size_t error_size);

// Whether the library reads the pinned clock: morva_getdate("now") must give each of two
// pinned values. Leaves the clock pinned to the second one.
bool clock_reaches_library(const Library& lib);

// Everything the calls returned for one text at one now, in full.
struct Results {
  int32_t at;
  int32_t clock;
  int32_t restricted[4];
  int32_t formatted_status;
  int32_t explain_result;
  int32_t restricted_at[4];     // when has_restricted_at
  int32_t formatted_at_status;  // when has_formatted_at
  bool has_restricted_at;
  bool has_formatted_at;
  char formatted[kFormattedSize];
  char formatted_at[kFormattedSize];
  char report[kReportSize];
  bool has_modern;
  ModernOutcome modern[kModernVariants];
  int modern_explain_status;
  char modern_report[kReportSize];
  // 1.2: the same texts through the calls with a length, the batches and the zone of a result,
  // which must give what morva_parse gives (when has_length_calls).
  bool has_length_calls;
  bool length_calls_agree;
  char result_zone[128];
};

// Pins the clock to `now` and makes every call on `text`.
void measure(const Library& lib, const char* text, int64_t now, Results* out);

// A line of the report, 1-based, without its newline; empty when the report is shorter.
struct Line {
  const char* begin;
  std::size_t length;
};
Line report_line(const char* report, int number);

// The compact form of Results: results as they are, texts as hashes.
struct Record {
  int32_t at;
  int32_t clock;
  int32_t restricted[4];
  int32_t formatted_status;
  int32_t explain_result;
  int32_t restricted_at[4];
  int32_t formatted_at_status;
  uint32_t has_at_functions;  // bit 0: restricted_at, bit 1: formatted_at
  uint64_t formatted_hash;
  uint64_t formatted_at_hash;
  uint64_t verdict_hash;  // line 1 of the report
  uint64_t counts_hash;   // line 3
  uint64_t report_hash;   // the whole report
  // The modern reading, when both builds have it: each variant's public result and message.
  uint32_t has_modern;
  int32_t modern_status[kModernVariants];
  uint32_t unused_0;  // explicit padding, kept zero: records are compared byte for byte first
  int64_t modern_seconds[kModernVariants];
  int32_t modern_nanos[kModernVariants];
  int32_t modern_offset[kModernVariants];
  uint32_t modern_fields[kModernVariants];
  uint32_t modern_warnings[kModernVariants];
  int32_t modern_error[kModernVariants];
  int32_t modern_column[kModernVariants];
  int32_t modern_length[kModernVariants];
  uint64_t modern_message_hash[kModernVariants];
  int32_t modern_explain_status;
  uint32_t unused_1;
  uint64_t modern_report_hash;
  // 1.2: whether the length, batch and zone calls agree with morva_parse (when the build has
  // them); and the zone's name, compared when both have it.
  uint32_t has_length_calls;
  uint32_t length_calls_agree;
  uint64_t result_zone_hash;
};

static_assert(std::has_unique_object_representations_v<Record>,
              "a record has no padding, so that equal records are equal bytes");

Record summarize(const Results& r);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_MEASUREMENT_H
