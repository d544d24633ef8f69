// SPDX-License-Identifier: MIT
// How morva-date's messages show a caller's text: a bounded part of it, with its columns, and
// no byte that a terminal would take as a command; and the one writer of standard error.
#ifndef MORVA_DATE_MESSAGE_TEXT_H
#define MORVA_DATE_MESSAGE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace morva_date {

// The longest text that a message quotes whole.
constexpr std::size_t kQuotedWhole = 64;

// The text in single quotes when it is short; else a part of it around the 1-based `column`
// (the start when 0), with "..." where it is cut and where it lies:
// "'...next fridy 10am...' (columns 4991 to 5054 of 100000 bytes)". Bytes are kept as they
// are; a message is written through print_message or a --tsv field, which escape them.
// `length` is the whole text's length when `text` holds only its start.
std::string quoted(std::string_view text, std::size_t column = 0, std::size_t length = 0);

// The text as a terminal shows it without acting on it: the C0 control bytes as \t, \n, \r or
// \xHH, DEL and the C1 controls (as bytes 0x80..0x9F or as UTF-8) and every byte that is not
// part of valid UTF-8 as \xHH; printable UTF-8 stays as it is.
void append_visible(std::string_view text, std::string* out);

// "morva-date: MESSAGE" and a line end on standard error, the message shown visible.
void print_message(std::string_view message);

}  // namespace morva_date

#endif  // MORVA_DATE_MESSAGE_TEXT_H
