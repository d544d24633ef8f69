// SPDX-License-Identifier: MIT
// Finding dates in running text: morva_find over a mail of about 1 MB that holds three dates
// among prose, numbers, prices, versions and words that look like dates, beside two scans of
// the same bytes that find nothing (a pass that cuts the text into words and numbers, and one
// that only looks for line ends), and at a quarter and a sixteenth of the size, so that the
// cost per byte shows whether the search stays linear. A log of one timestamp a line measures
// the cost of each date found. Each text's dates are counted once before timing.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "alloc_scope.h"
#include "morva-time.h"
#include "registry.h"

namespace morva::bench {
namespace {

// Sentences of a mail with no date in them: plain prose, and sentences full of numbers and of
// words that look like dates, which make the finder parse.
constexpr const char* kPlain[] = {
    "Thanks for the notes from the meeting, they were very helpful for the whole team. ",
    "I had a look at the draft and left a few comments in the margins where it was unclear. ",
    "The sun was out all afternoon, so we took the long way home along the river. ",
    "Could you forward the thread to the people who were not on the original list? ",
    "We are still waiting on legal to review the contract before anyone signs it. ",
    "May I suggest that we keep the scope small until the first customers are on board? ",
    "The design review went well and most of the open questions now have an owner. ",
    "Please make sure the slides are in the shared folder before the end of the week. ",
};
constexpr const char* kNumbers[] = {
    "It took 3 days to move the servers, and 2 of them needed a new disk. ",
    "Version 1.2.3 fixes the crash, and 1.2.10 adds the export to 10.0.0.1 and 192.168.1.254. ",
    "The plan costs $10.50 per seat, or 12.5% less for 300 seats or more. ",
    "About 3/4 of users kept the 16:9 layout, and the score was 3-2 in the end. ",
    "Call 555-123-4567 or room 101 if the 404 page shows up again after 5 minutes. ",
    "She finished in second place and asked for a second opinion on the next steps. ",
    "They will march on, sat the exam in a minute, and Wed the couple did in a day. ",
    "Turn left after 300 m, then take 2 tablets every 4 hours with 1/2 cup of water. ",
};

constexpr const char* kDates[] = {
    "Can we do tomorrow at 10am instead of the usual slot? ",
    "Date: Tue, 10 Mar 2026 09:15:00 -0500 ",
    "The report is due on 3/15/2026, so please send drafts early. ",
};

// About `size` bytes of mail, the same for every run: prose in lines of a few sentences, one
// sentence in `numbers_every` full of numbers, with the three dates at a tenth, a half and nine
// tenths of the way.
std::string make_mail(std::size_t size, unsigned numbers_every) {
  std::string text;
  text.reserve(size + 256);
  uint64_t state = 20260310;
  std::size_t next_date = 0;
  const std::size_t marks[] = {size / 10, size / 2, size * 9 / 10};
  std::size_t in_line = 0;
  while (text.size() < size) {
    if (next_date < 3 && text.size() >= marks[next_date]) {
      text += kDates[next_date++];
    } else {
      state = state * 6364136223846793005u + 1442695040888963407u;
      const uint64_t pick = state >> 33;
      if (pick % numbers_every == 0)
        text += kNumbers[(pick / numbers_every) % std::size(kNumbers)];
      else
        text += kPlain[(pick / numbers_every) % std::size(kPlain)];
    }
    if (++in_line == 4) {
      text += "\n";
      in_line = 0;
    }
  }
  return text;
}

// A log of `lines` lines, each with its own timestamp.
std::string make_log(std::size_t lines) {
  std::string text;
  char line[128];
  for (std::size_t i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line,
                  "2026-03-10T14:%02zu:%02zu.%03zuZ web01 GET /api/v1/items/%zu 200 512\n",
                  i / 60 % 60, i % 60, i % 1000, i);
    text += line;
  }
  return text;
}

morva_options pinned() {
  morva_options o;
  morva_options_init(&o);
  o.zone = morva_zone_get("America/New_York");
  o.has_now = 1;
  o.now_seconds = 1772638200;
  return o;
}

std::size_t count_dates(const std::string& text, const morva_options& o) {
  std::size_t at = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t found = 0;
  morva_result r;
  while (morva_find(text.data(), text.size(), at, &o, &start, &end, &r) == 0) {
    ++found;
    at = end;
  }
  return found;
}

void find_dates(benchmark::State& state, const std::string* text, std::size_t want) {
  const morva_options o = pinned();
  const std::size_t found = count_dates(*text, o);
  if (found != want) {
    state.SkipWithError("the text does not hold the dates it was made with");
    return;
  }
  {
    AllocationScope scope(state);
    for (auto _ : state) benchmark::DoNotOptimize(count_dates(*text, o));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text->size()));
  state.counters["dates"] = static_cast<double>(found);
}

// The runs of letters and of digits, each counted: the least a search for words must do.
void scan_words(benchmark::State& state, const std::string* text) {
  for (auto _ : state) {
    std::size_t runs = 0;
    bool in_run = false;
    for (const char c : *text) {
      const bool letter_or_digit =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      runs += letter_or_digit && !in_run ? 1 : 0;
      in_run = letter_or_digit;
    }
    benchmark::DoNotOptimize(runs);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text->size()));
}

void scan_lines(benchmark::State& state, const std::string* text) {
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = text->data();
    const char* const end = p + text->size();
    while ((p = static_cast<const char*>(
                std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++lines;
      ++p;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text->size()));
}

}  // namespace

void register_find_benchmarks() {
  // A mail with a sentence of numbers in eight, at three sizes; one that is all numbers; and
  // one of plain prose, where the finder only scans.
  static const std::string mail = make_mail(std::size_t{1} << 20, 8);
  static const std::string quarter = make_mail(std::size_t{1} << 18, 8);
  static const std::string sixteenth = make_mail(std::size_t{1} << 16, 8);
  static const std::string numbers = make_mail(std::size_t{1} << 20, 1);
  static const std::string plain = make_mail(std::size_t{1} << 20, 1u << 30);
  static const std::string log = make_log(10000);
  benchmark::RegisterBenchmark("find/mail_1MiB_3_dates", find_dates, &mail, 3);
  benchmark::RegisterBenchmark("find/mail_256KiB_3_dates", find_dates, &quarter, 3);
  benchmark::RegisterBenchmark("find/mail_64KiB_3_dates", find_dates, &sixteenth, 3);
  benchmark::RegisterBenchmark("find/mail_1MiB/scan_words", scan_words, &mail);
  benchmark::RegisterBenchmark("find/mail_1MiB/scan_lines", scan_lines, &mail);
  benchmark::RegisterBenchmark("find/numbers_1MiB_3_dates", find_dates, &numbers, 3);
  benchmark::RegisterBenchmark("find/plain_1MiB_3_dates", find_dates, &plain, 3);
  benchmark::RegisterBenchmark("find/log_10000_lines_10000_dates", find_dates, &log, 10000);
  benchmark::RegisterBenchmark("find/log_10000_lines/scan_words", scan_words, &log);
}

}  // namespace morva::bench
