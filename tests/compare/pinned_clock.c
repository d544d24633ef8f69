/* SPDX-License-Identifier: MIT */
/*
 * The pinned wall clock: definitions of the C library's clock readings that the harness program
 * exports (see CMakeLists.txt), so that they take precedence over the C library's for every
 * object loaded into the process. Only the wall clock is pinned; the other clocks are read
 * from the kernel, since the harness times its own run with them.
 */
/* syscall() and the Linux clock names. */
#define _GNU_SOURCE
#include "pinned_clock.h"

#include <stdint.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

/* Each child process of the harness is single-threaded and sets this before every call. */
static int64_t pinned_seconds;

void morva_compare_pin_clock(int64_t seconds) { pinned_seconds = seconds; }

time_t time(time_t* out) {
  const time_t now = (time_t)pinned_seconds;
  if (out != NULL) *out = now;
  return now;
}

static int is_wall_clock(clockid_t id) {
  return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE || id == CLOCK_TAI;
}

int clock_gettime(clockid_t id, struct timespec* out) {
  if (!is_wall_clock(id)) return (int)syscall(SYS_clock_gettime, id, out);
  out->tv_sec = (time_t)pinned_seconds;
  out->tv_nsec = 0;
  return 0;
}

int gettimeofday(struct timeval* restrict out, void* restrict zone) {
  (void)zone;
  out->tv_sec = (time_t)pinned_seconds;
  out->tv_usec = 0;
  return 0;
}

int timespec_get(struct timespec* out, int base) {
  if (base != TIME_UTC) return 0;
  out->tv_sec = (time_t)pinned_seconds;
  out->tv_nsec = 0;
  return base;
}

int64_t morva_compare_monotonic_ns(void) {
  struct timespec t;
  if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return 0;
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}
