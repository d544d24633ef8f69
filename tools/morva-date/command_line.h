// SPDX-License-Identifier: MIT
// What the command line chose, and the reading of argv into it: options and operands, option
// values, and the combinations that are usage errors in each of the two readings.
#ifndef MORVA_DATE_COMMAND_LINE_H
#define MORVA_DATE_COMMAND_LINE_H

#include <cstdint>
#include <ctime>
#include <vector>

#include "morva-time.h"
#include "option_values.h"
#include "output.h"

namespace morva_date {

// How the modern reading prints an instant.
enum class OutputForm {
  kDefault,   // YYYY-MM-DD HH:MM:SS ZONE SECONDS (with -u: YYYY-MM-DD-HH:MM:SS SECONDS)
  kFormat,    // -f FORMAT
  kIso8601,   // -I[WHAT]
  kRfc3339,   // --rfc-3339=WHAT
  kRfcEmail,  // -R
  kEpoch,     // -e
};

// One field per option, filled by parse_command_line.
struct Options {
  bool compat = false;             // --compat: the compatible reading, as morva_getdate reads
  const char* format = nullptr;    // -f, --format
  bool utc = false;                // -u, --utc (the modern reading: --zone=UTC, and -u's form)
  bool date_only = false;          // --date-only
  bool time_only = false;          // --time-only
  bool durations = false;          // -d, --duration
  bool explain = false;            // --explain
  bool find = false;               // --find: the dates inside lines of text
  bool tsv = false;                // --tsv
  const char* file = nullptr;      // --file: expressions one a line ("-": standard input)
  bool have_now = false;           // --now
  const char* now_text = nullptr;  // its value as given
  Instant now{};                   // as the modern reading takes it
  time_t compat_now = 0;           // the same for the compatible reading

  // The modern reading alone.
  const char* zone_name = nullptr;   // -z, --zone ("UTC" for -u); nullptr: the local zone
  const morva_zone* zone = nullptr;  // the zone of zone_name, once looked up
  bool dst_given = false;            // --dst
  int32_t dst = MORVA_DST_COMPATIBLE;
  // MORVA_PARSE_DAY_FIRST (--day-first), MORVA_PARSE_STRICT (--strict), one of
  // MORVA_PARSE_PREFER_* (--prefer)
  uint32_t flags = 0;
  OutputForm form = OutputForm::kDefault;
  Precision precision = Precision::kSeconds;  // of -I and --rfc-3339
  morva_options parse{};                      // what morva_parse is given, built from the above

  std::vector<const char*> operands;  // expressions, or spans with --duration
};

enum class CommandLine { kRun, kDone, kUsageError };

// Reads argv into *opts. --help and --version print through *out and give kDone; a usage
// error is reported on standard error and gives kUsageError.
CommandLine parse_command_line(int argc, char** argv, Options* opts, Output* out);

}  // namespace morva_date

#endif  // MORVA_DATE_COMMAND_LINE_H
