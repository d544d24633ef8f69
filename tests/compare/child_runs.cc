// SPDX-License-Identifier: MIT
// Forking the children that run one build, and what each of them does.
#include "child_runs.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "text_generator.h"

namespace morva::compare {

namespace {

constexpr std::size_t kHeaderBytes = (sizeof(SliceHeader) + 63) / 64 * 64;

void* map_shared(std::size_t bytes) {
  void* const p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

// In the child: the zone, the build and the check that the build reads the pinned clock.
// Never returns on failure: the child ends with the reason in `message`.
void prepare_child(const std::string& lib_path, const Zone& zone, Library* lib, char* message,
                   std::size_t message_size) {
  apply_zone(zone);
  if (!load_library(lib_path.c_str(), lib, message, message_size)) _exit(kChildCannotLoad);
  if (!clock_reaches_library(*lib)) {
    std::snprintf(message, message_size,
                  "%s does not read the pinned clock: morva_getdate(\"now\") gave another value",
                  lib_path.c_str());
    _exit(kChildClockNotPinned);
  }
}

// Results is large (the report buffer); one per child, outside the stack.
Results child_results;

}  // namespace

SliceMemory::SliceMemory(std::size_t records) {
  bytes_ = kHeaderBytes + records * sizeof(Record);
  base_ = map_shared(bytes_);
  if (base_ != nullptr) std::memset(base_, 0, kHeaderBytes);
}

SliceMemory::~SliceMemory() {
  if (base_ != nullptr) munmap(base_, bytes_);
}

Record* SliceMemory::records() const {
  return reinterpret_cast<Record*>(static_cast<char*>(base_) + kHeaderBytes);
}

pid_t start_slice(const std::string& lib_path, const Zone& zone, uint64_t seed, uint64_t first,
                  uint64_t count, const std::vector<Now>& nows, SliceMemory& memory) {
  // Nothing buffered may be written twice, by the harness and again by the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;

  // A build that hangs on some text ends with SIGALRM and is reported at that text like a
  // crash. A record takes microseconds, sanitizers included; a thousand times that is a hang.
  alarm(static_cast<unsigned>(60 + count * nows.size() / 1000));
  SliceHeader* const header = memory.header();
  Record* const records = memory.records();
  Library lib;
  prepare_child(lib_path, zone, &lib, header->message, sizeof header->message);
  header->has_at_functions =
      (lib.restricted_at != nullptr ? 1u : 0u) | (lib.formatted_at != nullptr ? 2u : 0u);
  // Each text is made once and read at every now; with the now in the outer loop the library
  // meets the same "now" call after call, as a program parsing many texts does.
  const std::unique_ptr<Text[]> texts(new Text[count]);
  for (uint64_t k = 0; k < count; ++k) generate_text(seed, first + k, &texts[k]);
  for (std::size_t n = 0; n < nows.size(); ++n) {
    header->now_index = n;
    for (uint64_t k = 0; k < count; ++k) {
      header->text_offset = k;
      measure(lib, texts[k].bytes, nows[n].seconds, &child_results);
      records[n * count + k] = summarize(child_results);
    }
  }
  _exit(0);
}

bool run_single(const std::string& lib_path, const Zone& zone, uint64_t seed, uint64_t index,
                int64_t now, Results* out, std::string* error) {
  constexpr std::size_t kMessageSize = 512;
  const std::size_t bytes = sizeof(Results) + kMessageSize;
  void* const shared = map_shared(bytes);
  if (shared == nullptr) {
    *error = std::string("cannot map shared memory: ") + std::strerror(errno);
    return false;
  }
  char* const message = static_cast<char*>(shared) + sizeof(Results);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    Library lib;
    prepare_child(lib_path, zone, &lib, message, kMessageSize);
    Text text;
    generate_text(seed, index, &text);
    measure(lib, text.bytes, now, static_cast<Results*>(shared));
    _exit(0);
  }
  bool ok = false;
  int status = 0;
  if (pid < 0) {
    *error = std::string("cannot fork: ") + std::strerror(errno);
  } else if (waitpid(pid, &status, 0) != pid) {
    *error = std::string("cannot wait for the child: ") + std::strerror(errno);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = describe_status(status);
    if (message[0] != '\0') *error += std::string(": ") + message;
  } else {
    std::memcpy(static_cast<void*>(out), shared, sizeof(Results));
    ok = true;
  }
  munmap(shared, bytes);
  return ok;
}

std::string describe_status(int status) {
  char text[128];
  if (WIFEXITED(status)) {
    std::snprintf(text, sizeof text, "exit status %d", WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    std::snprintf(text, sizeof text, "signal %d (%s)", WTERMSIG(status),
                  strsignal(WTERMSIG(status)));
  } else {
    std::snprintf(text, sizeof text, "wait status %d", status);
  }
  return text;
}

}  // namespace morva::compare
