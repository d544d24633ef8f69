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
uint64_t allocation_count = 0;
}  // namespace

namespace morva::bench {
uint64_t allocations() { return __atomic_load_n(&allocation_count, __ATOMIC_RELAXED); }
}  // namespace morva::bench

extern "C" {

void* malloc(std::size_t size) {
  __atomic_fetch_add(&allocation_count, 1, __ATOMIC_RELAXED);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  __atomic_fetch_add(&allocation_count, 1, __ATOMIC_RELAXED);
  return __libc_calloc(count, size);
}

void* realloc(void* ptr, std::size_t size) {
  __atomic_fetch_add(&allocation_count, 1, __ATOMIC_RELAXED);
  return __libc_realloc(ptr, size);
}

}  // extern "C"
