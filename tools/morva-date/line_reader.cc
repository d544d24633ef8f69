// SPDX-License-Identifier: MIT
// Whole lines of standard input through getline, which keeps NUL bytes and any length.
#include "line_reader.h"

#include <cerrno>
#include <cstdlib>

namespace morva_date {

LineReader::~LineReader() { std::free(buffer_); }

bool LineReader::next(std::string_view* line) {
  errno = 0;
  const ssize_t length = getline(&buffer_, &capacity_, stream_);
  if (length < 0) {
    error_ = std::ferror(stream_) != 0 ? (errno != 0 ? errno : EIO) : 0;
    return false;
  }
  auto size = static_cast<std::size_t>(length);
  // A carriage return counts as part of a CRLF line end only, as a line feed follows it.
  if (size > 0 && buffer_[size - 1] == '\n') {
    --size;
    if (size > 0 && buffer_[size - 1] == '\r') --size;
  }
  *line = std::string_view(buffer_, size);
  return true;
}

}  // namespace morva_date
