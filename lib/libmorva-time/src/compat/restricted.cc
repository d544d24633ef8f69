// SPDX-License-Identifier: MIT
// Restricted and formatted parsing: the parser's result, refused when the expression held the
// wrong kinds of items, or handed back as text in the caller's strftime format.
#include "compat/restricted.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "compat/compat_parse.h"
#include "compat/getdate.h"
#include "compat/parse_state.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

// Judged by the counts of the parse just run. The flags are independent, so with both set no
// expression passes: time_items cannot be zero and non-zero at once.
bool demands_met(const ParseState& s, int date_only, int time_only) {
  if (date_only != 0 && (s.weekday_items != 0 || s.relative_items != 0 || s.time_items != 0 ||
                         s.zone_items != 0 || s.date_items == 0))
    return false;
  // A time of day may still be read in a named zone or moved by relative items ("10:30pm
  // tomorrow"), so zone and relative counts are not looked at.
  if (time_only != 0 && (s.date_items != 0 || s.weekday_items != 0 || s.time_items == 0))
    return false;
  return true;
}

// The two messages follow snprintf's rules: cut to size - 1 bytes, and with size 0 nothing is
// written (buf may then be null). The text is an argument, never part of the format, so a '%'
// in it is copied as it stands.
void invalid_time_message(char* buf, std::size_t size, const char* text) {
  std::snprintf(buf, size, "invalid time value: %s", text);
}

void formatting_failed_message(char* buf, std::size_t size, const char* text) {
  std::snprintf(buf, size, "time formatting failed for '%s'", text);
}

// strftime's %s asks mktime for the instant, and its %Z of a zone without a name asks tzset for
// one: both make the C library open what TZ names, which the zone engine reads without
// blocking and may have refused (a FIFO there would block strftime for ever). The two plain
// conversions are therefore written into the format first, as strftime writes them from a
// broken-down time that came from the same instant: the instant in decimal, and the name,
// which is empty. Every other conversion reads only the broken-down time. A format too long
// for the copy is handed over as it is.
const char* without_zone_queries(const char* fmt, int64_t t, const std::tm& local, char* out,
                                 std::size_t size) {
  const bool nameless = local.tm_zone == nullptr || local.tm_zone[0] == '\0';
  std::size_t n = 0;
  for (const char* f = fmt; *f != '\0'; ++f) {
    char piece[24] = {f[0], '\0'};
    std::size_t skip = 0;
    if (f[0] == '%' && f[1] == 's') {
      std::snprintf(piece, sizeof piece, "%lld", static_cast<long long>(t));
      skip = 1;
    } else if (f[0] == '%' && f[1] == 'Z' && nameless) {
      piece[0] = '\0';
      skip = 1;
    } else if (f[0] == '%' && f[1] != '\0') {
      piece[1] = f[1];  // "%%" and every other conversion stay as they are
      piece[2] = '\0';
      skip = 1;
    }
    const std::size_t length = std::strlen(piece);
    if (n + length >= size) return fmt;
    std::memcpy(out + n, piece, length);
    n += length;
    f += skip;
  }
  out[n] = '\0';
  return out;
}

}  // namespace

int32_t getdate_restricted_at(const char* text, int date_only, int time_only, int64_t now) {
  // The parse runs whatever the flags, since it is the parse that sets the counts.
  CompatParse p = thread_parse(text, nullptr, Record::kLean);  // the counts decide, not the fault
  const int32_t result = getdate_parse(p, now);
  keep_for_yyparse(p.s);
  if (result == -1) return -1;
  return demands_met(p.s, date_only, time_only) ? result : -1;
}

int getdate_formatted_at(char* buf, std::size_t size, const char* text, const char* fmt,
                         int64_t now) {
  if (text == nullptr || fmt == nullptr || (buf == nullptr && size != 0)) return -1;
  // A failure has one message, whatever its cause.
  CompatParse p = thread_parse(text, nullptr, Record::kLean);
  // A successful parse never yields -1 (an instant of -1 comes back as 0), so this is exact.
  const int32_t t = getdate_parse(p, now);
  keep_for_yyparse(p.s);
  if (t == -1) {
    invalid_time_message(buf, size, text);
    return -1;
  }
  // Shown in the process's zone, whatever zone the expression named. A zero-byte buffer has no
  // room even for the NUL, and strftime returns 0 both for output that does not fit and for an
  // empty result; a conversion that fails is reported the same way.
  std::tm local{};
  char format[512];
  if (size == 0 || !p.local.to_local(t, &local) ||
      std::strftime(buf, size, without_zone_queries(fmt, t, local, format, sizeof format),
                    &local) == 0) {
    formatting_failed_message(buf, size, text);
    return -1;
  }
  return 0;
}

}  // namespace morva::detail

extern "C" int32_t morva_getdate_restricted(const char* text, int date_only, int time_only) {
  return morva::detail::getdate_restricted_at(text, date_only, time_only,
                                              static_cast<int64_t>(std::time(nullptr)));
}

extern "C" int morva_getdate_formatted(char* buf, size_t size, const char* text, const char* fmt) {
  return morva::detail::getdate_formatted_at(buf, size, text, fmt,
                                             static_cast<int64_t>(std::time(nullptr)));
}

extern "C" int32_t morva_getdate_restricted_at(const char* text, int date_only, int time_only,
                                               time_t now) {
  return morva::detail::getdate_restricted_at(text, date_only, time_only,
                                              static_cast<int64_t>(now));
}

extern "C" int morva_getdate_formatted_at(char* buf, size_t size, const char* text, const char* fmt,
                                          time_t now) {
  return morva::detail::getdate_formatted_at(buf, size, text, fmt, static_cast<int64_t>(now));
}
