// SPDX-License-Identifier: MIT
// morva-date --find: morva_find over each line, from its start to its end, and the line of
// each date found: LINE, START and END (bytes from 0, the end excluded) and the instant.
#include "find_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "line_reader.h"
#include "message_text.h"
#include "modern_output.h"
#include "modern_reading.h"
#include "morva-time.h"
#include "text_format.h"

namespace morva_date {
namespace {

// The dates of one line; true when it held any.
bool find_in_line(const Options& opts, std::string_view line, std::size_t number, Output* out) {
  bool any = false;
  std::size_t at = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  morva_result result;
  while (!out->failed() &&
         morva_find(line.data(), line.size(), at, &opts.parse, &start, &end, &result) == 0) {
    at = end;
    const std::string_view span = line.substr(start, end - start);
    std::string shown;
    std::string why;
    if (!render_instant(opts, Instant{result.seconds, result.nanoseconds}, &shown, &why)) {
      print_message(format("line %zu: cannot show ", number) + quoted(span) + ": " + why);
      continue;
    }
    any = true;
    out->line(format("%zu\t%zu\t%zu\t", number, start, end) + shown);
    if (opts.explain) {
      // The report of the span read alone, which ends in a line feed.
      bool parsed = false;
      out->write(modern_report(opts, std::string(span).c_str(), &parsed));
    }
  }
  return any;
}

}  // namespace

FindOutcome run_find(const Options& opts, Output* out, int input) {
  bool any = false;
  if (!opts.operands.empty()) {
    std::size_t number = 0;
    for (const char* operand : opts.operands) {
      if (out->failed()) break;
      any = find_in_line(opts, operand, ++number, out) || any;
    }
    return any ? FindOutcome::kFound : FindOutcome::kNoneFound;
  }
  LineReader reader(input);
  Line line;
  while (!out->failed() && reader.next(&line)) {
    if (line.too_long) {
      print_message(
          format("line %zu: longer than %zu bytes, not searched", line.number, kLongestLine));
      continue;
    }
    any = find_in_line(opts, line.text, line.number, out) || any;
  }
  if (reader.error() != 0) {
    print_message(format("read error: %s", std::strerror(reader.error())));
    return FindOutcome::kReadFailed;
  }
  return any ? FindOutcome::kFound : FindOutcome::kNoneFound;
}

}  // namespace morva_date
