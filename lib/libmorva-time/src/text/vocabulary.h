// SPDX-License-Identifier: MIT
// The words of the expression language: month and weekday names, zone names, units of
// relative time, relative and ordinal words, and one-letter zone names. Each table is an
// ordered list; a lookup walks it from the top and the first entry that matches wins.
#ifndef MORVA_TIME_VOCABULARY_H
#define MORVA_TIME_VOCABULARY_H

#include <cstdint>

#include "text/tokens.h"

namespace morva::detail {

// Maps lower-case words to the token and number that the scanner hands to the grammar. All the
// tables share this one row type, and the token decides how the value is read: a month or weekday
// number, minutes west of UTC, a plain count, or a length in months, minutes or seconds. Words
// that mean the same to the grammar therefore differ only in value, as "today" and "tomorrow" do
// with 0 and 1440 minutes. The tables are compile-time constants with no state, so reading them
// needs no set-up and no locking.
struct WordEntry {
  // A string literal in lower case, ended by NUL and never freed. Input has to be folded to lower
  // case before it is compared byte by byte, or "March" would not match "march".
  const char* name;
  // A Token from tokens.h, held as a plain int. It belongs to the row and not to the table:
  // kMonthDayWords mixes TOK_MONTH_NAME with TOK_WEEKDAY, and kOtherWords gives "third" the
  // TOK_NUMBER kind with value 3, while "tomorrow" is a TOK_MINUTE_UNIT like "day".
  int token;
  // Has no meaning without the token: 60 is an hour under TOK_MINUTE_UNIT but a zone one hour
  // behind UTC under TOK_ZONE. Zone values are positive to the west, so seconds east are value *
  // -60: "est" with 300 gives -18000. A daylight zone holds the offset of its standard time: "edt"
  // has 300 just as "est" does, and only TOK_DST_ZONE tells the two apart.
  int32_t value;
};

// 1440. It is counted in minutes because the rows that use it, "day", "tomorrow" and "yesterday",
// carry TOK_MINUTE_UNIT; another scale here would put them out of step with "hour", which is
// written as a bare 60.
constexpr int32_t kMinutesPerDay = 24 * 60;
// 7 * 1440 = 10080. "week" uses it as it is and "fortnight" doubles it to 20160, so both stay
// whole multiples of "day".
constexpr int32_t kMinutesPerWeek = 7 * kMinutesPerDay;

// Months count from 1 and weekdays from 0 for Sunday, so a weekday agrees with tm_wday of struct
// tm while a month is one more than tm_mon. The longer short forms, such as "sept", "tues" and
// "thurs", have rows of their own, each with the value of its full name, so it makes no difference
// which of the two a lookup meets first.
inline constexpr WordEntry kMonthDayWords[] = {
    {"january", TOK_MONTH_NAME, 1},   {"february", TOK_MONTH_NAME, 2},
    {"march", TOK_MONTH_NAME, 3},     {"april", TOK_MONTH_NAME, 4},
    {"may", TOK_MONTH_NAME, 5},       {"june", TOK_MONTH_NAME, 6},
    {"july", TOK_MONTH_NAME, 7},      {"august", TOK_MONTH_NAME, 8},
    {"september", TOK_MONTH_NAME, 9}, {"sept", TOK_MONTH_NAME, 9},
    {"october", TOK_MONTH_NAME, 10},  {"november", TOK_MONTH_NAME, 11},
    {"december", TOK_MONTH_NAME, 12}, {"sunday", TOK_WEEKDAY, 0},
    {"monday", TOK_WEEKDAY, 1},       {"tuesday", TOK_WEEKDAY, 2},
    {"tues", TOK_WEEKDAY, 2},         {"wednesday", TOK_WEEKDAY, 3},
    {"wednes", TOK_WEEKDAY, 3},       {"thursday", TOK_WEEKDAY, 4},
    {"thur", TOK_WEEKDAY, 4},         {"thurs", TOK_WEEKDAY, 4},
    {"friday", TOK_WEEKDAY, 5},       {"saturday", TOK_WEEKDAY, 6},
};

// Minutes west of UTC. TOK_ZONE names a standard-time zone, TOK_DST_ZONE a daylight-time
// zone; every name occurs once, so the order decides no lookup.
inline constexpr WordEntry kZoneWords[] = {
    // 0
    {"gmt", TOK_ZONE, 0},
    {"ut", TOK_ZONE, 0},
    {"utc", TOK_ZONE, 0},
    {"wet", TOK_ZONE, 0},
    {"west", TOK_DST_ZONE, 0},
    {"bst", TOK_DST_ZONE, 0},
    // 60
    {"azot", TOK_ZONE, 60},
    {"cvt", TOK_ZONE, 60},
    {"egt", TOK_ZONE, 60},
    {"wat", TOK_ZONE, 60},
    // 120
    {"at", TOK_ZONE, 120},
    {"brst", TOK_ZONE, 120},
    {"fnt", TOK_ZONE, 120},
    {"uyst", TOK_ZONE, 120},
    {"wgst", TOK_ZONE, 120},
    {"hat", TOK_ZONE, 120},
    {"pmdt", TOK_DST_ZONE, 120},
    // 180
    {"amst", TOK_ZONE, 180},
    {"art", TOK_ZONE, 180},
    {"brt", TOK_ZONE, 180},
    {"clst", TOK_ZONE, 180},
    {"fkst", TOK_ZONE, 180},
    {"gft", TOK_ZONE, 180},
    {"haa", TOK_ZONE, 180},
    {"pmst", TOK_ZONE, 180},
    {"pyst", TOK_ZONE, 180},
    {"srt", TOK_ZONE, 180},
    {"uyt", TOK_ZONE, 180},
    {"wgt", TOK_ZONE, 180},
    {"hnt", TOK_ZONE, 180},
    {"adt", TOK_DST_ZONE, 180},
    // 210
    {"nft", TOK_ZONE, 210},
    {"nst", TOK_ZONE, 210},
    {"ndt", TOK_DST_ZONE, 210},
    // 240
    {"ast", TOK_ZONE, 240},
    {"amt", TOK_ZONE, 240},
    {"bot", TOK_ZONE, 240},
    {"clt", TOK_ZONE, 240},
    {"fkt", TOK_ZONE, 240},
    {"gyt", TOK_ZONE, 240},
    {"hae", TOK_ZONE, 240},
    {"hna", TOK_ZONE, 240},
    {"pyt", TOK_ZONE, 240},
    {"hlv", TOK_ZONE, 240},
    {"vet", TOK_ZONE, 240},
    // 300
    {"cot", TOK_ZONE, 300},
    {"est", TOK_ZONE, 300},
    {"easst", TOK_ZONE, 300},
    {"ect", TOK_ZONE, 300},
    {"et", TOK_ZONE, 300},
    {"hac", TOK_ZONE, 300},
    {"hne", TOK_ZONE, 300},
    {"pet", TOK_ZONE, 300},
    {"edt", TOK_DST_ZONE, 300},
    // 360
    {"cst", TOK_ZONE, 360},
    {"galt", TOK_ZONE, 360},
    {"har", TOK_ZONE, 360},
    {"hnc", TOK_ZONE, 360},
    {"cdt", TOK_DST_ZONE, 360},
    // 420
    {"mst", TOK_ZONE, 420},
    {"hap", TOK_ZONE, 420},
    {"hnr", TOK_ZONE, 420},
    {"mdt", TOK_DST_ZONE, 420},
    // 480
    {"hay", TOK_ZONE, 480},
    {"hnp", TOK_ZONE, 480},
    {"pst", TOK_ZONE, 480},
    {"pt", TOK_ZONE, 480},
    {"akdt", TOK_DST_ZONE, 480},
    {"pdt", TOK_DST_ZONE, 480},
    // 540
    {"akst", TOK_ZONE, 540},
    {"gamt", TOK_ZONE, 540},
    {"hny", TOK_ZONE, 540},
    {"mart", TOK_ZONE, 540},
    {"yst", TOK_ZONE, 540},
    {"hadt", TOK_DST_ZONE, 540},
    {"ydt", TOK_DST_ZONE, 540},
    // 600
    {"ckt", TOK_ZONE, 600},
    {"hst", TOK_ZONE, 600},
    {"cat", TOK_ZONE, 600},
    {"ahst", TOK_ZONE, 600},
    {"hast", TOK_ZONE, 600},
    {"taht", TOK_ZONE, 600},
    {"tkt", TOK_ZONE, 600},
    {"hdt", TOK_DST_ZONE, 600},
    // 660
    {"nut", TOK_ZONE, 660},
    {"nt", TOK_ZONE, 660},
    // 720
    {"idlw", TOK_ZONE, 720},
    // -60
    {"cet", TOK_ZONE, -60},
    {"met", TOK_ZONE, -60},
    {"mewt", TOK_ZONE, -60},
    {"swt", TOK_ZONE, -60},
    {"fwt", TOK_ZONE, -60},
    {"mez", TOK_ZONE, -60},
    {"wesz", TOK_ZONE, -60},
    {"wst", TOK_ZONE, -60},
    {"cest", TOK_DST_ZONE, -60},
    {"mest", TOK_DST_ZONE, -60},
    {"sst", TOK_DST_ZONE, -60},
    {"fst", TOK_DST_ZONE, -60},
    // -120
    {"idt", TOK_ZONE, -120},
    {"eet", TOK_ZONE, -120},
    {"mesz", TOK_ZONE, -120},
    {"sast", TOK_ZONE, -120},
    // -180
    {"bt", TOK_ZONE, -180},
    {"msk", TOK_ZONE, -180},
    {"eat", TOK_ZONE, -180},
    {"eest", TOK_ZONE, -180},
    {"irst", TOK_ZONE, -180},
    {"ist", TOK_DST_ZONE, -180},
    {"msd", TOK_DST_ZONE, -180},
    // -210
    {"it", TOK_ZONE, -210},
    // -240
    {"aft", TOK_ZONE, -240},
    {"azt", TOK_ZONE, -240},
    {"samt", TOK_ZONE, -240},
    {"get", TOK_ZONE, -240},
    {"kuyt", TOK_ZONE, -240},
    {"mut", TOK_ZONE, -240},
    {"ret", TOK_ZONE, -240},
    {"sct", TOK_ZONE, -240},
    {"irdt", TOK_DST_ZONE, -240},
    // -300
    {"aqtt", TOK_ZONE, -300},
    {"pkt", TOK_ZONE, -300},
    {"azst", TOK_ZONE, -300},
    {"mvt", TOK_ZONE, -300},
    {"mawt", TOK_ZONE, -300},
    {"tft", TOK_ZONE, -300},
    {"tjt", TOK_ZONE, -300},
    {"tmt", TOK_ZONE, -300},
    {"uzt", TOK_ZONE, -300},
    {"npt", TOK_ZONE, -300},
    // -360
    {"almt", TOK_ZONE, -360},
    {"btt", TOK_ZONE, -360},
    {"iot", TOK_ZONE, -360},
    {"kgt", TOK_ZONE, -360},
    {"novt", TOK_ZONE, -360},
    {"yekst", TOK_ZONE, -360},
    {"yekt", TOK_ZONE, -360},
    {"mmt", TOK_ZONE, -360},
    // -420
    {"ict", TOK_ZONE, -420},
    {"cxt", TOK_ZONE, -420},
    {"davt", TOK_ZONE, -420},
    {"hovt", TOK_ZONE, -420},
    {"novst", TOK_ZONE, -420},
    {"omsst", TOK_ZONE, -420},
    {"omst", TOK_ZONE, -420},
    {"wib", TOK_ZONE, -420},
    {"wast", TOK_ZONE, -420},
    {"wadt", TOK_DST_ZONE, -420},
    // -450
    {"jt", TOK_ZONE, -450},
    // -480
    {"cct", TOK_ZONE, -480},
    {"myt", TOK_ZONE, -480},
    {"bnt", TOK_ZONE, -480},
    {"hkt", TOK_ZONE, -480},
    {"krast", TOK_ZONE, -480},
    {"krat", TOK_ZONE, -480},
    {"pht", TOK_ZONE, -480},
    {"sgt", TOK_ZONE, -480},
    {"ulat", TOK_ZONE, -480},
    {"wita", TOK_ZONE, -480},
    // -540
    {"jst", TOK_ZONE, -540},
    {"kst", TOK_ZONE, -540},
    {"irkst", TOK_ZONE, -540},
    {"irkt", TOK_ZONE, -540},
    {"pwt", TOK_ZONE, -540},
    {"tlt", TOK_ZONE, -540},
    {"wit", TOK_ZONE, -540},
    {"wdt", TOK_DST_ZONE, -540},
    // -570
    {"cast", TOK_ZONE, -570},
    {"cadt", TOK_DST_ZONE, -570},
    // -600
    {"chst", TOK_ZONE, -600},
    {"pgt", TOK_ZONE, -600},
    {"yakst", TOK_ZONE, -600},
    {"yakt", TOK_ZONE, -600},
    {"yapt", TOK_ZONE, -600},
    {"lhst", TOK_ZONE, -600},
    {"east", TOK_ZONE, -600},
    {"gst", TOK_ZONE, -600},
    {"eadt", TOK_DST_ZONE, -600},
    // -660
    {"nct", TOK_ZONE, -660},
    {"pont", TOK_ZONE, -660},
    {"sbt", TOK_ZONE, -660},
    {"vlast", TOK_ZONE, -660},
    {"vlat", TOK_ZONE, -660},
    {"vut", TOK_ZONE, -660},
    {"lhdt", TOK_DST_ZONE, -660},
    // -720
    {"anast", TOK_ZONE, -720},
    {"anat", TOK_ZONE, -720},
    {"fjt", TOK_ZONE, -720},
    {"gilt", TOK_ZONE, -720},
    {"magst", TOK_ZONE, -720},
    {"magt", TOK_ZONE, -720},
    {"mht", TOK_ZONE, -720},
    {"petst", TOK_ZONE, -720},
    {"pett", TOK_ZONE, -720},
    {"tvt", TOK_ZONE, -720},
    {"wft", TOK_ZONE, -720},
    {"chast", TOK_ZONE, -720},
    {"nzt", TOK_ZONE, -720},
    {"nzst", TOK_ZONE, -720},
    {"idle", TOK_ZONE, -720},
    {"nzdt", TOK_DST_ZONE, -720},
    // -780
    {"fjst", TOK_ZONE, -780},
    {"phot", TOK_ZONE, -780},
    {"chadt", TOK_DST_ZONE, -780},
    // -840
    {"lint", TOK_ZONE, -840},
};

// Years and months have a token apart from the shorter units because a month has no fixed number
// of minutes: a year is 12 months, never a count of days. From a fortnight down to a minute all
// are minutes, so "3 weeks" stands for 3 * 10080 = 30240, and seconds need a third token because
// they are finer than that scale. The largest value is 20160, so in 32 signed bits a count above
// 106522 fortnights would overflow the product. Names are singular here, while kModernWords lists
// the plurals as well.
inline constexpr WordEntry kUnitWords[] = {
    {"year", TOK_MONTH_UNIT, 12},
    {"month", TOK_MONTH_UNIT, 1},
    {"fortnight", TOK_MINUTE_UNIT, 2 * kMinutesPerWeek},
    {"week", TOK_MINUTE_UNIT, kMinutesPerWeek},
    {"day", TOK_MINUTE_UNIT, kMinutesPerDay},
    {"hour", TOK_MINUTE_UNIT, 60},
    {"minute", TOK_MINUTE_UNIT, 1},
    {"min", TOK_MINUTE_UNIT, 1},
    {"second", TOK_SECOND_UNIT, 1},
    {"sec", TOK_SECOND_UNIT, 1},
};

// The ordinal words are counts: "next" is 2 and "last" -1, so "next week" is two weeks on.
// "second" is only a unit, never an ordinal.
inline constexpr WordEntry kOtherWords[] = {
    {"tomorrow", TOK_MINUTE_UNIT, kMinutesPerDay},
    {"yesterday", TOK_MINUTE_UNIT, -kMinutesPerDay},
    {"today", TOK_MINUTE_UNIT, 0},
    {"now", TOK_MINUTE_UNIT, 0},
    {"last", TOK_NUMBER, -1},
    {"this", TOK_MINUTE_UNIT, 0},
    {"next", TOK_NUMBER, 2},
    {"first", TOK_NUMBER, 1},
    {"third", TOK_NUMBER, 3},
    {"fourth", TOK_NUMBER, 4},
    {"fifth", TOK_NUMBER, 5},
    {"sixth", TOK_NUMBER, 6},
    {"seventh", TOK_NUMBER, 7},
    {"eighth", TOK_NUMBER, 8},
    {"ninth", TOK_NUMBER, 9},
    {"tenth", TOK_NUMBER, 10},
    {"eleventh", TOK_NUMBER, 11},
    {"twelfth", TOK_NUMBER, 12},
    {"ago", TOK_AGO, 1},
};

// One-letter zone names: a..m west of UTC, n..y east, z UTC; there is no j.
inline constexpr WordEntry kMilitaryZoneWords[] = {
    {"a", TOK_ZONE, 60},   {"b", TOK_ZONE, 120},  {"c", TOK_ZONE, 180},  {"d", TOK_ZONE, 240},
    {"e", TOK_ZONE, 300},  {"f", TOK_ZONE, 360},  {"g", TOK_ZONE, 420},  {"h", TOK_ZONE, 480},
    {"i", TOK_ZONE, 540},  {"k", TOK_ZONE, 600},  {"l", TOK_ZONE, 660},  {"m", TOK_ZONE, 720},
    {"n", TOK_ZONE, -60},  {"o", TOK_ZONE, -120}, {"p", TOK_ZONE, -180}, {"q", TOK_ZONE, -240},
    {"r", TOK_ZONE, -300}, {"s", TOK_ZONE, -360}, {"t", TOK_ZONE, -420}, {"u", TOK_ZONE, -480},
    {"v", TOK_ZONE, -540}, {"w", TOK_ZONE, -600}, {"x", TOK_ZONE, -660}, {"y", TOK_ZONE, -720},
    {"z", TOK_ZONE, 0},
};

}  // namespace morva::detail

#endif  // MORVA_TIME_VOCABULARY_H
