// SPDX-License-Identifier: MIT
// The texts of real work that the benchmarks parse: log timestamps, mail dates and relative
// phrases, each with the "now" it is parsed at and the instant it names, all generated from fixed
// seeds before any timing starts.
#ifndef MORVA_TIME_BENCH_TEXT_SETS_H
#define MORVA_TIME_BENCH_TEXT_SETS_H

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "zones.h"

namespace morva::bench {

enum class TextSetKind : uint8_t {
  kLogDistinct,  // "2024-03-10 14:22:01", local wall time, every instant different
  kLogChrono,    // the same format, a log written at about ten lines per second
  kLogOffset,    // "2024-03-10 14:22:01 -0500", every instant and many offsets different
  kRfc5322,      // "Sun, 10 Mar 2024 14:22:01 -0500", the date line of a mail
  kPhrases,      // "3 days ago", "tomorrow 10am" ... each at a different now
};

struct TextSetInfo {
  TextSetKind kind;
  const char* name;
  // How strptime reads the texts, or null where it reads none (relative phrases).
  const char* strptime_format;
  // Whether the texts are local wall times, so that they differ with the zone and the
  // platform's peer is mktime rather than timegm.
  bool local;
};

inline constexpr TextSetInfo kTextSets[] = {
    {TextSetKind::kLogDistinct, "log_distinct", "%Y-%m-%d %H:%M:%S", true},
    {TextSetKind::kLogChrono, "log_chrono", "%Y-%m-%d %H:%M:%S", true},
    {TextSetKind::kLogOffset, "log_offset", "%Y-%m-%d %H:%M:%S %z", false},
    {TextSetKind::kRfc5322, "rfc5322", "%a, %d %b %Y %H:%M:%S %z", false},
    {TextSetKind::kPhrases, "phrases", nullptr, false},
};

const TextSetInfo& text_set_info(TextSetKind kind);

// A relative phrase, with the shift that a program computing it by hand would give to the
// broken-down local time of now before mktime: the platform's share of the same work.
struct Phrase {
  const char* text;
  int days;
  int months;
  int weekday;  // 0 (Sunday) to 6: move forward to that day, then by `weeks`; -1: no weekday
  int weeks;
  int hour;     // set the clock to hour:00:00; -1 keeps the clock
  int seconds;  // added to the clock
};

inline constexpr Phrase kPhrases[] = {
    {"3 days ago", -3, 0, -1, 0, -1, 0},    {"tomorrow 10am", 1, 0, -1, 0, 10, 0},
    {"next friday", 0, 0, 5, 1, 0, 0},      {"+2 hours", 0, 0, -1, 0, -1, 7200},
    {"last month", 0, -1, -1, 0, -1, 0},    {"yesterday 14:00", -1, 0, -1, 0, 14, 0},
    {"friday 9am", 0, 0, 5, 0, 9, 0},       {"monday", 0, 0, 1, 0, 0, 0},
    {"next month", 0, 2, -1, 0, -1, 0},     {"1 year ago", 0, -12, -1, 0, -1, 0},
    {"today 17:30", 0, 0, -1, 0, 17, 1800}, {"-45 minutes", 0, 0, -1, 0, -1, -2700},
    {"last week", -7, 0, -1, 0, -1, 0},     {"2 hours ago", 0, 0, -1, 0, -1, -7200},
    {"tomorrow", 1, 0, -1, 0, -1, 0},       {"last sunday", 0, 0, 0, -1, 0, 0},
    {"4 weeks", 28, 0, -1, 0, -1, 0},       {"1 day 3 hours ago", -1, 0, -1, 0, -1, -10800},
};

// Texts in fixed slots of one buffer, so that a loop walks memory as a reader of a log does.
class TextSet {
 public:
  static constexpr std::size_t kSize = 200000;
  static constexpr std::size_t kSlot = 32;

  explicit TextSet(TextSetKind kind) : kind_(kind) { bytes_.reserve(kSize * kSlot); }

  TextSetKind kind() const { return kind_; }
  std::size_t size() const { return nows_.size(); }
  const char* text(std::size_t i) const { return &bytes_[i * kSlot]; }
  std::time_t now(std::size_t i) const { return nows_[i]; }
  // The instant the text names; for a phrase, the now it is read at.
  std::time_t instant(std::size_t i) const { return instants_[i]; }
  // For a phrase, its index in kPhrases.
  std::size_t phrase(std::size_t i) const { return phrases_[i]; }

  // Appends a text (at most kSlot - 1 bytes long) with its now and instant.
  void add(const char* text, std::time_t now, std::time_t instant, std::size_t phrase = 0);

 private:
  TextSetKind kind_;
  std::vector<char> bytes_;
  std::vector<std::time_t> nows_;
  std::vector<std::time_t> instants_;
  std::vector<uint8_t> phrases_;
};

// The set of that kind for that zone, generated on first use with the zone already in place
// (apply_zone) and kept for the rest of the run; sets whose texts do not depend on the zone are
// generated once. Not safe to call from two threads at once.
const TextSet& text_set(TextSetKind kind, const Zone& zone);

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_TEXT_SETS_H
