// SPDX-License-Identifier: MIT
// The modern reading's output forms, each a morva_format pattern in the chosen zone; RFC 5322
// takes only numbers from it and writes the English names itself, so that no locale changes
// them.
#include "modern_output.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "morva-time.h"
#include "text_format.h"

namespace morva_date {
namespace {

constexpr int32_t kNanosPerSecond = 1000000000;

// ISO 8601 and RFC 3339 want four digits of year, which strftime's %Y gives only from 1000 on.
// Indexed by Precision; RFC 3339 has no hours or minutes form.
constexpr const char* kIsoPatterns[] = {
    "%4Y-%m-%d",
    "%4Y-%m-%dT%H%:z",
    "%4Y-%m-%dT%H:%M%:z",
    "%4Y-%m-%dT%H:%M:%S%:z",
    "%4Y-%m-%dT%H:%M:%S,%N%:z",
};
constexpr const char* kRfc3339Patterns[] = {
    "%4Y-%m-%d", nullptr, nullptr, "%4Y-%m-%d %H:%M:%S%:z", "%4Y-%m-%d %H:%M:%S.%N%:z",
};

// The numbers of an RFC 5322 date, "0 03 10 2024 14:22:01 -0500": the weekday and the month
// at fixed places, then the text that follows the names.
constexpr const char* kRfcEmailPattern = "%w %m %d %4Y %H:%M:%S %z";
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Beyond this a format that gives no text is taken to be runaway ("%99999999Y") rather than
// grown into.
constexpr std::size_t kLongestText = std::size_t{16} << 20;

const char* zone_description(const morva_zone* zone) {
  return zone != nullptr ? morva_zone_name(zone) : "the local zone";
}

// morva_format into a string of any length. The pattern is written after one plain byte,
// which cannot change the meaning of any conversion, so that a result of 0 always means a
// failure and never an empty text.
bool format_in_zone(const char* pattern, Instant instant, const morva_zone* zone, std::string* out,
                    std::string* why) {
  // The common case, every line of a long input, on the stack: the marked pattern and a text
  // that fits 256 bytes.
  char marked_here[128];
  std::string marked_long;
  const char* marked = marked_here;
  const std::size_t length = std::strlen(pattern);
  if (length + 2 <= sizeof marked_here) {
    marked_here[0] = '|';
    std::memcpy(marked_here + 1, pattern, length + 1);
  } else {
    marked_long = std::string("|") + pattern;
    marked = marked_long.c_str();
  }
  char text[256];
  const std::size_t written =
      morva_format(text, sizeof text, marked, instant.seconds, instant.nanoseconds, zone);
  if (written > 0) {
    out->assign(text + 1, written - 1);
    return true;
  }
  // Nothing written: a year outside the range, or a longer text.
  char year[16];
  if (morva_format(year, sizeof year, "%Y", instant.seconds, instant.nanoseconds, zone) == 0) {
    *why = format("%s seconds falls in a year outside 0001..9999 in %s",
                  epoch_text(instant).c_str(), zone_description(zone));
    return false;
  }
  std::string buffer(2 * sizeof text, '\0');
  for (;;) {
    const std::size_t n = morva_format(buffer.data(), buffer.size(), marked, instant.seconds,
                                       instant.nanoseconds, zone);
    if (n > 0) {
      out->assign(buffer, 1, n - 1);
      return true;
    }
    if (buffer.size() >= kLongestText) {
      *why = format("the format gives no text within %zu bytes", kLongestText);
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool rfc_email(Instant instant, const morva_zone* zone, std::string* out, std::string* why) {
  // An offset of RFC 5322 holds no seconds: in a zone whose offset has them then (a local mean
  // time), the instant is written in UTC, +0000, which reads back as itself, where the zone's
  // wall time beside its offset cut to minutes would be seconds off.
  std::string offset;
  if (!format_in_zone("%:z", instant, zone, &offset, why)) return false;
  if (offset.size() > 6) zone = morva_zone_get("UTC");
  std::string numbers;
  if (!format_in_zone(kRfcEmailPattern, instant, zone, &numbers, why)) return false;
  const int weekday = numbers.size() > 8 ? numbers[0] - '0' : -1;
  const int month = numbers.size() > 8 ? (numbers[2] - '0') * 10 + (numbers[3] - '0') : 0;
  if (weekday < 0 || weekday > 6 || month < 1 || month > 12) {
    *why = "the date has no weekday or month";
    return false;
  }
  const std::string_view rest(numbers.c_str() + 5);  // "10 2024 14:22:01 -0500"
  *out = std::string(kDayNames[weekday]) + ", " + std::string(rest.substr(0, 3)) +
         kMonthNames[month - 1] + std::string(rest.substr(2));
  return true;
}

}  // namespace

void append_epoch(Instant instant, std::string* out) {
  char text[48];
  char* end = text;
  const auto nine_digits = [&](int32_t v) {
    for (int i = 8; i >= 0; --i, v /= 10) end[i] = static_cast<char>('0' + v % 10);
    end += 9;
  };
  if (instant.nanoseconds == 0) {
    end = std::to_chars(text, text + sizeof text, instant.seconds).ptr;
  } else if (instant.seconds >= 0) {
    end = std::to_chars(text, text + sizeof text, instant.seconds).ptr;
    *end++ = '.';
    nine_digits(instant.nanoseconds);
  } else {
    // seconds + nanoseconds lies between seconds and seconds + 1 <= 0; seconds + 1 cannot
    // overflow, nor its negation.
    *end++ = '-';
    end = std::to_chars(end, text + sizeof text, -(instant.seconds + 1)).ptr;
    *end++ = '.';
    nine_digits(kNanosPerSecond - instant.nanoseconds);
  }
  out->append(text, end);
}

std::string epoch_text(Instant instant) {
  std::string text;
  append_epoch(instant, &text);
  return text;
}

bool render_instant(const Options& opts, Instant instant, std::string* out, std::string* why) {
  const morva_zone* zone = opts.zone;
  const auto precision = static_cast<std::size_t>(opts.precision);
  switch (opts.form) {
    case OutputForm::kDefault: {
      const char* pattern = opts.utc ? "%4Y-%m-%d-%H:%M:%S" : "%4Y-%m-%d %H:%M:%S %Z";
      if (!format_in_zone(pattern, instant, zone, out, why)) return false;
      out->push_back(' ');
      append_epoch(instant, out);
      return true;
    }
    case OutputForm::kFormat:
      return format_in_zone(opts.format, instant, zone, out, why);
    case OutputForm::kIso8601:
      return format_in_zone(kIsoPatterns[precision], instant, zone, out, why);
    case OutputForm::kRfc3339:
      if (kRfc3339Patterns[precision] == nullptr) break;
      return format_in_zone(kRfc3339Patterns[precision], instant, zone, out, why);
    case OutputForm::kRfcEmail:
      return rfc_email(instant, zone, out, why);
    case OutputForm::kEpoch:
      out->clear();
      append_epoch(instant, out);
      return true;
  }
  *why = "no such output form";
  return false;
}

}  // namespace morva_date
