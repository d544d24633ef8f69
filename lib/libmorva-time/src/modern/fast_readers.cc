// SPDX-License-Identifier: MIT
// The way into the fast readers: the blanks around a text set aside (the grammar skips them
// too), the reader chosen by the text's first byte, and the reader of epoch seconds,
// "@1700000000" and "@-1.5", which the grammar reads byte by byte as well.
#include <cstddef>
#include <cstdint>

#include "modern/modern_timestamp.h"

namespace morva::detail {

bool read_epoch_stamp(const StampBytes& t, ModernFields* f) {
  std::size_t i = 1;
  const bool negative = t[i] == '-';
  if (negative || t[i] == '+') ++i;
  const std::size_t first = i;
  int64_t v = 0;
  for (; stamp_digit(t[i]); ++i) v = v * 10 + (t[i] - '0');
  // Past fifteen digits the grammar says whether the number is too large.
  if (i == first || i - first > 15) return false;
  int64_t nanos = 0;
  if (t[i] == '.') {
    const std::size_t dot = i++;
    int32_t fraction = 0;
    for (; stamp_digit(t[i]) && i - dot <= 9; ++i) fraction = fraction * 10 + (t[i] - '0');
    // No digit, or a tenth, is the grammar's to refuse.
    if (i == dot + 1 || stamp_digit(t[i])) return false;
    nanos = int64_t{fraction} * kStampPowersOfTen[9 - (i - dot - 1)];
  }
  if (i != t.n) return false;
  int64_t seconds = negative ? -v : v;
  if (negative && nanos != 0) {
    seconds -= 1;  // -1.5 is one and a half seconds before the epoch
    nanos = 1000000000 - nanos;
  }
  f->have_epoch = true;
  f->epoch_seconds = seconds;
  f->epoch_nanos = static_cast<int32_t>(nanos);
  f->epoch_span = t.span(0, i);
  return true;
}

bool read_modern_stamp(const char* text, std::size_t length, ModernFields* f) {
  std::size_t begin = 0;
  while (begin < length && stamp_blank(text[begin])) ++begin;
  std::size_t end = length;
  while (end > begin && stamp_blank(text[end - 1])) --end;
  const StampBytes t{text + begin, end - begin, begin};
  const char first = t[0];
  if (stamp_digit(first)) return read_iso_stamp(t, f) || read_mail_stamp(t, f);
  if (first == '@') return read_epoch_stamp(t, f);
  return read_mail_stamp(t, f);
}

}  // namespace morva::detail
