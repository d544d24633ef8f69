// SPDX-License-Identifier: MIT
// The checked writer of standard output and the escapes of tab-separated fields.
#include "output.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace morva_date {

void Output::fail(int error) {
  if (failed_) return;
  failed_ = true;
  std::fprintf(stderr, "morva-date: write error: %s\n", std::strerror(error));
}

// stdio reports a failed write of its buffer only through the stream's error flag and errno,
// at whichever call happened to flush; both are read right after each call.
bool Output::check() {
  if (failed_) return false;
  if (std::ferror(stream_) != 0) {
    fail(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

bool Output::write(std::string_view text) {
  if (failed_) return false;
  errno = 0;
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream_);
  return check();
}

bool Output::line(std::string_view text) { return write(text) && write("\n"); }

bool Output::field(std::string_view text) {
  std::string escaped;
  append_escaped(text, &escaped);
  return write(escaped);
}

bool Output::finish() {
  if (failed_) return false;
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
    fail(errno != 0 ? errno : EIO);
    return false;
  }
  errno = 0;
  // Closing is the last chance to hear of a failed write (a file system may report it there).
  if (std::fclose(stream_) != 0) {
    fail(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

void append_escaped(std::string_view text, std::string* out) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out->append("\\\\");
        break;
      case '\t':
        out->append("\\t");
        break;
      case '\n':
        out->append("\\n");
        break;
      case '\r':
        out->append("\\r");
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out->append("\\x");
          out->push_back(kHex[byte >> 4]);
          out->push_back(kHex[byte & 0xf]);
        } else {
          out->push_back(c);
        }
    }
  }
}

}  // namespace morva_date
