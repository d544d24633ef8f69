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
// blocking and may have refused (a FIFO there would block strftime for ever). The two
// conversions are therefore written into the format first, as strftime writes them from a
// broken-down time that came from the same instant: the instant in decimal, and the name,
// which is empty. Every other conversion reads only the broken-down time and is copied whole.
//
// A conversion is read as the C library reads it: '%', flags among "_-0^#", a width, an 'E' or
// 'O', then its letter, so that "%5%s" is a padded '%' and a letter s, not a %s. Of the flags
// only the padding matters to a number or an empty name: '0' pads with zeros before the sign,
// any other with blanks. A format too long for the copy is handed over as it is.
class FormatCopy {
 public:
  FormatCopy(char* out, std::size_t size) : out_(out), size_(size) {}
  bool put(const char* piece, std::size_t length) {
    if (length >= size_ - n_) return false;
    std::memcpy(out_ + n_, piece, length);
    n_ += length;
    return true;
  }
  bool pad(char c, std::size_t count) {
    if (count >= size_ - n_) return false;
    std::memset(out_ + n_, c, count);
    n_ += count;
    return true;
  }
  const char* finish() {
    out_[n_] = '\0';
    return out_;
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t n_ = 0;
};

const char* without_zone_queries(const char* fmt, int64_t t, const std::tm& local, char* out,
                                 std::size_t size) {
  const bool nameless = local.tm_zone == nullptr || local.tm_zone[0] == '\0';
  char number[24];
  const int number_length = std::snprintf(number, sizeof number, "%lld", static_cast<long long>(t));
  FormatCopy copy(out, size);
  const char* f = fmt;
  while (*f != '\0') {
    if (*f != '%') {
      if (!copy.put(f, 1)) return fmt;
      ++f;
      continue;
    }
    const char* conversion = f++;
    char padding = ' ';
    for (; *f != '\0' && std::strchr("_-0^#", *f) != nullptr; ++f)
      if (*f == '0' || *f == '_' || *f == '-') padding = *f == '0' ? '0' : ' ';
    std::size_t width = 0;
    for (; *f >= '0' && *f <= '9'; ++f)
      width = width > size ? width : width * 10 + static_cast<std::size_t>(*f - '0');
    if (*f == 'E' || *f == 'O') ++f;
    const bool seconds = *f == 's';
    if (seconds || (*f == 'Z' && nameless)) {
      const std::size_t length = seconds ? static_cast<std::size_t>(number_length) : 0;
      if (width > length && !copy.pad(padding, width - length)) return fmt;
      if (!copy.put(number, length)) return fmt;
      ++f;
      continue;
    }
    if (*f != '\0') ++f;  // every other conversion, "%%" too, stays as it stands
    if (!copy.put(conversion, static_cast<std::size_t>(f - conversion))) return fmt;
  }
  return copy.finish();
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
