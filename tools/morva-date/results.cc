// SPDX-License-Identifier: MIT
// The plain and the tab-separated outcome of an operand.
#include "results.h"

#include "message_text.h"

namespace morva_date {

void Results::accepted(std::string_view text, std::string_view result) {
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

void Results::refused(std::string_view text, std::string_view cause) {
  if (tsv_) {
    out_->field(text);
    out_->write("\t\t");
    out_->field(cause);
    out_->write("\n");
  } else {
    print_message(cause);
  }
}

}  // namespace morva_date
