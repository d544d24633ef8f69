// SPDX-License-Identifier: MIT
// The executable's own malloc, calloc and realloc interpose on the C library's for every object
// of the process, the shared library included, and hand each call on to glibc's allocator; free
// needs no wrapper since the memory is glibc's.
#include "alloc_counter.h"

#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* ptr, std::size_t size);
}

namespace {
// A plain integer in the executable's static TLS block: reaching it needs no allocation and no
// call, so the counter can run inside malloc itself, on threads that glibc is still starting.
constinit thread_local uint64_t thread_allocation_count = 0;

void count_one() { ++thread_allocation_count; }
}  // namespace

namespace morva::bench {
uint64_t thread_allocations() { return thread_allocation_count; }
}  // namespace morva::bench

extern "C" {

void* malloc(std::size_t size) {
  count_one();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  count_one();
  return __libc_calloc(count, size);
}

void* realloc(void* ptr, std::size_t size) {
  count_one();
  return __libc_realloc(ptr, size);
}

}  // extern "C"
