// SPDX-License-Identifier: MIT
// morva-compare-modern: the modern reading of two builds side by side in one process (each
// loaded with dlopen), over generated texts (timestamps of every shape the readers take and
// their near misses, relative phrases, calendar phrases, and the compatible harness's texts), in
// several zones and at several nows, with every daylight-saving choice and strictness; every
// field of the results and the message of every fault must be the same.
//   morva-compare-modern --lib-a A --lib-b B [--count N] [--seed S] [--show K]
// Exit status 0: no difference; 1: differences (the first K shown); 2: cannot run.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "c_escape.h"
#include "morva-time.h"
#include "text_generator.h"

namespace {

// The calls needed from each build, all of them required. No handle is kept and nothing unloads
// the libraries, so the pointers stay valid until the process ends.
struct Build {
  void (*options_init)(morva_options*) = nullptr;
  int (*parse_n)(const char*, size_t, const morva_options*, morva_result*) = nullptr;
  size_t (*message)(char*, size_t, const char*, const morva_result*) = nullptr;
  const morva_zone* (*zone_get)(const char*) = nullptr;
};

// Deduces the function type from the Build field it fills; dlsym cannot check it, so the field's
// declaration has to match the export.
template <typename F>
bool find(void* handle, const char* name, F* out) {
  void* const p = dlsym(handle, name);
  *out = reinterpret_cast<F>(p);  // the C ABI makes dlsym's pointer callable as the function
  return p != nullptr;
}

// Both builds live in this one process, and RTLD_LOCAL keeps the exported names of the first from
// being used to resolve those of the second. If both paths lead to the same file, dlopen returns
// the same library twice and the build is compared with itself.
bool load(const char* path, Build* b) {
  void* const h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    std::fprintf(stderr, "morva-compare-modern: cannot load %s: %s\n", path, dlerror());
    return false;
  }
  if (!find(h, "morva_options_init", &b->options_init) || !find(h, "morva_parse_n", &b->parse_n) ||
      !find(h, "morva_error_message", &b->message) || !find(h, "morva_zone_get", &b->zone_get)) {
    std::fprintf(stderr, "morva-compare-modern: %s lacks a call of the modern reading\n", path);
    return false;
  }
  return true;
}

// A generator whose whole state is one 64-bit number, using only unsigned arithmetic that wraps,
// so a seed gives the same sequence on every platform. Adding, dropping or reordering a draw
// changes all texts and nows drawn after it.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    // Only the addition changes the state; the mixing below works on the copy. The step is odd, so
    // the state passes through all 2^64 values before it repeats.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1; n must not be 0, since it is the divisor.
  uint64_t below(uint64_t n) { return next() % n; }

 private:
  uint64_t state_;
};

// Pieces of the modern reading's texts; a text is a few of them, with blanks or not.
constexpr const char* kWords[] = {
    "3",          "10",
    "2",          "1",
    "0",          "31",
    "12",         "2024",
    "1.5",        "-2",
    "+45",        "a",
    "an",         "weeks",
    "week",       "days",
    "day",        "hours",
    "hour",       "minutes",
    "min",        "seconds",
    "months",     "month",
    "years",      "ago",
    "in",         "from now",
    "later",      "and",
    "next",       "last",
    "this",       "tomorrow",
    "today",      "yesterday",
    "now",        "noon",
    "midnight",   "mon",
    "monday",     "fri",
    "friday",     "sunday",
    "9am",        "10am",
    "5pm",        "12am",
    "14:00",      "17:30",
    "9:30pm",     "at",
    "on",         "of",
    "the",        "first",
    "second",     "third",
    "end",        "day of",
    "march",      "Dec",
    "feb 29",     "2028",
    "1st",        "25th",
    "UTC",        "Z",
    "+05:30",     "-0500",
    "EST",        "PDT",
    "IST",        "Europe/Paris",
    "couple of",  "half an",
    "T",          ",",
    ".",          "@",
    "2024-03-10", "14:22:01",
    "03/10/2024", "10.03.2024",
    "2024-W10-7", "2024-070",
    "24:00",
};

// Timestamps of the readers' shapes with digits, places and zones varied, and one edit away.
constexpr const char* kStamps[] = {
    "2024-03-10T14:22:01Z",
    "2024-03-10 14:22:01",
    "2024-03-10 14:22:01 -0500",
    "2024-03-10 14:22:01.123 -05:00",
    "2024-03-10T14:22:01.123456789+01:00",
    "Sat, 07 Nov 2015 22:36:52 +0300",
    "07 Nov 2015 22:36 -0000",
    "@1700000000",
    "@-1.5",
    "2024-11-03 01:30:00",
    "2024-03-10 02:30:00",
    "2024-10-27T01:30:00",
};

// Takes a stamp, redraws some of its digits, then makes at most one edit. The result is often
// close to valid but not quite, which exercises the error columns and messages as well as the
// readings.
void timestamp_text(Rng& r, std::string* out) {
  *out = kStamps[r.below(std::size(kStamps))];
  // About one digit in three is redrawn, possibly to the same value, and separators stay:
  // 2024-03-10 can become 2024-93-10, a well-shaped date with no such month.
  for (char& c : *out)
    if (c >= '0' && c <= '9' && r.below(3) == 0) c = static_cast<char>('0' + r.below(10));
  // Cases 0 to 2 have one chance in six each; 3 to 5 fall to the default, so half of the texts get
  // no further edit.
  switch (r.below(6)) {
    // The literal has ten characters, so below(10) never picks its terminator. Keep the two in
    // step when adding one.
    case 0:  // one byte changed
      (*out)[r.below(out->size())] = " 0:-+.TZa@"[r.below(10)];
      break;
    // Up to two spaces before and up to two tabs after; both counts can be 0, which leaves the
    // text as it was.
    case 1:  // blanks around it
      *out = std::string(r.below(3), ' ') + *out + std::string(r.below(3), '\t');
      break;
    case 2:  // a byte taken out
      // Every entry of kStamps is non-empty, so the size passed to below is never 0.
      out->erase(r.below(out->size()), 1);
      break;
    default:
      break;
  }
}

// Joins one to five entries of kWords picked independently, so repeats and senseless orders are
// common; both builds must then fail alike.
void phrase_text(Rng& r, std::string* out) {
  out->clear();
  const uint64_t n = 1 + r.below(5);
  for (uint64_t i = 0; i < n; ++i) {
    // Seven joins in eight get a blank; the others run together, so "3" and "days" give "3days".
    if (i > 0 && r.below(8) != 0) *out += ' ';
    *out += kWords[r.below(std::size(kWords))];
  }
}

// One set of options, applied to both builds for each text.
struct Reading {
  const char* zone;  // a name for morva_zone_get; null: the process's zone
  uint32_t flags;
  int dst;
};
// The rows with a null zone are the ones that select no zone of their own, so they are what the
// changes of TZ in main are for.
constexpr Reading kReadings[] = {
    {"UTC", 0, MORVA_DST_COMPATIBLE},
    {"America/New_York", 0, MORVA_DST_COMPATIBLE},
    {"America/New_York", MORVA_PARSE_STRICT, MORVA_DST_REJECT},
    {"Europe/Dublin", MORVA_PARSE_DAY_FIRST, MORVA_DST_EARLIER},
    {"Australia/Lord_Howe", 0, MORVA_DST_LATER},
    {"Asia/Kolkata", 0, MORVA_DST_COMPATIBLE},
    {nullptr, 0, MORVA_DST_COMPATIBLE},
    {nullptr, MORVA_PARSE_STRICT, MORVA_DST_LATER},
};
constexpr const char* kProcessZones[] = {"UTC", "America/New_York", "Pacific/Chatham", nullptr};
// Base instants in seconds; main adds a random part of less than 30 days. The last one stays
// negative even then, so nows before the epoch are covered.
constexpr int64_t kNows[] = {1710054000, 1730611800, 1798761600, 951782400, -2208988800};

// Applied to failed parses too, so two builds that reject a text must also agree on the seconds,
// fields and warnings they leave in the result.
bool same(const morva_result& a, const morva_result& b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds && a.utc_offset == b.utc_offset &&
         a.fields == b.fields && a.warnings == b.warnings && a.error == b.error &&
         a.error_column == b.error_column && a.error_length == b.error_length;
}

}  // namespace

int main(int argc, char** argv) {
  const char* lib_a = nullptr;
  const char* lib_b = nullptr;
  uint64_t count = 200000;
  uint64_t seed = 23;
  int show = 10;
  // Options are read in pairs of name and value. An unknown name is skipped with its value, a last
  // argument without a partner is not read, and a repeated option takes its last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lib-a") {
      lib_a = argv[i + 1];
    } else if (a == "--lib-b") {
      lib_b = argv[i + 1];
    } else if (a == "--count") {
      count = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (a == "--seed") {
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    } else if (a == "--show") {
      show = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
    }
  }
  if (lib_a == nullptr || lib_b == nullptr) {
    std::fprintf(stderr,
                 "usage: morva-compare-modern --lib-a A --lib-b B [--count N] [--seed S] "
                 "[--show K]\n");
    return 2;
  }
  Build a;
  Build b;
  if (!load(lib_a, &a) || !load(lib_b, &b)) return 2;
  // One generator serves the texts and the nows, so the case at a given k depends on all draws
  // before it; repeating it takes the same seed and a run from the start.
  Rng rng(seed);
  std::string text;
  uint64_t compared = 0;
  uint64_t differences = 0;
  uint64_t succeeded = 0;
  morva::compare::Text generated;
  for (uint64_t k = 0; k < count; ++k) {
    switch (k % 3) {
      case 0:
        timestamp_text(rng, &text);
        break;
      case 1:
        phrase_text(rng, &text);
        break;
      default:
        // Gets seed and k instead of rng, so these texts take nothing from the sequence that the
        // other two kinds share.
        morva::compare::generate_text(seed, k, &generated);
        text.assign(generated.bytes, generated.length);
        break;
    }
    // The process's zone changes now and then, as TZ would in a long-running program.
    const char* tz = kProcessZones[(k / 1000) % std::size(kProcessZones)];
    // Each zone holds for 1000 texts: k from 0 to 999 runs in UTC, 3000 to 3999 with TZ unset, and
    // 4000 starts over. A run needs more than 3000 texts to reach all four.
    if (k % 1000 == 0) {
      if (tz != nullptr)
        setenv("TZ", tz, 1);
      else
        unsetenv("TZ");
    }
    for (const Reading& reading : kReadings) {
      morva_options oa;
      morva_options ob;
      a.options_init(&oa);
      b.options_init(&ob);
      // Each build looks up its own zone object, because a morva_zone from one library must not be
      // handed to the other, whose layout may differ.
      oa.zone = reading.zone != nullptr ? a.zone_get(reading.zone) : nullptr;
      ob.zone = reading.zone != nullptr ? b.zone_get(reading.zone) : nullptr;
      oa.flags = ob.flags = reading.flags;
      oa.dst = ob.dst = reading.dst;
      oa.has_now = ob.has_now = 1;
      // Drawn once and assigned to both, so the builds share the same now, while each reading of a
      // text gets a new one.
      oa.now_seconds = ob.now_seconds = kNows[rng.below(std::size(kNows))] +
                                        static_cast<int64_t>(rng.below(uint64_t{86400} * 30));
      morva_result ra;
      morva_result rb;
      const int sa = a.parse_n(text.data(), text.size(), &oa, &ra);
      const int sb = b.parse_n(text.data(), text.size(), &ob, &rb);
      // Starting empty lets the strcmp below run after a success as well, where no message is
      // asked for.
      char ma[512] = "";
      char mb[512] = "";
      if (sa != 0) a.message(ma, sizeof ma, text.c_str(), &ra);
      if (sb != 0) b.message(mb, sizeof mb, text.c_str(), &rb);
      ++compared;
      succeeded += sa == 0 ? 1 : 0;
      if (sa == sb && same(ra, rb) && std::strcmp(ma, mb) == 0) continue;
      // Every difference is counted, but only the first ones are printed; --show 0 prints none and
      // the exit status is still 1. A negative value becomes a huge unsigned number, so all are
      // printed.
      if (++differences <= static_cast<uint64_t>(show)) {
        std::printf("difference: %s in %s (TZ %s), now %lld, flags %u, dst %d\n",
                    morva::compare::c_escaped(text.data(), text.size()).c_str(),
                    reading.zone != nullptr ? reading.zone : "of the process",
                    tz != nullptr ? tz : "unset", static_cast<long long>(oa.now_seconds),
                    reading.flags, reading.dst);
        // The status comes first, then seconds and nanoseconds padded to nine digits, so 5
        // nanoseconds show as .000000005, then the offset. The error reads code@column+length.
        std::printf("  A: %d %lld.%09d %+d fields %u warnings %u error %d@%d+%d %s\n", sa,
                    static_cast<long long>(ra.seconds), ra.nanoseconds, ra.utc_offset, ra.fields,
                    ra.warnings, ra.error, ra.error_column, ra.error_length, ma);
        std::printf("  B: %d %lld.%09d %+d fields %u warnings %u error %d@%d+%d %s\n", sb,
                    static_cast<long long>(rb.seconds), rb.nanoseconds, rb.utc_offset, rb.fields,
                    rb.warnings, rb.error, rb.error_column, rb.error_length, mb);
      }
    }
  }
  // compared grows by one for each text and reading, so the default 200000 texts with eight
  // readings give 1600000.
  std::printf("%llu parses compared (%llu read by build A), %llu differences\n",
              static_cast<unsigned long long>(compared), static_cast<unsigned long long>(succeeded),
              static_cast<unsigned long long>(differences));
  return differences == 0 ? 0 : 1;
}
