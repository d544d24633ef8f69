// SPDX-License-Identifier: MIT
// The date of a mail message as its Date: line writes it, "Sun, 10 Mar 2024 14:22:01 -0500"
// (the weekday and the seconds optional), read straight into the fields of a parse.
#ifndef MORVA_TIME_MAIL_DATE_H
#define MORVA_TIME_MAIL_DATE_H

#include "compat/compat_parse.h"
#include "text/fixed_digits.h"

namespace morva::detail {

// When the whole text is such a date, leaves the parse exactly as the grammar would (fields,
// item counts, item places, read position) and returns true; otherwise returns false and
// changes nothing, and the grammar reads the text.
bool read_mail_date(CompatParse& p);

// Whether the text can be such a date at all: three letters, a comma and a blank, or a day of
// one or two digits and three bytes between two blanks (the month). Most texts are told apart
// by their first bytes, before a call; "3 weeks ago" by its sixth. Each byte is read only once
// those before it are known not to be the text's NUL.
inline bool may_be_mail_date(const char* t) {
  if (ascii_digit(t[0])) {
    const char* month = t[1] == ' ' ? t + 2 : ascii_digit(t[1]) && t[2] == ' ' ? t + 3 : nullptr;
    return month != nullptr && month[0] != '\0' && month[1] != '\0' && month[2] != '\0' &&
           month[3] == ' ';
  }
  return t[0] != '\0' && t[1] != '\0' && t[2] != '\0' && t[3] == ',' && t[4] == ' ';
}

}  // namespace morva::detail

#endif  // MORVA_TIME_MAIL_DATE_H
