// SPDX-License-Identifier: MIT
// What each rule of the modern grammar would have taken where it fails, and the table of every
// expectation that a fault of the modern reading can name, by which a fault kept in a result
// names its expectation with an index instead of a pointer.
#ifndef MORVA_TIME_MODERN_EXPECTATIONS_H
#define MORVA_TIME_MODERN_EXPECTATIONS_H

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "grammar/fault.h"
#include "grammar/grammar_base.h"

namespace morva::detail {

// What each failing rule would have taken. At the start of an item:

inline constexpr uint32_t kStarts = kExpectNumber | kExpectSignedNumber | kExpectUnit |
                                    kExpectZone | kExpectWeekday | kExpectMonthName | kExpectEnd;

// What each failing rule would have taken. At the start of an item:
inline constexpr Expectation kNothingBegins{kStarts, ExpectForm::kItemStart, nullptr, "", true,
                                            nullptr};
// An item-start text is a continuation: it opens with a colon or a blank and reads on from a
// subject. The third value gives that subject when it is fixed; here it is null and the wording
// names none, so a new text of this form must still read well after one.
inline constexpr Expectation kMeridianAlone{kStarts, ExpectForm::kItemStart,
                                            nullptr, ": am or pm must follow a clock time",
                                            false,   nullptr};
// The two strings form one sentence, "'dst' does not follow a standard-time zone name", so the
// blank that opens the second must stay.
inline constexpr Expectation kDstAlone{kStarts, ExpectForm::kItemStart,
                                       "'dst'", " does not follow a standard-time zone name",
                                       false,   nullptr};
inline constexpr Expectation kSeparatorAlone{
    kStarts, ExpectForm::kItemStart,
    nullptr, ": 'T' stands only between a date and a clock time, as in 2024-03-10T14:22:01",
    false,   nullptr};
// Differs from kUnknown in its text only; both offer the full set of starts.
inline constexpr Expectation kWordAlone{
    kStarts, ExpectForm::kItemStart,
    nullptr, ": the word does not begin a date, a time or a count",
    false,   nullptr};
// Holds the same values as kNothingBegins except the fifth, which is false here. They remain two
// objects with two places in kModernExpectations, so a kept index still tells them apart.
inline constexpr Expectation kUnknown{kStarts, ExpectForm::kItemStart, nullptr, "", false, nullptr};
// The scanner counts nested parentheses, so a ')' closes the innermost comment only: "(a (b)" goes
// to depth 1, 2 and back to 1, and the text ends with the outer comment still open. The end token
// then spans just the opening '('.
inline constexpr Expectation kCommentOpen{kStarts,       ExpectForm::kItemStart,
                                          "the comment", " is never closed: ')' must end it",
                                          false,         nullptr};
// Blanks and closed comments yield no token, so a text made of nothing else comes to its end token
// just as an empty one does.
inline constexpr Expectation kEmptyText{
    kStarts,
    ExpectForm::kItemStart,
    "nothing to read",
    ": the text holds no date, time or phrase (the current instant is 'now', its day 'today')",
    false,
    nullptr};
// Has the item-start form but not the kStarts mask: only a number would do here, not whatever may
// begin an item.
inline constexpr Expectation kBadOffset{
    kExpectNumber, ExpectForm::kItemStart,
    nullptr,       ": an offset is written +05:30, +0530 or +05, and is at most 24 hours",
    false,         nullptr};
// Inside an item:
inline constexpr Expectation kNumberAfterDot{kExpectNumber, ExpectForm::kInsideItem,
                                             nullptr,       "'.' must be followed by digits",
                                             false,         nullptr};
// Texts of the inside-item form are whole sentences with a null subject, unlike the continuations
// above. Here "25.12.2026" is cut into 25, '.', 12, '.' and 2026, so the number still due after
// the second dot is the year.
inline constexpr Expectation kYearAfterDots{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a date written with dots is day, month and year, as in 25.12.2026",
    false,         nullptr};
inline constexpr Expectation kUnitAfterCount{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a count must be followed by a unit such as 'days' or 'hours'",
    false,       nullptr};
// Narrower than kUnitAfterCount, whose text offers 'days' too. The mask is the same unit flag for
// both, so the limit to hours, minutes and seconds is told by the text alone; 1.5 hours is 5400
// seconds.
inline constexpr Expectation kUnitAfterDecimal{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "a count with a fraction is written in hours, minutes or seconds, as in 1.5 hours",
    false,       nullptr};
// The scanner takes each '-' with the digits after it, so "2024-03-10" arrives as 2024, -3 and
// -10. After "2024-03" the day is therefore due as a signed number, not a plain one.
inline constexpr Expectation kSecondSigned{
    kExpectSignedNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "a year and a signed number begin a date such as 2024-03-10, which needs a day",
    false,
    nullptr};
// One flag covers both readings of the number, the day in "March 10" and the year in "March 2024".
inline constexpr Expectation kDayAfterMonth{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a month name must be followed by a day or a year",
    false,         nullptr};
inline constexpr Expectation kTimeAfterT{kExpectNumber, ExpectForm::kInsideItem,
                                         nullptr,       "'T' must be followed by a clock time",
                                         false,         nullptr};
// The mask asks for the colon rather than a number: in "10:30" it is the colon after the hour that
// marks a clock time.
inline constexpr Expectation kClockAfterDateDot{
    kExpectColon,
    ExpectForm::kInsideItem,
    nullptr,
    "a date and '.' must be followed by a clock time such "
    "as 10:30",
    false,
    nullptr};
// Signed and unsigned digit runs are different tokens, so both flags are needed to cover "@0" as
// well as "@-1".
inline constexpr Expectation kDigitsAfterAt{kExpectNumber | kExpectSignedNumber,
                                            ExpectForm::kInsideItem,
                                            nullptr,
                                            "'@' must be followed by seconds since the epoch",
                                            false,
                                            nullptr};
// In "2024-W10-7" the scanner drops the first '-', as no digit follows it, and a word ends at the
// first digit. The week thus comes as the plain number 10, and the weekday as the signed number
// -7.
inline constexpr Expectation kWeekAfterW{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a week date is written 2024-W10-7 or 2024W107",
    false,         nullptr};
inline constexpr Expectation kAfterNextLast{
    kExpectWeekday | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'next', 'last' and 'this' must be followed by a weekday or a unit such as 'week'",
    false,
    nullptr};
// The unit flag stands for the 'day' of 'first day of'; the weekday flag covers phrases such as
// 'third friday'.
inline constexpr Expectation kAfterOrdinal{
    kExpectWeekday | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "an ordinal must be followed by a weekday, or 'day of' and a month",
    false,
    nullptr};
// The mask has only the unit flag for a word such as 'of'; which word is meant is said by the text
// alone. The same holds for the other entries below that ask for 'of', 'now', 'past' or a day
// word.
inline constexpr Expectation kOfAfterDay{kExpectUnit, ExpectForm::kInsideItem,
                                         nullptr,     "'day' must be followed by 'of' and a month",
                                         false,       nullptr};
// Two flags, since a month may be given by its name or by a phrase that ends in the unit 'month'.
inline constexpr Expectation kMonthAfterOf{
    kExpectMonthName | kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'of' must be followed by a month: 'next month', 'this month' or a month name",
    false,
    nullptr};
inline constexpr Expectation kOfAfterEnd{kExpectUnit, ExpectForm::kInsideItem,
                                         nullptr,     "'end' must be followed by 'of' and a month",
                                         false,       nullptr};
inline constexpr Expectation kNowAfterFrom{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'from' must be followed by 'now' or a day such as 'today'",
    false,       nullptr};
inline constexpr Expectation kDayWordAfter{
    kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'day after' and 'day before' must be followed by 'today', 'tomorrow' or 'yesterday'",
    false,
    nullptr};
// A signed number is not in the mask, so "at 10", "on friday" and "on march 10" are covered, but
// "at -10" is not.
inline constexpr Expectation kAfterFiller{kExpectNumber | kExpectWeekday | kExpectMonthName,
                                          ExpectForm::kInsideItem,
                                          nullptr,
                                          "'at' and 'on' must be followed by a time or a date",
                                          false,
                                          nullptr};
inline constexpr Expectation kHalfArticle{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'half' must be followed by 'a' or 'an' and a unit",
    false,       nullptr};
inline constexpr Expectation kOfAfterCouple{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'a couple' must be followed by 'of' and a unit",
    false,       nullptr};
// The number flag serves both forms: "1st" starts with a digit run, and an ordinal word such as
// 'first' is scanned as a number token too.
inline constexpr Expectation kAfterThe{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "'the' must be followed by a day such as 1st, or 'first day of'",
    false,         nullptr};
// Blanks are skipped between tokens, so "5m" and "5 m" give the same number and word; only the
// place where the word begins tells them apart.
inline constexpr Expectation kMinutesAttached{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'m' is minutes only right after a number, as in 5m; write 'min' or 'minutes'",
    false,       nullptr};
// "+05:30" is cut into the signed number 5, a ':' and the plain number 30, so the minutes are due
// as an unsigned number. "+0530" is a single signed number with the value 530.
inline constexpr Expectation kOffsetMinutes{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "an offset is written +05:30, +0530 or +05",
    false,         nullptr};

// Every expectation of the modern reading's faults: those of the shared rules, then its own.
// Machine-written timestamps:
inline constexpr Expectation kUtcOffsetDigits{
    kExpectSignedNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "an offset from UTC is written with its minutes, as in GMT+0100 or UTC-05:00 (a TZ value "
    "reads GMT+5 as five hours west)",
    false,
    nullptr};

// Only the end flag is set, as nothing that begins an item would mend an unclosed '['.
inline constexpr Expectation kBracketOpen{kExpectEnd,
                                          ExpectForm::kItemStart,
                                          "the end of the text",
                                          ": the '[' that opens the text must be closed by ']'",
                                          false,
                                          nullptr};
// Covers a bracket out of its place, whereas kBracketOpen is for a '[' in its place that lacks its
// partner.
inline constexpr Expectation kBracketAlone{kStarts,
                                           ExpectForm::kItemStart,
                                           nullptr,
                                           ": '[' and ']' stand only around a whole timestamp, "
                                           "or after a clock time for an RFC 9557 annotation",
                                           false,
                                           nullptr};
// Here a ':' parts the date from the time, so the 2000 in the example is followed by the hour 13,
// not by minutes.
inline constexpr Expectation kLogDate{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "a date of the common log format is written 10/Oct/2000:13:55:36",
    false,         nullptr};

// The spoken phrases: parts of the day, clock phrases, counted weekdays.
inline constexpr Expectation kHourAfterPastTo{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "'past' and 'to' must be followed by an hour from 1 to 12, noon or midnight",
    false,         nullptr};
// Both ends of the range count: 1 and 59 are within it, while 0 and 60 are not.
inline constexpr Expectation kMinutesBeforePastTo{
    kExpectNumber, ExpectForm::kInsideItem,
    nullptr,       "the minutes before 'past' or 'to' run from 1 to 59, as in 'ten past four'",
    false,         nullptr};
inline constexpr Expectation kHalfTo{
    kExpectNumber,
    ExpectForm::kInsideItem,
    nullptr,
    "'half to' is not read, as readers take it for different times: write 'half past' and "
    "the hour, or the time itself, as in 4:30",
    false,
    nullptr};
// For a 'quarter' with neither word after it; kPastToAlone is the opposite case, 'past' or 'to'
// with no minutes before it.
inline constexpr Expectation kPastOrToAfterQuarter{
    kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'quarter' must be followed by 'past' or 'to' and an hour, as in 'quarter to five'",
    false,
    nullptr};
inline constexpr Expectation kPastToAlone{
    kStarts, ExpectForm::kItemStart,
    nullptr, ": 'past' and 'to' follow minutes, as in 'ten past four' or 'quarter to five'",
    false,   nullptr};
// The mask can name only 'ago'; the forms with 'in' and 'from now' are given by the text alone.
inline constexpr Expectation kAfterWeekdays{
    kExpectAgo,
    ExpectForm::kInsideItem,
    nullptr,
    "a count of weekdays is written '2 fridays ago', 'in 2 fridays' or '2 fridays "
    "from now'",
    false,
    nullptr};
// The item-start counterpart of kAfterWeekdays: it offers all the starts instead of 'ago', and its
// text opens with a colon to follow a subject.
inline constexpr Expectation kWeekdaysAlone{
    kStarts, ExpectForm::kItemStart,
    nullptr, ": a count of weekdays is written '2 fridays ago' or 'in 2 fridays'",
    false,   nullptr};
inline constexpr Expectation kPartAfterInThe{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'in the' must be followed by 'morning', 'afternoon', 'evening' or 'night'",
    false,       nullptr};
inline constexpr Expectation kSecondPart{kStarts, ExpectForm::kItemStart,
                                         nullptr, ": the text names a part of the day already",
                                         false,   nullptr};
inline constexpr Expectation kPartAfterLast{
    kExpectUnit,
    ExpectForm::kInsideItem,
    nullptr,
    "'last' before a part of the day is only 'last night'; write 'yesterday morning' or "
    "'this morning'",
    false,
    nullptr};
inline constexpr Expectation kPartAfterNext{
    kExpectUnit, ExpectForm::kInsideItem,
    nullptr,     "'next' before a part of the day is not read; write 'tomorrow morning'",
    false,       nullptr};

// An expectation's index is its position here: kNothingBegins is 3, after three that are declared
// with the shared rules, and kPartAfterNext is 49. Each new expectation that a modern fault can
// name needs an entry, or no index stands for it; one put in the middle renumbers all that follow.
// The entries are inline variables, so each has one address in the whole program, and a pointer
// taken in any source file equals the one stored here.
inline constexpr const Expectation* kModernExpectations[] = {
    &kNumberAfterColon,     &kNumberAfterSlash,    &kYearAfterComma,
    &kNothingBegins,        &kMeridianAlone,       &kDstAlone,
    &kSeparatorAlone,       &kWordAlone,           &kUnknown,
    &kCommentOpen,          &kEmptyText,           &kBadOffset,
    &kNumberAfterDot,       &kYearAfterDots,       &kUnitAfterCount,
    &kUnitAfterDecimal,     &kSecondSigned,        &kDayAfterMonth,
    &kTimeAfterT,           &kClockAfterDateDot,   &kDigitsAfterAt,
    &kWeekAfterW,           &kAfterNextLast,       &kAfterOrdinal,
    &kOfAfterDay,           &kMonthAfterOf,        &kOfAfterEnd,
    &kNowAfterFrom,         &kDayWordAfter,        &kAfterFiller,
    &kHalfArticle,          &kOfAfterCouple,       &kAfterThe,
    &kMinutesAttached,      &kOffsetMinutes,       &kUtcOffsetDigits,
    &kBracketOpen,          &kBracketAlone,        &kLogDate,
    &kHourAfterPastTo,      &kMinutesBeforePastTo, &kHalfTo,
    &kPastOrToAfterQuarter, &kPastToAlone,         &kAfterWeekdays,
    &kWeekdaysAlone,        &kPartAfterInThe,      &kSecondPart,
    &kPartAfterLast,        &kPartAfterNext,
};
// Taken from the table itself, so it grows with it; an index is valid from 0 to one less than
// this, now 0 to 49.
inline constexpr std::size_t kModernExpectationCount = std::size(kModernExpectations);

}  // namespace morva::detail

#endif  // MORVA_TIME_MODERN_EXPECTATIONS_H
