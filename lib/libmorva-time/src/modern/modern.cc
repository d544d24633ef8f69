// SPDX-License-Identifier: MIT
// The modern reading's entry points: options, the parse and its result, the texts of faults,
// and the zones that callers ask for.
#include "modern/modern.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "grammar/parse.h"
#include "modern/fault_record.h"
#include "modern/modern_grammar.h"
#include "modern/modern_resolve.h"
#include "modern/result_zone.h"
#include "modern/stamp_resolve.h"
#include "morva-time.h"
#include "zone/local_time.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

static_assert(sizeof(Fault) <= sizeof(morva_result::detail), "the fault must fit the result");

int error_of(FaultKind k) {
  switch (k) {
    case FaultKind::kNone:
      return MORVA_OK;
    case FaultKind::kUnknownWord:
      return MORVA_ERROR_UNKNOWN_WORD;
    case FaultKind::kNumberTooLarge:
    case FaultKind::kFractionDigits:
    case FaultKind::kRelativeRange:
    case FaultKind::kZoneOffsetRange:
      return MORVA_ERROR_NUMBER;
    case FaultKind::kMonth:
    case FaultKind::kDay:
    case FaultKind::kClock:
    case FaultKind::kYearDay:
    case FaultKind::kWeekDate:
    case FaultKind::kZoneDisagrees:
    case FaultKind::kSecondsDisagree:
      return MORVA_ERROR_INVALID_DATE;
    case FaultKind::kAbbreviationNotInUse:
    case FaultKind::kOffsetInDoubt:
      return MORVA_ERROR_UNKNOWN_ZONE;
    case FaultKind::kYearRange:
    case FaultKind::kYear:
    case FaultKind::kInstant:
    case FaultKind::kResultRange:
      return MORVA_ERROR_RANGE;
    case FaultKind::kTooMany:
      return MORVA_ERROR_REPEATED_ITEM;
    case FaultKind::kUnknownZone:
      return MORVA_ERROR_UNKNOWN_ZONE;
    case FaultKind::kZoneLetter:
      return MORVA_ERROR_ZONE_LETTER;
    case FaultKind::kBadByte:
      return MORVA_ERROR_BYTE;
    case FaultKind::kAmbiguous:
      return MORVA_ERROR_AMBIGUOUS;
    case FaultKind::kSkippedTime:
      return MORVA_ERROR_SKIPPED_TIME;
    case FaultKind::kRepeatedTime:
      return MORVA_ERROR_REPEATED_TIME;
    default:
      return MORVA_ERROR_SYNTAX;
  }
}

int64_t clock_seconds(int32_t* nanos) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  *nanos = static_cast<int32_t>(ts.tv_nsec);
  return static_cast<int64_t>(ts.tv_sec);
}

// The sizes at which a record of an older or of this version ends: on a whole field, never
// inside one (a zone pointer copied in part would be dereferenced).
constexpr std::size_t kRecordEnds[] = {
    offsetof(morva_options, flags) + sizeof(morva_options::flags),
    offsetof(morva_options, dst) + sizeof(morva_options::dst),
    offsetof(morva_options, has_now) + sizeof(morva_options::has_now),
    offsetof(morva_options, now_seconds) + sizeof(morva_options::now_seconds),
    offsetof(morva_options, now_nanoseconds) + sizeof(morva_options::now_nanoseconds),
    offsetof(morva_options, reserved) + sizeof(morva_options::reserved),
    sizeof(morva_options),
};
static_assert(offsetof(morva_options, zone) + sizeof(void*) == sizeof(morva_options),
              "a record ends on its last field");

// A size that some version's record has: one of this version's field ends, or a later and
// larger record, whose size is a whole number of its alignment as every struct's is.
bool record_size(std::size_t size) {
  if (size > sizeof(morva_options)) return size % alignof(morva_options) == 0;
  for (const std::size_t end : kRecordEnds)
    if (size == end) return true;
  return false;
}

}  // namespace

bool modern_options(const morva_options* in, ModernOptions* out, bool* bad, bool look_up_zone) {
  *bad = false;
  morva_options o;
  if (in != nullptr && in->size == sizeof o) {
    o = *in;  // this version's record, the common case
  } else if (morva_options_init(&o); in != nullptr) {
    // Only as much as the caller's record holds; a record too small to hold `size` itself, one
    // whose size ends inside a field, or one larger than any this library knows with a field
    // set that it cannot read, is refused.
    if (!record_size(in->size)) {
      *bad = true;
      return false;
    }
    // A size no version will reach is a record never initialised: refused without reading it.
    constexpr std::size_t kLargestRecord = 4096;
    if (in->size > kLargestRecord) {
      *bad = true;
      return false;
    }
    if (in->size > sizeof o) {
      const auto* tail = reinterpret_cast<const unsigned char*>(in) + sizeof o;
      for (std::size_t i = 0; i < in->size - sizeof o; ++i) {
        if (tail[i] != 0) {
          *bad = true;
          return false;
        }
      }
    }
    const std::size_t n = in->size < sizeof o ? in->size : sizeof o;
    std::memcpy(&o, in, n);
    o.size = sizeof o;
  }
  if (o.dst < MORVA_DST_COMPATIBLE || o.dst > MORVA_DST_REJECT ||
      (o.has_now != 0 && (o.now_nanoseconds < 0 || o.now_nanoseconds > 999999999))) {
    *bad = true;
    return false;
  }
  if (o.has_now != 0) {
    out->now_seconds = o.now_seconds;
    out->now_nanoseconds = o.now_nanoseconds;
  } else {
    out->now_seconds = clock_seconds(&out->now_nanoseconds);
  }
  // One preference for dates without a year, or none.
  const uint32_t prefer =
      o.flags & (MORVA_PARSE_PREFER_PAST | MORVA_PARSE_PREFER_FUTURE | MORVA_PARSE_PREFER_NEAREST);
  if ((prefer & (prefer - 1)) != 0) {
    *bad = true;
    return false;
  }
  out->dst = o.dst;
  out->day_first = (o.flags & MORVA_PARSE_DAY_FIRST) != 0;
  out->strict = (o.flags & MORVA_PARSE_STRICT) != 0;
  out->prefer = prefer == MORVA_PARSE_PREFER_PAST      ? Prefer::kPast
                : prefer == MORVA_PARSE_PREFER_FUTURE  ? Prefer::kFuture
                : prefer == MORVA_PARSE_PREFER_NEAREST ? Prefer::kNearest
                                                       : Prefer::kNone;
  out->zone = nullptr;
  out->platform_local = false;
  out->handle = o.zone;
  out->no_zone = o.zone != nullptr && o.zone->none;
  out->zone_pending = !out->no_zone && (o.zone == nullptr || o.zone->local);
  if (!out->zone_pending && !out->no_zone) out->zone = o.zone->zone;
  if (look_up_zone) finish_options(out);
  return true;
}

void finish_options(ModernOptions* o) {
  if (!o->zone_pending) return;
  // The process's zone as TZ names it now: the engine's, or the platform's for the TZ values
  // that only it reads exactly. LocalTime looks the zone up as every other call does, with
  // tzset for the platform's.
  o->zone = LocalTime().zone();
  o->platform_local = o->zone == nullptr;
  o->zone_pending = false;
}

namespace {

// The kinds of item read, and the number of warnings: what a result says of its text, whether
// it succeeded or not.
void write_items(const ModernFields& f, morva_result* result) {
  result->fields =
      (f.have_date || f.month_day != DayOfMonth::kNone || f.day_word ? MORVA_GAVE_DATE : 0u) |
      (f.have_time ? MORVA_GAVE_TIME : 0u) |
      (f.zone_kind != ZoneGiven::kNone ? MORVA_GAVE_ZONE : 0u) |
      (f.have_weekday ? MORVA_GAVE_WEEKDAY : 0u) | (f.have_relative ? MORVA_GAVE_RELATIVE : 0u) |
      (f.have_epoch ? MORVA_GAVE_EPOCH : 0u);
  result->warnings = static_cast<uint32_t>(f.warnings.count());
}

// What a parse that succeeded writes: the kinds of item read, the warnings and the instant, and
// the zone of the result where the caller keeps the detail area.
void write_success(const char* text, const ModernFields& f, const ModernOptions& o,
                   const ModernInstant& at, morva_result* result, const ModernCall& call) {
  write_items(f, result);
  result->seconds = at.seconds;
  result->nanoseconds = at.nanos;
  result->utc_offset = at.utc_offset;
  if (call.keep_detail) write_result_zone(text, f, o, result);
}

// Every other text: the grammar (or a reader, for an explaining parse none), the resolver, and
// the fault of what fails.
// `stamp` is the fast reader's record of a text it took, or null; with tried, the fast readers
// have been tried on the text already.
int general_parse(const char* text, std::size_t length, const ModernOptions& o,
                  morva_result* result, const ModernCall& call, bool tried, const Stamp* stamp) {
  Parse p(text, CharClasses::ascii(), call.events);
  p.end = text + length;
  ModernFields f;
  ModernInstant at{};
  bool ok = true;
  if (o.no_zone) [[unlikely]] {
    // The options' zone is the handle of a name that names none: no text is read in it.
    Fault fault;
    fault.kind = FaultKind::kUnknownZone;
    fault.values = faults::UnknownZone{true};
    fail(p, fault);
    ok = false;
  } else if (const void* nul = call.measured_by_nul ? nullptr : std::memchr(text, '\0', length);
             nul != nullptr) [[unlikely]] {
    const std::size_t i = p.offset(static_cast<const char*>(nul));
    Fault fault;
    fault.kind = FaultKind::kBadByte;
    fault.at = {i, i + 1};
    fail(p, fault);
    ok = false;
  }
  // An explaining parse shows the grammar's every step, so only an ordinary one may skip it.
  if (ok && stamp != nullptr) {
    stamp_fields(*stamp, &f);
  } else {
    ok = ok && ((call.events == nullptr && !tried && read_modern_stamp(text, length, &f)) ||
                parse_modern(p, o, &f) == 0);
  }
  ok = ok && resolve_modern(p, o, f, &at);
  if (ok && at.warnings.any()) {
    // The resolution's warnings name the abbreviation that several zones use, or the weekday
    // that disagrees with the date.
    if (!f.warnings.any())
      f.warning_at = at.warnings.has(Warning::kAmbiguousZone) ? f.abbreviation.at : f.weekday_span;
    f.warnings.add(at.warnings);
  }
  if (ok && o.strict && f.warnings.any()) {
    Fault fault;
    fault.kind = FaultKind::kAmbiguous;
    fault.at = f.warning_at;
    fault.values = faults::Ambiguous{f.warnings};
    fail(p, fault);
    ok = false;
  }
  if (call.fields_out != nullptr) *call.fields_out = f;
  if (ok) {
    write_success(text, f, o, at, result, call);
    return 0;
  }
  write_items(f, result);
  if (p.fault.kind == FaultKind::kNone) {
    p.fault.kind = FaultKind::kSyntax;  // not reached: every failure records its fault
  }
  // The modern reading names a known word one edit away from an unknown one.
  if (auto* syntax = std::get_if<faults::Syntax>(&p.fault.values))
    syntax->suggest = p.fault.kind == FaultKind::kUnknownWord;
  result->error = error_of(p.fault.kind);
  if (p.fault.at.valid() || p.fault.at.begin > 0) {
    result->error_column = static_cast<int32_t>(p.fault.at.begin + 1);
    result->error_length = static_cast<int32_t>(p.fault.at.end - p.fault.at.begin);
  }
  if (call.keep_detail) write_fault_record(p.fault, result);
  return -1;
}

}  // namespace

int modern_parse_read(const char* text, std::size_t length, const ModernOptions& options,
                      morva_result* result, const ModernCall& call) {
  // The detail area is written only for what reads it: a fault, or the zone of a result.
  std::memset(result, 0, offsetof(morva_result, detail));
  ModernOptions o = options;
  // No text is read in the zone of a handle that names none, not even one with its own offset.
  if (call.events == nullptr && call.fields_out == nullptr && !o.no_zone &&
      o.prefer == Prefer::kNone) {
    StampReading reading;
    reading.zone = o.zone;
    reading.zone_pending = o.zone_pending;
    reading.platform = o.platform_local;
    reading.strict = o.strict;
    reading.handle = o.handle;
    reading.now_seconds = o.now_seconds;
    reading.now_nanoseconds = o.now_nanoseconds;
    Stamp s;
    const StampOutcome done = parse_stamp(text, length, &reading, result, call.keep_detail, &s);
    if (done == StampOutcome::kDone) return 0;
    finish_options(&o);
    return general_parse(text, length, o, result, call, true,
                         done == StampOutcome::kTaken ? &s : nullptr);
  }
  finish_options(&o);
  return general_parse(text, length, o, result, call, false, nullptr);
}

namespace {

// modern_parse_read for a text that the fast readers have already been tried on.
int parse_after_stamp(const char* text, std::size_t length, ModernOptions* o, morva_result* result,
                      const ModernCall& call, const Stamp* stamp) {
  std::memset(result, 0, offsetof(morva_result, detail));
  finish_options(o);
  return general_parse(text, length, *o, result, call, true, stamp);
}

}  // namespace

namespace {

// A timestamp of the fast readers, read with no more of the options than it needs: no clock,
// and the process's zone only for a text read in it. False, for the general path, for every
// other text and for options of another size or out of range (which that path refuses).
StampOutcome parse_stamp_call(const char* text, std::size_t length, const morva_options* options,
                              morva_result* result, bool keep_detail, Stamp* s) {
  StampReading reading;
  if (!stamp_options(options, &reading)) return StampOutcome::kNotTried;
  return parse_stamp(text, length, &reading, result, keep_detail, s);
}

}  // namespace

namespace {

// modern_parse after the fast readers' outcome `done` (s: the record of a text they took).
int parse_rest(const char* text, std::size_t length, const morva_options* options,
               morva_result* result, const ModernCall& call, ModernOptions* options_out,
               StampOutcome done, const Stamp& s) {
  ModernOptions o;
  bool bad = false;
  // The process's zone is looked up only for a text that is read in it.
  if (text == nullptr || !modern_options(options, &o, &bad, options_out != nullptr)) {
    std::memset(result, 0, offsetof(morva_result, detail));
    result->error = MORVA_ERROR_ARGUMENT;
    write_fault_record(Fault(), result);
    return -1;
  }
  if (options_out != nullptr) *options_out = o;
  if (done != StampOutcome::kNotTried)
    return parse_after_stamp(text, length, &o, result, call,
                             done == StampOutcome::kTaken ? &s : nullptr);
  return modern_parse_read(text, length, o, result, call);
}

}  // namespace

int modern_parse(const char* text, std::size_t length, const morva_options* options,
                 morva_result* result, const ModernCall& call, ModernOptions* options_out) {
  if (result == nullptr) return -1;
  // Options that the fast path does not take are decoded, and refused, below.
  Stamp s;
  const StampOutcome done =
      text != nullptr && call.events == nullptr && call.fields_out == nullptr &&
              options_out == nullptr
          ? parse_stamp_call(text, length, options, result, call.keep_detail, &s)
          : StampOutcome::kNotTried;
  if (done == StampOutcome::kDone) return 0;
  return parse_rest(text, length, options, result, call, options_out, done, s);
}

}  // namespace morva::detail

using namespace morva::detail;

extern "C" void morva_options_init(morva_options* options) {
  if (options == nullptr) return;
  std::memset(options, 0, sizeof *options);
  options->size = sizeof *options;
  options->dst = MORVA_DST_COMPATIBLE;
}

extern "C" int morva_parse(const char* text, const morva_options* options, morva_result* result) {
  ModernCall call;
  call.measured_by_nul = true;
  return modern_parse(text, text == nullptr ? 0 : std::strlen(text), options, result, call);
}

namespace morva::detail {
namespace {

// morva_parse_n for every text that the ISO shape's path does not finish.
[[gnu::noinline]] int parse_n_rest(const char* text, size_t length, const morva_options* options,
                                   morva_result* result) {
  if (text == nullptr || result == nullptr) return modern_parse(text, length, options, result, {});
  Stamp s;
  const StampOutcome done = parse_stamp_call(text, length, options, result, true, &s);
  if (done == StampOutcome::kDone) return 0;
  return parse_rest(text, length, options, result, {}, nullptr, done, s);
}

}  // namespace
}  // namespace morva::detail

extern "C" int morva_parse_n(const char* text, size_t length, const morva_options* options,
                             morva_result* result) {
  // The timestamps of the fast readers straight away, the ISO shape first; every other text,
  // and the options that path does not take, as modern_parse reads them.
  if (text != nullptr && result != nullptr && parse_iso_fast(text, length, options, result))
    return 0;
  return parse_n_rest(text, length, options, result);
}

extern "C" const char* morva_error_text(int error) {
  switch (error) {
    case MORVA_OK:
      return "no error";
    case MORVA_ERROR_SYNTAX:
      return "not a date expression";
    case MORVA_ERROR_UNKNOWN_WORD:
      return "unknown word";
    case MORVA_ERROR_NUMBER:
      return "number too large";
    case MORVA_ERROR_INVALID_DATE:
      return "no such date or time";
    case MORVA_ERROR_RANGE:
      return "outside the years 0001 to 9999";
    case MORVA_ERROR_REPEATED_ITEM:
      return "two items of a kind that may occur once";
    case MORVA_ERROR_UNKNOWN_ZONE:
      return "unknown zone";
    case MORVA_ERROR_ZONE_LETTER:
      return "one-letter zone other than Z";
    case MORVA_ERROR_BYTE:
      return "byte outside the language";
    case MORVA_ERROR_AMBIGUOUS:
      return "ambiguous reading refused";
    case MORVA_ERROR_SKIPPED_TIME:
      return "wall time skipped by a change of the clock";
    case MORVA_ERROR_REPEATED_TIME:
      return "wall time repeated by a change of the clock";
    case MORVA_ERROR_ARGUMENT:
      return "invalid argument";
    default:
      return "";
  }
}

extern "C" const morva_zone* morva_zone_get(const char* name) {
  if (name == nullptr) return nullptr;
  return zone_handle(name);
}

extern "C" int morva_zone_find(const char* name, const morva_zone** zone) {
  if (name == nullptr || zone == nullptr) return MORVA_ERROR_ARGUMENT;
  const morva_zone* found = zone_handle(name);
  *zone = found != nullptr ? found : no_zone_handle();
  return found != nullptr ? MORVA_OK : MORVA_ERROR_UNKNOWN_ZONE;
}

extern "C" const char* morva_zone_name(const morva_zone* zone) {
  return zone == nullptr ? "" : zone->name;
}
