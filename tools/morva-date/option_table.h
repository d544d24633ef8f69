// SPDX-License-Identifier: MIT
// The options morva-date accepts, in one table: getopt_long's option array and its string of
// short options are built from it at compile time, and the test that the manual page and
// --help name every option reads the same table, so an option cannot be added unseen. The
// table also says which options only the modern reading has, so that --compat refuses exactly
// those.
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
  kOptZone = 'z',
  kOptIso8601 = 'I',
  kOptRfcEmail = 'R',
  kOptEpoch = 'e',
  kOptDuration = 'd',
  kOptHelp = 'h',
  kOptVersion = 'V',
  kOptDateOnly = 256,
  kOptTimeOnly,
  kOptExplain,
  kOptNow,
  kOptTsv,
  kOptCompat,
  kOptDst,
  kOptDayFirst,
  kOptStrict,
  kOptRfc3339,
  kOptFind,
  kOptPrefer,
  kOptFile,
};

// How an option takes its value, as getopt_long understands it.
enum class Argument {
  kNone,      // --name
  kRequired,  // --name=VALUE, --name VALUE, -x VALUE, -xVALUE
  kOptional,  // --name or --name=VALUE, -x or -xVALUE: never a separate word
};

// Which reading an option belongs to: with --compat an option of the modern reading alone is
// a usage error.
enum class Reading { kBoth, kModernOnly };

struct ToolOption {
  const char* long_name;  // without the leading "--"
  char short_name;        // '\0' when the option has only a long form
  Argument argument;
  Reading reading;
  int code;
};

inline constexpr ToolOption kToolOptions[] = {
    {"format", 'f', Argument::kRequired, Reading::kBoth, kOptFormat},
    {"utc", 'u', Argument::kNone, Reading::kBoth, kOptUtc},
    {"zone", 'z', Argument::kRequired, Reading::kModernOnly, kOptZone},
    {"dst", '\0', Argument::kRequired, Reading::kModernOnly, kOptDst},
    {"day-first", '\0', Argument::kNone, Reading::kModernOnly, kOptDayFirst},
    {"strict", '\0', Argument::kNone, Reading::kModernOnly, kOptStrict},
    {"prefer", '\0', Argument::kRequired, Reading::kModernOnly, kOptPrefer},
    {"iso-8601", 'I', Argument::kOptional, Reading::kModernOnly, kOptIso8601},
    {"rfc-3339", '\0', Argument::kRequired, Reading::kModernOnly, kOptRfc3339},
    {"rfc-email", 'R', Argument::kNone, Reading::kModernOnly, kOptRfcEmail},
    {"epoch", 'e', Argument::kNone, Reading::kModernOnly, kOptEpoch},
    {"date-only", '\0', Argument::kNone, Reading::kBoth, kOptDateOnly},
    {"time-only", '\0', Argument::kNone, Reading::kBoth, kOptTimeOnly},
    {"duration", 'd', Argument::kNone, Reading::kBoth, kOptDuration},
    {"explain", '\0', Argument::kNone, Reading::kBoth, kOptExplain},
    {"find", '\0', Argument::kNone, Reading::kModernOnly, kOptFind},
    {"now", '\0', Argument::kRequired, Reading::kBoth, kOptNow},
    {"file", '\0', Argument::kRequired, Reading::kBoth, kOptFile},
    {"tsv", '\0', Argument::kNone, Reading::kBoth, kOptTsv},
    {"compat", '\0', Argument::kNone, Reading::kBoth, kOptCompat},
    {"help", 'h', Argument::kNone, Reading::kBoth, kOptHelp},
    {"version", 'V', Argument::kNone, Reading::kBoth, kOptVersion},
};
inline constexpr std::size_t kToolOptionCount = std::size(kToolOptions);

// The entry of an option code; nullptr for a code that is not in the table.
constexpr const ToolOption* find_option(int code) {
  for (const ToolOption& o : kToolOptions) {
    if (o.code == code) return &o;
  }
  return nullptr;
}

constexpr int getopt_argument(Argument argument) {
  switch (argument) {
    case Argument::kNone:
      return no_argument;
    case Argument::kRequired:
      return required_argument;
    case Argument::kOptional:
      return optional_argument;
  }
  return no_argument;
}

// getopt_long's table, ended by the all-zero entry it needs.
constexpr std::array<option, kToolOptionCount + 1> make_long_options() {
  std::array<option, kToolOptionCount + 1> out{};
  for (std::size_t i = 0; i < kToolOptionCount; ++i) {
    const ToolOption& o = kToolOptions[i];
    out[i] = option{o.long_name, getopt_argument(o.argument), nullptr, o.code};
  }
  out[kToolOptionCount] = option{nullptr, 0, nullptr, 0};
  return out;
}

// '+': stop at the first operand instead of reordering argv, so that operands are seen in
// order and one that looks like an option cluster is never taken apart; ':': report a missing
// option argument apart from an unknown option. Each short letter follows, with ':' when it
// takes a value and '::' when the value is optional.
constexpr std::array<char, 3 * kToolOptionCount + 3> make_short_options() {
  std::array<char, 3 * kToolOptionCount + 3> out{};
  std::size_t n = 0;
  out[n++] = '+';
  out[n++] = ':';
  for (const ToolOption& o : kToolOptions) {
    if (o.short_name == '\0') continue;
    out[n++] = o.short_name;
    if (o.argument != Argument::kNone) out[n++] = ':';
    if (o.argument == Argument::kOptional) out[n++] = ':';
  }
  out[n] = '\0';
  return out;
}

}  // namespace morva_date

#endif  // MORVA_DATE_OPTION_TABLE_H
