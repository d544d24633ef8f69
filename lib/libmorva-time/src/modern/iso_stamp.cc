// SPDX-License-Identifier: MIT
// Most texts that programs hand the modern reading are timestamps of one shape:
//   yyyy-mm-dd('T'|'t'|' ')hh:mm[:ss[('.'|',')f{1,9}]][' '](Z|z|±hh[:mm]|±hhmm)?
// (RFC 3339, ISO 8601's extended form, and the log line's "2024-03-10 14:22:01 -0500"). For
// them the general scanner and grammar (a dozen tokens, each classified and matched against
// every rule that a number can begin) cost several times what the rest of the parse does. This
// reader takes that shape and nothing else, byte by byte, and fills the fields as the grammar
// would; anything else, or anything odd inside the shape (a fraction of ten digits, an offset's
// minutes past 59), goes to the grammar, which also says what is wrong. Its test checks that
// both give the same fields over every text one edit away from these.
#include "modern/iso_stamp.h"

#include "modern/modern_timestamp.h"

namespace morva::detail {

bool read_iso_stamp(const StampBytes& t, Stamp* s) { return read_iso(t, s); }

}  // namespace morva::detail
