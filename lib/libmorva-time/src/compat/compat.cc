// SPDX-License-Identifier: MIT
// The compatible surface that works on a per-thread record: the fields of the thread's last
// parse, kept for the exported grammar function morva_getdate_yyparse, and the entry points
// morva_getdate and morva_getdate_at. Every parse runs on its own stack; the record is written
// once, when a parse has finished.
#include <cstdint>
#include <ctime>

#include "compat/compat_parse.h"
#include "compat/getdate.h"
#include "compat/parse_state.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

// constinit: the record needs no dynamic initialisation, so no per-access initialisation
// wrapper is made (and none is left for a program to supply as a weak symbol).
constinit thread_local ParseState last_parse{};

int32_t getdate_at(const char* text, int64_t now) {
  CompatParse p = thread_parse(text, nullptr, Record::kLean);  // the caller gets the instant alone
  const int32_t result = getdate_parse(p, now);
  keep_for_yyparse(p.s);
  return result;
}

}  // namespace

void keep_for_yyparse(const ParseState& s) { last_parse = s; }

}  // namespace morva::detail

// Each exported call looks at the zone setting once, so that a change of TZ between calls is
// seen; every conversion is a reentrant one.
extern "C" int32_t morva_getdate(const char* text) {
  return morva::detail::getdate_at(text, static_cast<int64_t>(std::time(nullptr)));
}

extern "C" int32_t morva_getdate_at(const char* text, time_t now) {
  return morva::detail::getdate_at(text, static_cast<int64_t>(now));
}

// The grammar alone, on the fields that this thread's last parse left. That parse no longer
// refers to its text, so the grammar reads an empty expression and changes nothing.
extern "C" int morva_getdate_yyparse(void) {
  using namespace morva::detail;
  CompatParse p = thread_parse("");
  p.s = last_parse;
  const int result = parse_expression(p);
  keep_for_yyparse(p.s);
  return result;
}
