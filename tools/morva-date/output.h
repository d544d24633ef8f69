// SPDX-License-Identifier: MIT
// The checked writer through which everything morva-date prints on standard output goes: the
// first write that fails is reported on standard error, once, and from then on every write is
// refused, so that the tool stops instead of writing on into a full disk or a closed pipe.
#ifndef MORVA_DATE_OUTPUT_H
#define MORVA_DATE_OUTPUT_H

#include <cstdio>
#include <string_view>

namespace morva_date {

class Output {
 public:
  explicit Output(std::FILE* stream) : stream_(stream) {}

  // Each returns false once any write has failed.
  bool write(std::string_view text);
  bool line(std::string_view text);  // the text and a line feed
  // One field of a tab-separated line: a backslash, tab, line feed, carriage return and every
  // other control byte are written as escapes (\\ \t \n \r \xHH), so that a field never
  // splits its line or its columns.
  bool field(std::string_view text);

  // Flushes and closes the stream; false (after the message) when anything failed.
  bool finish();
  // True once a write has failed.
  bool failed() const { return failed_; }
  // Reports, once, that the stream cannot be written, and refuses writes from then on.
  void fail(int error);

 private:
  bool check();

  std::FILE* stream_;
  bool failed_ = false;
};

// The text with control bytes escaped as Output::field writes them.
void append_escaped(std::string_view text, std::string* out);

}  // namespace morva_date

#endif  // MORVA_DATE_OUTPUT_H
