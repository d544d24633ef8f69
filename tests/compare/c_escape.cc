// SPDX-License-Identifier: MIT
// C string literals of arbitrary bytes.
#include "c_escape.h"

#include <cstddef>
#include <string>

namespace morva::compare {

namespace {

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string c_escaped(const char* p, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // True just after a \xHH escape, the one case where the next byte can change how the escape
  // reads.
  bool after_hex = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i];
    const auto byte = static_cast<unsigned char>(c);
    // C takes as many hex digits as follow \x, so byte 0x01 and then 'a' must come out as
    // "\x01""a".
    if (after_hex && is_hex_digit(c)) out += "\"\"";
    after_hex = false;
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
      continue;
    }
    out += "\\x";
    // High digit first: 0xE9 gives 14 and 9, so \xe9. The unsigned byte keeps both indexes within
    // 0..15.
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
    after_hex = true;
  }
  out += '"';
  return out;
}

}  // namespace morva::compare
