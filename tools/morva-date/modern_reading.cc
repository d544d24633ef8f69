// SPDX-License-Identifier: MIT
// morva_parse for each operand: the fault in the library's words, the restrictions judged
// from the fields the text gave, the instant through the chosen output form.
#include "modern_reading.h"

#include <cstring>
#include <string>

#include "command_line.h"
#include "message_text.h"
#include "modern_output.h"
#include "morva-time.h"
#include "text_format.h"

namespace morva_date {
namespace {

// A report longer than this is shown cut rather than grown into.
constexpr std::size_t kLongestReport = std::size_t{16} << 20;

// "cannot parse 'TEXT': " and morva_error_message, which names the column and, for an unknown
// word one edit away from a known one, suggests it.
std::string cannot_parse(const char* text, const morva_result& result) {
  char first[512];
  const std::size_t length = morva_error_message(first, sizeof first, text, &result);
  std::string message;
  if (length < sizeof first) {
    message.assign(first, length);
  } else {
    message.resize(length + 1);
    morva_error_message(message.data(), message.size(), text, &result);
    message.resize(length);
  }
  const auto column = static_cast<std::size_t>(result.error_column > 0 ? result.error_column : 0);
  return "cannot parse " + quoted(text, column) + ": " + message;
}

std::string not_accepted(const Options& opts, const char* text) {
  return quoted(text) + (opts.date_only ? " is not a date alone" : " is not a time of day");
}

}  // namespace

bool is_date_alone(uint32_t fields) {
  constexpr uint32_t kOthers = MORVA_GAVE_TIME | MORVA_GAVE_WEEKDAY | MORVA_GAVE_ZONE |
                               MORVA_GAVE_RELATIVE | MORVA_GAVE_EPOCH;
  return (fields & MORVA_GAVE_DATE) != 0 && (fields & kOthers) == 0;
}

bool is_time_of_day(uint32_t fields) {
  constexpr uint32_t kOthers = MORVA_GAVE_DATE | MORVA_GAVE_WEEKDAY | MORVA_GAVE_EPOCH;
  return (fields & MORVA_GAVE_TIME) != 0 && (fields & kOthers) == 0;
}

bool print_modern(const Options& opts, const char* text, Results* results) {
  morva_result result;
  if (morva_parse(text, &opts.parse, &result) != 0) {
    results->refused(text, cannot_parse(text, result));
    return false;
  }
  if ((opts.date_only && !is_date_alone(result.fields)) ||
      (opts.time_only && !is_time_of_day(result.fields))) {
    results->refused(text, not_accepted(opts, text));
    return false;
  }
  // Kept from line to line, so that a long input is written without a new string each time.
  thread_local std::string shown;
  std::string why;
  if (!render_instant(opts, Instant{result.seconds, result.nanoseconds}, &shown, &why)) {
    results->refused(text, "cannot show " + quoted(text) + ": " + why);
    return false;
  }
  results->accepted(text, shown);
  return true;
}

std::string modern_report(const Options& opts, const char* text, bool* parsed) {
  // The report is written as snprintf writes: one that fills the buffer to its last byte may
  // have been cut, and is written again into a larger one.
  std::string report(16384, '\0');
  morva_result result;
  int status = 0;
  for (;;) {
    status = morva_parse_explain(report.data(), report.size(), text, &opts.parse, &result);
    const std::size_t length = std::strlen(report.c_str());
    if (length + 1 < report.size() || report.size() >= kLongestReport) {
      report.resize(length);
      break;
    }
    report.assign(report.size() * 2, '\0');
  }
  *parsed = status == 0;
  return report;
}

bool explain_modern(const Options& opts, const char* text, Results* results) {
  bool parsed = false;
  results->out().write(modern_report(opts, text, &parsed));
  return parsed;
}

}  // namespace morva_date
