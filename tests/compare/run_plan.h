// SPDX-License-Identifier: MIT
// What one run of the harness does: the two builds, the texts, the zones and the "now" values,
// read from the command line, with the defaults that cover the zones and instants where builds
// are likely to part.
#ifndef MORVA_COMPARE_RUN_PLAN_H
#define MORVA_COMPARE_RUN_PLAN_H

#include <cstdint>
#include <string>
#include <vector>

namespace morva::compare {

struct Zone {
  std::string tz;  // the TZ text; unused when unset
  bool unset = false;
  std::string label() const { return unset ? "unset" : tz; }
};

struct Now {
  int64_t seconds;
  std::string label;  // what the instant is chosen for
};

struct Plan {
  std::string lib_a;
  std::string lib_b;
  uint64_t texts = 1000000;
  uint64_t first = 0;
  uint64_t seed = 1;
  std::vector<Zone> zones;
  std::vector<Now> nows;
  unsigned show = 3;
  std::vector<std::string> allowed_zones;  // differences limited to these do not fail the run
  bool strict_report = false;              // differences of the whole report fail the run
  unsigned jobs = 0;                       // child processes at once; 0: one per core
  uint64_t slice = 0;                      // texts per child; 0: chosen from the run's size
  bool dump = false;
  bool has_index = false;
  uint64_t index = 0;
  bool full_report = false;
  bool help = false;
};

std::vector<Zone> default_zones();
std::vector<Now> default_nows();

// Zones are separated by ';' or ','. A piece after a comma that is a date of a POSIX TZ rule
// ("M3.2.0", "J60", "300/2") belongs to the zone before it, so "EST5EDT,M3.2.0,M11.1.0" stays
// one zone; "unset" stands for TZ unset.
std::vector<Zone> parse_zone_list(const std::string& list);

// Reads the command line; false with a message for a usage error.
bool parse_plan(int argc, char** argv, Plan* plan, std::string* error);

extern const char kUsage[];

// Sets TZ (or unsets it) and has the C library read it.
void apply_zone(const Zone& zone);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_RUN_PLAN_H
