// SPDX-License-Identifier: MIT
// The text of morva-date --help.
#ifndef MORVA_DATE_HELP_TEXT_H
#define MORVA_DATE_HELP_TEXT_H

namespace morva_date {

extern const char kHelpText[];

}  // namespace morva_date

#endif  // MORVA_DATE_HELP_TEXT_H
