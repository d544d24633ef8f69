// SPDX-License-Identifier: MIT
// morva_find on sentences of mail, chat, tickets and log lines: each date with its exact span
// and instant, and sentences that hold numbers and date-like words but no date. Now is pinned
// (Wednesday 2026-03-04 10:30 in the test's zone); every instant is a wall time worked out by
// hand and turned into seconds by the platform's mktime or from the offset the text gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "civil_time.h"
#include "modern_parse.h"
#include "morva-time.h"

namespace {

// A wall time, in the test's zone or at a fixed offset (minutes east of UTC).
constexpr int kInZone = 100000;
struct Wall {
  int year, month, day, hour, minute, second;
  int offset = kInZone;
  int32_t nanos = 0;
};

struct Date {
  const char* span;  // the text of the span, found at or after the end of the one before
  Wall at;
};

struct Sentence {
  const char* text;
  std::vector<Date> dates;
};

int64_t seconds_of(const char* zone, const Wall& w) {
  if (w.offset != kInZone)
    return at_offset(w.year, w.month, w.day, w.hour, w.minute, w.second, w.offset);
  return in_zone(zone, w.year, w.month, w.day, w.hour, w.minute, w.second);
}

struct Found {
  std::size_t start, end;
  morva_result result;
};

std::vector<Found> find_all(const std::string& text, const morva_options& o) {
  std::vector<Found> out;
  std::size_t at = 0;
  Found f{};
  while (morva_find(text.data(), text.size(), at, &o, &f.start, &f.end, &f.result) == 0) {
    out.push_back(f);
    if (f.end <= at) break;  // a span that does not move on would loop forever
    at = f.end;
  }
  return out;
}

void check_sentences(const char* zone, const Wall& now, const std::vector<Sentence>& rows) {
  const morva_options o = pinned_options(zone, seconds_of(zone, now));
  for (const Sentence& c : rows) {
    SCOPED_TRACE(std::string(c.text) + " in " + zone);
    const std::string text = c.text;
    const std::vector<Found> found = find_all(text, o);
    ASSERT_EQ(found.size(), c.dates.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Date& d = c.dates[i];
      const std::size_t start = text.find(d.span, from);
      ASSERT_NE(start, std::string::npos) << "the table's span is not in the text: " << d.span;
      EXPECT_EQ(text.substr(found[i].start, found[i].end - found[i].start), d.span);
      EXPECT_EQ(found[i].start, start);
      EXPECT_EQ(found[i].end, start + std::strlen(d.span));
      EXPECT_EQ(found[i].result.seconds, seconds_of(zone, d.at)) << d.span;
      EXPECT_EQ(found[i].result.nanoseconds, d.at.nanos) << d.span;
      from = start + std::strlen(d.span);
    }
  }
}

constexpr Wall kWednesday{2026, 3, 4, 10, 30, 0};

// In New York: EST (-05:00) until 2026-03-08 02:00, EDT (-04:00) after.
TEST(FindDates, MailChatTicketsAndLogsInNewYork) {
  const std::vector<Sentence> rows = {
      // Chat.
      {"let's meet next friday at 5pm", {{"next friday at 5pm", {2026, 3, 6, 17, 0, 0}}}},
      {"Can we do tomorrow at 10am instead?", {{"tomorrow at 10am", {2026, 3, 5, 10, 0, 0}}}},
      {"I'll send it in 3 days.", {{"in 3 days", {2026, 3, 7, 10, 30, 0}}}},
      {"We spoke 2 weeks ago about this.", {{"2 weeks ago", {2026, 2, 18, 10, 30, 0}}}},
      {"It happened three days ago.", {{"three days ago", {2026, 3, 1, 10, 30, 0}}}},
      {"See you Monday!", {{"Monday", {2026, 3, 9, 0, 0, 0}}}},
      {"Last Friday was fun", {{"Last Friday", {2026, 2, 27, 0, 0, 0}}}},
      {"Let's meet on sat at noon.", {{"on sat at noon", {2026, 3, 7, 12, 0, 0}}}},
      {"Meeting moved to 10:30.", {{"10:30", {2026, 3, 4, 10, 30, 0}}}},
      {"Lunch at 12:30 pm?", {{"at 12:30 pm", {2026, 3, 4, 12, 30, 0}}}},
      {"Payment received yesterday.", {{"yesterday", {2026, 3, 3, 0, 0, 0}}}},
      {"call me in an hour", {{"in an hour", {2026, 3, 4, 11, 30, 0}}}},
      {"ping me in 10 minutes", {{"in 10 minutes", {2026, 3, 4, 10, 40, 0}}}},
      {"Talk to you in a couple of weeks", {{"in a couple of weeks", {2026, 3, 18, 10, 30, 0}}}},
      {"Remind me a week from now", {{"a week from now", {2026, 3, 11, 10, 30, 0}}}},
      {"Send it before 5pm today", {{"5pm today", {2026, 3, 4, 17, 0, 0}}}},
      {"Starting at 9am tomorrow", {{"at 9am tomorrow", {2026, 3, 5, 9, 0, 0}}}},
      {"I'll call at 5.", {{"at 5", {2026, 3, 4, 5, 0, 0}}}},
      {"The day after tomorrow works.", {{"The day after tomorrow", {2026, 3, 6, 0, 0, 0}}}},
      {"Let's catch up on May 5.", {{"on May 5", {2026, 5, 5, 0, 0, 0}}}},
      {"lunch tomorrow at noon?", {{"tomorrow at noon", {2026, 3, 5, 12, 0, 0}}}},
      {"ok see you tmrw at 5pm", {{"tmrw at 5pm", {2026, 3, 5, 17, 0, 0}}}},
      // A named day near a date that writes its own day leaves it alone; a place after "on"
      // is no day.
      {"Christmas party planning: meet tomorrow at 10am",
       {{"tomorrow at 10am", {2026, 3, 5, 10, 0, 0}}}},
      {"my birthday is on March 3 at 5pm", {{"on March 3 at 5pm", {2026, 3, 3, 17, 0, 0}}}},
      {"we meet at 5pm on Main Street", {{"at 5pm", {2026, 3, 4, 17, 0, 0}}}},
      // Mail.
      {"The webinar is on Monday, March 9, 2026 at 2:00 PM sharp.",
       {{"on Monday, March 9, 2026 at 2:00 PM", {2026, 3, 9, 14, 0, 0}}}},
      {"Date: Tue, 10 Mar 2026 09:15:00 -0500",
       {{"Tue, 10 Mar 2026 09:15:00 -0500", {2026, 3, 10, 9, 15, 0, -300}}}},
      {"Date: Tue, 10 Mar 2026 14:22:01 +0100 (CET)",
       {{"Tue, 10 Mar 2026 14:22:01 +0100 (CET)", {2026, 3, 10, 14, 22, 1, 60}}}},
      {"Sent: Monday, March 9, 2026 9:12 AM",
       {{"Monday, March 9, 2026 9:12 AM", {2026, 3, 9, 9, 12, 0}}}},
      {"On Mon, Mar 9, 2026 at 9:12 AM Alice wrote:",
       {{"On Mon, Mar 9, 2026 at 9:12 AM", {2026, 3, 9, 9, 12, 0}}}},
      {"She was born on 12 June 1990.", {{"on 12 June 1990", {1990, 6, 12, 0, 0, 0}}}},
      {"The contract ends December 31, 2026.", {{"December 31, 2026", {2026, 12, 31, 0, 0, 0}}}},
      {"Offer valid until 31.12.2026.", {{"31.12.2026", {2026, 12, 31, 0, 0, 0}}}},
      {"The meeting is at 3 pm EST.", {{"at 3 pm EST", {2026, 3, 4, 15, 0, 0, -300}}}},
      // Tickets.
      {"The invoice is due on 3/15/2026.", {{"on 3/15/2026", {2026, 3, 15, 0, 0, 0}}}},
      {"Deadline: end of month.", {{"end of month", {2026, 3, 31, 0, 0, 0}}}},
      {"by the 5th please", {{"the 5th", {2026, 3, 5, 0, 0, 0}}}},
      {"The party is on the 21st.", {{"on the 21st", {2026, 3, 21, 0, 0, 0}}}},
      {"Ship it by Fri", {{"Fri", {2026, 3, 6, 0, 0, 0}}}},
      {"Ship on the 1st of next month", {{"on the 1st of next month", {2026, 4, 1, 0, 0, 0}}}},
      {"The release is scheduled for 2026-04-01.", {{"2026-04-01", {2026, 4, 1, 0, 0, 0}}}},
      {"ticket #4521 opened 2026-03-09 by bob, due 2026-03-16",
       {{"2026-03-09", {2026, 3, 9, 0, 0, 0}}, {"2026-03-16", {2026, 3, 16, 0, 0, 0}}}},
      {"Reminder: dentist on Thursday at 3:30pm",
       {{"on Thursday at 3:30pm", {2026, 3, 5, 15, 30, 0}}}},
      {"Due: 2026-03-20T17:00:00-05:00",
       {{"2026-03-20T17:00:00-05:00", {2026, 3, 20, 17, 0, 0, -300}}}},
      {"The outage started at 14:05 UTC and ended at 15:20 UTC.",
       {{"at 14:05 UTC", {2026, 3, 4, 14, 5, 0, 0}}, {"at 15:20 UTC", {2026, 3, 4, 15, 20, 0, 0}}}},
      // Log lines: JSON, syslog, nginx, RFC 5424, Windows, Java, Python, Laravel, logfmt.
      {R"({"ts": "2026-03-10T14:00:00Z", "level": "info"})",
       {{"2026-03-10T14:00:00Z", {2026, 3, 10, 14, 0, 0, 0}}}},
      {R"({"start":"2026-03-10T14:00:00.250+01:00","end":"2026-03-10T15:00:00+01:00"})",
       {{"2026-03-10T14:00:00.250+01:00", {2026, 3, 10, 14, 0, 0, 60, 250000000}},
        {"2026-03-10T15:00:00+01:00", {2026, 3, 10, 15, 0, 0, 60}}}},
      {"Mar 10 14:22:01 web01 sshd[1234]: Accepted publickey for deploy",
       {{"Mar 10 14:22:01", {2026, 3, 10, 14, 22, 1}}}},
      {"2026/03/10 14:22:01 [error] 1234#0: *5 open() failed",
       {{"2026/03/10 14:22:01", {2026, 3, 10, 14, 22, 1}}}},
      {"<34>1 2026-03-10T14:22:01.003Z mymachine su - ID47 - su root failed",
       {{"2026-03-10T14:22:01.003Z", {2026, 3, 10, 14, 22, 1, 0, 3000000}}}},
      {"3/10/2026 2:22:01 PM Application started",
       {{"3/10/2026 2:22:01 PM", {2026, 3, 10, 14, 22, 1}}}},
      {"Mar 10, 2026 2:22:01 PM org.example.Main run",
       {{"Mar 10, 2026 2:22:01 PM", {2026, 3, 10, 14, 22, 1}}}},
      {"2026-03-10 14:22:01,123 INFO server started",
       {{"2026-03-10 14:22:01,123", {2026, 3, 10, 14, 22, 1, kInZone, 123000000}}}},
      // Brackets around a whole date are read with it, and so belong to its span.
      {"[2026-03-10 14:22:01] local.ERROR: boom",
       {{"[2026-03-10 14:22:01]", {2026, 3, 10, 14, 22, 1}}}},
      {R"(time="2026-03-10T14:22:01Z" level=info msg="ok")",
       {{"2026-03-10T14:22:01Z", {2026, 3, 10, 14, 22, 1, 0}}}},
      {"Date:   Tue Mar 10 14:22:01 2026",
       {{"Tue Mar 10 14:22:01 2026", {2026, 3, 10, 14, 22, 1}}}},
      // git's default date, JavaScript's Date, Go's Time.String, Apache's error log.
      {"Date:   Tue Mar 10 14:22:01 2026 -0500",
       {{"Tue Mar 10 14:22:01 2026 -0500", {2026, 3, 10, 14, 22, 1, -300}}}},
      {"at Fri Dec 25 2026 00:52:50 GMT+0100 (Central European Standard Time)",
       {{"at Fri Dec 25 2026 00:52:50 GMT+0100 (Central European Standard Time)",
         {2026, 12, 25, 0, 52, 50, 60}}}},
      {"ran 2026-03-06 15:30:00.123456789 +0100 CET ok",
       {{"2026-03-06 15:30:00.123456789 +0100 CET", {2026, 3, 6, 15, 30, 0, 60, 123456789}}}},
      {"[Wed Mar 06 15:30:00.123456 2024] [core:error] [pid 1] boom",
       {{"[Wed Mar 06 15:30:00.123456 2024]", {2024, 3, 6, 15, 30, 0, kInZone, 123456000}}}},
      {"Mar  4 09:12:55 myhost kernel: [ 0.000000] Linux version",
       {{"Mar  4 09:12:55", {2026, 3, 4, 9, 12, 55}}}},
      {"Mon Mar  9 10:00:00 UTC 2026",
       {{"Mon Mar  9 10:00:00 UTC 2026", {2026, 3, 9, 10, 0, 0, 0}}}},
      {"Thu, 05 Mar 2026 10:00:00 GMT",
       {{"Thu, 05 Mar 2026 10:00:00 GMT", {2026, 3, 5, 10, 0, 0, 0}}}},
      {"2026-03-04 18:02:01.123456 UTC",
       {{"2026-03-04 18:02:01.123456 UTC", {2026, 3, 4, 18, 2, 1, 0, 123456000}}}},
      {"Expires 2027-01-01T00:00:00Z", {{"2027-01-01T00:00:00Z", {2027, 1, 1, 0, 0, 0, 0}}}},
      // More of each: ordinals, weekdays with dates, mail headers, ranges of two dates.
      {"Friday the 13th is spooky.", {{"Friday the 13th", {2026, 3, 13, 0, 0, 0}}}},
      {"We'll talk on the 3rd of March.", {{"on the 3rd of March", {2026, 3, 3, 0, 0, 0}}}},
      {"The event is on the 4th of July.", {{"on the 4th of July", {2026, 7, 4, 0, 0, 0}}}},
      {"March 3rd at 9 works", {{"March 3rd at 9", {2026, 3, 3, 9, 0, 0}}}},
      {"Office hours: 9:00 to 17:00",
       {{"9:00", {2026, 3, 4, 9, 0, 0}}, {"17:00", {2026, 3, 4, 17, 0, 0}}}},
      {"shifts: 10:30 14:00 18:30",
       {{"10:30", {2026, 3, 4, 10, 30, 0}},
        {"14:00", {2026, 3, 4, 14, 0, 0}},
        {"18:30", {2026, 3, 4, 18, 30, 0}}}},
      {"due May 5 May 6 or May 7",
       {{"May 5", {2026, 5, 5, 0, 0, 0}},
        {"May 6", {2026, 5, 6, 0, 0, 0}},
        {"May 7", {2026, 5, 7, 0, 0, 0}}}},
      {"From Monday to Wednesday",
       {{"Monday", {2026, 3, 9, 0, 0, 0}}, {"Wednesday", {2026, 3, 4, 0, 0, 0}}}},
      {"Let's do 5:45pm on Friday", {{"5:45pm on Friday", {2026, 3, 6, 17, 45, 0}}}},
      {"Order placed on 03/05/2026 12:14", {{"on 03/05/2026 12:14", {2026, 3, 5, 12, 14, 0}}}},
      {"Posted 5 minutes ago", {{"5 minutes ago", {2026, 3, 4, 10, 25, 0}}}},
      {"the office closes at 6 p.m. on Fridays", {{"at 6 p.m.", {2026, 3, 4, 18, 0, 0}}}},
      {"Sep 5 2026 is a Saturday", {{"Sep 5 2026", {2026, 9, 5, 0, 0, 0}}}},
      {"On 2026-03-04, Bob wrote:", {{"On 2026-03-04", {2026, 3, 4, 0, 0, 0}}}},
      {"Wednesday, 4 March 2026 14:00:00 +0000",
       {{"Wednesday, 4 March 2026 14:00:00 +0000", {2026, 3, 4, 14, 0, 0, 0}}}},
      {"Sent from my phone on Tue, Mar 3, 2026 at 11:02 PM",
       {{"on Tue, Mar 3, 2026 at 11:02 PM", {2026, 3, 3, 23, 2, 0}}}},
      {"The meeting is scheduled for Monday, March 16, 2026 at 10:00 AM EST.",
       {{"Monday, March 16, 2026 at 10:00 AM EST", {2026, 3, 16, 10, 0, 0, -300}}}},
      // A comma ends a date: what follows it is read on its own, or not at all.
      {"The call is Monday, March 16, 2026 at 10:00 AM EST, UTC-5 for the others.",
       {{"Monday, March 16, 2026 at 10:00 AM EST", {2026, 3, 16, 10, 0, 0, -300}}}},
      {"Released 2024-03-10T14:22:01Z, UTC, by the release bot",
       {{"2024-03-10T14:22:01Z", {2024, 3, 10, 14, 22, 1, 0}}}},
      {"Deployed 2021-07-04 12:00:00 EDT, EDT being the office's zone",
       {{"2021-07-04 12:00:00 EDT", {2021, 7, 4, 12, 0, 0, -240}}}},
      {"Built Mon Mar  9 10:00:00 UTC 2026, -05:00 in New York",
       {{"Mon Mar  9 10:00:00 UTC 2026", {2026, 3, 9, 10, 0, 0, 0}}}},
      // A number before a date that is no day of it.
      {"Step 1: 2026-03-10 deploy", {{"2026-03-10", {2026, 3, 10, 0, 0, 0}}}},
      {"Sold 45 Dec 25 at noon", {{"Dec 25 at noon", {2026, 12, 25, 12, 0, 0}}}},
      // A range of clock times after a comma is left, and the date before the comma taken.
      {"The event: Fri 13 Mar, 19:00-23:00", {{"Fri 13 Mar", {2026, 3, 13, 0, 0, 0}}}},
      {"Open Monday, 9:00-17:00, closed Sunday",
       {{"Monday", {2026, 3, 9, 0, 0, 0}}, {"Sunday", {2026, 3, 8, 0, 0, 0}}}},
      // A date that does not exist is no date, and the dates around it are still found.
      {"no February 29 in 2027 on ticket #4521 opened 2026-03-09 by bob, due 2026-03-16",
       {{"2026-03-09", {2026, 3, 9, 0, 0, 0}}, {"2026-03-16", {2026, 3, 16, 0, 0, 0}}}},
      {"It was due 30 Feb 2026 at 10am then 2026-03-10", {{"2026-03-10", {2026, 3, 10, 0, 0, 0}}}},
      // An abbreviated weekday before the name of a zone.
      {"cron: Fri Europe/Dublin 05:00, weekly",
       {{"Fri Europe/Dublin 05:00", {2026, 3, 6, 5, 0, 0, 0}}}},
      {"Sat Europe/Paris 10:00 is the slot",
       {{"Sat Europe/Paris 10:00", {2026, 3, 7, 10, 0, 0, 60}}}},
  };
  check_sentences("America/New_York", kWednesday, rows);
}

// Spoken phrases: parts of the day (morning 09:00, afternoon 15:00, evening 19:00, night and
// tonight 20:00), clock phrases (an hour without am, pm or a part of the day is read as on the
// 24-hour clock, as "at 3" is), counted weekdays, a count from a weekday, number words.
TEST(FindDates, SpokenPhrasesInNewYork) {
  const std::vector<Sentence> rows = {
      {"let's meet tomorrow morning at 9", {{"tomorrow morning at 9", {2026, 3, 5, 9, 0, 0}}}},
      {"see you tonight", {{"tonight", {2026, 3, 4, 20, 0, 0}}}},
      {"call me at half past three", {{"at half past three", {2026, 3, 4, 3, 30, 0}}}},
      {"dinner friday evening", {{"friday evening", {2026, 3, 6, 19, 0, 0}}}},
      {"I got in last night at 11", {{"last night at 11", {2026, 3, 3, 23, 0, 0}}}},
      {"This afternoon works for me.", {{"This afternoon", {2026, 3, 4, 15, 0, 0}}}},
      {"Sent this morning at 7, see below", {{"this morning at 7", {2026, 3, 4, 7, 0, 0}}}},
      {"this evening is fine", {{"this evening", {2026, 3, 4, 19, 0, 0}}}},
      {"meet me at 3 in the afternoon", {{"at 3 in the afternoon", {2026, 3, 4, 15, 0, 0}}}},
      {"she called at 10 at night", {{"at 10 at night", {2026, 3, 4, 22, 0, 0}}}},
      {"Tomorrow night at 8 works", {{"Tomorrow night at 8", {2026, 3, 5, 20, 0, 0}}}},
      {"8pm tonight, then", {{"8pm tonight", {2026, 3, 4, 20, 0, 0}}}},
      {"tonight's game was great", {{"tonight", {2026, 3, 4, 20, 0, 0}}}},
      {"Be there at half past seven this evening.",
       {{"at half past seven this evening", {2026, 3, 4, 19, 30, 0}}}},
      {"see you at quarter to five", {{"at quarter to five", {2026, 3, 4, 4, 45, 0}}}},
      {"at twenty past four, ok?", {{"at twenty past four", {2026, 3, 4, 4, 20, 0}}}},
      {"It's ten to six.", {{"ten to six", {2026, 3, 4, 5, 50, 0}}}},
      {"Done by a quarter past ten pm", {{"a quarter past ten pm", {2026, 3, 4, 22, 15, 0}}}},
      {"It ran 5 minutes past 3 today", {{"5 minutes past 3 today", {2026, 3, 4, 3, 5, 0}}}},
      {"lunch a week from tuesday?", {{"a week from tuesday", {2026, 3, 17, 0, 0, 0}}}},
      {"ship it 3 days from next friday", {{"3 days from next friday", {2026, 3, 9, 0, 0, 0}}}},
      {"we met 2 fridays ago", {{"2 fridays ago", {2026, 2, 20, 0, 0, 0}}}},
      {"again in 2 fridays", {{"in 2 fridays", {2026, 3, 13, 0, 0, 0}}}},
      {"Two Fridays ago it broke.", {{"Two Fridays ago", {2026, 2, 20, 0, 0, 0}}}},
      {"2026 Dec 25 is the date", {{"2026 Dec 25", {2026, 12, 25, 0, 0, 0}}}},
      {"twenty five minutes ago it broke", {{"twenty five minutes ago", {2026, 3, 4, 10, 5, 0}}}},
      {"It failed twenty-five minutes ago.", {{"twenty-five minutes ago", {2026, 3, 4, 10, 5, 0}}}},
      {"Renew in thirty days", {{"in thirty days", {2026, 4, 3, 10, 30, 0}}}},
      // A comma parts a weekday from a count: each is a date of its own, or none.
      {"Fri, in 3 days", {{"in 3 days", {2026, 3, 7, 10, 30, 0}}}},
      {"Tuesday, 2 weeks ago", {{"2 weeks ago", {2026, 2, 18, 10, 30, 0}}}},
  };
  check_sentences("America/New_York", kWednesday, rows);
}

// Machine-written stamps inside the lines of the programs that write them: access logs (the
// common log format, bracketed as logged), Apache's error log, git, Go and Node services,
// RFC 9557, ISO 8601's basic forms. Addresses, versions and ports around them are no dates.
TEST(FindDates, StampsInServiceLogsInNewYork) {
  const std::vector<Sentence> rows = {
      {R"(127.0.0.1 - frank [10/Oct/2000:13:55:36 -0700] "GET /apache_pb.gif HTTP/1.0" 200 2326)",
       {{"[10/Oct/2000:13:55:36 -0700]", {2000, 10, 10, 13, 55, 36, -420}}}},
      {R"(192.168.1.20 - - [06/Mar/2024:15:30:00 +0100] "POST /api/v1/login HTTP/1.1" 401 57 "-" )"
       R"("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/122.0.0.0")",
       {{"[06/Mar/2024:15:30:00 +0100]", {2024, 3, 6, 15, 30, 0, 60}}}},
      {"10.0.0.5 - - [04/Jul/1965:09:05:02 -0400] \"GET /health HTTP/2.0\" 200 2 0.003",
       {{"[04/Jul/1965:09:05:02 -0400]", {1965, 7, 4, 9, 5, 2, -240}}}},
      {"upstream logged 10/Oct/2000:13:55:36 -0700 for 10.0.0.1:8080",
       {{"10/Oct/2000:13:55:36 -0700", {2000, 10, 10, 13, 55, 36, -420}}}},
      {"04/Mar/2026:10:22:13 +0000 GET /index.html 200",
       {{"04/Mar/2026:10:22:13 +0000", {2026, 3, 4, 10, 22, 13, 0}}}},
      {"[Tue Mar 03 08:00:01.000001 2026] [mpm_event:notice] [pid 99:tid 7] AH00489: "
       "Apache/2.4.58 (Unix) configured",
       {{"[Tue Mar 03 08:00:01.000001 2026]", {2026, 3, 3, 8, 0, 1, kInZone, 1000}}}},
      {"Date:   Mon Feb 2 17:03:11 1969 +0100",
       {{"Mon Feb 2 17:03:11 1969 +0100", {1969, 2, 2, 17, 3, 11, 60}}}},
      {"2024/03/06 15:30:00 main.go:42: started at 2024-03-06 15:30:00.123456789 +0100 CET "
       "m=+0.001234567",
       {{"2024/03/06 15:30:00", {2024, 3, 6, 15, 30, 0}},
        {"at 2024-03-06 15:30:00.123456789 +0100 CET m=+0.001234567",
         {2024, 3, 6, 15, 30, 0, 60, 123456789}}}},
      {"level=info ts=2024-03-06 14:30:00 +0000 UTC m=+0.000012345 msg=ready port=8080",
       {{"2024-03-06 14:30:00 +0000 UTC m=+0.000012345", {2024, 3, 6, 14, 30, 0, 0}}}},
      {"Server started Wed Mar 06 2024 15:30:00 GMT+0100 (Central European Standard Time) on port "
       "3000",
       {{"Wed Mar 06 2024 15:30:00 GMT+0100 (Central European Standard Time)",
         {2024, 3, 6, 15, 30, 0, 60}}}},
      {"event 2024-03-06T15:30:00+01:00[Europe/Paris] created by 10.1.2.3",
       {{"2024-03-06T15:30:00+01:00[Europe/Paris]", {2024, 3, 6, 15, 30, 0, 60}}}},
      {"meeting at 2024-03-06T15:30:00[Europe/Paris][u-ca=iso8601] confirmed",
       {{"at 2024-03-06T15:30:00[Europe/Paris][u-ca=iso8601]", {2024, 3, 6, 15, 30, 0, 60}}}},
      {"fold 2024-11-03T01:30:00-05:00[America/New_York] second",
       {{"2024-11-03T01:30:00-05:00[America/New_York]", {2024, 11, 3, 1, 30, 0, -300}}}},
      {"stamp 2024066T153000 written", {{"2024066T153000", {2024, 3, 6, 15, 30, 0}}}},
      {"backup 20240306153000 done, 2.1 GB", {{"20240306153000", {2024, 3, 6, 15, 30, 0}}}},
      {"snapshot 20240306153000Z of vol-1", {{"20240306153000Z", {2024, 3, 6, 15, 30, 0, 0}}}},
      {"year +002024-03-06T15:30:00Z in expanded form",
       {{"+002024-03-06T15:30:00Z", {2024, 3, 6, 15, 30, 0, 0}}}},
  };
  check_sentences("America/New_York", kWednesday, rows);
}

// The same words in zones whose rules are not one-hour daylight saving: Lord Howe moves by half
// an hour (+11:00 in its summer until 2026-04-05), Chatham is +13:45 in its summer.
TEST(FindDates, ReadInTheCallersZone) {
  const std::vector<Sentence> rows = {
      {"see you tomorrow at 10am", {{"tomorrow at 10am", {2026, 3, 5, 10, 0, 0}}}},
      {"backup finished at 23:59:59 yesterday",
       {{"at 23:59:59 yesterday", {2026, 3, 3, 23, 59, 59}}}},
      {"log: 2026-03-10T14:00:00Z done", {{"2026-03-10T14:00:00Z", {2026, 3, 10, 14, 0, 0, 0}}}},
  };
  for (const char* zone : {"Australia/Lord_Howe", "Pacific/Chatham", "Europe/Dublin"})
    check_sentences(zone, kWednesday, rows);
}

// Sentences with numbers and words that are dates only in other uses, and no date.
TEST(FindDates, NoDateWhereNoneIsMeant) {
  const char* const kNoDate[] = {
      // Date words in their other uses.
      "May I help you?",
      "They will march on the capital.",
      "We march 5 miles every morning.",
      "5 may be enough.",
      "The sun was shining all day.",
      "He will sat the exam.",
      "Wed the couple did, in a small chapel.",
      "life on the sun is hot",
      "They will march on, sat the exam, and left.",
      "Good Friday is a holiday.",
      "The cat sat on the mat.",
      "She finished in second place.",
      "I'd like a second opinion.",
      "Give me a sec.",
      "I'll be there in a minute.",
      "Just a second, please.",
      "Rome wasn't built in a day.",
      "Once in a week we meet.",
      "Next steps: review the draft.",
      "Last minute changes are risky.",
      "At the last second he jumped.",
      "The next day was calm.",
      "We will do it now.",
      "From now on, no more meetings.",
      "The 21st century began.",
      "She came 1st in the race.",
      "the 3rd option is best",
      "It took 3 days to finish.",
      "I worked 8 hours straight.",
      "Take 2 tablets every 4 hours.",
      "The task takes half an hour.",
      "A day in the life.",
      "One day I will travel.",
      "Wait 10 seconds and retry.",
      "He ran 5 km in record time.",
      "A week is a long time in politics.",
      "I moved here years ago.",
      // Numbers that are not dates.
      "3/4 of users prefer dark mode.",
      "Mix 1/2 cup of flour.",
      "Support is available 24/7.",
      "The screen is 16:9 widescreen.",
      "They won 2:1 in extra time.",
      "The final score was 3-2.",
      "The ratio was 4:3 overall.",
      "Upgrade to version 1.2.3 now.",
      "Version 1.2.10 fixes it.",
      "Release v2.0.1 is out.",
      "The server is at 10.0.0.1 on the LAN.",
      "Route 192.168.1.254 via eth0.",
      "It costs $10.50 per month.",
      "Pay 10.50 EUR at the door.",
      "Prices rose by 12.5% this quarter.",
      "Turn left after 300 m.",
      "after 300 m turn right",
      "Error 404: page not found.",
      "HTTP 500 at the gateway",
      "Call 555-123-4567 for support.",
      "Call +1 (555) 123-4567 now.",
      "Phone: +44 20 7946 0958",
      "Order 20260310 has shipped.",
      "Invoice #2024-123-4567 is attached.",
      "Room 101 is on the left.",
      "We need 5 people at 10 sites.",
      "Bring 2 boxes and 3 bags.",
      "There were 12 of us.",
      "Chapter 7, page 12.",
      "Buy 2 get 1 free.",
      "Ping @5 for details.",
      "The file is report_2026.pdf",
      "Set the width to 1920 and the height to 1080.",
      "Lat 51.5074, lon -0.1278",
      "Temperature 36.6 C at night",
      "The patch is 0.0.1 behind.",
      "at 12 sites we found bugs",
      "it is IT at 10am IT said",
      // Words of the vocabulary in sentences of every day.
      "The first step is the hardest.",
      "I have a second question.",
      "At the moment we are busy.",
      "On the other hand, it works.",
      "The march was long.",
      "The Sun rises in the east.",
      "Sat down and wrote a letter.",
      "Sun Microsystems was acquired.",
      "May the force be with you.",
      "I may come later.",
      "In the end, we won.",
      "At last, the results are in.",
      "At least 5 people came.",
      "See section 3.2.1 for details.",
      "Use port 8080 on localhost.",
      "The year had 365 days.",
      "The ratio 1:2 is fine.",
      "Flight BA 123 departs gate 7.",
      "It weighs 2.5 kg.",
      "Add 3 eggs and 200 g of sugar.",
      "Now is the time to act.",
      "The second half was better.",
      "It lasted for hours.",
      "Minutes of the meeting are attached.",
      "He is a day trader.",
      "Day one was tough.",
      "Week 12 results are in.",
      "Q3 revenue was up 8%.",
      "The office is at 221B Baker Street.",
      "The number is 1-800-555-0199.",
      "ISBN 978-3-16-148410-0",
      "Version 2026.1 ships soon.",
      "Use Python 3.12 or later.",
      "I will be on time.",
      "At first I disagreed.",
      "Meet 10am-11am or 10:30-11:30.",
      // Words of the spoken phrases in their other uses.
      "good morning",
      "Good evening, everyone.",
      "in the morning paper",
      "quarter of the users",
      "half past the gate",
      "twenty people",
      "the night shift",
      "the last night of the tour",
      "that last night together",
      "on a Saturday night",
      "The Tonight Show starts.",
      "Every morning I run.",
      "I work nights.",
      "We have twenty minutes.",
      "twenty-five people came",
      "one of the twenty",
      "three in a row",
      "at one point we stopped",
      "at twenty we married",
      "Quarter past the hour",
      "the morning after",
      "In the evening we talk.",
      "a night to remember",
      "the second to last",
      // Counts with "to" that are ranges or odds, not clock times.
      "from 10 to 12 people",
      "Open 9 to 5 on weekdays",
      "the 9 to 5 grind",
      "scale of one to ten",
      "between two to three hours",
      "we work twenty to thirty hours",
      "ten to twelve people came",
      "from ten to twelve",
      "between ten to six",
      "It's a ten to one shot.",
      // Lines of service logs around their stamps.
      R"(10.0.0.5 - - "GET /health HTTP/2.0" 200 2 0.003)",
      "[pid 1234:tid 5678] [client 10.0.0.1:54321] AH00037: Symbolic link not allowed",
      "main.go:42: listening on :8080",
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64)",
      "commit 3f2a1b9c4d5e6f708192a3b4c5d6e7f8091a2b3c",
      "id=20240399999999 rejected",
      "took 12345678901234 ns",
      "[ 0.000000] Linux version 6.1.0",
      "[5 days] left",
      "[2026] annual report",
      // Offsets and signed numbers, whose digits read alone would be clock times and counts.
      "The offset is -05:00 in winter.",
      "Lord Howe is at +10:30, New York at -5:00 and Newfoundland at -3:30.",
      "The score went to -3:15 after the penalty",
      // Timings, whose counts with a fraction read as spans of time from now.
      "She ran the 100 m in 11.2 s.",
      "Build finished in 9.58 s, tests in 2.5 m",
      // Dates that do not exist.
      "Due on the 31st of next month, please.",
      "see you April 31st at 5pm",
      "No Feb 30 at 10:30 on any calendar",
  };
  const morva_options o =
      pinned_options("America/New_York", seconds_of("America/New_York", kWednesday));
  int false_dates = 0;
  for (const char* text : kNoDate) {
    const std::vector<Found> found = find_all(text, o);
    for (const Found& f : found)
      ADD_FAILURE() << "a date in '" << text << "': '"
                    << std::string(text + f.start, f.end - f.start) << "'";
    false_dates += static_cast<int>(found.size());
  }
  EXPECT_EQ(false_dates, 0);
}

// A date that the reading cannot read whole is never found in part, since the part would be
// another instant: each span found either stays clear of the phrase or is the whole of it (as
// it will be once the reading knows the phrase).
TEST(FindDates, NoPartOfADateThatCannotBeReadWhole) {
  struct Row {
    const char* text;
    const char* phrase;
  };
  const Row rows[] = {
      {"Call me tomorrow morning.", "tomorrow morning"},
      {"tomorrow night at 8, or Friday at 5pm", "tomorrow night at 8"},
      {"Let's sync next Tuesday morning.", "next Tuesday morning"},
      {"Remind me a week from tuesday", "a week from tuesday"},
      {"Done 3 days before Friday", "3 days before Friday"},
      {"Call at 8:00 AM (PST) today", "8:00 AM (PST) today"},
      {"Meet at 10:30-11:30 tomorrow", "10:30-11:30 tomorrow"},
      {"see you tonight at 2", "tonight at 2"},
      {"the call is at midnight tonight", "midnight tonight"},
      {"the job failed tomorrow at 25:00", "tomorrow at 25:00"},
      {"on Sunday mornings we meet", "Sunday mornings"},
      {"It broke forty five minutes ago", "forty five minutes ago"},
      {"done a hundred and two days ago", "a hundred and two days ago"},
      {"Back in twenty five minutes", "in twenty five minutes"},
      {"at 5 o'clock sharp", "at 5 o'clock"},
      // A weekday and a count from today: the reading joins them into another day.
      {"see you Friday in 3 days", "Friday in 3 days"},
      {"It was Tuesday 2 weeks ago", "Tuesday 2 weeks ago"},
      {"Backup ran 2026-03-10 14:22:01 +0100 CET", "2026-03-10 14:22:01 +0100 CET"},
      // The reading takes RFC 9557's zones, and the span found is the date with its "at", as
      // for any date.
      {"at 2024-03-06T15:30:00[Europe/Paris] sharp", "at 2024-03-06T15:30:00[Europe/Paris]"},
      {"at 2024-03-06T15:30:00+01:00[Europe/Paris] sharp",
       "at 2024-03-06T15:30:00+01:00[Europe/Paris]"},
      // A date that does not exist: no part of it, nor a date inside it, is another.
      {"Due on the 31st of next month, please.", "on the 31st of next month"},
      {"It was due 30 Feb 2026, they said", "30 Feb 2026"},
      {"see you April 31st at 5pm", "April 31st at 5pm"},
      {"Send it by Feb 30 at 10:30 please", "Feb 30 at 10:30"},
      // A day with a name and a date of its own, which the reading does not know: the clock
      // time or weekday beside it is on that day, not today or the coming one.
      {"see you on Christmas Day at noon", "on Christmas Day at noon"},
      {"at midnight on New Year's Eve", "at midnight on New Year's Eve"},
      {"New Year's Eve at 8pm works", "New Year's Eve at 8pm"},
      {"party on Halloween at 8pm", "Halloween at 8pm"},
      {"dinner on Thanksgiving at 6", "Thanksgiving at 6"},
      {"Mass on Easter Sunday at 10am", "Easter Sunday at 10am"},
      {"Good Friday at 3pm", "Good Friday at 3pm"},
      {"cake at 9am on my birthday", "at 9am on my birthday"},
      {"the parade at 8 on Memorial Day", "at 8 on Memorial Day"},
      // A sign belongs to the number after it: "05:00" is no part of the offset "-05:00".
      {"Built Mon Mar  9 10:00:00 UTC 2026, -05:00 in New York", "-05:00"},
      {"Lord Howe is at +10:30, New York at -5:00 and Newfoundland at -3:30.", "-3:30"},
  };
  const morva_options o =
      pinned_options("America/New_York", seconds_of("America/New_York", kWednesday));
  for (const Row& row : rows) {
    const std::string text = row.text;
    const std::size_t b = text.find(row.phrase);
    ASSERT_NE(b, std::string::npos) << row.phrase;
    const std::size_t e = b + std::strlen(row.phrase);
    for (const Found& f : find_all(text, o)) {
      const bool clear = f.end <= b || f.start >= e;
      const bool whole = f.start == b && f.end == e;
      EXPECT_TRUE(clear || whole) << "'" << text.substr(f.start, f.end - f.start)
                                  << "' is part of '" << row.phrase << "'";
    }
  }
}

// The arguments a search cannot read are refused as such, and a search with nothing left to
// read finds nothing without a fault.
TEST(FindDates, Arguments) {
  const morva_options o = pinned_options("UTC", 1772638200);
  const char text[] = "tomorrow";
  std::size_t start = 0;
  std::size_t end = 0;
  morva_result r;
  EXPECT_EQ(morva_find(nullptr, 0, 0, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_OK);
  EXPECT_EQ(morva_find(text, 8, 8, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_OK);
  EXPECT_EQ(morva_find(nullptr, 1, 0, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_find(text, 8, 9, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_find(text, 8, 0, &o, nullptr, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_find(text, 8, 0, &o, &start, nullptr, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  EXPECT_EQ(morva_find(text, 8, 0, &o, &start, &end, nullptr), -1);
  morva_options unread = o;
  unread.size = 0;
  EXPECT_EQ(morva_find(text, 8, 0, &unread, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_ERROR_ARGUMENT);
  // A start inside a word moves past it: "tomorrow" read from its second byte holds no date.
  EXPECT_EQ(morva_find(text, 8, 1, &o, &start, &end, &r), -1);
  EXPECT_EQ(r.error, MORVA_OK);
  ASSERT_EQ(morva_find(text, 8, 0, &o, &start, &end, &r), 0);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 8u);
  EXPECT_EQ(r.seconds, utc(2026, 3, 5));
}

}  // namespace
