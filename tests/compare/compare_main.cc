// SPDX-License-Identifier: MIT
// morva-compare: runs two builds of libmorva-time.so.1 over the same generated texts in every
// zone and at every "now" of the plan, each build and zone in child processes of its own,
// compares the records one by one, and reports the differences per zone and per call.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "c_escape.h"
#include "child_runs.h"
#include "difference_kinds.h"
#include "library_copies.h"
#include "measurement.h"
#include "pinned_clock.h"
#include "run_plan.h"
#include "text_generator.h"

namespace morva::compare {

namespace {

// Takes the parsed plan one of three ways: it prints generated texts, examines one text at every
// zone and now, or compares two builds over a range of texts. For the last, compare_builds cuts
// each zone's texts into slices, starts one child per build for each slice, and compares the two
// sets of records in shared memory once both children have ended. The counts gather in one
// ZoneTally per zone, from which the table, the examples and the exit status are made. Tallies
// keep text indexes instead of texts, since seed and index are enough to generate a text again.
constexpr int kExitSame = 0;
// Also the status when a child crashed, even if no compared record differed.
constexpr int kExitDifferent = 1;
// Covers bad arguments, a build that cannot be loaded, failed system calls and failed output of
// the dump, so that scripts can tell these from a real difference.
constexpr int kExitCannotRun = 2;

// Generates the text anew from seed and index, so the children need not pass its bytes back. The
// result is escaped and can be printed whatever bytes the text holds.
std::string text_literal(uint64_t seed, uint64_t index) {
  Text t;
  generate_text(seed, index, &t);
  return c_escaped(t.bytes, t.length);
}

std::string now_label(const Now& now) {
  return std::to_string(now.seconds) + " (" + now.label + ")";
}

// A change in the whole report fails the run only under strict_report; the other kinds fail it
// regardless.
bool failing_kind(const Plan& plan, int kind) { return kind != kReport || plan.strict_report; }

// ---- one text, every zone and now -------------------------------------------------------

int rerun_index(const Plan& plan) {
  std::printf("#%llu %s\n", static_cast<unsigned long long>(plan.index),
              text_literal(plan.seed, plan.index).c_str());
  // An empty lib_b means that one build is examined alone: its values are printed and only the
  // checks of its calls against one another can mark a difference.
  const bool two = !plan.lib_b.empty();
  bool any_difference = false;
  const auto a = std::make_unique<Results>();
  const auto b = std::make_unique<Results>();
  for (const Zone& zone : plan.zones) {
    for (const Now& now : plan.nows) {
      std::string error;
      // B runs only after A has succeeded. A failure of either ends the whole rerun, since the
      // remaining output would compare nothing.
      if (!run_single(plan.lib_a, zone, plan.seed, plan.index, now.seconds, a.get(), &error) ||
          (two &&
           !run_single(plan.lib_b, zone, plan.seed, plan.index, now.seconds, b.get(), &error))) {
        std::fprintf(stderr, "morva-compare: %s\n", error.c_str());
        return kExitCannotRun;
      }
      std::printf("zone %s, now %s\n", zone.label().c_str(), now_label(now).c_str());
      // With one build no bit is set, so b is never read and no line of the loop below gets a
      // star.
      const uint32_t bits = two ? differing_kinds(summarize(*a), summarize(*b)) : 0;
      // Relies on the order of Kind: the kinds before kSelfA compare A with B, while the self
      // checks and the whole report are printed separately below.
      for (int kind = 0; kind < kSelfA; ++kind) {
        const bool differs = (bits >> kind & 1u) != 0;
        any_difference = any_difference || differs;
        std::printf("  %c %s: A %s", differs ? '*' : ' ', kind_info(kind).name,
                    describe_value(kind, *a).c_str());
        if (two) std::printf(" | B %s", describe_value(kind, *b).c_str());
        std::printf("\n");
      }
      // Each build's calls that must agree with one another.
      for (int side = 0; side < (two ? 2 : 1); ++side) {
        const Results& r = side == 0 ? *a : *b;
        const int kind = side == 0 ? kSelfA : kSelfB;
        // Worked out from this build's own results and not taken from bits, because bits stays 0
        // when there is only one build.
        const bool differs = disagrees_with_itself(summarize(r));
        any_difference = any_difference || differs;
        std::printf("  %c %s: %s\n", differs ? '*' : ' ', kind_info(kind).name,
                    describe_value(kind, r).c_str());
      }
      // A differing report gets its star and its first differing line in either mode, but affects
      // the exit status only under strict_report.
      const bool report_differs = (bits >> kReport & 1u) != 0;
      any_difference = any_difference || (report_differs && plan.strict_report);
      std::printf("  %c %s: A %s", report_differs ? '*' : ' ', kind_info(kReport).name,
                  describe_value(kReport, *a).c_str());
      if (two) std::printf(" | B %s", describe_value(kReport, *b).c_str());
      std::printf("\n");
      if (report_differs) std::printf("    %s\n", first_report_difference(*a, *b).c_str());
      if (plan.full_report) {
        std::printf("  report of A:\n%s\n", a->report);
        if (two) std::printf("  report of B:\n%s\n", b->report);
      }
    }
  }
  return any_difference ? kExitDifferent : kExitSame;
}

// ---- the comparison of two builds -------------------------------------------------------

struct Example {
  uint64_t index;
  // A position in plan.nows, not a time in seconds.
  std::size_t now;
  // Orders by text first and by now second, so examples come out in the order of the generated
  // texts.
  bool operator<(const Example& o) const { return std::tie(index, now) < std::tie(o.index, o.now); }
  bool operator==(const Example& o) const { return index == o.index && now == o.now; }
};

// One per zone, at the same position as the zone in plan.zones. A record that differs in several
// kinds adds one to each of them, so the sum of differences can exceed records.
struct ZoneTally {
  uint64_t records = 0;
  uint64_t parsed = 0;  // records whose morva_getdate_at in build A succeeded
  uint64_t differences[kKindCount] = {};
  std::vector<Example> examples[kKindCount];  // the first ones, in index order
  std::vector<std::string> failures;          // crashed children
};

// Keeps the `show` smallest examples.
void keep_example(std::vector<Example>& kept, Example e, unsigned show) {
  // Must come first: with show 0 the next test would call back() on an empty vector.
  if (show == 0) return;
  // Once full, the list takes only an example smaller than its largest. Slices finish in no fixed
  // order, so a later one can still bring a smaller index.
  if (kept.size() == show && !(e < kept.back())) return;
  // Keeps the list sorted, which the back() test and pop_back rely on. With show 2 and texts 3 and
  // 7 kept, text 5 goes between them and 7 is then dropped.
  kept.insert(std::upper_bound(kept.begin(), kept.end(), e), e);
  if (kept.size() > show) kept.pop_back();
}

// One slice of work: count texts from index first in the zone at this position of plan.zones, each
// measured at every now of the plan.
struct Job {
  std::size_t zone;
  uint64_t first;
  uint64_t count;
};

// A job in flight with its two children; element 0 of each array belongs to build A and element 1
// to build B. The job leaves the running list only when both are done.
struct Running {
  Job job;
  // Stays -1 for a child that was never started, which stop_children has to tell from a real
  // process.
  pid_t pid[2] = {-1, -1};
  int status[2] = {0, 0};
  bool done[2] = {false, false};
  std::unique_ptr<SliceMemory> memory[2];
};

// Call this only when both children have exited with 0; otherwise part of the records may not have
// been written.
void compare_slice(const Plan& plan, const Running& run, ZoneTally& tally) {
  const Record* const a = run.memory[0]->records();
  const Record* const b = run.memory[1]->records();
  const uint64_t count = run.job.count;
  for (std::size_t n = 0; n < plan.nows.size(); ++n) {
    for (uint64_t k = 0; k < count; ++k) {
      // Records are grouped by now, then by text. In a slice of 100 texts, text 5 at the second
      // now is record 1 * 100 + 5 = 105.
      const Record& ra = a[n * count + k];
      const Record& rb = b[n * count + k];
      ++tally.records;
      // -1 is what morva_getdate_at gives for a text it cannot parse.
      if (ra.at != -1) ++tally.parsed;
      // Field by field: a record has padding, whose bytes say nothing.
      const uint32_t bits = differing_kinds(ra, rb);
      if (bits == 0) continue;
      for (int kind = 0; kind < kKindCount; ++kind) {
        if ((bits >> kind & 1u) == 0) continue;
        ++tally.differences[kind];
        // k counts from the start of the slice, so the job's first index is added to get the index
        // that generates the text.
        keep_example(tally.examples[kind], {run.job.first + k, n}, plan.show);
      }
    }
  }
}

// A child that did not finish: a crash is a finding about that build; a build that cannot be
// loaded or does not read the pinned clock makes the whole run meaningless.
bool note_failed_child(const Plan& plan, const Running& run, int side, ZoneTally& tally,
                       std::string* fatal) {
  const int status = run.status[side];
  // True means that the run may go on, not that the child succeeded: a crash recorded below
  // returns true as well. Callers must look at the status themselves before they use the records.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  const SliceHeader* const h = run.memory[side]->header();
  const char* const build = side == 0 ? "A" : "B";
  // These two exit codes are reported through fatal, with the message the child left in shared
  // memory, which outlives the child.
  if (WIFEXITED(status) &&
      (WEXITSTATUS(status) == kChildCannotLoad || WEXITSTATUS(status) == kChildClockNotPinned)) {
    *fatal = std::string("build ") + build + ": " + h->message;
    return false;
  }
  // The header holds the child's position in its slice. With first 4096 and offset 10 the text
  // named is #4106.
  const uint64_t index = run.job.first + h->text_offset;
  tally.failures.push_back(
      std::string("build ") + build + " ended with " + describe_status(status) + " at #" +
      std::to_string(index) + " " + text_literal(plan.seed, index) + ", now " +
      now_label(plan.nows[h->now_index]) + "; texts #" + std::to_string(run.job.first) + ".." +
      std::to_string(run.job.first + run.job.count - 1) + " of this zone were not compared");
  return true;
}

uint64_t choose_slice(const Plan& plan, unsigned jobs) {
  // A size given in the plan is taken as it is, without the limits applied below.
  if (plan.slice != 0) return plan.slice;
  // About four slices per child process in flight, so that the last ones end close together,
  // but never so small that loading the library outweighs the work, nor so large that a
  // slice's records fill memory.
  const uint64_t zones = plan.zones.size();
  // Rounds up. With 8 jobs and 10 zones, (32 + 9) / 10 gives 4 slices per zone, and 10,000 texts
  // then make slices of 2,500. The plan must hold at least one zone, as their number is the
  // divisor.
  const uint64_t slices_per_zone = std::max<uint64_t>(1, (4 * uint64_t{jobs} + zones - 1) / zones);
  const uint64_t slice = (plan.texts + slices_per_zone - 1) / slices_per_zone;
  // The lower limit may exceed the number of texts: 5 texts give a slice of 16, and compare_builds
  // then cuts the job down to 5.
  return std::clamp<uint64_t>(slice, 16, 4096);
}

// Puts a comma wherever the number of digits still to come is a multiple of 3: 1234567 gets one
// before the 2 and one before the 5, giving 1,234,567. The test i > 0 prevents a leading comma in
// 123456.
std::string with_commas(uint64_t v) {
  const std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Formats all cells first, because a column's width depends on its longest cell. The tallies must
// be in the order of plan.zones, whose labels begin the rows.
void print_table(const Plan& plan, const std::vector<ZoneTally>& tallies) {
  std::size_t zone_width = 4;
  for (const Zone& z : plan.zones) zone_width = std::max(zone_width, z.label().size());
  std::vector<std::string> headings = {"records", "parsed"};
  for (int k = 0; k < kKindCount; ++k) headings.push_back(kind_info(k).column);
  std::vector<std::vector<std::string>> rows;
  for (const ZoneTally& t : tallies) {
    std::vector<std::string> row;
    row.push_back(with_commas(t.records));
    char share[32];
    // A zone whose slices were all lost to crashes has no records; it shows 0.0% instead of
    // dividing by zero.
    std::snprintf(share, sizeof share, "%.1f%%",
                  t.records == 0
                      ? 0.0
                      : 100.0 * static_cast<double>(t.parsed) / static_cast<double>(t.records));
    row.push_back(share);
    for (int k = 0; k < kKindCount; ++k) row.push_back(with_commas(t.differences[k]));
    rows.push_back(row);
  }
  std::vector<std::size_t> widths;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    std::size_t w = headings[c].size();
    for (const auto& row : rows) w = std::max(w, row[c].size());
    widths.push_back(w);
  }
  std::printf("%-*s", static_cast<int>(zone_width), "zone");
  // The last column is the whole report, the last of the kinds. The bar sets it apart because it
  // normally does not fail the run.
  for (std::size_t c = 0; c < headings.size(); ++c)
    std::printf("%s%*s", c == headings.size() - 1 ? " | " : " ", static_cast<int>(widths[c]),
                headings[c].c_str());
  std::printf("\n");
  for (std::size_t z = 0; z < rows.size(); ++z) {
    std::printf("%-*s", static_cast<int>(zone_width), plan.zones[z].label().c_str());
    for (std::size_t c = 0; c < headings.size(); ++c)
      std::printf("%s%*s", c == headings.size() - 1 ? " | " : " ", static_cast<int>(widths[c]),
                  rows[z][c].c_str());
    std::printf("\n");
  }
  std::printf("columns: records = texts x nows compared; parsed = share that build A parsed;\n");
  for (int k = 0; k < kKindCount; ++k)
    std::printf("  %-8s %s%s\n", kind_info(k).column, kind_info(k).name,
                failing_kind(plan, k) ? "" : " (does not fail the run; --strict-report)");
}

// The first differences of each kind in each zone, every one run again alone in fresh children
// of both builds, so that what is printed is what a user would get for that text.
void print_examples(const Plan& plan, const std::vector<ZoneTally>& tallies) {
  const auto a = std::make_unique<Results>();
  const auto b = std::make_unique<Results>();
  for (std::size_t z = 0; z < tallies.size(); ++z) {
    const ZoneTally& t = tallies[z];
    std::vector<Example> shown;
    for (int k = 0; k < kKindCount; ++k)
      for (const Example& e : t.examples[k]) shown.push_back(e);
    std::sort(shown.begin(), shown.end());
    // One text and now is often an example of several kinds. Duplicates are dropped so that it is
    // run and printed once; unique finds them only because the list is sorted.
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    if (shown.empty()) continue;
    std::printf("\n%s: the first %u differences of each kind, each run again alone\n",
                plan.zones[z].label().c_str(), plan.show);
    for (const Example& e : shown) {
      const Now& now = plan.nows[e.now];
      std::printf("  #%llu %s, now %s\n", static_cast<unsigned long long>(e.index),
                  text_literal(plan.seed, e.index).c_str(), now_label(now).c_str());
      std::string error;
      if (!run_single(plan.lib_a, plan.zones[z], plan.seed, e.index, now.seconds, a.get(),
                      &error) ||
          !run_single(plan.lib_b, plan.zones[z], plan.seed, e.index, now.seconds, b.get(),
                      &error)) {
        // Only this example is given up. The differences already counted stand, and the exit
        // status does not depend on the rerun.
        std::printf("    cannot run it again: %s\n", error.c_str());
        continue;
      }
      // Taken from the fresh run, so the kinds printed can be others than the one for which the
      // example was kept.
      const uint32_t bits = differing_kinds(summarize(*a), summarize(*b));
      if (bits == 0)
        std::printf(
            "    run alone, the builds agree: the difference depends on the calls made "
            "before it in the same process\n");
      for (int k = 0; k < kKindCount; ++k) {
        if ((bits >> k & 1u) == 0) continue;
        std::printf("    %s\n", kind_info(k).name);
        // A self check concerns one build, so the other build's values are left out.
        if (k != kSelfB) std::printf("      A: %s\n", describe_value(k, *a).c_str());
        if (k != kSelfA) std::printf("      B: %s\n", describe_value(k, *b).c_str());
        if (k == kReport) std::printf("      %s\n", first_report_difference(*a, *b).c_str());
      }
    }
  }
}

// Stops every child still running; they are all this process's own.
void stop_children(std::vector<Running>& running) {
  // Both tests below matter. A child that is done has been reaped and its pid may belong to
  // another process by now, and kill with pid -1 would signal every process this user may signal.
  for (Running& r : running)
    for (int side = 0; side < 2; ++side)
      if (!r.done[side] && r.pid[side] > 0) {
        kill(r.pid[side], SIGKILL);
        // Reaps the killed child, so none is left running or as a zombie when the caller returns.
        waitpid(r.pid[side], nullptr, 0);
      }
}

// `given` names the builds as the command line did; `plan` is the same with the paths of their
// private copies, which the children load.
int compare_builds(const Plan& given, const Plan& plan) {
  const int64_t started = morva_compare_monotonic_ns();
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 when it cannot tell the number of processors; one job is assumed then.
  const unsigned jobs = plan.jobs != 0 ? plan.jobs : static_cast<unsigned>(cores > 0 ? cores : 1);
  const uint64_t slice = choose_slice(plan, jobs);
  std::printf(
      "morva-compare: texts #%llu..#%llu (seed %llu) x %zu zones x %zu nows, %u processes "
      "at once, %llu texts per process\n  A: %s\n  B: %s\n",
      static_cast<unsigned long long>(plan.first),
      static_cast<unsigned long long>(plan.first + plan.texts - 1),
      static_cast<unsigned long long>(plan.seed), plan.zones.size(), plan.nows.size(), jobs,
      static_cast<unsigned long long>(slice), given.lib_a.c_str(), given.lib_b.c_str());

  // Slices of all zones interleaved, so that the dearer zones (TZ unset) spread over the run.
  std::vector<Job> queue;
  // The last slice takes what is left: 10,000 texts in slices of 4096 give jobs of 4096, 4096 and
  // 1808 texts.
  for (uint64_t first = plan.first; first < plan.first + plan.texts; first += slice)
    for (std::size_t z = 0; z < plan.zones.size(); ++z)
      queue.push_back({z, first, std::min(slice, plan.first + plan.texts - first)});

  std::vector<ZoneTally> tallies(plan.zones.size());
  std::vector<Running> running;
  std::size_t next = 0;
  std::size_t finished = 0;
  unsigned children = 0;
  int64_t last_progress = started;
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::string fatal;
  uint32_t has_at_functions[2] = {0, 0};
  while (fatal.empty() && (next < queue.size() || !running.empty())) {
    // Children start in pairs, so an odd limit of 5 allows 4 at once. The lower bound of 2 lets a
    // single pair run even with one job; without it the loop would never start anything.
    while (next < queue.size() && children + 2 <= std::max(jobs, 2u)) {
      Running r;
      r.job = queue[next++];
      const std::size_t records = r.job.count * plan.nows.size();
      for (int side = 0; side < 2; ++side) {
        // Mapped before the fork, so that parent and child share the same pages.
        r.memory[side] = std::make_unique<SliceMemory>(records);
        if (!r.memory[side]->ok()) {
          fatal = std::string("cannot map shared memory: ") + std::strerror(errno);
          break;
        }
        r.pid[side] = start_slice(side == 0 ? plan.lib_a : plan.lib_b, plan.zones[r.job.zone],
                                  plan.seed, r.job.first, r.job.count, plan.nows, *r.memory[side]);
        if (r.pid[side] < 0) {
          fatal = std::string("cannot fork: ") + std::strerror(errno);
          break;
        }
        ++children;
      }
      // Done even after a failure: if B could not be started, A's child is already running and
      // stop_children finds it only through this list.
      running.push_back(std::move(r));
      if (!fatal.empty()) break;
    }
    if (!fatal.empty()) break;
    int status = 0;
    // Waits for whichever child ends first, since this process cannot know which pair will finish
    // next.
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      fatal = std::string("cannot wait for a child: ") + std::strerror(errno);
      break;
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
      Running& r = running[i];
      const int side = r.pid[0] == pid ? 0 : r.pid[1] == pid ? 1 : -1;
      if (side < 0) continue;
      r.done[side] = true;
      r.status[side] = status;
      --children;
      // The first child of a pair to end leaves only its status here; its records stay mapped
      // until the other one is done.
      if (!r.done[0] || !r.done[1]) break;
      ZoneTally& tally = tallies[r.job.zone];
      // Both sides are examined before anything is decided, so a slice in which both builds
      // crashed records both crashes.
      const bool a_ok = note_failed_child(plan, r, 0, tally, &fatal);
      const bool b_ok = note_failed_child(plan, r, 1, tally, &fatal);
      // The exit statuses are tested again because note_failed_child also returns true for a
      // crash, whose records are incomplete.
      if (a_ok && b_ok && WIFEXITED(r.status[0]) && WEXITSTATUS(r.status[0]) == 0 &&
          WIFEXITED(r.status[1]) && WEXITSTATUS(r.status[1]) == 0) {
        compare_slice(plan, r, tally);
        // Learned from the children, as this process does not load the builds itself.
        for (int s = 0; s < 2; ++s) has_at_functions[s] |= r.memory[s]->header()->has_at_functions;
      }
      // Destroys the pair's SliceMemory objects and ends the use of r, which refers into this
      // vector; the loop is left right after.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      ++finished;
      break;
    }
    const int64_t t = morva_compare_monotonic_ns();
    // At most one update a second, and only on a terminal, so that logs are not filled with
    // progress lines.
    if (progress && t - last_progress > 1000000000) {
      last_progress = t;
      std::fprintf(stderr, "\r%zu of %zu slices compared", finished, queue.size());
    }
  }
  if (progress) std::fprintf(stderr, "\r%60s\r", "");
  if (!fatal.empty()) {
    // A fatal error can leave children of other slices at work. They are stopped before returning,
    // as the caller then removes the library copies.
    stop_children(running);
    std::fprintf(stderr, "morva-compare: %s\n", fatal.c_str());
    return kExitCannotRun;
  }
  // Taken before the examples are run again, so the rate printed below covers the comparison
  // alone.
  const double seconds = static_cast<double>(morva_compare_monotonic_ns() - started) / 1e9;

  for (int s = 0; s < 2; ++s)
    std::printf("build %c: %s\n", s == 0 ? 'A' : 'B',
                has_at_functions[s] == 0
                    ? "no morva_getdate_restricted_at / morva_getdate_formatted_at"
                    : "its *_at calls are checked against its clock-based calls");
  print_table(plan, tallies);
  print_examples(plan, tallies);

  uint64_t failing = 0;
  uint64_t allowed = 0;
  uint64_t records = 0;
  bool crashed = false;
  for (std::size_t z = 0; z < tallies.size(); ++z) {
    const ZoneTally& t = tallies[z];
    records += t.records;
    // A crash fails the run even in a zone that is allowed to differ.
    for (const std::string& f : t.failures) {
      std::printf("\n%s: %s\n", plan.zones[z].label().c_str(), f.c_str());
      crashed = true;
    }
    const bool zone_allowed = std::find(plan.allowed_zones.begin(), plan.allowed_zones.end(),
                                        plan.zones[z].label()) != plan.allowed_zones.end();
    for (int k = 0; k < kKindCount; ++k) {
      // Differences in the report stay out of both sums unless strict_report is set, though the
      // table still shows them.
      if (!failing_kind(plan, k)) continue;
      (zone_allowed ? allowed : failing) += t.differences[k];
    }
  }
  std::printf(
      "\n%s records per build compared in %.1f s (%.2f million records per second per "
      "build)\n",
      with_commas(records).c_str(), seconds,
      seconds > 0 ? static_cast<double>(records) / seconds / 1e6 : 0.0);
  if (allowed != 0)
    std::printf("%s differences in the zones allowed to differ\n", with_commas(allowed).c_str());
  if (failing != 0 || crashed) {
    std::printf("result: %s differences%s%s\n", with_commas(failing).c_str(),
                plan.allowed_zones.empty() ? "" : " outside the allowed zones",
                crashed ? ", and a build crashed" : "");
    return kExitDifferent;
  }
  std::printf("result: no differences%s\n",
              plan.allowed_zones.empty() ? "" : " outside the allowed zones");
  return kExitSame;
}

int dump_texts(const Plan& plan) {
  for (uint64_t i = plan.first; i < plan.first + plan.texts; ++i)
    std::printf("%llu\t%s\n", static_cast<unsigned long long>(i),
                text_literal(plan.seed, i).c_str());
  // Output is buffered, so a full disk may show only at the flush. Without this check a truncated
  // dump would end with status 0.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitSame : kExitCannotRun;
}

}  // namespace

}  // namespace morva::compare

int main(int argc, char** argv) {
  using namespace morva::compare;
  Plan plan;
  std::string error;
  if (!parse_plan(argc, argv, &plan, &error)) {
    std::fprintf(stderr, "morva-compare: %s\n%s", error.c_str(), kUsage);
    return kExitCannotRun;
  }
  if (plan.help) {
    std::fputs(kUsage, stdout);
    return kExitSame;
  }
  if (plan.dump) return dump_texts(plan);
  // Rejected here because compare_builds would otherwise report success without a single record.
  // An index needs no range of texts, and a dump of none has already returned.
  if (!plan.has_index && plan.texts == 0) {
    std::fprintf(stderr, "morva-compare: --texts 0 compares nothing\n");
    return kExitCannotRun;
  }
  // Every child loads the bytes that the builds held when the run began.
  LibraryCopies copies;
  // The original plan is kept, so that compare_builds can print the paths as they were given while
  // the children load the copies.
  Plan run = plan;
  for (std::string* lib : {&run.lib_a, &run.lib_b}) {
    // An empty lib_b stays empty, which rerun_index takes to mean a single build.
    if (lib->empty()) continue;
    *lib = copies.add(*lib, &error);
    if (lib->empty()) {
      std::fprintf(stderr, "morva-compare: %s\n", error.c_str());
      return kExitCannotRun;
    }
  }
  // The copies live until main returns, so every child has ended before their directory is
  // removed.
  return plan.has_index ? rerun_index(run) : compare_builds(plan, run);
}
