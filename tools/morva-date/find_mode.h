// SPDX-License-Identifier: MIT
// morva-date --find: the dates inside each line of text (an operand, or a line of standard
// input), one output line per date found: its line number, its byte span and its instant in
// the chosen output form, or with --explain the report of how the span was read.
#ifndef MORVA_DATE_FIND_MODE_H
#define MORVA_DATE_FIND_MODE_H

#include "command_line.h"
#include "output.h"

namespace morva_date {

enum class FindOutcome { kFound, kNoneFound, kReadFailed };

// Every date of the operands (each one line, numbered from 1) or, with none, of the lines read
// from `input` (standard input, or the file of --file).
FindOutcome run_find(const Options& opts, Output* out, int input);

}  // namespace morva_date

#endif  // MORVA_DATE_FIND_MODE_H
