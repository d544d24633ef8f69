// SPDX-License-Identifier: MIT
// printf into a std::string, for the tool's messages, which quote texts of any length.
#ifndef MORVA_DATE_TEXT_FORMAT_H
#define MORVA_DATE_TEXT_FORMAT_H

#include <string>

namespace morva_date {

__attribute__((format(printf, 1, 2))) std::string format(const char* fmt, ...);

}  // namespace morva_date

#endif  // MORVA_DATE_TEXT_FORMAT_H
