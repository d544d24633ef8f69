// SPDX-License-Identifier: MIT
// Bounded quotes of a caller's text, and the escapes that keep terminal commands out of
// standard error.
#include "message_text.h"

#include <cstdio>

#include "text_format.h"

namespace morva_date {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `text`, or 0: no overlong forms, no
// surrogates, nothing past U+10FFFF.
std::size_t utf8_length(std::string_view text) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t n = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < n) return 0;
  const auto b1 = static_cast<unsigned char>(text[1]);
  if (b1 < low || b1 > high) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (!continuation(static_cast<unsigned char>(text[i]))) return 0;
  return n;
}

void append_hex(unsigned char byte, std::string* out) {
  constexpr char kHex[] = "0123456789abcdef";
  out->append("\\x");
  out->push_back(kHex[byte >> 4]);
  out->push_back(kHex[byte & 0xf]);
}

}  // namespace

std::string quoted(std::string_view text, std::size_t column, std::size_t length) {
  if (length < text.size()) length = text.size();
  std::string out = "'";
  if (length <= kQuotedWhole) {
    out.append(text);
    out += '\'';
    return out;
  }
  // A part that starts a quarter of its length before the column, within the text held, and
  // is cut at the starts of UTF-8 sequences.
  std::size_t begin = column > kQuotedWhole / 4 ? column - 1 - kQuotedWhole / 4 : 0;
  if (begin + kQuotedWhole > text.size())
    begin = text.size() > kQuotedWhole ? text.size() - kQuotedWhole : 0;
  std::size_t end = begin + kQuotedWhole < text.size() ? begin + kQuotedWhole : text.size();
  while (begin > 0 && continuation(static_cast<unsigned char>(text[begin]))) --begin;
  while (end < text.size() && continuation(static_cast<unsigned char>(text[end]))) --end;
  if (begin > 0) out += "...";
  out.append(text.substr(begin, end - begin));
  if (end < length) out += "...";
  out += "'";
  out += format(" (columns %zu to %zu of %zu bytes)", begin + 1, end, length);
  return out;
}

void append_visible(std::string_view text, std::string* out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out->push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      out->append(byte == '\t' ? "\\t" : byte == '\n' ? "\\n" : "\\r");
      ++i;
      continue;
    }
    const std::size_t n = byte >= 0x80 ? utf8_length(text.substr(i)) : 0;
    // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8.
    const bool c1 = n == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (n == 0 || c1) {
      append_hex(byte, out);
      ++i;
      continue;
    }
    out->append(text.substr(i, n));
    i += n;
  }
}

void print_message(std::string_view message) {
  std::string line = "morva-date: ";
  append_visible(message, &line);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace morva_date
