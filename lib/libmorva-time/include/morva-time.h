/*
 * morva-time: read dates typed by people, print times and durations.
 *
 * A time value is a signed 32-bit count of seconds since 1970-01-01 00:00:00 UTC.
 * Every parsing entry point returns -1 for failure; a successful result of exactly
 * -1 (one second before the epoch) is returned as 0 so that -1 stays unambiguous.
 *
 * Expressions are read in the process's local zone (TZ and the system's rules, looked
 * up afresh at each call) and with the character classes of the caller's locale.
 * Items that an expression leaves out come from the current local date, so "10am"
 * is ten o'clock today.
 *
 * Threads: all of the library's mutable state is per thread, so any number of threads
 * may call any function at once. A pointer that a function returns into one of the
 * library's text buffers stays valid, and its text unchanged, until the same thread
 * calls a function that writes that buffer again.
 *
 * The library allocates no memory on any call, takes no locks, writes no log, and
 * never keeps a pointer to a text that the caller passed after the call returns.
 */
#ifndef MORVA_TIME_H
#define MORVA_TIME_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#if defined(MORVA_TIME_BUILDING)
#define MORVA_TIME_API __attribute__((visibility("default")))
#else
#define MORVA_TIME_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Parsing ------------------------------------------------------------------------
 *
 * morva_getdate: parse one date expression and return its instant.
 *
 *   morva_getdate("tomorrow 10am")               10:00 tomorrow, local time
 *   morva_getdate("3 weeks ago")                 now minus 1814400 seconds
 *   morva_getdate("feb 25 2021 07:45 utc")       1614239100
 *   morva_getdate("2021-02-25.10:30:00+05:30")   1614229200
 *
 * An expression is a sequence of items in any order: at most one clock time, one
 * calendar date, one weekday and one zone, and any number of relative items, which
 * add up. Blanks separate items; text in parentheses is a comment.
 *
 * Returns the instant, or -1 when the text is not an expression, holds two items of
 * a kind that may occur once, names an impossible date or clock time, a year outside
 * 1970..2038, or lands outside -2147483647 .. 2147483646. A null text returns -1.
 * The text is only read, and only during the call.
 */
MORVA_TIME_API int32_t morva_getdate(const char* text);

/*
 * morva_getdate_yyparse: the grammar's parse function, on the parse state that the
 * last call of morva_getdate on this thread prepared. Returns 0 when the text was an
 * expression, 1 after a syntax error. Programs have no need of it: it is exported for
 * tools that drive the grammar themselves. Once morva_getdate has returned, the state
 * no longer refers to the caller's text, and a call reads an empty expression.
 */
MORVA_TIME_API int morva_getdate_yyparse(void);

/* ---- Extensions: parsing at a given "now" -------------------------------------------
 *
 * morva_getdate_at: parse exactly as morva_getdate does, with the current time given by
 * the caller instead of read from the clock, so that "3 days ago" can be read relative
 * to a record's own time stamp and results are reproducible.
 * morva_getdate(text) equals morva_getdate_at(text, time(NULL)) for every text.
 * A now outside the 32-bit time range returns -1.
 */
MORVA_TIME_API int32_t morva_getdate_at(const char* text, time_t now);

#ifdef __cplusplus
}
#endif

#endif /* MORVA_TIME_H */
