// SPDX-License-Identifier: MIT
// Finding and showing each kind of difference between two records.
#include "difference_kinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "c_escape.h"

namespace morva::compare {

namespace {

// Reduces two Records to a mask with one bit per Kind, and turns a Kind with a Results into words
// for people. The mask rests on compact values and hashes, so it can tell that a text differs but
// not how; describe_value and first_report_difference need the full texts in Results for that.
// This table is indexed by Kind, so its rows must keep the order of the enum. A row left out would
// shift the later names and leave null pointers in the last entry, with no error from the
// compiler.
constexpr KindInfo kKinds[kKindCount] = {
    {"at", "morva_getdate_at"},
    {"clock", "morva_getdate (pinned clock)"},
    {"r00", "morva_getdate_restricted(0, 0)"},
    {"r10", "morva_getdate_restricted(1, 0) (date only)"},
    {"r01", "morva_getdate_restricted(0, 1) (time only)"},
    {"r11", "morva_getdate_restricted(1, 1)"},
    {"fmt", "morva_getdate_formatted (status and text)"},
    {"x.ret", "morva_getdate_explain_at result"},
    {"x.line1", "explain verdict (line 1)"},
    {"x.line3", "explain counts (line 3)"},
    {"m", "morva_parse (local zone, pinned now)"},
    {"m.strict", "morva_parse (strict, day first, dst reject)"},
    {"m.msg", "morva_error_message of both"},
    {"m.x", "morva_parse_explain (status and report hash)"},
    {"A.self",
     "build A: calls that must agree differ (getdate, explain, restricted(0, 0) and "
     "*_at calls against getdate_at and the clock-based calls; parse_n, the batches, "
     "result_zone and parse_explain against morva_parse)"},
    {"B.self", "build B: calls that must agree differ (the same checks)"},
    {"x.all", "whole explain report (hash)"},
};

// Lines count from 1. The line is escaped, so odd bytes in a report cannot disturb the output.
std::string quoted_line(const char* report, int number) {
  const Line line = report_line(report, number);
  return c_escaped(line.begin, line.length);
}

// The length is bounded by the buffer size, so a text without a terminator is not read past its
// end.
std::string formatted_value(int status, const char* text) {
  return "status " + std::to_string(status) + ", " + c_escaped(text, strnlen(text, kFormattedSize));
}

}  // namespace

// No range check: kind must be at least 0 and less than kKindCount.
const KindInfo& kind_info(int kind) { return kKinds[kind]; }

// Needs only one build's record. Calls that the build does not have are skipped, so an older build
// is not blamed for lacking them.
bool disagrees_with_itself(const Record& r) {
  // With the clock pinned to now, every one of these is documented to give morva_getdate_at's
  // result; a build that reads another clock than the pinned one fails here first.
  if (r.clock != r.at || r.explain_result != r.at || r.restricted[0] != r.at) return true;
  // Bit 0 stands for the restricted *_at call and bit 1 for the formatted one, so a build may have
  // either without the other.
  if ((r.has_at_functions & 1u) != 0)
    for (int i = 0; i < 4; ++i)
      if (r.restricted_at[i] != r.restricted[i]) return true;
  if ((r.has_at_functions & 2u) != 0 &&
      (r.formatted_at_status != r.formatted_status || r.formatted_at_hash != r.formatted_hash))
    return true;
  // The child has already compared these calls; the record carries only its verdict.
  return r.has_length_calls != 0 && r.length_calls_agree == 0;
}

// Equal records can still give a mask other than 0, because the two self checks look at each build
// alone. Differences in kAt and kClock only would give 1 | 2 = 3.
uint32_t differing_kinds(const Record& a, const Record& b) {
  uint32_t bits = 0;
  auto mark = [&](int kind, bool differs) {
    if (differs) bits |= 1u << kind;
  };
  mark(kAt, a.at != b.at);
  mark(kClock, a.clock != b.clock);
  // The four restricted kinds must stay consecutive in the enum and in the order of the array: i =
  // 2 marks kRestricted01, the time-only call.
  for (int i = 0; i < 4; ++i) mark(kRestricted00 + i, a.restricted[i] != b.restricted[i]);
  mark(kFormatted,
       a.formatted_status != b.formatted_status || a.formatted_hash != b.formatted_hash);
  mark(kExplainResult, a.explain_result != b.explain_result);
  mark(kVerdict, a.verdict_hash != b.verdict_hash);
  mark(kCounts, a.counts_hash != b.counts_hash);
  // When only one build has the modern calls, their kinds stay clear; otherwise every text would
  // differ between an older and a newer build.
  if (a.has_modern != 0 && b.has_modern != 0) {
    for (int v = 0; v < kModernVariants; ++v)
      mark(v == 0 ? kModern : kModernStrict,
           a.modern_status[v] != b.modern_status[v] || a.modern_seconds[v] != b.modern_seconds[v] ||
               a.modern_nanos[v] != b.modern_nanos[v] || a.modern_offset[v] != b.modern_offset[v] ||
               a.modern_fields[v] != b.modern_fields[v] ||
               a.modern_warnings[v] != b.modern_warnings[v] ||
               a.modern_error[v] != b.modern_error[v] || a.modern_column[v] != b.modern_column[v] ||
               a.modern_length[v] != b.modern_length[v]);
    // The messages of both variants share one bit; describe_value prints the two side by side.
    mark(kModernMessage, a.modern_message_hash[0] != b.modern_message_hash[0] ||
                             a.modern_message_hash[1] != b.modern_message_hash[1]);
    mark(kModernExplain, a.modern_explain_status != b.modern_explain_status ||
                             a.modern_report_hash != b.modern_report_hash);
  }
  // Each build is judged by itself, so a fault common to both is reported even where A and B give
  // the same values.
  mark(kSelfA, disagrees_with_itself(a));
  mark(kSelfB, disagrees_with_itself(b));
  mark(kReport, a.report_hash != b.report_hash);
  return bits;
}

std::string describe_instant(int64_t t) {
  // -1 is the failure value of the getdate calls, so it is shown without a date.
  if (t == -1) return "-1";
  const time_t tt = static_cast<time_t>(t);
  std::tm tm{};
  char text[64];
  // gmtime_r fails when the year does not fit its field. The number is then printed alone, and
  // text is emptied because its contents cannot be relied on.
  if (gmtime_r(&tt, &tm) == nullptr ||
      std::strftime(text, sizeof text, " (%Y-%m-%d %H:%M:%S UTC)", &tm) == 0)
    text[0] = '\0';
  return std::to_string(t) + text;
}

std::string describe_value(int kind, const Results& r) {
  switch (kind) {
    case kAt:
      return describe_instant(r.at);
    case kClock:
      return describe_instant(r.clock);
    case kRestricted00:
    case kRestricted10:
    case kRestricted01:
    case kRestricted11:
      // The offset from the first restricted kind is the array index: kRestricted01 reads element
      // 2.
      return describe_instant(r.restricted[kind - kRestricted00]);
    case kFormatted:
      return formatted_value(r.formatted_status, r.formatted);
    case kExplainResult:
      return describe_instant(r.explain_result);
    case kVerdict:
      return quoted_line(r.report, 1);
    case kCounts:
      return quoted_line(r.report, 3);
    case kModern:
    case kModernStrict: {
      // Element 0 is the plain reading and element 1 the strict one, in the order of the two
      // kinds.
      const ModernOutcome& m = r.modern[kind - kModern];
      if (!r.has_modern) return "no modern reading";
      return "status " + std::to_string(m.status) + ", " + describe_instant(m.result.seconds) +
             "." + std::to_string(m.result.nanoseconds) + " offset " +
             std::to_string(m.result.utc_offset) + " fields " + std::to_string(m.result.fields) +
             " warnings " + std::to_string(m.result.warnings) + " error " +
             std::to_string(m.result.error) + " at " + std::to_string(m.result.error_column) + "+" +
             std::to_string(m.result.error_length);
    }
    case kModernMessage:
      if (!r.has_modern) return "no modern reading";
      return c_escaped(r.modern[0].message, strnlen(r.modern[0].message, 512)) + " / " +
             c_escaped(r.modern[1].message, strnlen(r.modern[1].message, 512));
    case kModernExplain: {
      if (!r.has_modern) return "no modern reading";
      const Line verdict = report_line(r.modern_report, 1);
      return "status " + std::to_string(r.modern_explain_status) + ", " +
             c_escaped(verdict.begin, verdict.length);
    }
    case kSelfA:
    case kSelfB: {
      // Shows every value that disagrees_with_itself compares, without saying which pair failed;
      // groups the build lacks are left out.
      std::string s = "at " + std::to_string(r.at) + ", getdate " + std::to_string(r.clock) +
                      ", explain " + std::to_string(r.explain_result) + ", restricted(0, 0) " +
                      std::to_string(r.restricted[0]);
      if (r.has_restricted_at) {
        s += "; restricted";
        // The parentheses append the space to s first and the number after it, without a temporary
        // string.
        for (int i = 0; i < 4; ++i) (s += ' ') += std::to_string(r.restricted[i]);
        s += " / restricted_at";
        for (int i = 0; i < 4; ++i) (s += ' ') += std::to_string(r.restricted_at[i]);
      }
      if (r.has_formatted_at) {
        s += "; formatted " + formatted_value(r.formatted_status, r.formatted) +
             " / formatted_at " + formatted_value(r.formatted_at_status, r.formatted_at);
      }
      if (r.has_length_calls)
        s += std::string("; the 1.2 calls ") + (r.length_calls_agree ? "agree" : "disagree") +
             " with morva_parse (zone " + c_escaped(r.result_zone, std::strlen(r.result_zone)) +
             ")";
      return s;
    }
    default: {
      // The whole report is too long to quote, so only its size is given. Two differing reports
      // can show the same numbers here; first_report_difference names the line.
      const std::size_t length = strnlen(r.report, kReportSize);
      const auto lines = std::count(r.report, r.report + length, '\n');
      return std::to_string(length) + " bytes, " + std::to_string(lines) + " lines";
    }
  }
}

std::string first_report_difference(const Results& a, const Results& b) {
  // Has no upper bound on n: it ends at the first differing line or when both reports are used up.
  for (int n = 1;; ++n) {
    const Line la = report_line(a.report, n);
    const Line lb = report_line(b.report, n);
    // Length 0 alone may be an empty line inside a report; only a line that begins at the
    // terminator marks the end. Both must be there, so a longer report is still read to its end.
    if (la.length == 0 && lb.length == 0 && *la.begin == '\0' && *lb.begin == '\0')
      return "no line differs";
    // Lengths are compared first, so memcmp never reads beyond the shorter line.
    if (la.length != lb.length || std::memcmp(la.begin, lb.begin, la.length) != 0)
      return "line " + std::to_string(n) + ": A " + c_escaped(la.begin, la.length) + ", B " +
             c_escaped(lb.begin, lb.length);
  }
}

}  // namespace morva::compare
