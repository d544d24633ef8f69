// SPDX-License-Identifier: MIT
// The readers of option values, with the words each option takes in tables.
#include "option_values.h"

#include <cstring>

#include "morva-time.h"

namespace morva_date {
namespace {

// Pairs an accepted spelling with the value it selects; the template lets the int32_t and
// Precision tables share one lookup.
template <typename T>
struct Word {
  const char* name;
  T value;
};

constexpr Word<int32_t> kDstWords[] = {
    {"compatible", MORVA_DST_COMPATIBLE},
    {"earlier", MORVA_DST_EARLIER},
    {"later", MORVA_DST_LATER},
    {"reject", MORVA_DST_REJECT},
};

constexpr Word<uint32_t> kPreferWords[] = {
    {"past", MORVA_PARSE_PREFER_PAST},
    {"future", MORVA_PARSE_PREFER_FUTURE},
    {"nearest", MORVA_PARSE_PREFER_NEAREST},
};

constexpr Word<Precision> kIsoWords[] = {
    {"date", Precision::kDate},       {"hours", Precision::kHours},
    {"minutes", Precision::kMinutes}, {"seconds", Precision::kSeconds},
    {"ns", Precision::kNanoseconds},
};

constexpr Word<Precision> kRfc3339Words[] = {
    {"date", Precision::kDate},
    {"seconds", Precision::kSeconds},
    {"ns", Precision::kNanoseconds},
};

// A word of the table, or the beginning of exactly one of them, as the coreutils take option
// values ("-Is", "--dst=e"): every word of these tables differs from the others in its first
// letter, so no beginning is ambiguous today, and one that became so would be refused.
template <typename T, std::size_t N>
bool read_word(const char* text, const Word<T> (&words)[N], T* out) {
  const std::size_t length = std::strlen(text);
  if (length == 0) return false;
  const Word<T>* found = nullptr;
  for (const Word<T>& w : words) {
    if (std::strcmp(text, w.name) == 0) {
      *out = w.value;
      return true;
    }
    if (std::strncmp(text, w.name, length) == 0) {
      if (found != nullptr) return false;
      found = &w;
    }
  }
  if (found == nullptr) return false;
  *out = found->value;
  return true;
}

constexpr int64_t kNanosPerSecond = 1000000000;

}  // namespace

bool read_now(const char* text, Instant* out) {
  const char* p = text[0] == '@' ? text + 1 : text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return false;
  // Any 64-bit value: the magnitude goes up to 2^63 for a negative one, and to INT64_MAX for
  // a positive one or a negative one with a fraction (whose whole second is one less).
  constexpr uint64_t kLargest = static_cast<uint64_t>(INT64_MAX);
  uint64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
    if (magnitude > kLargest + 1) return false;
  }
  int64_t fraction = 0;
  if (*p == '.') {
    ++p;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
      if (digits == 9) return false;
      fraction = fraction * 10 + (*p - '0');
    }
    if (digits == 0) return false;
    for (; digits < 9; ++digits) fraction *= 10;
  }
  if (*p != '\0') return false;
  if (magnitude > kLargest && (!negative || fraction != 0)) return false;
  if (magnitude > kLargest) {
    out->seconds = INT64_MIN;
    out->nanoseconds = 0;
    return true;
  }
  const auto whole = static_cast<int64_t>(magnitude);
  if (!negative || fraction == 0) {
    out->seconds = negative ? -whole : whole;
    out->nanoseconds = static_cast<int32_t>(fraction);
  } else {
    // -1.25 lies between -2 and -1: 750000000 nanoseconds after -2.
    out->seconds = -whole - 1;
    out->nanoseconds = static_cast<int32_t>(kNanosPerSecond - fraction);
  }
  return true;
}

bool read_whole_number(const char* text, int64_t largest, int64_t* out) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Without this test an empty text or a lone sign would read as 0.
  if (*p == '\0') return false;
  int64_t magnitude = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > largest) return false;
  }
  *out = negative ? -magnitude : magnitude;
  return true;
}

bool read_compat_now(const char* text, time_t* out) {
  int64_t seconds = 0;
  // At this limit the product formed before the range check is at most 10995116277769, which fits
  // in int64_t.
  if (!read_whole_number(text[0] == '@' ? text + 1 : text, int64_t{1} << 40, &seconds))
    return false;
  *out = static_cast<time_t>(seconds);
  return true;
}

bool read_dst(const char* text, int32_t* out) { return read_word(text, kDstWords, out); }

bool read_prefer(const char* text, uint32_t* out) { return read_word(text, kPreferWords, out); }

bool read_iso_precision(const char* text, Precision* out) {
  // Must come before read_word, because strcmp may not be given a null pointer.
  if (text == nullptr) {
    *out = Precision::kDate;
    return true;
  }
  return read_word(text, kIsoWords, out);
}

bool read_rfc3339_precision(const char* text, Precision* out) {
  return read_word(text, kRfc3339Words, out);
}

}  // namespace morva_date
