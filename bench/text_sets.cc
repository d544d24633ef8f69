// SPDX-License-Identifier: MIT
// Generating the benchmark texts: seeded instants over several years, formatted as logs and mail
// write them, and relative phrases paired with a now that moves forward as a clock does.
#include "text_sets.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace morva::bench {
namespace {

// splitmix64: a few lines, the same sequence on every platform and library, unlike the
// distributions of <random>.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // Uniform enough below 2^32 for a benchmark's choices.
  uint64_t below(uint64_t bound) { return next() % bound; }

 private:
  uint64_t state_;
};

constexpr int64_t kFirst = 1546300800;  // 2019-01-01 00:00:00 UTC
constexpr int64_t kLast = 1798761600;   // 2027-01-01 00:00:00 UTC, still within 32-bit time
// A batch reader of old logs runs after all of them were written; its clock moves one second
// for every thousand texts, slower than a real parse but fast enough that the now changes
// hundreds of times in every pass over a set.
constexpr int64_t kBatchNow = kLast;
constexpr std::size_t kTextsPerClockSecond = 1000;
// The chronological log starts on the night New York moves its clocks forward (07:00 UTC).
constexpr int64_t kChronoFirst = 1710043200;  // 2024-03-10 04:00:00 UTC

// Offsets in use somewhere on Earth, the half and quarter hours included, in minutes.
constexpr int kOffsets[] = {-600, -480, -420, -360, -300, -240, -210, -180, 0,   0,   60,
                            120,  180,  210,  270,  330,  345,  480,  540,  570, 600, 720};

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::time_t batch_now(std::size_t i) {
  return static_cast<std::time_t>(kBatchNow + static_cast<int64_t>(i / kTextsPerClockSecond));
}

// kSize distinct instants spread over [kFirst, kLast) in random order: one in each of kSize
// equal spans, then shuffled, so that no two texts of a set name the same second.
std::vector<std::time_t> distinct_instants(Random& random) {
  constexpr int64_t kSpan = (kLast - kFirst) / static_cast<int64_t>(TextSet::kSize);
  std::vector<std::time_t> out(TextSet::kSize);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int64_t jitter = static_cast<int64_t>(random.below(kSpan));
    out[i] = static_cast<std::time_t>(kFirst + static_cast<int64_t>(i) * kSpan + jitter);
  }
  for (std::size_t i = out.size() - 1; i > 0; --i) std::swap(out[i], out[random.below(i + 1)]);
  return out;
}

std::tm broken_down(std::time_t t, bool local) {
  std::tm tm{};
  if (local) {
    localtime_r(&t, &tm);
  } else {
    gmtime_r(&t, &tm);
  }
  return tm;
}

void format_clock(char* out, std::size_t size, const std::tm& tm) {
  std::strftime(out, size, "%Y-%m-%d %H:%M:%S", &tm);
}

// " -0500": the offset as mail and ISO 8601's basic form write it.
void append_offset(char* out, std::size_t size, int minutes) {
  const std::size_t used = std::strlen(out);
  const int magnitude = minutes < 0 ? -minutes : minutes;
  std::snprintf(out + used, size - used, " %c%02d%02d", minutes < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
}

std::unique_ptr<TextSet> local_log(TextSetKind kind, uint64_t seed) {
  auto set = std::make_unique<TextSet>(kind);
  Random random(seed);
  char text[TextSet::kSlot];
  if (kind == TextSetKind::kLogDistinct) {
    const std::vector<std::time_t> instants = distinct_instants(random);
    for (std::size_t i = 0; i < instants.size(); ++i) {
      format_clock(text, sizeof text, broken_down(instants[i], true));
      set->add(text, batch_now(i), instants[i]);
    }
    return set;
  }
  // About ten lines per second: each line moves the log's clock on by one second one time in
  // ten, so most lines share their second with the line before.
  int64_t t = kChronoFirst;
  for (std::size_t i = 0; i < TextSet::kSize; ++i) {
    if (random.below(10) == 0) ++t;
    const auto instant = static_cast<std::time_t>(t);
    format_clock(text, sizeof text, broken_down(instant, true));
    // Read as it is written: the reader's clock is one second past the line's.
    set->add(text, static_cast<std::time_t>(t + 1), instant);
  }
  return set;
}

std::unique_ptr<TextSet> offset_dates(TextSetKind kind, uint64_t seed) {
  auto set = std::make_unique<TextSet>(kind);
  Random random(seed);
  const std::vector<std::time_t> instants = distinct_instants(random);
  char text[TextSet::kSlot];
  for (std::size_t i = 0; i < instants.size(); ++i) {
    const int offset = kOffsets[random.below(std::size(kOffsets))];
    const std::tm tm = broken_down(instants[i] + offset * 60, false);
    if (kind == TextSetKind::kRfc5322) {
      // Names written out here rather than by strftime, so that the locale cannot change them.
      std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d", kWeekdays[tm.tm_wday],
                    tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
    } else {
      format_clock(text, sizeof text, tm);
    }
    append_offset(text, sizeof text, offset);
    set->add(text, batch_now(i), instants[i]);
  }
  return set;
}

// Phrases in random order, each at a now some minutes after the last one's, so that every
// phrase gives a different answer and the clock moves forward over the years as a real one does.
std::unique_ptr<TextSet> phrases(uint64_t seed) {
  auto set = std::make_unique<TextSet>(TextSetKind::kPhrases);
  Random random(seed);
  int64_t now = kFirst;
  for (std::size_t i = 0; i < TextSet::kSize; ++i) {
    now += 1 + static_cast<int64_t>(random.below(2400));
    const std::size_t p = random.below(std::size(kPhrases));
    set->add(kPhrases[p].text, static_cast<std::time_t>(now), static_cast<std::time_t>(now), p);
  }
  return set;
}

std::unique_ptr<TextSet> generate(TextSetKind kind) {
  // A seed per set, so that no two sets share their instants.
  const auto seed = 0x6d6f727661000000 + static_cast<uint64_t>(kind);
  switch (kind) {
    case TextSetKind::kLogDistinct:
    case TextSetKind::kLogChrono:
      return local_log(kind, seed);
    case TextSetKind::kLogOffset:
    case TextSetKind::kRfc5322:
      return offset_dates(kind, seed);
    case TextSetKind::kPhrases:
      return phrases(seed);
  }
  return nullptr;
}

}  // namespace

const TextSetInfo& text_set_info(TextSetKind kind) {
  for (const TextSetInfo& info : kTextSets)
    if (info.kind == kind) return info;
  return kTextSets[0];
}

void TextSet::add(const char* text, std::time_t now, std::time_t instant, std::size_t phrase) {
  const std::size_t at = bytes_.size();
  bytes_.resize(at + kSlot, '\0');
  std::strncpy(&bytes_[at], text, kSlot - 1);
  nows_.push_back(now);
  instants_.push_back(instant);
  phrases_.push_back(static_cast<uint8_t>(phrase));
}

const TextSet& text_set(TextSetKind kind, const Zone& zone) {
  constexpr std::size_t kZoneCount = std::size(kZones);
  static std::array<std::array<std::unique_ptr<TextSet>, kZoneCount>, std::size(kTextSets)> sets;
  std::size_t z = 0;
  if (text_set_info(kind).local) {
    while (z + 1 < kZoneCount && std::strcmp(kZones[z].label, zone.label) != 0) ++z;
  }
  std::unique_ptr<TextSet>& slot = sets[static_cast<std::size_t>(kind)][z];
  if (!slot) slot = generate(kind);
  return *slot;
}

}  // namespace morva::bench
