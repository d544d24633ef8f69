// SPDX-License-Identifier: MIT
// The compatible reading (--compat): each expression read by morva_getdate_at and its family,
// and printed as morva-date has always printed it.
#ifndef MORVA_DATE_COMPAT_READING_H
#define MORVA_DATE_COMPAT_READING_H

#include "results.h"

namespace morva_date {

// The instant of one expression, under --date-only or --time-only if given, in the default
// form, the UTC form of -u or the strftime format of -f.
bool print_compat(const Options& opts, const char* text, Results* results);
// morva_getdate_explain_at's report of one expression.
bool explain_compat(const Options& opts, const char* text, Results* results);

}  // namespace morva_date

#endif  // MORVA_DATE_COMPAT_READING_H
