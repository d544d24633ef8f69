// SPDX-License-Identifier: MIT
// The pieces of text of the explaining report and of the messages of faults.
#include "report_text.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "parse_state.h"

namespace morva::detail {

namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kWeekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

}  // namespace

// Months count from 1 and weekdays from 0 (Sunday), so only the month is shifted to index its
// table; a number outside the range gives "?" instead of a read past the table.
const char* month_name(int64_t m) { return m >= 1 && m <= 12 ? kMonthNames[m - 1] : "?"; }
const char* weekday_name(int64_t w) { return w >= 0 && w <= 6 ? kWeekdayNames[w] : "?"; }

const char* item_kind_name(ItemKind k) {
  switch (k) {
    case ItemKind::kClock:
      return "clock time";
    case ItemKind::kDate:
      return "date";
    case ItemKind::kDateClock:
      return "date and clock time";
    case ItemKind::kZone:
      return "zone";
    case ItemKind::kWeekday:
      return "weekday";
    case ItemKind::kRelative:
      return "relative item";
    case ItemKind::kYear:
      return "year";
  }
  return "item";
}

void add_instant(LineWriter& w, int64_t t, const LocalTime& local) {
  if (w.full()) return;
  std::tm tm{};
  char when[64] = "";
  // strftime returns 0 when the text does not fit, and the buffer's contents are then unspecified,
  // so it is printed only after a nonzero return.
  if (!local.to_local(t, &tm) || std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &tm) == 0)
    w.add("(no local time)");
  else
    w.add("%s", when);
  // The raw seconds follow even when the local conversion failed.
  w.add(" (%lld)", static_cast<long long>(t));
}

void add_utc(LineWriter& w, int64_t t) {
  if (w.full()) return;
  std::tm tm{};
  char when[64];
  const std::time_t tt = static_cast<std::time_t>(t);
  // The leading space is part of the format, so a failed conversion adds nothing at all.
  if (gmtime_r(&tt, &tm) != nullptr &&
      std::strftime(when, sizeof when, " (%Y-%m-%d %H:%M:%S UTC)", &tm) != 0)
    w.add("%s", when);
}

void add_offset(LineWriter& w, int64_t minutes_west) {
  const int64_t east = -minutes_west;
  // The sign is taken off before dividing, as both quotient and remainder of a negative number
  // would carry it: 210 minutes west gives east -210, a 210, and "UTC-03:30".
  const int64_t a = east < 0 ? -east : east;
  w.add("UTC%c%02lld:%02lld", east < 0 ? '-' : '+', static_cast<long long>(a / 60),
        static_cast<long long>(a % 60));
}

void add_clock(LineWriter& w, int32_t hour, int32_t minutes, int32_t seconds, int32_t meridian) {
  // The hour is printed as given, without conversion to twelve hours.
  if (meridian == MERIDIAN_24H)
    w.add("%02d:%02d:%02d", hour, minutes, seconds);
  else
    w.add("%d:%02d:%02d %s", hour, minutes, seconds, meridian == MERIDIAN_PM ? "pm" : "am");
}

void quote(LineWriter& w, const char* text, Span s) {
  w.add("'");
  // The span's end is exclusive, so the difference is the length.
  w.add_text(text + s.begin, s.end - s.begin);
  w.add("'");
}

}  // namespace morva::detail
