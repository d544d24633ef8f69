// SPDX-License-Identifier: MIT
// morva-time-goals: the modern reading against the compatible one and against hand-written
// parsers of one shape each, as an outside harness measures them: 200,000 texts of distinct
// instants per workload, a new "now" at every call, the contenders alternating pass by pass in
// one process, under TZ=UTC, TZ=America/New_York and TZ unset; and 8 threads against one. The
// library is loaded with dlopen, so that two builds (--before) run side by side in the same
// process and every ratio of the table comes from the same minutes of the machine.
//   morva-time-goals [--lib PATH] [--before PATH] [--rounds N] [--only WORKLOAD] [--zone LABEL]
//                    [--no-threads]
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "alloc_counter.h"
#include "hand_parsers.h"
#include "morva-time.h"

namespace {

using morva::bench::HandZone;

// ---- the library under test, loaded by path ------------------------------------------------

struct Library {
  std::string label;
  void (*options_init)(morva_options*) = nullptr;
  int (*parse_n)(const char*, size_t, const morva_options*, morva_result*) = nullptr;
  int (*parse)(const char*, const morva_options*, morva_result*) = nullptr;
  int32_t (*getdate_at)(const char*, time_t) = nullptr;
};

template <typename F>
bool find(void* handle, const char* name, F* out) {
  void* const p = dlsym(handle, name);
  *out = reinterpret_cast<F>(p);  // the C ABI makes dlsym's pointer callable as the function
  return p != nullptr;
}

bool load(const std::string& path, const std::string& label, Library* lib) {
  void* const h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    std::fprintf(stderr, "morva-time-goals: cannot load %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  lib->label = label;
  if (!find(h, "morva_options_init", &lib->options_init) ||
      !find(h, "morva_parse_n", &lib->parse_n) || !find(h, "morva_parse", &lib->parse) ||
      !find(h, "morva_getdate_at", &lib->getdate_at)) {
    std::fprintf(stderr, "morva-time-goals: %s lacks a call it measures\n", path.c_str());
    return false;
  }
  return true;
}

// ---- workloads -------------------------------------------------------------------------------

constexpr std::size_t kTexts = 200000;
constexpr std::size_t kSlot = 48;
constexpr int64_t kFirst = 1546300800;  // 2019-01-01
constexpr int64_t kSpan = 252460800;    // to 2027-01-01

enum class Shape : uint8_t {
  kLog,          // 2024-03-10 14:22:01, a local wall time
  kLogOffset,    // 2024-03-10 14:22:01 -0500
  kLogFraction,  // 2024-03-10 14:22:01.123 +05:30
  kRfc3339,      // 2024-03-10T14:22:01.123456789+01:00
  kRfc3339Z,     // 2024-03-10T14:22:01Z
  kMail,         // Sat, 07 Nov 2015 22:36:52 +0300
  kPhrase,       // 3 weeks ago, next mon 9am, ...
};

struct Workload {
  Shape shape;
  const char* name;
  bool local;  // read in the process's zone
};

constexpr Workload kWorkloads[] = {
    {Shape::kLog, "log", true},
    {Shape::kLogOffset, "log_offset", false},
    {Shape::kLogFraction, "log_fraction", false},
    {Shape::kRfc3339, "rfc3339", false},
    {Shape::kRfc3339Z, "rfc3339_z", false},
    {Shape::kMail, "mail", false},
    {Shape::kPhrase, "phrases", true},
};

constexpr int kOffsets[] = {0, 60, -300, 330, 345, -480, 540, -210, 120, 780, -240, 600};
constexpr const char* kPhrases[] = {
    "3 weeks ago",       "next mon 9am",   "tomorrow 10am",
    "next tuesday",      "2 hours ago",    "yesterday 14:00",
    "next friday",       "3 days",         "last month",
    "+45 minutes",       "today 17:30",    "monday",
    "1 day 3 hours ago", "next week",      "friday 9am",
    "last week",         "4 days",         "last sunday",
    "tomorrow 12:00",    "10 minutes ago",
};
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Texts {
  std::vector<char> bytes = std::vector<char>(kTexts * kSlot);
  std::vector<uint8_t> lengths = std::vector<uint8_t>(kTexts);
  std::vector<int64_t> instants = std::vector<int64_t>(kTexts);  // -1: a phrase
  std::vector<int64_t> nows = std::vector<int64_t>(kTexts);
  const char* text(std::size_t i) const { return &bytes[i * kSlot]; }
};

uint64_t splitmix(uint64_t* state) {
  uint64_t z = (*state += 0x9e3779b97f4a7c15);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

// Distinct instants: one in each span of kSpan / kTexts seconds, shuffled.
Texts make_texts(Shape shape) {
  Texts t;
  uint64_t state = 20240310 + static_cast<uint64_t>(shape);
  const int64_t step = kSpan / static_cast<int64_t>(kTexts);
  std::vector<int64_t> instants(kTexts);
  for (std::size_t i = 0; i < kTexts; ++i)
    instants[i] = kFirst + static_cast<int64_t>(i) * step +
                  static_cast<int64_t>(splitmix(&state) % static_cast<uint64_t>(step));
  for (std::size_t i = kTexts - 1; i > 0; --i)
    std::swap(instants[i], instants[splitmix(&state) % (i + 1)]);
  for (std::size_t i = 0; i < kTexts; ++i) {
    const uint64_t z = splitmix(&state);
    const int64_t instant = instants[i];
    const int offset = shape == Shape::kRfc3339Z ? 0 : kOffsets[(z >> 20) % std::size(kOffsets)];
    std::time_t wall = static_cast<std::time_t>(instant + offset * 60);
    std::tm tm{};
    if (shape == Shape::kLog) {
      wall = static_cast<std::time_t>(instant);  // written as the local zone's wall time
      localtime_r(&wall, &tm);
    } else {
      gmtime_r(&wall, &tm);
    }
    char* out = &t.bytes[i * kSlot];
    const char sign = offset < 0 ? '-' : '+';
    const int a = offset < 0 ? -offset : offset;
    const int y = tm.tm_year + 1900;
    const int mo = tm.tm_mon + 1;
    int n = 0;
    t.instants[i] = instant;
    switch (shape) {
      case Shape::kLog:
        n = std::snprintf(out, kSlot, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec);
        break;
      case Shape::kLogOffset:
        n = std::snprintf(out, kSlot, "%04d-%02d-%02d %02d:%02d:%02d %c%02d%02d", y, mo, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec, sign, a / 60, a % 60);
        break;
      case Shape::kLogFraction:
        n = std::snprintf(out, kSlot, "%04d-%02d-%02d %02d:%02d:%02d.%03d %c%02d:%02d", y, mo,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(z % 1000),
                          sign, a / 60, a % 60);
        break;
      case Shape::kRfc3339:
        n = std::snprintf(out, kSlot, "%04d-%02d-%02dT%02d:%02d:%02d.%09d%c%02d:%02d", y, mo,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                          static_cast<int>((z >> 8) % 1000000000), sign, a / 60, a % 60);
        break;
      case Shape::kRfc3339Z:
        n = std::snprintf(out, kSlot, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, mo, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec);
        break;
      case Shape::kMail:
        n = std::snprintf(out, kSlot, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d",
                          kWeekdays[tm.tm_wday], tm.tm_mday, kMonths[tm.tm_mon], y, tm.tm_hour,
                          tm.tm_min, tm.tm_sec, sign, a / 60, a % 60);
        break;
      case Shape::kPhrase:
        n = std::snprintf(out, kSlot, "%s", kPhrases[z % std::size(kPhrases)]);
        t.instants[i] = -1;
        break;
    }
    t.lengths[i] = static_cast<uint8_t>(n);
    // A new now at every call: the texts' instants for the phrases, else a reader's clock.
    t.nows[i] = shape == Shape::kPhrase ? instant : kFirst + kSpan + static_cast<int64_t>(i);
  }
  return t;
}

// ---- contenders ------------------------------------------------------------------------------

enum class Kind : uint8_t { kModern, kGetdate, kHand };

struct Contender {
  Kind kind;
  const Library* lib;
  std::string name;
};

// One text; what it gives (seconds, or -1), so that no call is optimised away.
int64_t run_one(const Contender& c, const Texts& t, std::size_t i, morva_options* o,
                const HandZone* hz, Shape shape) {
  switch (c.kind) {
    case Kind::kModern: {
      morva_result r;
      o->now_seconds = t.nows[i];
      return c.lib->parse_n(t.text(i), t.lengths[i], o, &r) == 0 ? r.seconds : -1;
    }
    case Kind::kGetdate:
      return c.lib->getdate_at(t.text(i), static_cast<time_t>(t.nows[i]));
    case Kind::kHand:
      return shape == Shape::kRfc3339Z ? morva::bench::hand_rfc3339_z(t.text(i), t.lengths[i])
                                       : morva::bench::hand_local_log(t.text(i), t.lengths[i], *hz);
  }
  return -1;
}

// ns per text of one pass over all the texts, and the allocations it made.
double pass(const Contender& c, const Texts& t, const HandZone* hz, Shape shape,
            uint64_t* allocations, std::size_t first = 0, std::size_t count = kTexts) {
  morva_options o;
  if (c.lib != nullptr) c.lib->options_init(&o);
  o.has_now = 1;
  int64_t sink = 0;
  const uint64_t a0 = morva::bench::thread_allocations();
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t i = first + k;
    if (i >= kTexts) i -= kTexts;
    sink += run_one(c, t, i, &o, hz, shape);
  }
  const auto end = std::chrono::steady_clock::now();
  if (allocations != nullptr) *allocations += morva::bench::thread_allocations() - a0;
  static std::atomic<int64_t> keep{0};
  keep += sink;
  return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(count);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every 97th text as the contender must read it: a text's own instant (a local wall time that
// a change of the clock repeats or skips excepted), a phrase anything but a failure.
bool checked(const Contender& c, const Texts& t, const HandZone* hz, Shape shape) {
  morva_options o;
  if (c.lib != nullptr) c.lib->options_init(&o);
  o.has_now = 1;
  int wrong = 0;
  for (std::size_t i = 0; i < kTexts; i += 97) {
    const int64_t got = run_one(c, t, i, &o, hz, shape);
    const bool ok = t.instants[i] < 0 ? got != -1 : got == t.instants[i];
    if (!ok && ++wrong > 3) {
      std::fprintf(stderr, "morva-time-goals: %s misreads '%s': %lld, not %lld\n", c.name.c_str(),
                   t.text(i), static_cast<long long>(got), static_cast<long long>(t.instants[i]));
      return false;
    }
  }
  return true;
}

struct Setting {
  const char* label;
  const char* tz;  // null: unset
};
constexpr Setting kSettings[] = {
    {"UTC", "UTC"}, {"New York", "America/New_York"}, {"TZ unset", nullptr}};

void apply(const Setting& s) {
  if (s.tz == nullptr)
    unsetenv("TZ");
  else
    setenv("TZ", s.tz, 1);
  tzset();
}

// 8 threads against one on the same contender: the ratio of their throughputs. Each thread
// first reads a pass untimed (its first call takes the thread's zone, which a server's thread
// pays once), then all start together and read kScalingPasses passes: a pass alone lasts a few
// milliseconds, about what starting eight threads and their first calls cost, which would
// count as parsing otherwise.
constexpr int kScalingPasses = 10;

double thread_scaling(const Contender& c, const Texts& t, const HandZone* hz, Shape shape) {
  const auto throughput = [&](int threads) {
    std::vector<std::thread> pool;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    for (int k = 0; k < threads; ++k)
      pool.emplace_back([&, k] {
        const std::size_t first = kTexts / 8 * static_cast<std::size_t>(k);
        pass(c, t, hz, shape, nullptr, first, kTexts);
        ready.fetch_add(1);
        while (!go.load()) std::this_thread::yield();
        for (int r = 0; r < kScalingPasses; ++r) pass(c, t, hz, shape, nullptr, first, kTexts);
      });
    while (ready.load() < threads) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go.store(true);
    for (std::thread& th : pool) th.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(kTexts) * kScalingPasses * threads / seconds;
  };
  std::vector<double> ratios;
  for (int r = 0; r < 3; ++r) {
    const double one = throughput(1);
    ratios.push_back(throughput(8) / one);
  }
  return median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  std::string lib_path = MORVA_TIME_GOALS_LIBRARY;
  std::string before_path;
  std::string only;
  std::string zone_only;
  int rounds = 7;
  bool threads = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--lib" && i + 1 < argc) {
      lib_path = argv[++i];
    } else if (a == "--before" && i + 1 < argc) {
      before_path = argv[++i];
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--zone" && i + 1 < argc) {
      zone_only = argv[++i];
    } else if (a == "--no-threads") {
      threads = false;
    } else {
      std::fprintf(stderr,
                   "usage: morva-time-goals [--lib PATH] [--before PATH] [--rounds N] "
                   "[--only WORKLOAD] [--zone LABEL] [--no-threads]\n");
      return 2;
    }
  }
  Library after;
  Library before;
  if (!load(lib_path, "after", &after)) return 2;
  const bool two = !before_path.empty();
  if (two && !load(before_path, "before", &before)) return 2;

  std::printf("| zone | workload | contender | ns per text | ÷ getdate | ÷ hand |%s\n",
              two ? " ÷ before |" : "");
  std::printf("|---|---|---|---:|---:|---:|%s\n", two ? "---:|" : "");
  int failures = 0;
  for (const Setting& setting : kSettings) {
    if (!zone_only.empty() && zone_only != setting.label) continue;
    apply(setting);
    const HandZone hz = morva::bench::hand_zone_of_process();
    for (const Workload& w : kWorkloads) {
      if (!only.empty() && only != w.name) continue;
      const Texts t = make_texts(w.shape);
      // The contenders in a fixed order; npos marks one this workload does not have.
      constexpr std::size_t npos = static_cast<std::size_t>(-1);
      std::vector<Contender> cs;
      struct {
        std::size_t modern, getdate, hand;
      } of[2] = {{npos, npos, npos}, {npos, npos, npos}};
      // The compatible reading reads every shape but RFC 3339's Z, a military zone to it.
      const bool getdate = w.shape != Shape::kRfc3339Z;
      const bool hand = w.shape == Shape::kRfc3339Z || (w.shape == Shape::kLog && setting.tz);
      for (int side = 0; side < (two ? 2 : 1); ++side) {
        const Library* lib = side == 0 ? &after : &before;
        const std::string prefix = side == 0 ? "" : "before ";
        of[side].modern = cs.size();
        cs.push_back({Kind::kModern, lib, prefix + "morva_parse"});
        if (getdate) {
          of[side].getdate = cs.size();
          cs.push_back({Kind::kGetdate, lib, prefix + "morva_getdate_at"});
        }
        of[side].hand = of[0].hand;
        if (side == 0 && hand) {
          of[0].hand = of[1].hand = cs.size();
          cs.push_back({Kind::kHand, nullptr,
                        w.shape == Shape::kLog ? "hand parse + transitions" : "hand parser"});
        }
      }
      bool usable = true;
      for (const Contender& c : cs) usable = checked(c, t, &hz, w.shape) && usable;
      if (!usable) {
        ++failures;
        continue;
      }
      // Each round times one pass of every contender, starting with a different one.
      std::vector<std::vector<double>> ns(cs.size());
      std::vector<uint64_t> allocations(cs.size());
      for (std::size_t k = 0; k < cs.size(); ++k) pass(cs[k], t, &hz, w.shape, nullptr);
      for (int r = 0; r < rounds; ++r)
        for (std::size_t k = 0; k < cs.size(); ++k) {
          const std::size_t c = (k + static_cast<std::size_t>(r)) % cs.size();
          ns[c].push_back(pass(cs[c], t, &hz, w.shape, &allocations[c]));
        }
      // Ratios of the same round, then their median: the machine's slow spells fall on both.
      const auto ratio = [&](std::size_t a, std::size_t b) {
        std::vector<double> q;
        for (int r = 0; r < rounds; ++r)
          q.push_back(ns[a][static_cast<std::size_t>(r)] / ns[b][static_cast<std::size_t>(r)]);
        return median(q);
      };
      const auto times = [&](std::size_t x, std::size_t y) {
        if (x == npos || y == npos) return std::string();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f×", ratio(x, y));
        return std::string(buf);
      };
      for (std::size_t k = 0; k < cs.size(); ++k) {
        const int side = cs[k].lib == &before ? 1 : 0;
        const bool library = cs[k].kind != Kind::kHand;
        // Beside the same build's compatible reading, the hand parser, the other build's call.
        const std::size_t same = !two || side == 1 || !library ? npos
                                 : cs[k].kind == Kind::kModern ? of[1].modern
                                                               : of[1].getdate;
        std::printf("| %s | %s | %s | %.1f | %s | %s |", setting.label, w.name, cs[k].name.c_str(),
                    median(ns[k]), library ? times(k, of[side].getdate).c_str() : "",
                    library ? times(k, of[side].hand).c_str() : "");
        if (two) std::printf(" %s |", times(k, same).c_str());
        if (allocations[k] != 0)
          std::printf(" %llu allocations", static_cast<unsigned long long>(allocations[k]));
        std::printf("\n");
      }
      std::fflush(stdout);
    }
  }
  if (threads) {
    for (const Setting& setting : {kSettings[0], kSettings[1]}) {
      apply(setting);
      const HandZone hz = morva::bench::hand_zone_of_process();
      for (const Shape s : {Shape::kLog, Shape::kRfc3339}) {
        const Texts t = make_texts(s);
        const Contender c{Kind::kModern, &after, "morva_parse"};
        std::printf("| %s | %s | morva_parse, 8 threads ÷ 1 | %.2f× | | |\n", setting.label,
                    s == Shape::kLog ? "log" : "rfc3339", thread_scaling(c, t, &hz, s));
        std::fflush(stdout);
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
