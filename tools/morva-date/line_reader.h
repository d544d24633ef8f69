// SPDX-License-Identifier: MIT
// Standard input as whole lines, whatever their length or bytes: a NUL inside a line stays
// part of that line (and the caller refuses it) instead of ending it early.
#ifndef MORVA_DATE_LINE_READER_H
#define MORVA_DATE_LINE_READER_H

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace morva_date {

class LineReader {
 public:
  explicit LineReader(std::FILE* stream) : stream_(stream) {}
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  LineReader(LineReader&&) = delete;
  LineReader& operator=(LineReader&&) = delete;

  // The next line without its line feed (and without a carriage return before it); false at
  // the end of the input or on a read error. A last line without a line feed still counts.
  // The text stays valid until the next call.
  bool next(std::string_view* line);
  // After next() returned false: the errno of a failed read, or 0 at a plain end of input.
  int error() const { return error_; }

 private:
  std::FILE* stream_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  int error_ = 0;
};

}  // namespace morva_date

#endif  // MORVA_DATE_LINE_READER_H
