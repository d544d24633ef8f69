// SPDX-License-Identifier: MIT
// Lines of standard input through read(2) into one buffer of a fixed size, each handed out in
// place and ended with a NUL.
#include "line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morva_date {

LineReader::LineReader(int fd) : fd_(fd), buffer_(new char[kCapacity]) {}

bool LineReader::fill() {
  if (at_end_) return false;
  // The last byte stays free for the NUL after a last line without a line feed.
  for (;;) {
    const ssize_t n = read(fd_, buffer_.get() + end_, kCapacity - 1 - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno != 0 ? errno : EIO;
    at_end_ = true;
    return false;
  }
}

void LineReader::take(Line* line, std::size_t end, std::size_t next) {
  char* text = buffer_.get() + start_;
  std::size_t size = end - start_;
  // A carriage return counts as part of a CRLF line end only, as a line feed follows it.
  if (next > end && size > 0 && text[size - 1] == '\r') --size;
  text[size] = '\0';
  line->text = std::string_view(text, size);
  line->length = size;
  line->too_long = size > kLongestLine;
  if (line->too_long) line->text = line->text.substr(0, kLongestLine);
  start_ = next;
}

void LineReader::skip_rest(Line* line) {
  // The first bytes stay at the buffer's start for the message; the rest is read after them
  // and dropped, a buffer at a time.
  constexpr std::size_t kKept = 256;
  std::size_t length = end_;
  end_ = kKept;
  for (;;) {
    if (!fill()) break;
    const char* from = buffer_.get() + kKept;
    const auto* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - kKept));
    if (feed != nullptr) {
      const auto at = static_cast<std::size_t>(feed - buffer_.get());
      length += at - kKept;
      // What follows the line feed is the start of the next line.
      std::memmove(buffer_.get() + kKept, feed + 1, end_ - at - 1);
      end_ = kKept + (end_ - at - 1);
      break;
    }
    length += end_ - kKept;
    end_ = kKept;
  }
  line->text = std::string_view(buffer_.get(), kKept);
  line->length = length;
  line->too_long = true;
  start_ = kKept;
}

bool LineReader::next(Line* line) {
  for (;;) {
    char* held = buffer_.get() + start_;
    const auto* feed = static_cast<const char*>(std::memchr(held, '\n', end_ - start_));
    if (feed != nullptr) {
      const auto at = static_cast<std::size_t>(feed - buffer_.get());
      line->number = ++number_;
      take(line, at, at + 1);
      return true;
    }
    // No line feed among the held bytes: they move to the buffer's start, and more are read.
    if (start_ > 0) {
      std::memmove(buffer_.get(), held, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    if (end_ == kCapacity - 1) {
      line->number = ++number_;
      skip_rest(line);
      return true;
    }
    if (!fill()) {
      if (end_ == start_ || error_ != 0) return false;
      line->number = ++number_;
      take(line, end_, end_);
      return true;
    }
  }
}

}  // namespace morva_date
