// SPDX-License-Identifier: MIT
// The child processes that run one build: each is forked from the harness, sets its own TZ,
// loads its own copy of the library and writes what it measured into memory shared with the
// harness, so that two builds never share a process, a zone setting or any library state.
#ifndef MORVA_COMPARE_CHILD_RUNS_H
#define MORVA_COMPARE_CHILD_RUNS_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "measurement.h"
#include "run_plan.h"

namespace morva::compare {

// Exit statuses of a child that could not measure anything.
constexpr int kChildCannotLoad = 20;
constexpr int kChildClockNotPinned = 21;

// The part of a slice's shared memory that the child fills besides its records.
struct SliceHeader {
  uint64_t now_index;  // where the child is, so that a crash can be placed
  uint64_t text_offset;
  uint32_t has_at_functions;
  char message[512];  // why the child gave up
};

// Shared memory for `records` records and the header; empty on failure.
class SliceMemory {
 public:
  explicit SliceMemory(std::size_t records);
  ~SliceMemory();
  SliceMemory(const SliceMemory&) = delete;
  SliceMemory& operator=(const SliceMemory&) = delete;
  SliceMemory(SliceMemory&&) = delete;
  SliceMemory& operator=(SliceMemory&&) = delete;
  bool ok() const { return base_ != nullptr; }
  SliceHeader* header() const { return static_cast<SliceHeader*>(base_); }
  Record* records() const;

 private:
  void* base_ = nullptr;
  std::size_t bytes_ = 0;
};

// Texts first .. first+count-1, each at every now: record [now * count + text]. The child is
// running when this returns; -1 when it could not be started.
pid_t start_slice(const std::string& lib, const Zone& zone, uint64_t seed, uint64_t first,
                  uint64_t count, const std::vector<Now>& nows, SliceMemory& memory);

// One text at one now, in a fresh child; false with the reason in `error` when the child
// could not run the build or did not finish.
bool run_single(const std::string& lib, const Zone& zone, uint64_t seed, uint64_t index,
                int64_t now, Results* out, std::string* error);

// A wait status as words: "exit status 2", "signal 11 (Segmentation fault)".
std::string describe_status(int status);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_CHILD_RUNS_H
