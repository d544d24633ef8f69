// SPDX-License-Identifier: MIT
// Where the outcome of each operand goes. Plain: a result on standard output, a cause on
// standard error after "morva-date: ". With --tsv: one line per operand on standard output,
// TEXT, a tab and the result, or TEXT, two tabs and the cause, so that output lines stay in
// step with input lines.
#ifndef MORVA_DATE_RESULTS_H
#define MORVA_DATE_RESULTS_H

#include <string_view>

#include "output.h"

namespace morva_date {

class Results {
 public:
  Results(Output* out, bool tsv) : out_(out), tsv_(tsv) {}

  void accepted(std::string_view text, std::string_view result);
  void refused(std::string_view text, std::string_view cause);
  Output& out() { return *out_; }

 private:
  Output* out_;
  bool tsv_;
};

struct Options;

// What the tool does with one operand or input line: prints its outcome through `results`,
// and returns false when the operand is not accepted.
using Handler = bool (*)(const Options& opts, const char* text, Results* results);

}  // namespace morva_date

#endif  // MORVA_DATE_RESULTS_H
