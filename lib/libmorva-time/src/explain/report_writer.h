// SPDX-License-Identifier: MIT
// Bounded text writers for the explain report: they fill fixed buffers and never allocate.
#ifndef MORVA_TIME_REPORT_WRITER_H
#define MORVA_TIME_REPORT_WRITER_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace morva::detail {

// Whole lines into a fixed buffer: a line that does not fit is left out entirely and counted,
// so that a report is never cut in the middle of a line. Once a line has been left out the
// writer is full: every later line is only counted, without being formatted, so that a text of
// any length costs the report no more than its first lines.
class LineWriter {
 public:
  LineWriter(char* storage, size_t capacity) : buf_(storage), cap_(capacity) { buf_[0] = '\0'; }

  void begin() {
    mark_ = len_;
    overflow_ = full();
  }

  // Whether lines are only counted from now on; a caller may skip preparing a line's values.
  bool full() const { return dropped_ > 0; }

  __attribute__((format(printf, 2, 3))) void add(const char* fmt, ...) {
    if (overflow_) return;
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf_ + len_, cap_ - len_, fmt, ap);
    va_end(ap);
    if (n < 0 || static_cast<size_t>(n) >= cap_ - len_) {
      overflow_ = true;
      return;
    }
    len_ += static_cast<size_t>(n);
  }

  // Text quoted from the caller's input: bytes that would not print are shown as '?', and a
  // long text is shortened, so that one line never takes more than a screen.
  void add_text(const char* p, size_t n) {
    constexpr size_t kShown = 48;
    const size_t shown = n > kShown ? kShown - 3 : n;
    for (size_t i = 0; i < shown && !overflow_; ++i) {
      const auto c = static_cast<unsigned char>(p[i]);
      put(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (shown < n) add("...");
  }

  void end() {
    put('\n');
    if (overflow_) {
      len_ = mark_;
      buf_[len_] = '\0';
      ++dropped_;
    }
  }

  const char* data() const { return buf_; }
  size_t size() const { return len_; }
  size_t dropped() const { return dropped_; }

 private:
  void put(char c) {
    if (overflow_ || len_ + 1 >= cap_) {
      overflow_ = true;
      return;
    }
    buf_[len_++] = c;
    buf_[len_] = '\0';
  }

  char* buf_;
  size_t cap_;
  size_t len_ = 0;
  size_t mark_ = 0;
  size_t dropped_ = 0;
  bool overflow_ = false;
};

// The caller's buffer, filled the way snprintf fills it: cut to size - 1 bytes, always
// NUL-terminated when size > 0, untouched when size is 0.
class CutWriter {
 public:
  CutWriter(char* buf, size_t size) : buf_(buf), size_(size) {
    if (size_ > 0) buf_[0] = '\0';
  }
  void append(const char* p, size_t n) {
    if (size_ == 0) return;
    const size_t room = size_ - 1 - len_;
    const size_t take = n < room ? n : room;
    std::memcpy(buf_ + len_, p, take);
    len_ += take;
    buf_[len_] = '\0';
  }
  void append(const char* s) { append(s, std::strlen(s)); }
  // Whether nothing more fits.
  bool full() const { return size_ == 0 || len_ + 1 >= size_; }

 private:
  char* buf_;
  size_t size_;
  size_t len_ = 0;
};

}  // namespace morva::detail

#endif  // MORVA_TIME_REPORT_WRITER_H
