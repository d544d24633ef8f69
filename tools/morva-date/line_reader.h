// SPDX-License-Identifier: MIT
// Standard input as lines of at most kLongestLine bytes, whatever their bytes: a NUL inside a
// line stays part of that line (and the caller refuses it) instead of ending it early, and a
// longer line is skipped as it arrives, so that memory never grows with a line.
#ifndef MORVA_DATE_LINE_READER_H
#define MORVA_DATE_LINE_READER_H

#include <cstddef>
#include <memory>
#include <string_view>

namespace morva_date {

// The longest line read, without its line end: 64 KiB, hundreds of times the longest date
// expression (even with comments), and small enough that holding one costs nothing beside
// the library, which the tool's memory stays near.
constexpr std::size_t kLongestLine = 65536;

struct Line {
  // The line without its line feed (and without a carriage return before it), followed by a
  // NUL; for a line past the limit, its first bytes only, with no NUL after them.
  std::string_view text;
  std::size_t number = 0;  // from 1
  bool too_long = false;   // past kLongestLine: skipped, not read
  std::size_t length = 0;  // of the whole line, also one that is too long
};

class LineReader {
 public:
  explicit LineReader(int fd);

  // The next line; false at the end of the input or on a read error. A last line without a
  // line feed still counts. The text stays valid until the next call.
  bool next(Line* line);
  // After next() returned false: the errno of a failed read, or 0 at a plain end of input.
  int error() const { return error_; }

 private:
  // Reads what the input has after the held bytes; false at its end or on an error.
  bool fill();
  // Gives the line held in [start_, end) and moves past its line feed at `end`.
  void take(Line* line, std::size_t end, std::size_t next);
  // The rest of a line that filled the buffer, read and dropped up to its line feed.
  void skip_rest(Line* line);

  int fd_;
  // A line, a CR and a line feed, and a NUL written after the line.
  static constexpr std::size_t kCapacity = kLongestLine + 3;
  std::unique_ptr<char[]> buffer_;
  std::size_t start_ = 0;  // the first byte not yet given
  std::size_t end_ = 0;    // past the last byte read
  std::size_t number_ = 0;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace morva_date

#endif  // MORVA_DATE_LINE_READER_H
