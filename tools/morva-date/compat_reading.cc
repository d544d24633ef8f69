// SPDX-License-Identifier: MIT
// The compatible reading through the library's 32-bit calls at a given now. Every result and
// message here is the one the tool has always given, so that scripts written for it keep
// working under --compat.
#include "compat_reading.h"

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "command_line.h"
#include "message_text.h"
#include "morva-time.h"
#include "text_format.h"

namespace morva_date {
namespace {

// The "now" of one expression: --now, or the clock as the expression is read.
time_t now_for(const Options& opts) { return opts.have_now ? opts.compat_now : std::time(nullptr); }

// ": CAUSE", with the cause that the library gives for a failed parse of the text at `now`;
// empty should the parse succeed after all.
std::string reason_of(const char* text, time_t now) {
  char cause[1024];
  if (morva_getdate_cause_at(cause, sizeof cause, text, now) != -1) return {};
  return std::string(": ") + cause;
}

std::string cannot_parse(const char* text, time_t now) {
  return "cannot parse " + quoted(text) + reason_of(text, now);
}

std::string not_accepted(const Options& opts, const char* text) {
  return quoted(text) + (opts.date_only ? " is not a date alone" : " is not a time of day");
}

// The library's message of a failed formatted call, which names the whole text: a long one is
// named by a bounded part instead.
std::string formatted_failure(const char* message, const char* text) {
  constexpr std::string_view kInvalid = "invalid time value: ";
  constexpr std::string_view kFailed = "time formatting failed for ";
  const std::string_view m = message;
  if (std::strlen(text) <= kQuotedWhole) return message;
  if (m.substr(0, kInvalid.size()) == kInvalid) return std::string(kInvalid) + quoted(text);
  if (m.substr(0, kFailed.size()) == kFailed) return std::string(kFailed) + quoted(text);
  return message;
}

// The instant of one expression under the chosen restriction, or -1 with the cause.
int32_t parse_expression(const Options& opts, const char* text, time_t now, std::string* cause) {
  if (!opts.date_only && !opts.time_only) {
    const int32_t t = morva_getdate_at(text, now);
    if (t == -1) *cause = cannot_parse(text, now);
    return t;
  }
  const int32_t t =
      morva_getdate_restricted_at(text, opts.date_only ? 1 : 0, opts.time_only ? 1 : 0, now);
  if (t != -1) return t;
  // The library does not tell a refusal from a failed parse; an unrestricted parse does.
  *cause = morva_getdate_at(text, now) == -1 ? cannot_parse(text, now) : not_accepted(opts, text);
  return -1;
}

bool print_formatted(const Options& opts, const char* text, time_t now, Results* results) {
  char out[4096];
  if (morva_getdate_formatted_at(out, sizeof out, text, opts.format, now) != 0) {
    results->refused(text, formatted_failure(out, text) + reason_of(text, now));
    return false;
  }
  results->accepted(text, out);
  return true;
}

}  // namespace

bool explain_compat(const Options& opts, const char* text, Results* results) {
  static char report[65536];
  const int32_t t = morva_getdate_explain_at(report, sizeof report, text, now_for(opts));
  results->out().write(report);
  return t != -1;
}

bool print_compat(const Options& opts, const char* text, Results* results) {
  const time_t now = now_for(opts);
  // With a format and no restriction the formatted call parses by itself and reports its own
  // failures; with a restriction it runs once the restriction has accepted the text.
  if (opts.format != nullptr && !opts.date_only && !opts.time_only)
    return print_formatted(opts, text, now, results);
  std::string cause;
  const int32_t t = parse_expression(opts, text, now, &cause);
  if (t == -1) {
    results->refused(text, cause);
    return false;
  }
  if (opts.format != nullptr) return print_formatted(opts, text, now, results);
  const std::time_t instant = t;
  const char* when = opts.utc ? morva_time_isostr_utc(&instant) : morva_time_isostr(&instant);
  results->accepted(text, format("%s %ld", when != nullptr ? when : "?", static_cast<long>(t)));
  return true;
}

}  // namespace morva_date
