// SPDX-License-Identifier: MIT
// printf into a std::string: measured first, then written once.
#include "text_format.h"

#include <cstdarg>
#include <cstdio>

namespace morva_date {

std::string format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return out;
}

}  // namespace morva_date
