// SPDX-License-Identifier: MIT
// The kinds of difference between the records of two builds (one per call compared, and the
// calls of one build that must agree with one another), how to find them and how to show the
// two values of one.
#ifndef MORVA_COMPARE_DIFFERENCE_KINDS_H
#define MORVA_COMPARE_DIFFERENCE_KINDS_H

#include <cstdint>
#include <string>

#include "measurement.h"

namespace morva::compare {

enum Kind : int {
  kAt,             // morva_getdate_at
  kClock,          // morva_getdate at the pinned clock
  kRestricted00,   // morva_getdate_restricted(text, 0, 0)
  kRestricted10,   // date only
  kRestricted01,   // time only
  kRestricted11,   // both
  kFormatted,      // morva_getdate_formatted: status and text
  kExplainResult,  // morva_getdate_explain_at's result
  kVerdict,        // line 1 of the report
  kCounts,         // line 3 of the report
  kModern,         // morva_parse in the process's zone at the pinned now: the public result
  kModernStrict,   // the same strict, day first, refusing gaps and folds
  kModernMessage,  // morva_error_message of the failures of both
  kModernExplain,  // morva_parse_explain: its status and report (hash)
  kSelfA,          // build A: calls that must give the same result do not
  kSelfB,          // the same within build B
  kReport,         // the whole report, which may change wording on purpose
  kKindCount
};

struct KindInfo {
  const char* column;  // a short heading for the table
  const char* name;
};

const KindInfo& kind_info(int kind);

// Whether one build's calls that must agree at the same now did not: morva_getdate, the
// explaining call and the unrestricted call against morva_getdate_at, the *_at calls against
// their clock-based twins, and (1.2) morva_parse_n, the batches, morva_result_zone and
// morva_parse_explain against morva_parse.
bool disagrees_with_itself(const Record& r);

// Bit k set when the records differ in kind k.
uint32_t differing_kinds(const Record& a, const Record& b);

// The value of `kind` in full, for a difference shown to people.
std::string describe_value(int kind, const Results& r);

// The first line in which two reports differ, with both versions of it.
std::string first_report_difference(const Results& a, const Results& b);

// An instant as "1614272400 (2021-02-25 17:00:00 UTC)", or "-1".
std::string describe_instant(int64_t t);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_DIFFERENCE_KINDS_H
