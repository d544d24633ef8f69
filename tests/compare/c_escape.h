// SPDX-License-Identifier: MIT
// Texts shown as C string literals, so that blanks, control characters and bytes 0x80..0xFF in
// a generated text can be seen, and the text copied into a test as it stands.
#ifndef MORVA_COMPARE_C_ESCAPE_H
#define MORVA_COMPARE_C_ESCAPE_H

#include <cstddef>
#include <string>

namespace morva::compare {

// `n` bytes of `p` between double quotes, with \", \\, \n, \t, \r and \xHH for the rest of the
// bytes outside printable ASCII; a hex escape that a hex digit follows is closed with "" so
// that the literal means the same bytes.
std::string c_escaped(const char* p, std::size_t n);

}  // namespace morva::compare

#endif  // MORVA_COMPARE_C_ESCAPE_H
