// SPDX-License-Identifier: MIT
// An instant with nanoseconds written in a zone: strftime's conversions, and the fraction of a
// second (%N, %3N, %6N, %9N) and the offset with a colon (%:z) that strftime lacks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "modern/format.h"

#include "civil/civil.h"
#include "morva-time.h"
#include "zone/local_time.h"
#include "zone/zone.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

// The broken-down time of an instant in a zone (null: the process's zone, as TZ says now).
bool zone_tm(const morva_zone* z, int64_t seconds, std::tm* out) {
  if (z != nullptr && z->none) return false;
  if (z != nullptr && !z->local) return zone_local_tm(*z->zone, seconds, out);
  return LocalTime().to_local(seconds, out);
}

// Two digits of a value 0..99.
void two_digits(char* out, int v) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
}

// The numeric conversions that every locale writes alike, written here rather than by strftime
// ("%m", "%d", "%H", "%M", "%S", "%T", "%w", and "%4Y" for the years 0001..9999): n bytes into
// out, or 0 for a conversion left to strftime.
std::size_t plain_number(const char* conversion, std::size_t length, const std::tm& tm, char* out) {
  if (length == 3 && conversion[1] == '4' && conversion[2] == 'Y') {
    const int year = tm.tm_year + 1900;
    two_digits(out, year / 100);
    two_digits(out + 2, year % 100);
    return 4;
  }
  if (length != 2) return 0;
  switch (conversion[1]) {
    case 'm':
      two_digits(out, tm.tm_mon + 1);
      return 2;
    case 'd':
      two_digits(out, tm.tm_mday);
      return 2;
    case 'H':
      two_digits(out, tm.tm_hour);
      return 2;
    case 'M':
      two_digits(out, tm.tm_min);
      return 2;
    case 'S':
      two_digits(out, tm.tm_sec);
      return 2;
    case 'T':
      two_digits(out, tm.tm_hour);
      out[2] = ':';
      two_digits(out + 3, tm.tm_min);
      out[5] = ':';
      two_digits(out + 6, tm.tm_sec);
      return 8;
    case 'w':
      out[0] = static_cast<char>('0' + tm.tm_wday);
      return 1;
    default:
      return 0;
  }
}

// Appends n bytes; false when they do not fit with the NUL.
bool put(char* buf, std::size_t size, std::size_t* len, const char* s, std::size_t n) {
  if (*len + n + 1 > size) return false;
  std::memcpy(buf + *len, s, n);
  *len += n;
  buf[*len] = '\0';
  return true;
}

}  // namespace

std::size_t format_instant(char* buf, std::size_t size, const char* format, int64_t seconds,
                           int32_t nanos, const morva_zone* zone) {
  if (buf == nullptr || size == 0 || format == nullptr || nanos < 0 || nanos > 999999999) return 0;
  buf[0] = '\0';
  std::tm tm{};
  if (!zone_tm(zone, seconds, &tm)) return 0;
  const int64_t year = int64_t{tm.tm_year} + 1900;
  if (year < 1 || year > 9999) return 0;

  std::size_t len = 0;
  // The format is cut into runs of text for strftime and the conversions it lacks. A run is
  // kept after one plain byte, which strftime copies as it is: 0 from the run with it means
  // only that the text does not fit, where 0 from the run alone may also be an empty text
  // (%p in a locale without it).
  constexpr char kMarker = 'x';
  char run[256] = {kMarker};
  constexpr std::size_t kRunStart = 1;
  std::size_t run_len = kRunStart;
  // A run of plain text alone is copied as it is, as strftime would copy it.
  bool run_converts = false;
  const auto flush = [&]() {
    if (run_len == kRunStart) return true;
    run[run_len] = '\0';
    const std::size_t plain = run_len - kRunStart;
    run_len = kRunStart;
    if (!run_converts) return put(buf, size, &len, run + kRunStart, plain);
    run_converts = false;
    // Written in place, so that no run is cut at a buffer of its own.
    const std::size_t n = std::strftime(buf + len, size - len, run + kRunStart, &tm);
    if (n > 0) {
      len += n;
      return true;
    }
    buf[len] = '\0';
    char probe[2];
    return std::strftime(probe, sizeof probe, run, &tm) == 1;
  };
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      if (run_len + 1 >= sizeof run && !flush()) return 0;
      run[run_len++] = *p;
      continue;
    }
    // A conversion: flags, a width, an E or O modifier, then its letter.
    const char* q = p + 1;
    while (*q == '_' || *q == '-' || *q == '0' || *q == '^' || *q == '#') ++q;
    int width = 0;
    while (*q >= '0' && *q <= '9' && width < 100) width = width * 10 + (*q++ - '0');
    if (*q == 'E' || *q == 'O') ++q;
    if (*q == 'N') {
      if (!flush()) return 0;
      char frac[16];
      std::snprintf(frac, sizeof frac, "%09d", nanos);
      const std::size_t n = width == 0 || width > 9 ? 9 : static_cast<std::size_t>(width);
      if (!put(buf, size, &len, frac, n)) return 0;
      p = q;
      continue;
    }
    if (q == p + 1 && (*q == 'Y' || *q == 'F')) {
      // The year with at least four digits, as ISO 8601 writes it: strftime gives "1" for the
      // year 1.
      if (!flush()) return 0;
      char date[32];
      if (*q == 'Y')
        std::snprintf(date, sizeof date, "%04lld", static_cast<long long>(year));
      else
        std::snprintf(date, sizeof date, "%04lld-%02d-%02d", static_cast<long long>(year),
                      tm.tm_mon + 1, tm.tm_mday);
      if (!put(buf, size, &len, date, std::strlen(date))) return 0;
      p = q;
      continue;
    }
    if (q == p + 1 && *q == 's') {
      // The seconds themselves: strftime would compute them again from the broken-down time
      // through mktime, in the process's zone rather than this one.
      if (!flush()) return 0;
      char number[32];
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(seconds));
      if (!put(buf, size, &len, number, std::strlen(number))) return 0;
      p = q;
      continue;
    }
    if (*q == 'Z' && (q == p + 1 || tm.tm_zone == nullptr || tm.tm_zone[0] == '\0')) {
      // The zone's own name. strftime would give the same, but for an empty name it calls tzset
      // to look in tzname, and tzset opens what TZ names: a FIFO there blocks it for ever.
      if (!flush()) return 0;
      const char* name = tm.tm_zone != nullptr ? tm.tm_zone : "";
      if (!put(buf, size, &len, name, std::strlen(name))) return 0;
      p = q;
      continue;
    }
    if (q == p + 1 && (q[0] == 'z' || (q[0] == ':' && q[1] == 'z'))) {
      if (!flush()) return 0;
      const bool colon = q[0] == ':';
      const long off = tm.tm_gmtoff;
      const long a = off < 0 ? -off : off;
      char z[32];
      if (!colon) {
        // strftime's %z cuts the seconds of an offset (a local mean time's) and so names another
        // instant: they are kept, +hhmmss, as Python's %z writes them.
        if (a % 60 != 0)
          std::snprintf(z, sizeof z, "%c%02ld%02ld%02ld", off < 0 ? '-' : '+', a / 3600,
                        a / 60 % 60, a % 60);
        else
          std::snprintf(z, sizeof z, "%c%02ld%02ld", off < 0 ? '-' : '+', a / 3600, a / 60 % 60);
        if (!put(buf, size, &len, z, std::strlen(z))) return 0;
        p = q;
        continue;
      }
      // An offset with seconds (the local mean time of most zones before 1900) keeps them, so
      // that the text names the instant: "-00:10:09" rather than "-00:10".
      if (a % 60 != 0)
        std::snprintf(z, sizeof z, "%c%02ld:%02ld:%02ld", off < 0 ? '-' : '+', a / 3600,
                      a / 60 % 60, a % 60);
      else
        std::snprintf(z, sizeof z, "%c%02ld:%02ld", off < 0 ? '-' : '+', a / 3600, a / 60 % 60);
      if (!put(buf, size, &len, z, std::strlen(z))) return 0;
      p = q + 1;
      continue;
    }
    const std::size_t n = static_cast<std::size_t>(q - p) + (*q != '\0' ? 1 : 0);
    char digits[8];
    if (const std::size_t d = plain_number(p, n, tm, digits); d != 0) {
      // Joined to the run's text, so that a pattern of these alone calls strftime not at all.
      if (run_len + d >= sizeof run && !flush()) return 0;
      std::memcpy(run + run_len, digits, d);
      run_len += d;
      p += n - 1;
      continue;
    }
    // Any other conversion goes to strftime whole, "%%" included.
    if (run_len + n >= sizeof run && !flush()) return 0;
    // A conversion longer than a run (hundreds of flags) is refused rather than cut.
    if (kRunStart + n >= sizeof run) return 0;
    std::memcpy(run + run_len, p, n);
    run_len += n;
    run_converts = true;
    p += n - 1;
  }
  if (!flush()) return 0;
  return len;
}

}  // namespace morva::detail

extern "C" size_t morva_format(char* buf, size_t size, const char* format, int64_t seconds,
                               int32_t nanoseconds, const morva_zone* zone) {
  return morva::detail::format_instant(buf, size, format, seconds, nanoseconds, zone);
}
