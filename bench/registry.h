// SPDX-License-Identifier: MIT
// The families of benchmarks that the one executable registers, in the order they are listed.
#ifndef MORVA_TIME_BENCH_REGISTRY_H
#define MORVA_TIME_BENCH_REGISTRY_H

namespace morva::bench {

// The fixed corpus of 22 expressions, the string functions and the long texts.
void register_corpus_benchmarks();

// Log timestamps, mail dates and relative phrases by the thousand, and the thread scaling.
void register_real_work_benchmarks();

// The modern reading on RFC 3339 timestamps, beside strptime + timegm and the floor.
void register_modern_benchmarks();

// The batch calls against a loop of morva_parse on distinct log timestamps.
void register_batch_benchmarks();

// morva_find over a mail of 1 MB with three dates and over a log, beside scans of the same text.
void register_find_benchmarks();

}  // namespace morva::bench

#endif  // MORVA_TIME_BENCH_REGISTRY_H
