// SPDX-License-Identifier: MIT
// morva-date: print the instant of each date expression given on the command line, or of each
// line of standard input; or, with --duration, print spans of seconds as text.
#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "morva-time.h"

namespace {

constexpr const char* kUsage =
    "Usage: morva-date [OPTION]... [EXPRESSION]...\n"
    "       morva-date --duration [SECONDS]...\n"
    "Print the instant of each date EXPRESSION as local time and epoch seconds.\n"
    "With no EXPRESSION (or SECONDS), read one per line from standard input.\n"
    "\n"
    "  -f, --format=FORMAT  print the instant in local time with strftime's FORMAT\n"
    "                         morva-date -f '%A %d %B %Y' 'next friday'\n"
    "  -u, --utc            print the instant in UTC, as YYYY-MM-DD-HH:MM:SS and epoch seconds\n"
    "                         morva-date -u 'tomorrow 10am'\n"
    "      --date-only      accept only a calendar date, with no clock time, weekday,\n"
    "                       zone or relative item\n"
    "                         morva-date --date-only 2021-02-25\n"
    "      --time-only      accept only a clock time, perhaps with a zone or relative\n"
    "                       items, but no date or weekday\n"
    "                         morva-date --time-only '10:30pm tomorrow'\n"
    "      --explain        print for each expression a report of how it was read: the\n"
    "                       verdict (the result, or why it fails and at which column),\n"
    "                       tokens, items, start value, shifts and warnings\n"
    "                         morva-date --explain 'next friday' 'feb 30'\n"
    "      --now=SECONDS    read expressions as if the current time were SECONDS since the\n"
    "                       epoch (also written @SECONDS), with any other option\n"
    "                         morva-date --now=@1614272400 '3 days ago'\n"
    "  -d, --duration       read each operand as a span of seconds (a whole number from\n"
    "                       -2147483648 to 2147483647) and print it as weeks, days, hours\n"
    "                       and minutes\n"
    "                         morva-date -d 694861 -- -3661    prints 1w1d 01:01 and -1:-1:-1\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "An operand that starts with '-' and then a character other than a letter, such as\n"
    "'-2 hours' or -3661, is an expression (or span), not an option; after '--' every\n"
    "argument is one.\n"
    "\n"
    "Examples:\n"
    "  morva-date 'next friday 10am'\n"
    "  morva-date '3 weeks ago' 'feb 25 2021 07:45 utc' '-2 hours'\n"
    "  printf 'tomorrow\\n2021-02-25\\n' | morva-date\n"
    "\n"
    "Exit status: 0 when every operand was accepted, 1 when any was not, 2 for a usage error.\n";

// What the command line chose; one field per option, filled by parse_command_line.
struct Options {
  const char* format = nullptr;  // -f, --format
  bool utc = false;              // -u, --utc
  bool date_only = false;        // --date-only
  bool time_only = false;        // --time-only
  bool durations = false;        // -d, --duration
  bool explain = false;          // --explain
  bool have_now = false;         // --now
  time_t now = 0;
  std::vector<const char*> operands;  // expressions, or spans with --duration
};

// Long options without a short form get codes outside the character range.
enum LongOnlyOption : int { kOptDateOnly = 256, kOptTimeOnly, kOptExplain, kOptNow };

constexpr option kLongOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"utc", no_argument, nullptr, 'u'},
    {"date-only", no_argument, nullptr, kOptDateOnly},
    {"time-only", no_argument, nullptr, kOptTimeOnly},
    {"duration", no_argument, nullptr, 'd'},
    {"explain", no_argument, nullptr, kOptExplain},
    {"now", required_argument, nullptr, kOptNow},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
// '+': stop at the first operand instead of reordering argv, so that operands are seen in
// order and one that looks like an option cluster is never taken apart; ':': report a missing
// option argument apart from an unknown option.
constexpr const char* kShortOptions = "+:f:udhV";

enum class CommandLine { kRun, kDone, kUsageError };

void usage_error(const char* message, const char* what) {
  std::fprintf(stderr, "morva-date: %s '%s'\nTry 'morva-date --help'.\n", message, what);
}

// Options are "-x..." with a letter and "--name"; "-2 hours", "- 3 days", "-3661" and "-"
// are operands, so that negative offsets and spans can be given without "--".
bool is_operand(const char* arg) {
  if (arg[0] != '-' || arg[1] == '\0') return true;
  if (arg[1] == '-') return false;
  const char c = arg[1];
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

// Reports one option that getopt_long refused; `current` is the argument it was reading.
void report_bad_option(int code, const char* current) {
  const bool long_form = std::strncmp(current, "--", 2) == 0;
  if (code == ':') {
    usage_error("missing argument for option", long_form ? current : "-f");
  } else if (long_form) {
    usage_error(optopt != 0 && std::strchr(current, '=') != nullptr ? "no argument allowed for"
                                                                    : "unknown option",
                current);
  } else {
    const char shown[3] = {'-', static_cast<char>(optopt), '\0'};
    usage_error("unknown option", shown);
  }
}

// Combinations that cannot mean anything are usage errors rather than silently ignored.
CommandLine check_combinations(const Options* opts) {
  if (opts->date_only && opts->time_only) {
    std::fputs("morva-date: --date-only and --time-only exclude each other\n", stderr);
    return CommandLine::kUsageError;
  }
  if (opts->durations &&
      (opts->format != nullptr || opts->utc || opts->date_only || opts->time_only)) {
    std::fputs("morva-date: --duration takes none of -f, -u, --date-only, --time-only\n", stderr);
    return CommandLine::kUsageError;
  }
  if ((opts->durations || opts->format != nullptr || opts->utc || opts->date_only ||
       opts->time_only) &&
      opts->explain) {
    std::fputs("morva-date: --explain takes none of -d, -f, -u, --date-only, --time-only\n",
               stderr);
    return CommandLine::kUsageError;
  }
  if (opts->durations && opts->have_now) {
    std::fputs("morva-date: --duration reads no dates and takes no --now\n", stderr);
    return CommandLine::kUsageError;
  }
  if (opts->format != nullptr && opts->utc) {
    std::fputs("morva-date: -f prints local time and cannot be combined with -u\n", stderr);
    return CommandLine::kUsageError;
  }
  return CommandLine::kRun;
}

// The version block names the library build that the tool has loaded, as its build record
// says: the identification string without its "@(#)" marker, then the banner. Each text is
// read no further than its field, so a damaged record cannot make the tool read past it.
void print_version() {
  const sw_version_record& record = morva_fc97fc89_libmorva_time_sw_version;
  std::printf("morva-date %s\n", MORVA_DATE_VERSION);
  const char* what = record.what_string;
  std::size_t what_length = strnlen(what, sizeof record.what_string);
  if (what_length >= 4 && std::memcmp(what, "@(#)", 4) == 0) {
    what += 4;
    what_length -= 4;
  }
  std::printf("%.*s\n\n", static_cast<int>(what_length), what);
  std::printf("%.*s", static_cast<int>(strnlen(record.banner, sizeof record.banner)),
              record.banner);
}

// --now=SECONDS or --now=@SECONDS: an optional sign and decimal digits. The library itself
// refuses an instant outside the 32-bit range, and says so.
bool read_now(const char* text, time_t* out) {
  const char* p = text[0] == '@' ? text + 1 : text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p == '\0') return false;
  int64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > (int64_t{1} << 40)) return false;
  }
  *out = static_cast<time_t>(negative ? -magnitude : magnitude);
  return true;
}

CommandLine parse_command_line(int argc, char** argv, Options* opts) {
  opterr = 0;
  optind = 1;
  while (optind < argc) {
    const char* current = argv[optind];
    if (std::strcmp(current, "--") == 0) {
      for (++optind; optind < argc; ++optind) opts->operands.push_back(argv[optind]);
      break;
    }
    if (is_operand(current)) {
      opts->operands.push_back(current);
      ++optind;
      continue;
    }
    const int code = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    switch (code) {
      case 'f':
        opts->format = optarg;
        break;
      case 'u':
        opts->utc = true;
        break;
      case kOptDateOnly:
        opts->date_only = true;
        break;
      case kOptTimeOnly:
        opts->time_only = true;
        break;
      case 'd':
        opts->durations = true;
        break;
      case kOptExplain:
        opts->explain = true;
        break;
      case kOptNow:
        if (!read_now(optarg, &opts->now)) {
          usage_error("invalid --now value (seconds since the epoch, perhaps after '@')", optarg);
          return CommandLine::kUsageError;
        }
        opts->have_now = true;
        break;
      case 'h':
        std::fputs(kUsage, stdout);
        return CommandLine::kDone;
      case 'V':
        print_version();
        return CommandLine::kDone;
      case -1:  // not expected, since operands are taken above; keep whatever is left
        for (; optind < argc; ++optind) opts->operands.push_back(argv[optind]);
        break;
      default:
        report_bad_option(code, current);
        return CommandLine::kUsageError;
    }
  }
  return check_combinations(opts);
}

// The "now" of one expression: --now, or the clock as the expression is read.
time_t now_for(const Options& opts) { return opts.have_now ? opts.now : std::time(nullptr); }

// ": CAUSE" and the end of the line, with the cause that the library gives for a failed parse
// of the text at `now` (just the line's end should the parse succeed after all).
void print_reason(const char* text, time_t now) {
  char cause[1024];
  if (morva_getdate_cause_at(cause, sizeof cause, text, now) != -1) {
    std::fputc('\n', stderr);
    return;
  }
  std::fprintf(stderr, ": %s\n", cause);
}

void cannot_parse(const char* text, time_t now) {
  std::fprintf(stderr, "morva-date: cannot parse '%s'", text);
  print_reason(text, now);
}

// The instant of one expression under the chosen restriction, or -1 after saying why not.
int32_t parse_expression(const Options& opts, const char* text, time_t now) {
  if (!opts.date_only && !opts.time_only) {
    const int32_t t = morva_getdate_at(text, now);
    if (t == -1) cannot_parse(text, now);
    return t;
  }
  const int32_t t =
      morva_getdate_restricted_at(text, opts.date_only ? 1 : 0, opts.time_only ? 1 : 0, now);
  if (t != -1) return t;
  // The library does not tell a refusal from a failed parse; an unrestricted parse does.
  if (morva_getdate_at(text, now) == -1) {
    cannot_parse(text, now);
  } else {
    std::fprintf(stderr, "morva-date: '%s' is not %s\n", text,
                 opts.date_only ? "a date alone" : "a time of day");
  }
  return -1;
}

bool print_formatted(const Options& opts, const char* text, time_t now) {
  char out[4096];
  if (morva_getdate_formatted_at(out, sizeof out, text, opts.format, now) != 0) {
    std::fprintf(stderr, "morva-date: %s", out);
    print_reason(text, now);
    return false;
  }
  std::printf("%s\n", out);
  return true;
}

// The whole report on standard output; false when the expression does not parse.
bool print_explained(const Options& opts, const char* text) {
  static char report[65536];
  const int32_t t = morva_getdate_explain_at(report, sizeof report, text, now_for(opts));
  std::fputs(report, stdout);
  return t != -1;
}

// Prints one result line; false when the expression is not accepted.
bool print_expression(const Options& opts, const char* text) {
  const time_t now = now_for(opts);
  // With a format and no restriction the formatted call parses by itself and reports its own
  // failures; with a restriction it runs once the restriction has accepted the text.
  if (opts.format != nullptr && !opts.date_only && !opts.time_only)
    return print_formatted(opts, text, now);
  const int32_t t = parse_expression(opts, text, now);
  if (t == -1) return false;
  if (opts.format != nullptr) return print_formatted(opts, text, now);
  const std::time_t instant = t;
  const char* when = opts.utc ? morva_time_isostr_utc(&instant) : morva_time_isostr(&instant);
  std::printf("%s %ld\n", when != nullptr ? when : "?", static_cast<long>(t));
  return true;
}

// A span is an optional sign and decimal digits, nothing else, within the 32-bit range.
bool read_span(const char* text, int32_t* out) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p == '\0') return false;
  int64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

bool print_duration(const Options& /*opts*/, const char* text) {
  int32_t span = 0;
  if (!read_span(text, &span)) {
    std::fprintf(stderr,
                 "morva-date: '%s' is not a whole number of seconds from -2147483648 to "
                 "2147483647\n",
                 text);
    return false;
  }
  std::printf("%s\n", morva_time_valstr(span));
  return true;
}

using Handler = bool (*)(const Options&, const char*);

bool run_stdin(const Options& opts, Handler handle) {
  bool ok = true;
  std::string line;
  char chunk[4096];
  while (std::fgets(chunk, sizeof chunk, stdin) != nullptr) {
    line += chunk;
    if (line.empty() || line.back() != '\n') continue;
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ok = handle(opts, line.c_str()) && ok;
    line.clear();
  }
  if (!line.empty()) ok = handle(opts, line.c_str()) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options opts;
  switch (parse_command_line(argc, argv, &opts)) {
    case CommandLine::kRun:
      break;
    case CommandLine::kDone:
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::kUsageError:
      return 2;
  }

  const Handler handle = opts.durations ? print_duration
                         : opts.explain ? print_explained
                                        : print_expression;
  bool ok = true;
  if (opts.operands.empty()) {
    ok = run_stdin(opts, handle);
  } else {
    for (const char* operand : opts.operands) ok = handle(opts, operand) && ok;
  }
  return ok ? 0 : 1;
}
