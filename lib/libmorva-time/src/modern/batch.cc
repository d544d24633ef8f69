// SPDX-License-Identifier: MIT
// The batch calls of the modern reading: many texts read with one record of options, decoded
// once, with one "now" and one lookup of the zone, each text's instant and fault kind written
// into the caller's arrays. Texts come as Apache Arrow lays out a column of strings (one data
// buffer and n + 1 offsets) or as pointers with lengths.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modern/modern.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

constexpr size_t kUnreadable = static_cast<size_t>(-1);

struct Text {
  const char* data;  // null: a text that cannot be read (a null pointer)
  size_t length;
};

// Reads text(i) for i < n and writes what each gave; the number of texts that failed.
template <typename TextAt>
size_t parse_each(size_t n, const morva_options* options, int64_t* seconds, int32_t* nanoseconds,
                  int32_t* errors, TextAt text_at) {
  ModernOptions o;
  bool bad = false;
  if (!modern_options(options, &o, &bad)) return kUnreadable;
  ModernCall call;
  call.keep_detail = false;
  size_t failed = 0;
  morva_result r;
  for (size_t i = 0; i < n; ++i) {
    const Text t = text_at(i);
    int error = MORVA_ERROR_ARGUMENT;
    if (t.data != nullptr) {
      modern_parse_read(t.data, t.length, o, &r, call);
      error = r.error;
    }
    const bool ok = error == MORVA_OK;
    failed += ok ? 0 : 1;
    if (seconds != nullptr) seconds[i] = ok ? r.seconds : 0;
    if (nanoseconds != nullptr) nanoseconds[i] = ok ? r.nanoseconds : 0;
    if (errors != nullptr) errors[i] = error;
  }
  return failed;
}

// Arrow's offsets: n + 1 of them, none negative, none smaller than the one before; the data
// may be null only when every text is empty.
template <typename Offset>
size_t parse_offsets(const char* data, const Offset* offsets, size_t n,
                     const morva_options* options, int64_t* seconds, int32_t* nanoseconds,
                     int32_t* errors) {
  if (n == 0) return 0;
  if (offsets == nullptr || offsets[0] < 0) return kUnreadable;
  for (size_t i = 0; i < n; ++i)
    if (offsets[i + 1] < offsets[i]) return kUnreadable;
  if (data == nullptr && offsets[n] != offsets[0]) return kUnreadable;
  const char* const base = data != nullptr ? data : "";
  return parse_each(n, options, seconds, nanoseconds, errors, [&](size_t i) {
    const auto begin = static_cast<size_t>(offsets[i]);
    const auto end = static_cast<size_t>(offsets[i + 1]);
    return Text{data != nullptr ? base + begin : base, end - begin};
  });
}

}  // namespace

}  // namespace morva::detail

using namespace morva::detail;

extern "C" size_t morva_parse_batch_offsets32(const char* data, const int32_t* offsets, size_t n,
                                              const morva_options* options, int64_t* seconds,
                                              int32_t* nanoseconds, int32_t* errors) {
  return parse_offsets(data, offsets, n, options, seconds, nanoseconds, errors);
}

extern "C" size_t morva_parse_batch_offsets64(const char* data, const int64_t* offsets, size_t n,
                                              const morva_options* options, int64_t* seconds,
                                              int32_t* nanoseconds, int32_t* errors) {
  return parse_offsets(data, offsets, n, options, seconds, nanoseconds, errors);
}

extern "C" size_t morva_parse_batch(const char* const* texts, const size_t* lengths, size_t n,
                                    const morva_options* options, int64_t* seconds,
                                    int32_t* nanoseconds, int32_t* errors) {
  if (n == 0) return 0;
  if (texts == nullptr) return kUnreadable;
  return parse_each(n, options, seconds, nanoseconds, errors, [&](size_t i) {
    const char* t = texts[i];
    if (t == nullptr) return Text{nullptr, 0};
    return Text{t, lengths != nullptr ? lengths[i] : std::strlen(t)};
  });
}
