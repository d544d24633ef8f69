// SPDX-License-Identifier: MIT
// morva-date: print the instant of each date expression given on the command line, or of each
// line of standard input; or, with --duration, print spans of seconds as text.
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "morva-time.h"
#include "option_table.h"
#include "output.h"

namespace {

using morva_date::append_escaped;
using morva_date::LineReader;
using morva_date::Output;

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
    "                       epoch (also written @SECONDS), with any other option but -d\n"
    "                         morva-date --now=@1614272400 '3 days ago'\n"
    "      --tsv            print one line per operand or input line, TEXT, a tab and the\n"
    "                       result, or TEXT, two tabs and the cause of a failure; control\n"
    "                       characters and '\\' in a field are written as \\t, \\n, \\r,\n"
    "                       \\xHH and \\\\ (not with --explain)\n"
    "                         printf 'tomorrow\\nfeb 30\\n' | morva-date --tsv\n"
    "  -d, --duration       read each operand as a span of seconds (a whole number from\n"
    "                       -2147483648 to 2147483647) and print it as weeks, days, hours\n"
    "                       and minutes\n"
    "                         morva-date -d 694861 -- -3661    prints 1w1d 01:01 and -1:-1:-1\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "An operand that starts with '-' and then a character other than a letter, such as\n"
    "'-2 hours' or -3661, is an expression (or span), not an option; after '--' every\n"
    "argument is one. A line of standard input that holds a NUL byte is refused.\n"
    "\n"
    "Examples:\n"
    "  morva-date 'next friday 10am'\n"
    "  morva-date '3 weeks ago' 'feb 25 2021 07:45 utc' '-2 hours'\n"
    "  printf 'tomorrow\\n2021-02-25\\n' | morva-date\n"
    "\n"
    "Exit status: 0 when every operand was accepted, 1 when any was not, 2 for a usage error,\n"
    "3 when standard input could not be read or standard output could not be written.\n";

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInputOutput = 3;

// What the command line chose; one field per option, filled by parse_command_line.
struct Options {
  const char* format = nullptr;  // -f, --format
  bool utc = false;              // -u, --utc
  bool date_only = false;        // --date-only
  bool time_only = false;        // --time-only
  bool durations = false;        // -d, --duration
  bool explain = false;          // --explain
  bool tsv = false;              // --tsv
  bool have_now = false;         // --now
  time_t now = 0;
  std::vector<const char*> operands;  // expressions, or spans with --duration
};

constexpr auto kLongOptions = morva_date::make_long_options();
constexpr auto kShortOptions = morva_date::make_short_options();

// printf into a string: messages quote texts of any length.
__attribute__((format(printf, 1, 2))) std::string format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return out;
}

// Where the outcome of each operand goes. Plain: a result on standard output, a cause on
// standard error after "morva-date: ". With --tsv: one line per operand on standard output,
// TEXT, a tab and the result, or TEXT, two tabs and the cause, so that output lines stay in
// step with input lines.
class Results {
 public:
  Results(Output* out, bool tsv) : out_(out), tsv_(tsv) {}

  void accepted(std::string_view text, std::string_view result) {
    if (tsv_) {
      // Once a write has failed the writer refuses the rest, so the line is never half done
      // and then continued.
      out_->field(text);
      out_->write("\t");
      out_->field(result);
      out_->write("\n");
    } else {
      out_->line(result);
    }
  }
  void refused(std::string_view text, std::string_view cause) {
    if (tsv_) {
      out_->field(text);
      out_->write("\t\t");
      out_->field(cause);
      out_->write("\n");
    } else {
      std::fprintf(stderr, "morva-date: %.*s\n", static_cast<int>(cause.size()), cause.data());
    }
  }
  Output& out() { return *out_; }

 private:
  Output* out_;
  bool tsv_;
};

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
  const char shown[3] = {'-', static_cast<char>(optopt), '\0'};
  if (code == ':') {
    usage_error("missing argument for option", long_form ? current : shown);
  } else if (long_form) {
    usage_error(optopt != 0 && std::strchr(current, '=') != nullptr ? "no argument allowed for"
                                                                    : "unknown option",
                current);
  } else {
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
       opts->time_only || opts->tsv) &&
      opts->explain) {
    std::fputs("morva-date: --explain takes none of -d, -f, -u, --date-only, --time-only, --tsv\n",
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
void print_version(Output* out) {
  const sw_version_record& record = morva_fc97fc89_libmorva_time_sw_version;
  out->line(format("morva-date %s", MORVA_DATE_VERSION));
  std::string_view what(record.what_string, strnlen(record.what_string, sizeof record.what_string));
  if (what.substr(0, 4) == "@(#)") what.remove_prefix(4);
  out->line(what);
  out->write("\n");
  out->write(std::string_view(record.banner, strnlen(record.banner, sizeof record.banner)));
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

CommandLine parse_command_line(int argc, char** argv, Options* opts, Output* out) {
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
    const int code = getopt_long(argc, argv, kShortOptions.data(), kLongOptions.data(), nullptr);
    switch (code) {
      case morva_date::kOptFormat:
        opts->format = optarg;
        break;
      case morva_date::kOptUtc:
        opts->utc = true;
        break;
      case morva_date::kOptDateOnly:
        opts->date_only = true;
        break;
      case morva_date::kOptTimeOnly:
        opts->time_only = true;
        break;
      case morva_date::kOptDuration:
        opts->durations = true;
        break;
      case morva_date::kOptExplain:
        opts->explain = true;
        break;
      case morva_date::kOptTsv:
        opts->tsv = true;
        break;
      case morva_date::kOptNow:
        if (!read_now(optarg, &opts->now)) {
          usage_error("invalid --now value (seconds since the epoch, perhaps after '@')", optarg);
          return CommandLine::kUsageError;
        }
        opts->have_now = true;
        break;
      case morva_date::kOptHelp:
        out->write(kUsage);
        return CommandLine::kDone;
      case morva_date::kOptVersion:
        print_version(out);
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

// ": CAUSE", with the cause that the library gives for a failed parse of the text at `now`;
// empty should the parse succeed after all.
std::string reason_of(const char* text, time_t now) {
  char cause[1024];
  if (morva_getdate_cause_at(cause, sizeof cause, text, now) != -1) return {};
  return std::string(": ") + cause;
}

std::string cannot_parse(const char* text, time_t now) {
  return format("cannot parse '%s'", text) + reason_of(text, now);
}

std::string not_accepted(const Options& opts, const char* text) {
  return format("'%s' is not %s", text, opts.date_only ? "a date alone" : "a time of day");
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
    results->refused(text, out + reason_of(text, now));
    return false;
  }
  results->accepted(text, out);
  return true;
}

// The whole report on standard output; false when the expression does not parse.
bool print_explained(const Options& opts, const char* text, Results* results) {
  static char report[65536];
  const int32_t t = morva_getdate_explain_at(report, sizeof report, text, now_for(opts));
  results->out().write(report);
  return t != -1;
}

// Prints one result; false when the expression is not accepted.
bool print_expression(const Options& opts, const char* text, Results* results) {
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

bool print_duration(const Options& /*opts*/, const char* text, Results* results) {
  int32_t span = 0;
  if (!read_span(text, &span)) {
    results->refused(
        text, format("'%s' is not a whole number of seconds from -2147483648 to 2147483647", text));
    return false;
  }
  results->accepted(text, morva_time_valstr(span));
  return true;
}

using Handler = bool (*)(const Options&, const char*, Results*);

// One line of standard input. The library reads a text up to its first NUL, so a line that
// holds one would be read as a shorter text: it is refused instead, and shown with escapes.
bool handle_line(const Options& opts, Handler handle, std::string_view line, Results* results) {
  const std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) {
    std::string shown;
    append_escaped(line, &shown);
    results->refused(line,
                     format("cannot parse '%s': a NUL byte at column %zu", shown.c_str(), nul + 1));
    return false;
  }
  const std::string text(line);
  return handle(opts, text.c_str(), results);
}

// A person who starts the tool without operands at a terminal sees why it waits.
void hint_at_terminal(const Options& opts) {
  if (isatty(STDIN_FILENO) == 0) return;
  std::fprintf(stderr,
               "morva-date: reading one %s a line from the terminal; Ctrl-D ends "
               "(morva-date --help tells more)\n",
               opts.durations ? "span of seconds" : "expression");
}

// Every line of standard input; false when any was not accepted. A failed read is reported
// and sets *read_failed.
bool run_stdin(const Options& opts, Handler handle, Results* results, bool* read_failed) {
  bool ok = true;
  LineReader reader(stdin);
  std::string_view line;
  while (!results->out().failed() && reader.next(&line))
    ok = handle_line(opts, handle, line, results) && ok;
  if (reader.error() != 0) {
    std::fprintf(stderr, "morva-date: read error: %s\n", std::strerror(reader.error()));
    *read_failed = true;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Output out(stdout);
  // A closed standard output would let the next file opened take its descriptor.
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    out.fail(errno);
    return kExitInputOutput;
  }

  Options opts;
  switch (parse_command_line(argc, argv, &opts, &out)) {
    case CommandLine::kRun:
      break;
    case CommandLine::kDone:
      return out.finish() ? 0 : kExitInputOutput;
    case CommandLine::kUsageError:
      return kExitUsage;
  }

  const Handler handle = opts.durations ? print_duration
                         : opts.explain ? print_explained
                                        : print_expression;
  Results results(&out, opts.tsv);
  bool ok = true;
  bool read_failed = false;
  if (opts.operands.empty()) {
    hint_at_terminal(opts);
    ok = run_stdin(opts, handle, &results, &read_failed);
  } else {
    for (const char* operand : opts.operands) {
      if (out.failed()) break;
      ok = handle(opts, operand, &results) && ok;
    }
  }
  const bool written = out.finish();
  if (!written || read_failed) return kExitInputOutput;
  return ok ? 0 : kExitRefused;
}
