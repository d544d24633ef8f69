// SPDX-License-Identifier: MIT
// Fuzz target for the parsing entry points. The input is
//
//   byte 0   bit 0 date_only, bit 1 time_only, bits 2-3 the local zone, bits 4-5 the pinned now
//   byte 1   the size of the output buffer of morva_getdate_formatted (0..255)
//   rest     the expression, then a NUL, then the strftime format, then perhaps a NUL and a
//            byte that pins now instead: 1..12 an end of a range (of 64 bits, of 32 bits and
//            a second past each, of the reading's years), 13..255 the next 8 bytes
//
// Besides the sanitizers' own findings it checks what must hold for every text:
// - no result is ever INT32_MIN or INT32_MAX, and a pinned-now parse is repeatable;
// - morva_getdate equals morva_getdate_restricted without flags and morva_getdate_at with the
//   clock's second, a restricted result is -1 or the plain one, and both flags refuse all;
// - morva_getdate_formatted returns 0 exactly when the text parsed and strftime produced text,
//   and leaves in the buffer exactly what strftime or the failure message gives, NUL-terminated
//   within size, writing nothing beyond it (the buffer is a heap block of exactly size bytes).
// - morva_getdate_explain_at returns the pinned-now result, its verdict agrees, and its report
//   is cut to the same buffer size as snprintf would cut it.
// The clock-reading calls are compared only when the clock's second did not change around
// them, so a tick in between can never raise a false alarm.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_environment.h"
#include "morva-time.h"

namespace {

// A plain day, the epoch itself, and the last seconds of the range.
constexpr std::time_t kNows[] = {1623767025, 0, 2147483646, 2147400000};
// The ends that a pinned now may take: of 64 bits, of 32 bits and a second past each, the
// first and last instants of the years the reading takes (1901-12-13 20:45:52 and
// 2038-01-19 03:14:07), and the years 0001 and 9999.
constexpr std::time_t kEnds[] = {INT64_MIN,
                                 INT64_MAX,
                                 INT32_MIN,
                                 INT32_MAX,
                                 int64_t{INT32_MIN} - 1,
                                 int64_t{INT32_MAX} + 1,
                                 -1,
                                 INT32_MIN + 1,
                                 INT32_MAX - 1,
                                 -62135596800,
                                 253402300799,
                                 int64_t{1} << 40};

bool in_result_range(int32_t r) {
  return r != std::numeric_limits<int32_t>::min() && r != std::numeric_limits<int32_t>::max();
}

// What morva_getdate_formatted must leave for a parse result of t, in a buffer of size bytes.
std::string expected_output(int32_t t, std::size_t size, const char* text, const char* fmt,
                            int* rc) {
  std::unique_ptr<char[]> out(new char[size + 1]);
  out[0] = '\0';
  if (t == -1) {
    *rc = -1;
    std::snprintf(out.get(), size, "invalid time value: %s", text);
    return out.get();
  }
  const std::time_t instant = t;
  std::tm tm{};
  if (size > 0 && localtime_r(&instant, &tm) != nullptr &&
      std::strftime(out.get(), size, fmt, &tm) != 0) {
    *rc = 0;
    return out.get();
  }
  *rc = -1;
  std::snprintf(out.get(), size, "time formatting failed for '%s'", text);
  return out.get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  use_fuzz_zone(kFuzzZones[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int date_only = data[0] & 1;
  const int time_only = (data[0] >> 1) & 1;
  // Bits 2, 3 and 6 choose the zone, bit 7 the locale.
  const char* zone = kFuzzZones[((data[0] >> 2) & 3) | ((data[0] >> 4) & 4)];
  use_fuzz_locale((data[0] & 0x80) != 0);
  std::time_t pinned = kNows[(data[0] >> 4) & 3];
  const std::size_t buf_size = data[1];

  // The expression ends at the first NUL; the format is what follows it.
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t nul = rest.find('\0');
  const std::string text = rest.substr(0, nul);
  const std::string fmt = nul == std::string::npos ? std::string("%Y-%m-%d %T %Z")
                                                   : std::string(rest.c_str() + nul + 1);
  const std::size_t now_at = nul == std::string::npos ? rest.size() : nul + 1 + fmt.size() + 1;
  if (now_at < rest.size()) {
    const auto choice = static_cast<uint8_t>(rest[now_at]);
    if (choice >= 1 && choice <= std::size(kEnds)) {
      pinned = kEnds[choice - 1];
    } else if (choice > std::size(kEnds) && rest.size() - now_at > sizeof(int64_t)) {
      int64_t raw = 0;
      std::memcpy(&raw, rest.data() + now_at + 1, sizeof raw);
      pinned = static_cast<std::time_t>(raw);
    }
  }

  use_fuzz_zone(zone);

  const int32_t at = morva_getdate_at(text.c_str(), pinned);
  FUZZ_CHECK(in_result_range(at));

  // Exactly size bytes on the heap, filled with a non-NUL byte, so that a missing NUL and
  // every write past the end show.
  std::unique_ptr<char[]> buf(new char[buf_size]);
  std::memset(buf.get(), 'Z', buf_size);

  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const int32_t plain = morva_getdate(text.c_str());
    const int32_t unrestricted = morva_getdate_restricted(text.c_str(), 0, 0);
    const int32_t restricted = morva_getdate_restricted(text.c_str(), date_only, time_only);
    const int32_t both = morva_getdate_restricted(text.c_str(), 1, 1);
    const int32_t at_clock = morva_getdate_at(text.c_str(), before);
    std::memset(buf.get(), 'Z', buf_size);
    const int rc = morva_getdate_formatted(buf.get(), buf_size, text.c_str(), fmt.c_str());
    const std::time_t after = std::time(nullptr);

    FUZZ_CHECK(in_result_range(plain));
    FUZZ_CHECK(in_result_range(restricted));
    FUZZ_CHECK(both == -1);
    FUZZ_CHECK(rc == 0 || rc == -1);
    if (buf_size > 0) FUZZ_CHECK(std::memchr(buf.get(), '\0', buf_size) != nullptr);
    if (before != after) continue;  // the clock ticked: the calls may have seen two nows

    FUZZ_CHECK(unrestricted == plain);
    FUZZ_CHECK(at_clock == plain);
    FUZZ_CHECK(restricted == -1 || restricted == plain);
    int expected_rc = 0;
    const std::string expected =
        expected_output(plain, buf_size, text.c_str(), fmt.c_str(), &expected_rc);
    FUZZ_CHECK(rc == expected_rc);
    if (buf_size > 0) FUZZ_CHECK(expected == buf.get());
    break;
  }

  // The explaining parse returns what the ordinary one returns, with a verdict that says which,
  // and cuts its report to the buffer: NUL-terminated within size, nothing written beyond.
  {
    std::unique_ptr<char[]> report(new char[buf_size]);
    std::memset(report.get(), 'Z', buf_size);
    FUZZ_CHECK(morva_getdate_explain_at(report.get(), buf_size, text.c_str(), pinned) == at);
    if (buf_size > 0) FUZZ_CHECK(std::memchr(report.get(), '\0', buf_size) != nullptr);
    static char full[65536];
    FUZZ_CHECK(morva_getdate_explain_at(full, sizeof full, text.c_str(), pinned) == at);
    FUZZ_CHECK(std::strncmp(full, at == -1 ? "error: " : "ok: ", at == -1 ? 7 : 4) == 0);
    if (buf_size > 0) {
      const std::size_t kept = std::min(std::strlen(full), buf_size - 1);
      FUZZ_CHECK(std::strlen(report.get()) == kept);
      FUZZ_CHECK(std::memcmp(full, report.get(), kept) == 0);
    }
    FUZZ_CHECK(morva_getdate_explain_at(nullptr, 0, text.c_str(), pinned) == at);
  }

  // A null buffer of size 0 has no room for anything and must not be touched.
  FUZZ_CHECK(morva_getdate_formatted(nullptr, 0, text.c_str(), fmt.c_str()) == -1);

  // Nothing of the calls in between may leak into a parse with the same pinned now.
  FUZZ_CHECK(morva_getdate_at(text.c_str(), pinned) == at);
  return 0;
}
