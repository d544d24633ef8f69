// SPDX-License-Identifier: MIT
// Most texts that programs parse are log timestamps of one fixed shape, and for them the
// scanner's and the grammar's general machinery (nine tokens, each classified, looked ahead at
// and matched against every rule an unsigned number can begin) costs more than all the rest of
// the parse. This reader takes exactly that shape and nothing else, byte by byte, and fills
// the parse as the grammar would have; everything it does not take goes to the grammar. The
// test of this file checks, over every shape near this one, that both leave the same parse.
#include "compat/plain_timestamp.h"

#include <cstddef>
#include <cstdint>

#include "text/fixed_digits.h"

namespace morva::detail {

bool read_plain_timestamp(CompatParse& p) {
  // yyyy-mm-dd hh:mm[:ss][ ±hhmm], the offset only after seconds, every column fixed. The
  // checks run from the left and stop at the first that fails, so no byte past the text's
  // NUL is read.
  const char* t = p.text;
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  int32_t offset = 0;
  if (!dashed_date(t, &year, &month, &day) || t[10] != ' ' || !colon_clock(t + 11, &hour, &minutes))
    return false;
  std::size_t end = 16;
  bool has_offset = false;
  if (t[16] == ':') {
    if (!fixed_digits(t + 17, 2, &seconds)) return false;
    end = 19;
    if (t[19] == ' ' && (t[20] == '-' || t[20] == '+')) {
      if (!fixed_digits(t + 21, 4, &offset)) return false;
      if (t[20] == '-') offset = -offset;
      has_offset = true;
      end = 25;
    }
  }
  if (t[end] != '\0') return false;

  // The grammar's reading: a date item of three numbers (year, then the month and day that
  // the scanner read as signed numbers), and a clock item, which holds the offset when one
  // follows its seconds.
  ParseState& s = p.s;
  s.year = year;
  s.month = month;
  s.day = day;
  s.given |= kGivenYear | kGivenMonth | kGivenDay;
  ++s.date_items;
  p.place(&CompatParse::dates, {0, 10}, s.date_items - 1);
  s.hour = hour;
  s.minutes = minutes;
  s.seconds = seconds;
  s.meridian = MERIDIAN_24H;
  if (has_offset) {
    // Four digits always fit in minutes.
    s.dst_mode = DSTMODE_OFF;
    s.zone_minutes = static_cast<int32_t>(hhmm_minutes_west(offset));
    s.given |= kGivenZone;
  }
  ++s.time_items;
  p.place(&CompatParse::clocks, {11, end}, s.time_items - 1);
  // The read position at the end of the text, as the scanner leaves it.
  p.input = t + end;
  return true;
}

}  // namespace morva::detail
