// SPDX-License-Identifier: MIT
// morva-date: print the instant of each date expression given on the command line, or of each
// line of standard input; or, with --duration, print spans of seconds as text. This file runs
// the chosen handler over the operands or the lines of standard input.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "command_line.h"
#include "compat_reading.h"
#include "durations.h"
#include "find_mode.h"
#include "line_reader.h"
#include "message_text.h"
#include "modern_reading.h"
#include "output.h"
#include "results.h"
#include "text_format.h"

namespace {

using morva_date::append_escaped;
using morva_date::CommandLine;
using morva_date::format;
using morva_date::Handler;
using morva_date::kLongestLine;
using morva_date::Line;
using morva_date::LineReader;
using morva_date::Options;
using morva_date::Output;
using morva_date::quoted;
using morva_date::Results;

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInputOutput = 3;

Handler choose_handler(const Options& opts) {
  if (opts.durations) return morva_date::print_duration;
  if (opts.compat) return opts.explain ? morva_date::explain_compat : morva_date::print_compat;
  return opts.explain ? morva_date::explain_modern : morva_date::print_modern;
}

// One line of standard input. The library reads a text up to its first NUL, so a line that
// holds one would be read as a shorter text: it is refused instead, and shown with escapes. A
// line past the limit was never held whole, and is refused by its number.
bool handle_line(const Options& opts, Handler handle, const Line& line, Results* results) {
  if (line.too_long) {
    results->refused("", format("line %zu is %zu bytes long, past the limit of %zu bytes, and is "
                                "not read: it begins ",
                                line.number, line.length, kLongestLine) +
                             quoted(line.text, 0, line.length));
    return false;
  }
  const std::size_t nul = line.text.find('\0');
  if (nul != std::string_view::npos) {
    std::string shown;
    append_escaped(quoted(line.text, nul + 1), &shown);
    results->refused(line.text,
                     "cannot parse " + shown + format(": a NUL byte at column %zu", nul + 1));
    return false;
  }
  // The reader ends every line with a NUL.
  return handle(opts, line.text.data(), results);
}

// A person who starts the tool without operands at a terminal sees why it waits.
void hint_at_terminal(const Options& opts) {
  if (isatty(STDIN_FILENO) == 0) return;
  std::fprintf(stderr,
               "morva-date: reading one %s a line from the terminal; Ctrl-D ends "
               "(morva-date --help tells more)\n",
               opts.durations ? "span of seconds" : "expression");
}

// Every line of `input` (standard input, or the file of --file); false when any was not
// accepted. A failed read is reported and sets *read_failed.
bool run_lines(const Options& opts, Handler handle, int input, Results* results,
               bool* read_failed) {
  bool ok = true;
  LineReader reader(input);
  Line line;
  while (!results->out().failed() && reader.next(&line))
    ok = handle_line(opts, handle, line, results) && ok;
  if (reader.error() != 0) {
    if (input == STDIN_FILENO)
      std::fprintf(stderr, "morva-date: read error: %s\n", std::strerror(reader.error()));
    else
      morva_date::print_message("read error in " + quoted(opts.file) + ": " +
                                std::strerror(reader.error()));
    *read_failed = true;
  }
  return ok;
}

// The input of --file: standard input for "-", else the file opened for reading; -1, with the
// reason reported, when it cannot be opened.
int open_input(const Options& opts) {
  if (opts.file == nullptr || std::strcmp(opts.file, "-") == 0) return STDIN_FILENO;
  const int fd = open(opts.file, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    morva_date::print_message("cannot open " + quoted(opts.file) +
                              " (--file): " + std::strerror(errno));
  return fd;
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
  switch (morva_date::parse_command_line(argc, argv, &opts, &out)) {
    case CommandLine::kRun:
      break;
    case CommandLine::kDone:
      return out.finish() ? 0 : kExitInputOutput;
    case CommandLine::kUsageError:
      return kExitUsage;
  }

  const int input = open_input(opts);
  if (input < 0) return kExitInputOutput;
  if (opts.find) {
    const morva_date::FindOutcome found = morva_date::run_find(opts, &out, input);
    if (!out.finish() || found == morva_date::FindOutcome::kReadFailed) return kExitInputOutput;
    return found == morva_date::FindOutcome::kFound ? 0 : kExitRefused;
  }
  const Handler handle = choose_handler(opts);
  Results results(&out, opts.tsv);
  bool ok = true;
  bool read_failed = false;
  if (opts.operands.empty()) {
    if (input == STDIN_FILENO) hint_at_terminal(opts);
    ok = run_lines(opts, handle, input, &results, &read_failed);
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
