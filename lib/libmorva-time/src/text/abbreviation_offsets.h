// SPDX-License-Identifier: MIT
// Every zone abbreviation of the zone database (2025b) with each offset it has had, in
// seconds east of UTC: written by make_abbreviation_offsets.py, not by hand. LMT and the
// numeric abbreviations are not in it.
#ifndef MORVA_TIME_ABBREVIATION_OFFSETS_H
#define MORVA_TIME_ABBREVIATION_OFFSETS_H

#include <cstdint>

namespace morva::detail {

// Pairs lower-case zone abbreviations with UTC offsets, as constant data with no code that runs.
// An abbreviation used with several offsets has one row for each, so a name alone does not pick a
// row: "ist" has four, from 2079 to 19800. The rows carry no daylight flag, because the offset is
// already the whole distance from UTC: "edt" is -14400, four hours behind. The tables of
// vocabulary.h differ here, counting minutes west and marking daylight zones by their token.
struct AbbreviationOffset {
  // Points at a string literal, so it ends in NUL, lives as long as the program and is never
  // freed. A byte-by-byte comparison matches only if the caller's word has been put in lower case
  // first.
  const char* name;  // lower case
  // Positive is ahead of UTC: 19800 is 5 * 3600 + 1800, or +05:30. Seconds are needed because some
  // offsets are not whole minutes, as -9052 for "ndt", which is 2 h 30 min 52 s behind. Sixteen
  // signed bits would be too few, since "nzdt" has 46800.
  int32_t offset;
};

// Sorted by name and then by offset, so the rows of one name stand together. A search that stops
// at the first match sees only the lowest offset: for "cst" it gets -21600 and misses -18000 and
// 28800. To see them all, read on until the name changes. A binary search on the name relies on
// this order too.
inline constexpr AbbreviationOffset kAbbreviationOffsets[] = {
    {"acdt", 37800},  {"acst", 32400},  {"acst", 34200}, {"addt", -7200},  {"admt", 9320},
    {"adt", -10800},  {"aedt", 39600},  {"aest", 36000}, {"ahdt", -32400}, {"ahst", -36000},
    {"akdt", -28800}, {"akst", -32400}, {"amt", -13840}, {"amt", 1172},    {"amt", 5692},
    {"amt", 9332},    {"apt", -32400},  {"apt", -10800}, {"ast", -36000},  {"ast", -14400},
    {"awdt", 32400},  {"awst", 28800},  {"awt", -32400}, {"awt", -10800},  {"bdst", 7200},
    {"bdt", -36000},  {"bmt", -17776},  {"bmt", -15558}, {"bmt", -3996},   {"bmt", 1050},
    {"bmt", 1786},    {"bmt", 6264},    {"bmt", 10656},  {"bmt", 24124},   {"bmt", 25632},
    {"bst", -39600},  {"bst", -12756},  {"bst", -11958}, {"bst", 3600},    {"cast", 10800},
    {"cat", 7200},    {"cdt", -18000},  {"cdt", -14400}, {"cdt", 32400},   {"cemt", 10800},
    {"cest", 7200},   {"cet", 3600},    {"chst", 36000}, {"cmt", -19176},  {"cmt", -16356},
    {"cmt", -16060},  {"cmt", -15408},  {"cmt", -14640}, {"cmt", 3020},    {"cmt", 6900},
    {"cpt", -18000},  {"cst", -21600},  {"cst", -18000}, {"cst", 28800},   {"cwt", -18000},
    {"dmt", -1521},   {"east", 14400},  {"eat", 10800},  {"edt", -14400},  {"eest", 10800},
    {"eet", 7200},    {"emt", -26248},  {"ept", -14400}, {"est", -18000},  {"ewt", -14400},
    {"ffmt", -14660}, {"fmt", -4056},   {"fmt", -3180},  {"gdt", 39600},   {"gmt", 0},
    {"gst", 36000},   {"hdt", -34200},  {"hdt", -32400}, {"hkst", 32400},  {"hkt", 28800},
    {"hkwt", 30600},  {"hmt", -19776},  {"hmt", -6872},  {"hmt", 5989},    {"hmt", 21200},
    {"hpt", -34200},  {"hst", -37800},  {"hst", -36000}, {"hwt", -34200},  {"iddt", 14400},
    {"idt", 10800},   {"imt", 7016},    {"imt", 25025},  {"ist", 2079},    {"ist", 3600},
    {"ist", 7200},    {"ist", 19800},   {"jdt", 36000},  {"jmt", -1368},   {"jmt", 8440},
    {"jst", 32400},   {"kdt", 34200},   {"kdt", 36000},  {"kmt", -18430},  {"kmt", -14696},
    {"kmt", 5736},    {"kmt", 7324},    {"kst", 30600},  {"kst", 32400},   {"lst", 9394},
    {"mdst", 16279},  {"mdt", -21600},  {"mest", 7200},  {"met", 3600},    {"mmt", -20712},
    {"mmt", -13491},  {"mmt", -2670},   {"mmt", -2588},  {"mmt", 6600},    {"mmt", 9017},
    {"mmt", 9079},    {"mmt", 17640},   {"mmt", 19172},  {"mmt", 19270},   {"mmt", 28656},
    {"mpt", -21600},  {"msd", 14400},   {"msk", 10800},  {"msk", 14400},   {"mst", -25200},
    {"mst", 12679},   {"mwt", -21600},  {"nddt", -5400}, {"ndt", -9052},   {"ndt", -9000},
    {"npt", -36000},  {"npt", -9000},   {"nst", -39600}, {"nst", -12652},  {"nst", -12600},
    {"nst", 4772},    {"nwt", -36000},  {"nwt", -9000},  {"nzdt", 46800},  {"nzmt", 41400},
    {"nzst", 43200},  {"nzst", 45000},  {"pdt", -25200}, {"pdt", 32400},   {"pkst", 21600},
    {"pkt", 18000},   {"plmt", 25590},  {"pmmt", 35312}, {"pmt", -13252},  {"pmt", -13236},
    {"pmt", 561},     {"pmt", 3464},    {"pmt", 13505},  {"pmt", 26240},   {"ppmt", -17340},
    {"ppt", -25200},  {"pst", -28800},  {"pst", 28800},  {"pwt", -25200},  {"qmt", -18840},
    {"rmt", 2996},    {"rmt", 5794},    {"rmt", 23087},  {"sast", 5400},   {"sast", 7200},
    {"sast", 10800},  {"sdmt", -16800}, {"set", 3614},   {"sjmt", -20173}, {"smt", -16965},
    {"smt", -13884},  {"smt", 8160},    {"smt", 24925},  {"sst", -39600},  {"tbmt", 10751},
    {"tmt", 5940},    {"tmt", 12344},   {"utc", 0},      {"wast", 7200},   {"wat", 3600},
    {"wemt", 7200},   {"west", 3600},   {"west", 7200},  {"wet", 0},       {"wet", 3600},
    {"wib", 25200},   {"wit", 32400},   {"wita", 28800}, {"wmt", 5040},    {"yddt", -25200},
    {"ydt", -28800},  {"ypt", -28800},  {"yst", -32400}, {"ywt", -28800},  {"zmt", 8460},
    {"zmt", 8470},
};

}  // namespace morva::detail

#endif  // MORVA_TIME_ABBREVIATION_OFFSETS_H
