// SPDX-License-Identifier: MIT
// The scanner and the word classifier: token numbers and values for the texts that decide how
// words, numbers, signs, comments and stray bytes are cut, and every vocabulary entry against
// the value that the expression language gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "grammar/parse.h"
#include "test_parse.h"
#include "text/vocabulary.h"

namespace {

using namespace morva::detail;

// A value that no token carries: a slot that still holds it was left untouched.
constexpr int32_t kUntouched = 777777;

struct Tok {
  int token;
  int32_t value;
  bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{" << t.token << ", " << t.value << "}";
}

// Every token of `text` up to and including the first that ends the input. The value slot is
// refilled with kUntouched before each call, so a token that must not write it shows it. The
// parse is left in `scanned` for the checks of the read position and the latch.
std::vector<Tok> scan(TestParse& scanned) {
  std::vector<Tok> out;
  for (int i = 0; i < 64; ++i) {
    int32_t value = kUntouched;
    const int token = next_token(scanned.p, &value);
    out.push_back({token, value});
    if (ends_input(token)) break;
  }
  return out;
}

std::vector<Tok> scan(const char* text) {
  TestParse scanned(text);
  return scan(scanned);
}

// The token that a word alone classifies to.
Tok classify(const char* word) {
  const std::vector<Tok> tokens = scan(word);
  return tokens.front();
}

constexpr Tok End{TOK_END, kUntouched};
constexpr Tok Overflow{TOK_NUMBER_OVERFLOW, kUntouched};
constexpr Tok HighByte{TOK_HIGH_BYTE, kUntouched};
constexpr Tok Word{TOK_WORD, kUntouched};
constexpr Tok Dst{TOK_DST, kUntouched};
constexpr Tok Num(int32_t v) { return {TOK_NUMBER, v}; }
constexpr Tok Signed(int32_t v) { return {TOK_SIGNED_NUMBER, v}; }
constexpr Tok Char(char c) { return {c, kUntouched}; }
constexpr Tok Zone(int32_t v) { return {TOK_ZONE, v}; }
constexpr Tok DstZone(int32_t v) { return {TOK_DST_ZONE, v}; }
constexpr Tok Weekday(int32_t v) { return {TOK_WEEKDAY, v}; }
constexpr Tok Month(int32_t v) { return {TOK_MONTH_NAME, v}; }
constexpr Tok Minutes(int32_t v) { return {TOK_MINUTE_UNIT, v}; }
constexpr Tok Months(int32_t v) { return {TOK_MONTH_UNIT, v}; }
constexpr Tok Seconds(int32_t v) { return {TOK_SECOND_UNIT, v}; }
constexpr Tok Meridian(int32_t v) { return {TOK_MERIDIAN, v}; }

struct ScanCase {
  const char* text;
  std::vector<Tok> tokens;
};

TEST(Scanner, TokensOfTexts) {
  const ScanCase cases[] = {
      // Blanks and comments.
      {"", {End}},
      {" \t\n\v\f\r ", {End}},
      {"(never closed 5 utc", {End}},
      {"(a (b) c) 5", {Num(5), End}},
      {"((()))7", {Num(7), End}},
      {"1 (x) 2", {Num(1), Num(2), End}},
      {")", {Char(')'), End}},
      {"5)", {Num(5), Char(')'), End}},
      // Three-letter words meet month and weekday names by their first three letters.
      {"mon", {Weekday(1), End}},
      {"sep", {Month(9), End}},
      {"thu.", {Weekday(4), End}},
      {"est", {Zone(300), End}},
      {"wet", {Zone(0), End}},
      {"sept", {Month(9), End}},
      {"tues", {Weekday(2), End}},
      {"sept.", {Word, End}},
      {"tues.", {Word, End}},
      {"est.", {Zone(300), End}},
      {"e.s.t.", {Zone(300), End}},
      {"d.s.t.", {Word, End}},
      {"z.", {Word, End}},
      {"z", {Zone(0), End}},
      {"a.m", {Word, End}},
      {"am.", {Word, End}},
      {"A.M.", {Meridian(MERIDIAN_AM), End}},
      {"PM", {Meridian(MERIDIAN_PM), End}},
      {"p.m.", {Meridian(MERIDIAN_PM), End}},
      {"dst", {Dst, End}},
      {"DST", {Dst, End}},
      // Plurals of units only.
      {"mins", {Minutes(1), End}},
      {"hours", {Minutes(60), End}},
      {"fortnights", {Minutes(20160), End}},
      {"years", {Months(12), End}},
      {"secs", {Seconds(1), End}},
      {"seconds", {Seconds(1), End}},
      {"hrs", {Word, End}},
      {"mons", {Word, End}},
      {"fridays", {Word, End}},
      // One-letter zones: every letter but j.
      {"j", {Word, End}},
      {"s", {Zone(-360), End}},
      {"A", {Zone(60), End}},
      {"at", {Zone(120), End}},
      {"ist", {DstZone(-180), End}},
      {"wst", {Zone(-60), End}},
      {"amt", {Zone(240), End}},
      {"amst", {Zone(180), End}},
      // Long words: classified on their first 19 characters, all of them consumed.
      {"abcdefghijklmnopqrstuvwxy7", {Word, Num(7), End}},
      {"e.s.t....................", {Zone(300), End}},
      {"e.s.t....................5", {Zone(300), Num(5), End}},
      // Numbers.
      {"0005", {Num(5), End}},
      {"0", {Num(0), End}},
      {"2147483646", {Num(2147483646), End}},
      {"000000000002147483646", {Num(2147483646), End}},
      {"2147483647", {Overflow}},
      {"4294967296", {Overflow}},
      {"10000000000", {Overflow}},
      {"99999999999", {Overflow}},
      {"5 2147483647 6", {Num(5), Overflow}},
      // Signs.
      {"-5", {Signed(-5), End}},
      {"+5", {Signed(5), End}},
      {"-0", {Signed(0), End}},
      {"+ 5", {Num(5), End}},
      {"- 5", {Num(5), End}},
      {"-", {End}},
      {"--5", {Signed(-5), End}},
      {"+-+5", {Signed(5), End}},
      {"-x", {Zone(-660), End}},
      {"-(note)5", {Num(5), End}},
      {"-2147483646", {Signed(-2147483646), End}},
      {"-2147483647", {Overflow}},
      {"+2147483647", {Overflow}},
      // Tokens written together.
      {"10am", {Num(10), Meridian(MERIDIAN_AM), End}},
      {"10:30", {Num(10), Char(':'), Num(30), End}},
      {"utc+5", {Zone(0), Signed(5), End}},
      {"1.5", {Num(1), Char('.'), Num(5), End}},
      {"2021-02-25", {Num(2021), Signed(-2), Signed(-25), End}},
      {"25-feb-2021", {Num(25), Month(2), Signed(-2021), End}},
      {"2/25,", {Num(2), Char('/'), Num(25), Char(','), End}},
      {"tomorrow@", {Minutes(1440), Char('@'), End}},
      // Bytes 0x80..0xFF end the expression, and end a word first.
      {"5 \xC3\xA9 6", {Num(5), HighByte}},
      {"est\xE9z", {Zone(300), HighByte}},
      // 0xFF has a kind of its own: it is not the refused number that it once read as (-1).
      {"\xFF", {HighByte}},
      {"10:\xFF", {Num(10), Char(':'), HighByte}},
      {"(\xE9\xFF) 5", {Num(5), End}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(scan(c.text), c.tokens) << "text: " << c.text;
}

TEST(Scanner, OverflowLatchesAndStaysAtTheDigits) {
  const struct {
    const char* text;
    size_t stop;  // offset of `input` after the overflow
  } cases[] = {
      {"2147483647", 0},
      {"10 4294967296", 3},
      {"-12345678901", 1},
      {"+2147483647 x", 1},
  };
  for (const auto& c : cases) {
    TestParse scanned(c.text);
    const std::vector<Tok> tokens = scan(scanned);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back(), Overflow) << c.text;
    EXPECT_EQ(scanned.p.failed, 1) << c.text;
    EXPECT_EQ(scanned.p.input, c.text + c.stop) << c.text;
    // The fault names the whole run, its sign included.
    EXPECT_EQ(scanned.p.fault.kind, FaultKind::kNumberTooLarge) << c.text;
    const size_t begin = c.stop > 0 && (c.text[c.stop - 1] == '-' || c.text[c.stop - 1] == '+')
                             ? c.stop - 1
                             : c.stop;
    EXPECT_EQ(scanned.p.fault.at.begin, begin) << c.text;
    EXPECT_EQ(scanned.p.fault.at.end, std::strcspn(c.text + c.stop, " ") + c.stop) << c.text;
  }
  TestParse fits("2147483646");
  scan(fits);
  EXPECT_EQ(fits.p.failed, 0);
  EXPECT_EQ(fits.p.fault.kind, FaultKind::kNone);
}

TEST(Scanner, EndOfInputLeavesTheReadPositionOnTheNul) {
  for (const char* text : {"", "  ", "(open (comment)", "-", "x", "5"}) {
    TestParse scanned(text);
    scan(scanned);
    EXPECT_EQ(scanned.p.input, text + std::strlen(text)) << text;
    // Asking again keeps answering end of input without moving.
    int32_t value = kUntouched;
    EXPECT_EQ(next_token(scanned.p, &value), TOK_END) << text;
    EXPECT_EQ(scanned.p.input, text + std::strlen(text)) << text;
  }
}

TEST(Scanner, HighByteIsNotConsumedPastItself) {
  const char text[] = "10 \xE9 11";
  TestParse scanned(text);
  scan(scanned);
  // The byte is returned as the end of the expression; nothing after it has been read.
  EXPECT_LE(scanned.p.input, text + 4);
}

struct WordCase {
  const char* word;
  int token;
  int32_t value;
};

TEST(ClassifyWord, Words) {
  const WordCase cases[] = {
      {"FEBRUARY", TOK_MONTH_NAME, 2},
      {"juLY", TOK_MONTH_NAME, 7},
      {"jun", TOK_MONTH_NAME, 6},
      {"mar.", TOK_MONTH_NAME, 3},
      {"dec", TOK_MONTH_NAME, 12},
      {"may", TOK_MONTH_NAME, 5},
      {"sun", TOK_WEEKDAY, 0},
      {"wed", TOK_WEEKDAY, 3},
      {"tue", TOK_WEEKDAY, 2},
      {"sat.", TOK_WEEKDAY, 6},
      {"Tomorrow", TOK_MINUTE_UNIT, 1440},
      {"now.", TOK_MINUTE_UNIT, 0},
      {"day.", TOK_MINUTE_UNIT, 1440},
      {"min.", TOK_MINUTE_UNIT, 1},
      {"utc.", TOK_ZONE, 0},
      {"secs.", TOK_WORD, kUntouched},
      {"hour.", TOK_WORD, kUntouched},
      {"hrs.", TOK_WORD, kUntouched},
      {"p.d.t.", TOK_DST_ZONE, 480},
      {"N.Z.D.T.", TOK_DST_ZONE, -720},
      {"a.m.x", TOK_WORD, kUntouched},
      {"s.", TOK_WORD, kUntouched},
      {"ss", TOK_WORD, kUntouched},
      {"nexts", TOK_WORD, kUntouched},
      {"agos", TOK_WORD, kUntouched},
      {"weeks", TOK_MINUTE_UNIT, 10080},
      {"Days", TOK_MINUTE_UNIT, 1440},
      {"months", TOK_MONTH_UNIT, 1},
      {"janu", TOK_WORD, kUntouched},
      {"febr", TOK_WORD, kUntouched},
      {"jul.", TOK_MONTH_NAME, 7},
      {"LAST", TOK_NUMBER, -1},
  };
  for (const WordCase& c : cases) {
    const Tok got = classify(c.word);
    EXPECT_EQ(got.token, c.token) << c.word;
    EXPECT_EQ(got.value, c.value) << c.word;
  }
}

// ---- The vocabulary, as the expression language defines it ----

struct Entry {
  const char* name;
  int token;
  int32_t value;
};

constexpr Entry kExpectedMonthDay[] = {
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

constexpr Entry kExpectedUnits[] = {
    {"year", TOK_MONTH_UNIT, 12},          {"month", TOK_MONTH_UNIT, 1},
    {"fortnight", TOK_MINUTE_UNIT, 20160}, {"week", TOK_MINUTE_UNIT, 10080},
    {"day", TOK_MINUTE_UNIT, 1440},        {"hour", TOK_MINUTE_UNIT, 60},
    {"minute", TOK_MINUTE_UNIT, 1},        {"min", TOK_MINUTE_UNIT, 1},
    {"second", TOK_SECOND_UNIT, 1},        {"sec", TOK_SECOND_UNIT, 1},
};

constexpr Entry kExpectedOther[] = {
    {"tomorrow", TOK_MINUTE_UNIT, 1440},
    {"yesterday", TOK_MINUTE_UNIT, -1440},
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

// Zone names by offset: standard-time names, then daylight-time names.
struct ZoneRow {
  int32_t minutes_west;
  const char* standard;
  const char* daylight;
};

constexpr ZoneRow kExpectedZones[] = {
    {0, "gmt ut utc wet", "west bst"},
    {60, "azot cvt egt wat", ""},
    {120, "at brst fnt uyst wgst hat", "pmdt"},
    {180, "amst art brt clst fkst gft haa pmst pyst srt uyt wgt hnt", "adt"},
    {210, "nft nst", "ndt"},
    {240, "ast amt bot clt fkt gyt hae hna pyt hlv vet", ""},
    {300, "cot est easst ect et hac hne pet", "edt"},
    {360, "cst galt har hnc", "cdt"},
    {420, "mst hap hnr", "mdt"},
    {480, "hay hnp pst pt", "akdt pdt"},
    {540, "akst gamt hny mart yst", "hadt ydt"},
    {600, "ckt hst cat ahst hast taht tkt", "hdt"},
    {660, "nut nt", ""},
    {720, "idlw", ""},
    {-60, "cet met mewt swt fwt mez wesz wst", "cest mest sst fst"},
    {-120, "idt eet mesz sast", ""},
    {-180, "bt msk eat eest irst", "ist msd"},
    {-210, "it", ""},
    {-240, "aft azt samt get kuyt mut ret sct", "irdt"},
    {-300, "aqtt pkt azst mvt mawt tft tjt tmt uzt npt", ""},
    {-360, "almt btt iot kgt novt yekst yekt mmt", ""},
    {-420, "ict cxt davt hovt novst omsst omst wib wast", "wadt"},
    {-450, "jt", ""},
    {-480, "cct myt bnt hkt krast krat pht sgt ulat wita", ""},
    {-540, "jst kst irkst irkt pwt tlt wit", "wdt"},
    {-570, "cast", "cadt"},
    {-600, "chst pgt yakst yakt yapt lhst east gst", "eadt"},
    {-660, "nct pont sbt vlast vlat vut", "lhdt"},
    {-720, "anast anat fjt gilt magst magt mht petst pett tvt wft chast nzt nzst idle", "nzdt"},
    {-780, "fjst phot", "chadt"},
    {-840, "lint", ""},
};

using Triple = std::tuple<std::string, int, int32_t>;

std::set<Triple> expected_zones() {
  std::set<Triple> out;
  for (const ZoneRow& row : kExpectedZones) {
    for (const auto& [names, token] :
         {std::pair{row.standard, int{TOK_ZONE}}, std::pair{row.daylight, int{TOK_DST_ZONE}}}) {
      std::istringstream in(names);
      for (std::string name; in >> name;) out.insert({name, token, row.minutes_west});
    }
  }
  return out;
}

std::set<Triple> expected_military() {
  std::set<Triple> out;
  const char* letters = "abcdefghiklmnopqrstuvwxyz";
  const int32_t values[] = {60,   120,  180,  240,  300,  360,  420,  480,  540,
                            600,  660,  720,  -60,  -120, -180, -240, -300, -360,
                            -420, -480, -540, -600, -660, -720, 0};
  for (size_t i = 0; letters[i] != '\0'; ++i)
    out.insert({std::string(1, letters[i]), int{TOK_ZONE}, values[i]});
  return out;
}

template <size_t N>
std::vector<Triple> as_list(const WordEntry (&table)[N]) {
  std::vector<Triple> out;
  for (const WordEntry& e : table) out.emplace_back(e.name, e.token, e.value);
  return out;
}

template <size_t N>
std::vector<Triple> as_list(const Entry (&table)[N]) {
  std::vector<Triple> out;
  for (const Entry& e : table) out.emplace_back(e.name, e.token, e.value);
  return out;
}

template <typename Table>
std::set<Triple> as_set(const Table& table) {
  const auto list = as_list(table);
  return {list.begin(), list.end()};
}

// The ordered tables must hold exactly the entries written out above, in that order: the
// first match wins, so the order is part of the meaning.
TEST(Vocabulary, OrderedTablesHoldTheLanguagesEntries) {
  EXPECT_EQ(as_list(kMonthDayWords), as_list(kExpectedMonthDay));
  EXPECT_EQ(as_list(kUnitWords), as_list(kExpectedUnits));
  EXPECT_EQ(as_list(kOtherWords), as_list(kExpectedOther));
}

TEST(Vocabulary, ZoneTablesHoldTheLanguagesEntries) {
  EXPECT_EQ(as_set(kZoneWords), expected_zones());
  EXPECT_EQ(as_set(kMilitaryZoneWords), expected_military());
  // No name may stand twice: a duplicate would make the set smaller than the list.
  EXPECT_EQ(as_set(kZoneWords).size(), as_list(kZoneWords).size());
}

// Every word written out above, as a user writes it, classifies to the token and value given
// there (those tables are the expectation, the classifier the code under test).
TEST(Vocabulary, EveryEntryClassifiesToItsValue) {
  std::vector<Triple> all;
  for (const auto& list :
       {as_list(kExpectedMonthDay), as_list(kExpectedUnits), as_list(kExpectedOther)})
    all.insert(all.end(), list.begin(), list.end());
  for (const auto& set : {expected_zones(), expected_military()})
    all.insert(all.end(), set.begin(), set.end());
  for (const auto& [name, token, value] : all) {
    for (const bool upper : {false, true}) {
      std::string word = name;
      if (upper)
        for (char& ch : word) ch = static_cast<char>(ch - 'a' + 'A');
      const Tok got = classify(word.c_str());
      EXPECT_EQ(got.token, token) << word;
      EXPECT_EQ(got.value, value) << word;
    }
  }
}

}  // namespace
