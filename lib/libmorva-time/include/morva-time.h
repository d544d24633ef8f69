/* SPDX-License-Identifier: MIT */
/*
 * morva-time: read dates typed by people and exchanged by programs, print times and durations.
 *
 * Two readings of a text. The modern reading (morva_parse, morva_parse_n, the batch calls,
 * morva_parse_explain) reads ISO 8601, RFC 3339 and RFC 5322 dates, epoch seconds, names of the
 * zone database and the phrases that people type ("in 3 days", "next friday", "last day of next
 * month") into 64-bit seconds with nanoseconds, for the years 0001 to 9999, in a zone that the
 * caller chooses without touching TZ, and fails with a structured fault (a kind, a column and a
 * message) rather than a value. Its calls return 0 or -1 and fill a morva_result. The dates it
 * reads are of the years 0001..9999; a wall time at their ends names an instant that its offset
 * may put up to a day beyond them ("0001-01-01T00:00:00+01:00" is 0000-12-31T23:00:00Z), while
 * epoch times and the results of exact shifts lie within them.
 *
 * The compatible reading (morva_getdate and its family) reads as the classic getdate grammar
 * always has: a time value there is a signed 32-bit count of seconds since 1970-01-01 00:00:00
 * UTC, every parsing entry point returns -1 for failure, and a successful result of exactly -1
 * (one second before the epoch) is returned as 0 so that -1 stays unambiguous. Its expressions
 * are read in the process's local zone, as TZ names it at each call, with the character classes
 * of the caller's locale; items that an expression leaves out come from the current local date,
 * so "10am" is ten o'clock today.
 *
 * Both readings: local times come from the library's own zone engine, which reads the zone
 * files and TZ texts as the C library does and gives exactly its results; TZ values that only
 * the C library reads exactly (a daylight-saving text without rules, such as "ABC5DEF") are
 * converted by the C library. Each call reads TZ once; with TZ unset, the system zone file
 * (/etc/localtime) is checked for a change at most once a second, where the C library checks it
 * at every call. What follows on threads, signals and memory holds for both readings.
 *
 * Threads: every parse runs on the stack of its own call, and the library's other mutable
 * state (the text buffers, the zone loaded for TZ) is per thread, so any number of threads
 * may call any function at once, without locks and without seeing one another's results.
 * Zones obtained by name (morva_zone_get) are shared read-only by all threads. A pointer
 * that a function returns into one of the library's text buffers stays valid, and its
 * text unchanged, until the same thread calls a function that writes that buffer again,
 * and at most until that thread ends; copy the text to hand it to another thread. What
 * the library reads but cannot guard is the process's environment: changing TZ (setenv,
 * putenv) or the global locale (setlocale) while another thread is inside any call races
 * in the C library itself, so settle both before starting threads. A locale set for one
 * thread with uselocale applies to that thread's calls only.
 *
 * Signals: a call made in a signal handler that interrupts another call on the same
 * thread leaves the interrupted one's result intact. morva_getdate_at,
 * morva_getdate_restricted_at, morva_getdate_cause_at and morva_parse (with a "now" given)
 * are async-signal-safe as long as TZ keeps the text that the thread's previous call saw
 * (and, with TZ unset, the system zone file does not change), every zone they read in is
 * already loaded (by an earlier call on the thread, by morva_zone_get, or by an earlier
 * text that named it), and TZ is not one of the values that the C library converts: they
 * then take no lock, allocate nothing and make no system call but, with TZ unset, a stat
 * of the zone file at most once a second. The functions that format with strftime or
 * write into the library's text buffers are not.
 *
 * No parse allocates memory: loading a zone does (the first call after TZ changes, the
 * first morva_zone_get of a name, the first text that names a zone of the zone database),
 * and nothing else. The library writes no log, takes no lock on any parse, and never keeps
 * a pointer to a text that the caller passed after the call returns.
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

/* ---- The modern reading (since 1.1) -----------------------------------------------------
 *
 * morva_parse reads the formats that programs exchange (ISO 8601, RFC 3339, RFC 5322 mail
 * dates, epoch seconds) and the words that people type ("in 3 days", "next friday", "noon
 * tomorrow", "last day of next month"), into 64-bit seconds with nanoseconds, in a zone that
 * the caller chooses without touching TZ, with a choice for wall times that a change of the
 * clock skips or repeats, and with a structured fault when it fails. The compatible functions
 * below keep their reading unchanged; the README and morva-time(3) list every difference.
 *
 *   morva_options o;
 *   morva_options_init(&o);
 *   o.zone = morva_zone_get("Europe/Paris");
 *   morva_result r;
 *   if (morva_parse("tomorrow at 5pm", &o, &r) == 0)
 *     printf("%lld\n", (long long)r.seconds);
 *   else
 *     fprintf(stderr, "%s at column %d\n", morva_error_text(r.error), r.error_column);
 */

/*
 * morva_zone_get: a zone by name, obtained once and usable by any thread for the life of the
 * process: a name of the zone database ("America/New_York"), "UTC", a fixed offset ("+05:30",
 * "-0800", "+05", "Z"), or "local", the process's zone as TZ names it at each call. Returns
 * NULL for a name that names no zone, and NULL in the options is the process's zone: check it,
 * or use morva_zone_find, which says why and never reads in another zone. The first call for a name
 * reads its zone file and allocates; later calls for the same name return the same pointer at once.
 * Thread-safe.
 */
typedef struct morva_zone morva_zone;
MORVA_TIME_API const morva_zone* morva_zone_get(const char* name);
/* The name that the zone was obtained with ("local" for the process's zone). */
MORVA_TIME_API const char* morva_zone_name(const morva_zone* zone);

/*
 * morva_zone_find: a zone by name, as morva_zone_get finds it, for code that must never read a
 * text in another zone than the one it named. NULL in the options means the process's zone, so
 * a misspelt name given to morva_zone_get (which returns NULL) reads every text in the local
 * zone; this call never gives NULL for a name:
 *
 *   morva_options o;
 *   morva_options_init(&o);
 *   if (morva_zone_find(name, &o.zone) != MORVA_OK) {
 *     char why[256];
 *     morva_zone_error(why, sizeof why, name);   "no zone named 'Europe/Pariss' in the zone
 *     fprintf(stderr, "%s\n", why);               database; did you mean 'Europe/Paris'?"
 *   }
 *
 * Returns MORVA_OK with *zone set to the zone. For a name that names no zone, or whose zone
 * file cannot be used (malformed, unreadable, not a regular file), returns
 * MORVA_ERROR_UNKNOWN_ZONE and sets *zone to a handle that names none: every parse, batch call
 * and morva_find with it in the options fails with MORVA_ERROR_UNKNOWN_ZONE, and morva_format
 * with it writes nothing, so that a program that goes on regardless gets an error and never an
 * instant of another zone. MORVA_ERROR_ARGUMENT, writing nothing, for a null name or zone.
 * Thread-safe; the first call for a name reads its zone file, as morva_zone_get does. Since
 * version 1.2.
 */
MORVA_TIME_API int morva_zone_find(const char* name, const morva_zone** zone);

/*
 * morva_zone_error: why morva_zone_find refuses `name`, written as snprintf writes (cut to
 * size - 1 bytes and NUL-terminated; nothing written when size is 0, and buf may then be NULL);
 * returns the length of the whole message: "no zone named 'Mars/Olympus' in the zone database",
 * with "; did you mean 'Europe/Paris'?" when a name of the zone database is one or two edits
 * away (or differs only in letter case), or "the zone file of 'Europe/Paris' cannot be used:
 * malformed TZif data" (also "not a regular file", "cannot be read", "too large", ...). For a
 * name that names a zone, and for a null name, it writes "" and returns 0. The first
 * suggestion reads the zone database's list of names (tzdata.zi) once. Since version 1.2.
 */
MORVA_TIME_API size_t morva_zone_error(char* buf, size_t size, const char* name);

/* What to do with a wall time that a change of the clock skips (a gap) or repeats (a fold),
 * the choices of the TC39 Temporal proposal. */
enum morva_dst {
  MORVA_DST_COMPATIBLE = 0, /* in a gap, move forward by the gap's length; in a fold, earlier */
  MORVA_DST_EARLIER = 1,    /* the earlier of the two instants around a gap or fold */
  MORVA_DST_LATER = 2,      /* the later one */
  MORVA_DST_REJECT = 3      /* fail with MORVA_ERROR_SKIPPED_TIME or MORVA_ERROR_REPEATED_TIME */
};

/* Flags of morva_options. */
#define MORVA_PARSE_DAY_FIRST 0x1u /* "10/11/12" is 10 November 2012, not October 11 */
#define MORVA_PARSE_STRICT 0x2u    /* refuse every reading that would give a warning */
/* A date written without its year ("Dec 31 19:55", as ls -l and syslog write it) is by default
 * in the current year, and a day without its month ("the 25th") in the current month. With one
 * of these flags (since 1.2; two of them are an argument fault) it is instead:
 *   PAST     the latest such date at or before now ("Dec 31 19:55" read on 1 January is the
 *            day before);
 *   FUTURE   the earliest such date at or after now;
 *   NEAREST  whichever of those two is nearer to now, the past one when both are as near (so
 *            a date within six months either side, as ls -l shows them).
 * A date is compared with today when the text gives no clock time (today counts as both past
 * and future), else with now to the second. February 29 is looked for up to eight years
 * away. */
#define MORVA_PARSE_PREFER_PAST 0x4u
#define MORVA_PARSE_PREFER_FUTURE 0x8u
#define MORVA_PARSE_PREFER_NEAREST 0x10u

/*
 * The options of a parse. Fill one with morva_options_init, then change what you need; the
 * library reads only as much of it as `size` says, so a program built against this header
 * keeps working with later versions of the library, which may add fields at the end. A record
 * larger than this library knows is read as far as it knows it when the rest is all zero, and
 * refused (MORVA_ERROR_ARGUMENT) when the rest sets a field that it cannot honour.
 */
typedef struct morva_options {
  uint32_t size;           /* sizeof (morva_options), set by morva_options_init */
  uint32_t flags;          /* MORVA_PARSE_* */
  int32_t dst;             /* enum morva_dst; MORVA_DST_COMPATIBLE by default */
  int32_t has_now;         /* non-zero: "now" is now_seconds/now_nanoseconds; 0: the clock */
  int64_t now_seconds;     /* seconds since the epoch */
  int32_t now_nanoseconds; /* 0..999999999 */
  int32_t reserved;        /* 0 */
  const morva_zone* zone;  /* the zone to read in; NULL: the process's local zone */
} morva_options;
MORVA_TIME_API void morva_options_init(morva_options* options);

/* What the text gave (morva_result.fields). */
#define MORVA_GAVE_DATE 0x01u
#define MORVA_GAVE_TIME 0x02u
#define MORVA_GAVE_ZONE 0x04u
#define MORVA_GAVE_WEEKDAY 0x08u
#define MORVA_GAVE_RELATIVE 0x10u
#define MORVA_GAVE_EPOCH 0x20u

/* The kinds of fault (morva_result.error); morva_error_text names each. */
enum morva_error {
  MORVA_OK = 0,
  MORVA_ERROR_SYNTAX = 1,         /* a token that no form takes there */
  MORVA_ERROR_UNKNOWN_WORD = 2,   /* a word outside the vocabulary */
  MORVA_ERROR_NUMBER = 3,         /* a number too large, or a fraction of more than 9 digits */
  MORVA_ERROR_INVALID_DATE = 4,   /* no such date or clock time (February 30, 10:61) */
  MORVA_ERROR_RANGE = 5,          /* outside the years 0001..9999 */
  MORVA_ERROR_REPEATED_ITEM = 6,  /* two dates, two clock times, two zones or two weekdays */
  MORVA_ERROR_UNKNOWN_ZONE = 7,   /* a zone name that names no zone */
  MORVA_ERROR_ZONE_LETTER = 8,    /* a one-letter zone other than Z */
  MORVA_ERROR_BYTE = 9,           /* a byte the language does not know (0x80 and above, controls) */
  MORVA_ERROR_AMBIGUOUS = 10,     /* with MORVA_PARSE_STRICT: a reading that warns */
  MORVA_ERROR_SKIPPED_TIME = 11,  /* with MORVA_DST_REJECT: a wall time in a gap */
  MORVA_ERROR_REPEATED_TIME = 12, /* with MORVA_DST_REJECT: a wall time in a fold */
  MORVA_ERROR_ARGUMENT = 13       /* a null text or result, or options that cannot be read */
};

/*
 * The result of a parse. On success `seconds` and `nanoseconds` are the instant (seconds since
 * 1970-01-01 00:00:00 UTC, any int64 value; nanoseconds 0..999999999 added to it),
 * `utc_offset` the offset in seconds east of UTC, at that instant, of the zone the text was
 * read in (its own zone or offset, else the options' zone), and `fields` what the text gave.
 * On failure `error` names the fault, `error_column` its 1-based byte column and
 * `error_length` its length in bytes (0 and 0 when the fault has no place in the text);
 * morva_error_message says it in words. `warnings` counts the readings that warn (an
 * abbreviation with several meanings, for one), which MORVA_PARSE_STRICT refuses. The detail
 * area belongs to the library: it holds the fault of a failure, or the zone of a success
 * (morva_result_zone), as values with a tag of their layout and a check value that binds them
 * to the other fields, and never a pointer. A result may be copied as bytes, kept, or passed
 * between processes of the same build.
 */
typedef struct morva_result {
  int64_t seconds;
  int32_t nanoseconds;
  int32_t utc_offset;
  uint32_t fields;
  uint32_t warnings;
  int32_t error;
  int32_t error_column;
  int32_t error_length;
  int32_t reserved;
  uint64_t detail[32];
} morva_result;

/*
 * morva_parse: read `text` as the modern reading does. Returns 0 and fills `result`, or -1
 * with the fault in `result`. `options` may be NULL (all defaults: the clock, the process's
 * local zone, MORVA_DST_COMPATIBLE, no flags). Parsing allocates nothing, except that the
 * first text naming a zone of the zone database loads that zone, once for the process.
 */
MORVA_TIME_API int morva_parse(const char* text, const morva_options* options,
                               morva_result* result);

/* A short description of a fault kind ("unknown word"); "" for an unknown kind. */
MORVA_TIME_API const char* morva_error_text(int error);

/*
 * The fault of a failed morva_parse in words, with the values that explain it and its place
 * in `text` (the same text that was parsed): "unknown word 'tomorow' at column 1; did you mean
 * 'tomorrow'?". Written as snprintf writes; returns the length of the whole message. Any other
 * bytes (a zeroed or altered result, one of another build) give a plain message naming the
 * kind of fault alone ("unknown word (the result holds no details of this fault)"); the text
 * is read no further than its NUL, whatever the result says.
 */
MORVA_TIME_API size_t morva_error_message(char* buf, size_t size, const char* text,
                                          const morva_result* result);

/*
 * morva_parse_explain: parse exactly as morva_parse does (same return value and result) and
 * write a report of how the text was read into buf, as morva_getdate_explain does for the
 * compatible reading: line 1 the verdict ("ok: " or "error: "), then the now, the tokens, the
 * items, the steps and warnings.
 */
MORVA_TIME_API int morva_parse_explain(char* buf, size_t size, const char* text,
                                       const morva_options* options, morva_result* result);

/*
 * morva_find: the first date expression in running text (a mail, a chat line, a ticket, a log
 * line) that begins at or after byte offset `from` of the `length` bytes at `text`, which need
 * not end in NUL. Returns 0 with the expression's bytes [*start, *end) and, in `result`,
 * exactly what morva_parse_n gives for those bytes alone (morva_result_zone names its zone);
 * -1 when the rest of the text holds no date (result->error is then MORVA_OK), or for
 * arguments it cannot read (a null text with a non-zero length, `from` past `length`, a null
 * start, end or result, options that morva_parse refuses: MORVA_ERROR_ARGUMENT). To visit
 * every date, call it again from *end:
 *
 *   size_t at = 0, b, e;
 *   morva_result r;
 *   while (morva_find(text, length, at, &o, &b, &e, &r) == 0) {
 *     printf("%.*s -> %lld\n", (int)(e - b), text + b, (long long)r.seconds);
 *     at = e;
 *   }
 *
 * A span is the longest run of text that the modern reading takes as one expression
 * ("tomorrow at 10am", "Tue, 10 Mar 2026 09:15:00 -0500"); a leading "on" or "at" is part of
 * it, "by" and other words are not. Words that are dates only in some uses are taken only
 * where the words around them make them one, numbers only in the shape of a date or a clock
 * time: the finder leaves "May I", "march on", "the sun", "3/4 of", "16:9", "1.2.3",
 * "10.0.0.1", "$10.50", "404" and "it took 3 days" alone; morva-date(1), FINDING DATES, lists
 * its rules. Where a date goes on past what the reading can take ("tomorrow morning", a range
 * "10am-11am"), no part of it is found, rather than a part with another instant. No span
 * crosses a line end, a control byte or a byte outside ASCII. The clock is read once per call
 * when options->has_now is 0; the zone, when options name none, is looked up once per call.
 * The search takes time linear in the text and allocates nothing. Since version 1.2.
 */
MORVA_TIME_API int morva_find(const char* text, size_t length, size_t from,
                              const morva_options* options, size_t* start, size_t* end,
                              morva_result* result);

/*
 * morva_format: write an instant with nanoseconds in a zone (NULL: the process's local zone)
 * through strftime's conversions, with these added: %N the nanoseconds as 9 digits, %3N %6N
 * %9N the fraction to that many digits, and %:z the offset as +hh:mm. Returns the length
 * written, or 0 when the text does not fit in size bytes, the instant cannot be shown (a year
 * beyond 9999 or before 1) or nanoseconds lies outside 0..999999999.
 */
MORVA_TIME_API size_t morva_format(char* buf, size_t size, const char* format, int64_t seconds,
                                   int32_t nanoseconds, const morva_zone* zone);

/* ---- The modern reading for programs and bindings (since 1.2) ---------------------------
 *
 * Texts with their length, many texts at once, and the zone of a result, for callers whose
 * texts do not end in NUL (a column of a data frame, a field of a record) and for bindings that
 * build their language's own zone. Symbol version MORVA_TIME_1.2.
 */

/*
 * morva_parse_n: the `length` bytes at `text` read as morva_parse reads a text; they need not
 * end in NUL, and no byte at or past text + length is read. A NUL among them is a fault
 * (MORVA_ERROR_BYTE) at its column. Otherwise the same return value and result as morva_parse,
 * which is morva_parse_n(text, strlen(text), options, result). A null text is an argument fault
 * (MORVA_ERROR_ARGUMENT), whatever the length; a length of 0 is the empty text.
 * morva_error_message and morva_result_zone take the result as they take morva_parse's.
 */
MORVA_TIME_API int morva_parse_n(const char* text, size_t length, const morva_options* options,
                                 morva_result* result);

/*
 * The batch calls: n texts read with one record of options, as morva_parse_n reads each, with one
 * "now" for all of them (when options->has_now is 0 the clock is read once per call, before the
 * first text) and the zone looked up once. For text i they write seconds[i] and nanoseconds[i]
 * (the instant; 0 and 0 for a text that failed) and errors[i] (MORVA_OK, or the enum morva_error
 * of its fault); any of the three arrays may be NULL when not wanted, and each holds n values.
 * They allocate nothing and return the number of texts that failed, or (size_t)-1, writing
 * nothing, when the arguments cannot be read: options that morva_parse refuses, a null array of
 * texts or offsets (with n > 0), offsets that are negative or decrease, data that is NULL while a
 * text is not empty. For n = 0 they return 0 and read nothing.
 *
 *   morva_parse_batch_offsets32, morva_parse_batch_offsets64: Apache Arrow's layout of a column
 *     of strings: text i is data[offsets[i] .. offsets[i + 1]), so offsets holds n + 1 values.
 *   morva_parse_batch: text i is texts[i] with lengths[i] bytes, or, when lengths is NULL, the
 *     NUL-terminated texts[i]; a null texts[i] is that text's argument fault.
 *
 *   const char* data = "2024-03-10 14:22:012024-03-10T15:00:00Z";
 *   int32_t offsets[] = {0, 19, 39};
 *   int64_t seconds[2];
 *   int32_t errors[2];
 *   size_t failed = morva_parse_batch_offsets32(data, offsets, 2, &o, seconds, NULL, errors);
 */
MORVA_TIME_API size_t morva_parse_batch_offsets32(const char* data, const int32_t* offsets,
                                                  size_t n, const morva_options* options,
                                                  int64_t* seconds, int32_t* nanoseconds,
                                                  int32_t* errors);
MORVA_TIME_API size_t morva_parse_batch_offsets64(const char* data, const int64_t* offsets,
                                                  size_t n, const morva_options* options,
                                                  int64_t* seconds, int32_t* nanoseconds,
                                                  int32_t* errors);
MORVA_TIME_API size_t morva_parse_batch(const char* const* texts, const size_t* lengths, size_t n,
                                        const morva_options* options, int64_t* seconds,
                                        int32_t* nanoseconds, int32_t* errors);

/*
 * morva_result_zone: the zone a successful result of morva_parse, morva_parse_n or
 * morva_parse_explain is in, written into buf as snprintf writes it (cut to size - 1 bytes and
 * NUL-terminated; nothing written when size is 0, and buf may then be NULL); returns the length
 * of the whole name. It is, in this order:
 *   - the name of the zone database that the text named ("10:00 Europe/Paris");
 *   - for a text that gave an offset or an abbreviation ("+05:30", "EST", "Z"), that offset;
 *   - else the options' zone: its name of the zone database ("America/New_York"), "UTC" for
 *     "UTC" and "Z", the offset for a fixed offset ("+05:30");
 *   - for the process's zone (options->zone NULL or "local"), the name of the zone database
 *     that it is loaded from when the call is made: TZ's own name when TZ names a zone file
 *     ("Europe/Dublin", ":Europe/Dublin", or a path into the zone directory), "UTC" for TZ
 *     "" and ":", and with TZ unset the name that /etc/localtime links to when it is a symbolic
 *     link into the zone directory; else (a POSIX TZ text such as "EST5EDT,M3.2.0,M11.1.0",
 *     a copied zone file, or a zone that no longer gives the result's offset) the offset.
 * An offset is written "+05:30", or "+05:30:15" when it has seconds, and an offset of zero as
 * "UTC". So the name is one that Python's zoneinfo.ZoneInfo and PostgreSQL accept, and an
 * offset one for a fixed zone (datetime.timezone). For a failed result, or bytes that are not a
 * result that this library filled, it writes "" and returns 0; it never reads outside the
 * result and the library's own data (and the zone directory, for the process's zone).
 */
MORVA_TIME_API size_t morva_result_zone(char* buf, size_t size, const morva_result* result);

/* ---- The compatible reading: parsing ------------------------------------------------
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

/* ---- Restricted and formatted parsing (compatible) ----------------------------------
 *
 * morva_getdate_restricted: parse as morva_getdate does, then refuse the result when the
 * expression held the wrong kinds of items. A flag counts as set when it is non-zero.
 *
 *   date_only  demands one calendar date and nothing else: no clock time, weekday, zone
 *              or relative item. "2021-02-25" and "20210225" pass (local midnight);
 *              "feb 25 2021 utc", "2021-02-25.10:30" and "2021-02-25 3 days" do not.
 *   time_only  demands a clock time with no date and no weekday; a zone and relative
 *              items are allowed. "10:30pm", "10:30pm utc" and "10:30pm tomorrow" pass;
 *              "tomorrow", "friday 10:30pm" and "2021-02-25.10:30" do not.
 *
 * The flags are tested independently, so with both set every expression is refused.
 * With neither set the result is that of morva_getdate. Returns the instant, or -1 when
 * the parse fails or a demand is not met (the two are not told apart). A null text
 * returns -1.
 */
MORVA_TIME_API int32_t morva_getdate_restricted(const char* text, int date_only, int time_only);

/*
 * morva_getdate_formatted: parse text as morva_getdate does and write the instant into
 * buf with strftime's fmt, in the process's local zone (not in any zone that the text
 * named): "10:30 utc" with "%Y-%m-%d %T %Z" gives the local date and clock time of 10:30
 * UTC today and the local zone's abbreviation.
 *
 *   char out[64];
 *   if (morva_getdate_formatted(out, sizeof out, "next friday", "%A %d %B") == 0) ...
 *
 * Returns 0 with the formatted text in buf, or -1 with a one-line message in buf:
 *   "invalid time value: TEXT"               when the text does not parse;
 *   "time formatting failed for 'TEXT'"      when strftime yields nothing: the result
 *                                            does not fit in size bytes, or is empty.
 * TEXT is the expression exactly as given. Messages follow snprintf's rules: cut to
 * size - 1 bytes and NUL-terminated, and with size 0 nothing is written (buf may then be
 * null; the result is -1, since not even the NUL fits).
 *
 * size is buf's capacity, terminating NUL included. buf belongs to the caller and must
 * not overlap text or fmt. A null buf with a non-zero size, a null text or a null fmt
 * returns -1 and writes nothing.
 */
MORVA_TIME_API int morva_getdate_formatted(char* buf, size_t size, const char* text,
                                           const char* fmt);

/* ---- Durations and timestamps (compatible) ------------------------------------------
 *
 * These render into buffers of the library: the caller gets a pointer to read-only text
 * and owns nothing. The buffers are per thread, one per function, except that
 * morva_time_diffstr and morva_time_valstr share one; a returned pointer stays valid, and
 * its text unchanged, until the same thread calls a function that writes that buffer
 * again. Copy a result before calling the same function (or its buffer partner) again.
 */

/*
 * morva_time_diffstr: a span of seconds as text, by the first form that applies:
 *
 *   a week or more     "%dw%dd %02d:%02d"   weeks, days, hours, minutes: 694861 "1w1d 01:01"
 *   a day or more      "%dd %02d:%02d"      days, hours, minutes:        90061 "1d 01:01"
 *   otherwise          "%02d:%02d:%02d"     hours, minutes, seconds:     3661 "01:01:01"
 *
 * The week and day forms leave the seconds out. The components come from division that
 * truncates toward zero, so a negative span always takes the last form, with each
 * component zero or negative and only the part below one day shown: -90 "00:-1:-30",
 * -3661 "-1:-1:-1", -86400 "00:00:00". Every int32_t value is accepted (INT32_MAX gives
 * "3550w5d 03:14"). Never returns null; a null pointer reads as a span of 0.
 */
MORVA_TIME_API const char* morva_time_diffstr(const int32_t* duration);

/* morva_time_valstr: morva_time_diffstr of the value, in the same buffer. */
MORVA_TIME_API const char* morva_time_valstr(int32_t duration);

/*
 * Timestamps of an instant (any time_t, not only the 32-bit range):
 *
 *   morva_time_isostr          local time, "%Y-%m-%d %T %Z"  "2001-09-08 21:46:40 EDT"
 *   morva_time_isostr_utc      UTC, "%Y-%m-%d-%T"            "2001-09-09-01:46:40"
 *   morva_time_isostr_nolocal  UTC, "%Y-%m-%d %T %Z"         "2001-09-09 01:46:40 GMT"
 *
 * (the examples show the instant 1000000000 with TZ=EST5EDT,M3.2.0,M11.1.0). The local
 * zone is looked up afresh at each call of morva_time_isostr, and %Z is the abbreviation in
 * effect at that instant. The UTC forms read no zone at all (neither TZ nor the system's
 * zone files) and name UTC "GMT", as the C library's gmtime_r does. The year is written as
 * strftime's %Y writes it: as many digits as it has, and a '-' before a year before 1 AD
 * ("0-12-31" is the day before "1-01-01").
 *
 * Each returns its own buffer, so the three can be held at once, or null when the instant is
 * null or its year lies outside INT_MIN + 1900 .. INT_MAX (the years that a broken-down
 * time holds and %Y can print; the largest instant shown is 67767976233532799,
 * "2147483647-12-31-23:59:59" in UTC).
 */
MORVA_TIME_API const char* morva_time_isostr(const time_t* instant);
MORVA_TIME_API const char* morva_time_isostr_utc(const time_t* instant);
MORVA_TIME_API const char* morva_time_isostr_nolocal(const time_t* instant);

/* ---- Extensions of the compatible reading: parsing at a given "now" -----------------
 *
 * morva_getdate_at: parse exactly as morva_getdate does, with the current time given by
 * the caller instead of read from the clock, so that "3 days ago" can be read relative
 * to a record's own time stamp and results are reproducible.
 * morva_getdate(text) equals morva_getdate_at(text, time(NULL)) for every text.
 * A now outside the 32-bit time range returns -1.
 */
MORVA_TIME_API int32_t morva_getdate_at(const char* text, time_t now);

/*
 * morva_getdate_restricted_at, morva_getdate_formatted_at: morva_getdate_restricted and
 * morva_getdate_formatted with the current time given by the caller, as for morva_getdate_at:
 * each equals its clock-reading form called when the clock reads `now`. A now outside the
 * 32-bit time range fails (-1; the formatted form then writes "invalid time value: TEXT").
 * Since version 1.1 (symbol version MORVA_TIME_1.1).
 */
MORVA_TIME_API int32_t morva_getdate_restricted_at(const char* text, int date_only, int time_only,
                                                   time_t now);
MORVA_TIME_API int morva_getdate_formatted_at(char* buf, size_t size, const char* text,
                                              const char* fmt, time_t now);

/*
 * morva_getdate_explain: parse exactly as morva_getdate does, return the same result, and
 * write into buf a report in plain text of how the text was read:
 *
 *   char report[2048];
 *   if (morva_getdate_explain(report, sizeof report, "feb 30") == -1)
 *     fputs(report, stderr);          first line: "error: no February 30 in 2021 (...)"
 *
 * Line 1 is the verdict: "ok: " with the local time, zone abbreviation and epoch seconds of
 * the result ("ok: 2021-02-26 10:00:00 EST (1614351600)"), or "error: " and the cause of the
 * failure with the 1-based column (byte offset) where it arose. Line 2 is the "now" that
 * was used. Line 3 gives the item counts that morva_getdate_restricted judges, in a fixed
 * form that a program may scan:
 *   "counts: clock times %d, dates %d, weekdays %d, zones %d, relative items %d"
 * (for a failed parse, as far as the parse got). Then come the tokens ("tokens:"), one line
 * each with its column, text and kind,
 * the items recognised ("items:") and what each set, the start value and each shift with
 * the instant after it ("start:", "shift:"), and lines beginning "warning: " for readings
 * that surprise people ("next" counting two, "ago" negating earlier items, a signed number
 * after a clock time taken as its zone offset, bare numbers, ignored weekdays and zones,
 * two-digit years). Only lines 1 and 3 have a fixed form; the rest is meant for people and
 * may change between releases. A null text or an out-of-range now gives line 1 alone.
 *
 * buf is filled as snprintf fills it: cut to size - 1 bytes and NUL-terminated when size
 * is at least 1; with size 0 nothing is written and buf may be null. Sections too long for
 * the report's own limits (a few kilobytes each) end with a line saying how many lines were
 * left out. A null text returns -1 with the verdict "error: no text (a null pointer)".
 * The call allocates nothing; the text is only read, and only during the call.
 *
 * morva_getdate_explain_at: the same with the current time given by the caller, as for
 * morva_getdate_at; a now outside the 32-bit time range returns -1 and the verdict says so.
 */
MORVA_TIME_API int32_t morva_getdate_explain(char* buf, size_t size, const char* text);
MORVA_TIME_API int32_t morva_getdate_explain_at(char* buf, size_t size, const char* text,
                                                time_t now);

/*
 * morva_getdate_cause_at: parse exactly as morva_getdate_at does and return the same result.
 * When the result is -1, buf receives the cause of the failure as one line of text without a
 * line end, the same text that follows "error: " in the verdict of morva_getdate_explain_at:
 *
 *   char why[256];
 *   if (morva_getdate_cause_at(why, sizeof why, "feb 30", now) == -1)
 *     fprintf(stderr, "%s\n", why);   "no February 30 in 2021 (the date 'feb 30' at column 1)"
 *
 * On success buf receives an empty string. buf is filled as snprintf fills it (cut to
 * size - 1 bytes; nothing written when size is 0, and buf may then be null). Unlike the
 * explaining call it writes no report, so it costs what the parse costs. A null text or a now
 * outside the 32-bit time range returns -1 and says so. Since version 1.1.
 */
MORVA_TIME_API int32_t morva_getdate_cause_at(char* buf, size_t size, const char* text, time_t now);

/* ---- Build identification record ----------------------------------------------------
 *
 * sw_version_record: which release a build of the library belongs to, what kind of image
 * it is, who built it, when, on which host and in which directory. The layout is fixed at
 * 1860 bytes with the offsets given below, so that a program may read it from the loaded
 * library and a tool may read it straight out of the file. Every member is a byte or an
 * array of bytes, so the layout has no padding on any platform.
 *
 * Each text member holds printable ASCII from its first byte, followed by NUL bytes up to
 * the member's end: every text ends in at least one NUL, and no text runs into the next
 * member. Bytes 6, 8 and 9 are zero.
 *
 *   what_string       "@(#)" label " release " release " built by " build_user
 *                     " on " build_date
 *   banner            four lines, each ended by "\n":
 *                     label " release " release / "Built by " build_user " on " build_date /
 *                     two lines of the notice of rights
 *   host_what_string  "@(#)" full host name with domain ":" build_dir
 *   release           "YYYYMMDD.HHMMSS.<serial>_<build_user>.r<revision>"
 *   build_date        "YYYY-MM-DD HH:MM:SS UTC"
 */
typedef struct sw_version_record {
  char magic[4];               /*    0: "@QVM", no NUL */
  char release_letter;         /*    4: one ASCII letter, such as 'R' */
  unsigned char release_major; /*    5 */
  unsigned char reserved_6;    /*    6: zero */
  unsigned char release_minor; /*    7 */
  unsigned char reserved_8[2]; /*    8: zero */
  char release[128];           /*   10 */
  char image_type[32];         /*  138: such as "Development Image" */
  char build_user[16];         /*  170: the account that ran the build */
  char build_date[32];         /*  186: UTC */
  char what_string[260];       /*  218 */
  char banner[512];            /*  478 */
  char host_what_string[516];  /*  990 */
  char build_host[32];         /* 1506: short name, without domain */
  char build_dir[256];         /* 1538: ends in "/libmorva-time" */
  char label[65];              /* 1794: "LIBMORVA-TIME" */
  unsigned char tail_byte;     /* 1859: 5 */
} sw_version_record;

/*
 * morva_fc97fc89_libmorva_time_sw_version: the record of this build, filled when the
 * library was built. sw_version: a record of the same type and size holding only zero
 * bytes. The library itself never reads, writes or returns either object; they live as
 * long as the library stays loaded. Both are writable data objects; a program has no
 * reason to write them, and nothing changes the filled record while the library is loaded.
 * The size, 1860 bytes, is part of the interface: a program that refers to either object
 * by name gets a copy of that size in its own image when it starts.
 */
extern MORVA_TIME_API sw_version_record morva_fc97fc89_libmorva_time_sw_version;
extern MORVA_TIME_API sw_version_record sw_version;

#ifdef __cplusplus
}
#endif

#endif /* MORVA_TIME_H */
