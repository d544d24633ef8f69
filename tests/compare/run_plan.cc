// SPDX-License-Identifier: MIT
// The command line of the harness and its default zones and instants.
#include "run_plan.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace morva::compare {

// Turns the command line into a Plan and supplies the zones and instants used when no option names
// others. parse_plan first fills in both default lists, then walks the arguments from left to
// right, sending lists through split and numbers through strict readers that refuse trailing text.
// It resets no other field, so it expects a freshly made Plan. apply_zone stands apart: it changes
// the environment of the whole process, so a zone stays in force until the next call.
const char kUsage[] =
    "usage: morva-compare --lib-a PATH --lib-b PATH [options]   compare two builds\n"
    "       morva-compare --lib-a PATH [--lib-b PATH] --index I  re-run one text, all values\n"
    "       morva-compare --dump [--texts N] [--first I]         print the generated texts\n"
    "options:\n"
    "  --texts N        texts to compare (default 1000000), indices FIRST .. FIRST+N-1\n"
    "  --first I        the first index (default 0)\n"
    "  --seed S         the generator's seed (default 1)\n"
    "  --zones LIST     zones, separated by ';' or ',' (POSIX rules stay whole); 'unset'\n"
    "                   runs with TZ unset; default: 13 zones\n"
    "  --nows LIST      \"now\" values in seconds since the epoch, separated by ','\n"
    "  --show K         differences shown in full per zone and kind (default 3)\n"
    "  --only-zone-differences-allowed LIST\n"
    "                   exit 0 when every difference lies in one of these zones\n"
    "  --strict-report  differences of the whole explain report fail the run too\n"
    "  --jobs J         child processes at once (default: one per core)\n"
    "  --slice N        texts per child process (default: chosen from the run's size)\n"
    "  --full-report    with --index: print both explain reports in full\n"
    "exit status: 0 no difference (outside the allowed zones), 1 differences, 2 usage error or\n"
    "a build that cannot be run\n";

std::vector<Zone> default_zones() {
  std::vector<Zone> zones;
  for (const char* tz :
       {"UTC0", "America/New_York", "Europe/Berlin", "Asia/Kolkata", "Australia/Sydney",
        "America/Sao_Paulo", "Europe/Dublin", "Australia/Lord_Howe", "Antarctica/Troll",
        "Africa/Casablanca", "Pacific/Chatham", "EST5EDT,M3.2.0,M11.1.0"})
    zones.push_back({tz, false});
  // The flag, not the text, marks this entry, and apply_zone then removes TZ instead of setting
  // it. With the twelve names above it makes the 13 zones that kUsage promises.
  zones.push_back({"", true});
  return zones;
}

// Only the seconds take part in a run; the labels are for people, so change both together. For
// example, 172800 is two days of 86400 seconds, hence 1970-01-03.
std::vector<Now> default_nows() {
  return {
      {1610712000, "winter 2021 (2021-01-15 12:00 UTC)"},
      {1626350400, "summer 2021 (2021-07-15 12:00 UTC)"},
      {1736933400, "winter 2025 (2025-01-15 09:30 UTC)"},
      {1749990896, "summer 2025 (2025-06-15 12:34:56 UTC)"},
      {1615654800, "the day before the US change to daylight time (2021-03-13 17:00 UTC)"},
      {1761393600, "the day before the EU change back (2025-10-25 12:00 UTC)"},
      {1617184800, "a 31st before a 30-day month (2021-03-31 10:00 UTC)"},
      {1709208000, "29 February (2024-02-29 12:00 UTC)"},
      {172800, "near 1970 (1970-01-03 00:00 UTC)"},
      {2147000000, "near 2038 (2038-01-13 12:53:20 UTC)"},
      {0, "the epoch"},
  };
}

namespace {

// Checks the half-open range from .. to-1. An empty range is refused, so that "J" alone or "M3..0"
// does not pass for a date.
bool all_digits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "M3.2.0", "J60", "300", each perhaps with "/2" or "/-1:30" after it.
bool is_rule_date(const std::string& piece) {
  // Only the part before '/' is judged; a time after it is accepted unread.
  const std::size_t end = piece.find('/') == std::string::npos ? piece.size() : piece.find('/');
  if (end == 0) return false;
  if (piece[0] == 'J') return all_digits(piece, 1, end);
  if (piece[0] == 'M') {
    // In "M3.2.0" the dots are at 2 and 4 and the end is 6, so the three digit runs are 1..2, 3..4
    // and 5..6. Only the shape counts, not the range of the numbers.
    const std::size_t d1 = piece.find('.');
    const std::size_t d2 = d1 == std::string::npos ? d1 : piece.find('.', d1 + 1);
    return d2 != std::string::npos && d2 < end && all_digits(piece, 1, d1) &&
           all_digits(piece, d1 + 1, d2) && all_digits(piece, d2 + 1, end);
  }
  return all_digits(piece, 0, end);
}

// Keeps empty pieces: "a,,b" gives three, and an empty list gives one. Callers must skip or refuse
// them.
std::vector<std::string> split(const std::string& list, const char* separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = list.find_first_of(separators, start);
    pieces.push_back(list.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

bool read_unsigned(const char* text, uint64_t* out) {
  // strtoull alone would skip blanks and take a minus sign, turning "-1" into a huge number. The
  // null test covers an option without its value.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  // On overflow strtoull returns the largest value, which is also a valid input, so only errno
  // tells the two apart, and it must be cleared first.
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

bool read_signed(const std::string& text, int64_t* out) {
  const char* s = text.c_str();
  // A leading '@' is accepted, so "@1614272400" and "1614272400" mean the same instant.
  if (*s == '@') ++s;
  // Without this, empty text would leave `end` at the terminator and pass as 0.
  if (*s == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

std::string utc_label(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  char text[64];
  if (gmtime_r(&t, &tm) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm) == 0)
    return "outside the calendar";
  return text;
}

}  // namespace

// "UTC0,EST5EDT,M3.2.0,M11.1.0;unset" gives three zones: the two dates rejoin EST5EDT, and ';'
// always starts a new group.
std::vector<Zone> parse_zone_list(const std::string& list) {
  std::vector<Zone> zones;
  for (const std::string& group : split(list, ";")) {
    std::vector<std::string> merged;
    for (const std::string& piece : split(group, ",")) {
      if (!merged.empty() && is_rule_date(piece))
        merged.back() += "," + piece;
      else
        merged.push_back(piece);
    }
    for (const std::string& z : merged) {
      // A stray separator adds no zone. A list of separators alone comes back empty, which --zones
      // refuses.
      if (z.empty()) continue;
      zones.push_back(z == "unset" ? Zone{"", true} : Zone{z, false});
    }
  }
  return zones;
}

// A later option replaces an earlier one, except that allowed zones add up. After a failure the
// plan may be partly filled.
bool parse_plan(int argc, char** argv, Plan* plan, std::string* error) {
  plan->zones = default_zones();
  plan->nows = default_nows();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = nullptr;
    std::string name = arg;
    const std::size_t eq = arg.find('=');
    // Splits at the first '=', so a path may itself contain one. `value` points into argv and so
    // does not depend on the local copies.
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = argv[i] + eq + 1;
    }
    // May step `i` past the next argument, so each option must call it once at most. It takes that
    // argument even when it begins with "--".
    auto need = [&]() -> const char* {
      if (value != nullptr) return value;
      if (i + 1 >= argc) return nullptr;
      return argv[++i];
    };
    auto number = [&](uint64_t* out) {
      if (read_unsigned(need(), out)) return true;
      *error = name + " needs a whole number";
      return false;
    };
    uint64_t n = 0;
    if (name == "--help" || name == "-h") {
      plan->help = true;
    } else if (name == "--lib-a" || name == "--lib-b") {
      const char* v = need();
      if (v == nullptr) {
        *error = name + " needs a path";
        return false;
      }
      (name == "--lib-a" ? plan->lib_a : plan->lib_b) = v;
    } else if (name == "--texts") {
      if (!number(&plan->texts)) return false;
    } else if (name == "--first") {
      if (!number(&plan->first)) return false;
    } else if (name == "--seed") {
      if (!number(&plan->seed)) return false;
    } else if (name == "--show") {
      if (!number(&n)) return false;
      // Capped before the cast, since a larger value could wrap to a small one in 32 bits.
      plan->show = static_cast<unsigned>(n > 1000 ? 1000 : n);
    } else if (name == "--jobs") {
      // Zero is refused because the plan uses it to mean one child per core. The message replaces
      // the general one from `number`.
      if (!number(&n) || n == 0) {
        *error = "--jobs needs a number above 0";
        return false;
      }
      plan->jobs = static_cast<unsigned>(n > 4096 ? 4096 : n);
    } else if (name == "--slice") {
      if (!number(&plan->slice) || plan->slice == 0) {
        *error = "--slice needs a number above 0";
        return false;
      }
    } else if (name == "--index") {
      if (!number(&plan->index)) return false;
      plan->has_index = true;
    } else if (name == "--zones") {
      const char* v = need();
      plan->zones = v != nullptr ? parse_zone_list(v) : std::vector<Zone>{};
      if (plan->zones.empty()) {
        *error = "--zones needs at least one zone";
        return false;
      }
    } else if (name == "--nows") {
      const char* v = need();
      plan->nows.clear();
      // A missing value becomes one empty piece, which read_signed refuses, so it needs no test of
      // its own.
      for (const std::string& piece : split(v != nullptr ? v : "", ",")) {
        int64_t s = 0;
        if (!read_signed(piece, &s)) {
          *error = "--nows needs seconds since the epoch, separated by ',': '" + piece + "'";
          return false;
        }
        plan->nows.push_back({s, utc_label(s)});
      }
    } else if (name == "--only-zone-differences-allowed") {
      const char* v = need();
      for (const Zone& z : parse_zone_list(v != nullptr ? v : ""))
        plan->allowed_zones.push_back(z.label());
    } else if (name == "--strict-report") {
      plan->strict_report = true;
    } else if (name == "--full-report") {
      plan->full_report = true;
    } else if (name == "--dump") {
      plan->dump = true;
    } else {
      *error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // Neither mode needs a build, but this comes after the loop, so a bad option beside them is
  // still an error.
  if (plan->help || plan->dump) return true;
  if (plan->lib_a.empty() || (plan->lib_b.empty() && !plan->has_index)) {
    *error = plan->has_index ? "--index needs --lib-a" : "a comparison needs --lib-a and --lib-b";
    return false;
  }
  return true;
}

void apply_zone(const Zone& zone) {
  if (zone.unset)
    unsetenv("TZ");
  else
    setenv("TZ", zone.tz.c_str(), 1);
  // The C library may keep the previous zone's rules until tzset reads the changed variable.
  tzset();
}

}  // namespace morva::compare
