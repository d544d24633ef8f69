/* SPDX-License-Identifier: MIT */
/*
 * The clock that the library reads, pinned by the harness. The harness program defines time,
 * gettimeofday, clock_gettime and timespec_get itself and exports them, so that the dynamic
 * linker binds the library's calls to these instead of the C library's: morva_getdate then
 * reads exactly the "now" that the harness chose.
 */
#ifndef MORVA_COMPARE_PINNED_CLOCK_H
#define MORVA_COMPARE_PINNED_CLOCK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every later reading of the wall clock, by the library or the harness, gives `seconds`. */
void morva_compare_pin_clock(int64_t seconds);

/* A reading of the monotonic clock, in nanoseconds, which the pin leaves alone. */
int64_t morva_compare_monotonic_ns(void);

#ifdef __cplusplus
}
#endif

#endif /* MORVA_COMPARE_PINNED_CLOCK_H */
