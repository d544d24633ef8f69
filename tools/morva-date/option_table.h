// SPDX-License-Identifier: MIT
// The options morva-date accepts, in one table: getopt_long's option array and its string of
// short options are built from it at compile time, and the test that the manual page and
// --help name every option reads the same table, so an option cannot be added unseen.
#ifndef MORVA_DATE_OPTION_TABLE_H
#define MORVA_DATE_OPTION_TABLE_H

#include <getopt.h>

#include <array>
#include <cstddef>

namespace morva_date {

// What getopt_long returns for each option: the short letter, or for options with only a
// long form a code outside the character range.
enum OptionCode : int {
  kOptFormat = 'f',
  kOptUtc = 'u',
  kOptDuration = 'd',
  kOptHelp = 'h',
  kOptVersion = 'V',
  kOptDateOnly = 256,
  kOptTimeOnly,
  kOptExplain,
  kOptNow,
  kOptTsv,
};

struct ToolOption {
  const char* long_name;  // without the leading "--"
  char short_name;        // '\0' when the option has only a long form
  bool takes_value;       // a required argument: --name=VALUE, --name VALUE, -x VALUE
  int code;
};

inline constexpr ToolOption kToolOptions[] = {
    {"format", 'f', true, kOptFormat},
    {"utc", 'u', false, kOptUtc},
    {"date-only", '\0', false, kOptDateOnly},
    {"time-only", '\0', false, kOptTimeOnly},
    {"duration", 'd', false, kOptDuration},
    {"explain", '\0', false, kOptExplain},
    {"now", '\0', true, kOptNow},
    {"tsv", '\0', false, kOptTsv},
    {"help", 'h', false, kOptHelp},
    {"version", 'V', false, kOptVersion},
};
inline constexpr std::size_t kToolOptionCount = std::size(kToolOptions);

// getopt_long's table, ended by the all-zero entry it needs.
constexpr std::array<option, kToolOptionCount + 1> make_long_options() {
  std::array<option, kToolOptionCount + 1> out{};
  for (std::size_t i = 0; i < kToolOptionCount; ++i) {
    const ToolOption& o = kToolOptions[i];
    out[i] = option{o.long_name, o.takes_value ? required_argument : no_argument, nullptr, o.code};
  }
  out[kToolOptionCount] = option{nullptr, 0, nullptr, 0};
  return out;
}

// '+': stop at the first operand instead of reordering argv, so that operands are seen in
// order and one that looks like an option cluster is never taken apart; ':': report a missing
// option argument apart from an unknown option. Each short letter, with ':' when it takes a
// value, follows.
constexpr std::array<char, 2 * kToolOptionCount + 3> make_short_options() {
  std::array<char, 2 * kToolOptionCount + 3> out{};
  std::size_t n = 0;
  out[n++] = '+';
  out[n++] = ':';
  for (const ToolOption& o : kToolOptions) {
    if (o.short_name == '\0') continue;
    out[n++] = o.short_name;
    if (o.takes_value) out[n++] = ':';
  }
  out[n] = '\0';
  return out;
}

}  // namespace morva_date

#endif  // MORVA_DATE_OPTION_TABLE_H
