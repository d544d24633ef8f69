// SPDX-License-Identifier: MIT
// Finding dates in running text (morva_find): one pass over the text's tokens, a start tried
// only where a word or number that gives a date stands near, and at each start the windows of
// text that the modern reading accepts, longest first, each judged by the finder's rules. A
// window that fails is cut where its fault stands, so that a start costs a few parses of a few
// tokens, and the whole search stays linear in the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "find/find_rules.h"
#include "find/find_tokens.h"
#include "modern/modern.h"
#include "morva-time.h"

namespace morva::detail {

namespace {

// Tokens kept at once: a window, the token after it and the start's own.
constexpr std::size_t kRing = 64;
// The most tokens and bytes a span may have: the longest timestamps with a fraction, an offset
// and a zone name take about thirty tokens.
constexpr std::size_t kWindowTokens = 40;
constexpr std::size_t kLongestSpan = 200;
// How far after a start the word or number that gives the date may stand: "at the end of next
// month" has five words before "month".
constexpr std::size_t kReach = 6;
static_assert(kWindowTokens + 2 <= kRing);
// The tokens that tell whether a start is refused whatever is read from it: a run of four
// numbers and its three separators, and the token after it.
constexpr std::size_t kFirstTokens = 8;

class Finder {
 public:
  Finder(const char* text, std::size_t length, std::size_t from, const ModernOptions& options)
      : text_(text),
        length_(length),
        lexer_(text, length, skip_run(text, length, from)),
        options_(options) {}

  bool run(std::size_t* start, std::size_t* end, morva_result* result) {
    for (std::size_t i = 0;; ++i) {
      fill(i + kWindowTokens + 2);
      if (i >= count_) return false;
      const FindToken& t = at(i);
      if (dropped_clause_) {
        dropped_clause_ = !ends_clause(t);
        continue;
      }
      if (t.begin < skip_until_) continue;
      if (!may_begin_span(t) || glued_before(text_, t.begin) || !near_anchor(i)) continue;
      const bool next_here = i + 1 < count_ && at(i + 1).kind != FindKind::kBreak;
      const bool third_here = next_here && i + 2 < count_ && at(i + 2).kind != FindKind::kBreak;
      if (!start_may_take(t, next_here ? &at(i + 1) : nullptr, third_here ? &at(i + 2) : nullptr))
        continue;
      if (refused_at(i)) continue;
      if (try_start(i, result)) {
        *start = t.begin;
        *end = found_end_;
        return true;
      }
    }
  }

 private:
  // A start inside a run of letters or digits moves to its end: no span begins in a word.
  static std::size_t skip_run(const char* text, std::size_t length, std::size_t from) {
    const auto in_run = [&](std::size_t i) {
      return find_is_letter(text[i]) || find_is_digit(text[i]);
    };
    if (from == 0 || from >= length || !in_run(from - 1)) return from;
    while (from < length && in_run(from)) ++from;
    return from;
  }

  const FindToken& at(std::size_t i) const { return ring_[i % kRing]; }

  static bool ends_clause(const FindToken& t) {
    return t.kind == FindKind::kBreak ||
           (t.kind == FindKind::kPunct && (t.value == ',' || t.value == '.' || t.value == ';' ||
                                           t.value == '!' || t.value == '?'));
  }

  void fill(std::size_t upto) {
    while (count_ < upto && lexer_.next(&ring_[count_ % kRing])) ++count_;
  }

  // Whether a word or number that gives a date stands within kReach tokens of token i, with no
  // break between. The first such token or break at or after i is kept from one start to the
  // next, so that each token is looked at once.
  bool near_anchor(std::size_t i) {
    if (mark_ < i) mark_ = i;
    while (mark_ < count_ && mark_ <= i + kReach && at(mark_).kind != FindKind::kBreak &&
           !anchors_date(at(mark_)))
      ++mark_;
    return mark_ < count_ && mark_ <= i + kReach && at(mark_).kind != FindKind::kBreak;
  }

  // The bytes [b, e) read as the modern reading reads a text of its own. A window holds no NUL
  // (the lexer makes a break of it), so none is looked for. The windows tried are read without
  // the result's detail area (a fault's record, the zone of an instant), which only the span
  // taken needs.
  bool parse(std::size_t b, std::size_t e, morva_result* result, bool detail = false) const {
    ModernCall call;
    call.measured_by_nul = true;
    call.keep_detail = detail;
    return modern_parse_read(text_ + b, e - b, options_, result, call) == 0;
  }

  // A word with a dot right after it, which the reading takes into the word.
  bool dotted_word(std::size_t k) const {
    return at(k).kind == FindKind::kWord && k + 1 < count_ && at(k + 1).kind == FindKind::kPunct &&
           at(k + 1).value == '.' && !at(k + 1).blank_before;
  }

  // Whether the tokens [i, t) are only words that lead a date in: "on", "at", "the", "in".
  bool leads_only(std::size_t i, std::size_t t) const {
    for (std::size_t k = i; k < t; ++k) {
      const FindClass c = at(k).cls;
      if (at(k).kind != FindKind::kWord ||
          (c != FindClass::kFiller && c != FindClass::kThe && c != FindClass::kIn))
        return false;
    }
    return true;
  }

  // Whether token k of a window that ends at token e is a word, or a number written as a day:
  // at most 31, with its suffix or before a month.
  bool names_day(std::size_t k, std::size_t e) const {
    const FindToken& n = at(k);
    if (n.kind == FindKind::kWord) return true;
    if (n.kind != FindKind::kNumber || n.size() > 2 || k == e) return false;
    const int v = n.size() == 1 ? text_[n.begin] - '0'
                                : (text_[n.begin] - '0') * 10 + (text_[n.begin + 1] - '0');
    const FindToken& next = at(k + 1);
    const bool suffix = next.cls == FindClass::kSuffix && !next.blank_before;
    const bool month = next.cls == FindClass::kMonth && next.blank_before;
    return v <= 31 && (suffix || month);
  }

  // Whether the rules refuse every span from token i by its first tokens alone, so that none
  // is read.
  bool refused_at(std::size_t i) const {
    FindToken first[kFirstTokens];
    std::size_t n = 0;
    while (n < kFirstTokens && i + n < count_) {
      first[n] = at(i + n);
      ++n;
    }
    return start_refused(text_, length_, first, n);
  }

  // The last token of Go's monotonic reading "m=+0.000012345" that begins at token t, when it
  // ends before token e; else 0.
  std::size_t monotonic_end(std::size_t t, std::size_t e) const {
    const auto punct = [&](std::size_t k, char c) {
      return k <= e && at(k).kind == FindKind::kPunct && at(k).value == c && !at(k).blank_before;
    };
    const auto digits = [&](std::size_t k) {
      return k <= e && at(k).kind == FindKind::kNumber && !at(k).blank_before;
    };
    if (t > e || at(t).kind != FindKind::kWord || at(t).size() != 1 || text_[at(t).begin] != 'm' ||
        !punct(t + 1, '='))
      return 0;
    std::size_t k = t + 2;
    if (punct(k, '+') || punct(k, '-')) ++k;
    if (!digits(k)) return 0;
    if (punct(k + 1, '.') && digits(k + 2)) k += 2;
    return k < e ? k : 0;
  }

  // The token of [i, e] that holds byte `offset`, or e + 1.
  std::size_t token_at(std::size_t i, std::size_t e, std::size_t offset) const {
    for (std::size_t k = i; k <= e; ++k)
      if (offset < at(k).end) return k;
    return e + 1;
  }

  // The last token of the longest window from i, shorter than one ending at `failing`, whose
  // parse does not fail with two items of a kind (i when there is none).
  std::size_t last_without_repeat(std::size_t i, std::size_t failing, morva_result* result) const {
    std::size_t lo = i;
    std::size_t hi = failing;
    while (lo + 1 < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (!parse(at(i).begin, at(mid).end, result) && result->error == MORVA_ERROR_REPEATED_ITEM) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    return lo;
  }

  bool try_start(std::size_t i, morva_result* result) {
    const std::size_t b = at(i).begin;
    std::size_t last = i;
    while (last + 1 < count_ && last + 1 < i + kWindowTokens &&
           at(last + 1).kind != FindKind::kBreak && at(last + 1).end - b <= kLongestSpan)
      ++last;
    if (at(i).end - b > kLongestSpan) return false;
    std::size_t e = last;
    for (;;) {
      // A window that ends where no date does is not read: its parse could only fail, or give
      // a span the rules refuse, and a shorter one from the same start stops where it would.
      if (!may_end_span(at(e))) {
        if (e == i) return false;
        --e;
        continue;
      }
      // One number alone is no date, but for the fourteen digits of a stamp.
      if (e == i && at(i).kind == FindKind::kNumber && at(i).size() != 14) return false;
      if (parse(b, at(e).end, result)) {
        FindToken tokens[kWindowTokens];
        for (std::size_t k = i; k <= e; ++k) tokens[k - i] = at(k);
        const FoundSpanView view{
            text_, length_, tokens, e - i + 1, e + 1 < count_ ? &at(e + 1) : nullptr, result};
        switch (judge_span(view)) {
          case Verdict::kTake:
            found_end_ = at(e).end;
            return parse(b, found_end_, result, true);  // the span again, with its detail
          case Verdict::kDrop:
            return false;
          case Verdict::kDropClause:
            dropped_clause_ = true;
            return false;
          case Verdict::kBeforeComma: {
            std::size_t comma = e;
            while (comma > i && !(at(comma).kind == FindKind::kPunct && at(comma).value == ','))
              --comma;
            if (comma == i) return false;
            e = comma - 1;
            continue;
          }
          case Verdict::kShorter:
            break;
        }
        if (e == i) return false;
        --e;
        continue;
      }
      // A window that fails at a token fails so at every length that still holds the token and
      // the one after it: the next to try ends at that token, then before it.
      // A fault of two items of a kind ("May 5 May 6") names the first, where no cut helps; a
      // window that holds both fails so at every greater length, so the longest that holds
      // only the first is found by halving.
      if (result->error == MORVA_ERROR_REPEATED_ITEM) {
        e = last_without_repeat(i, e, result);
        continue;
      }
      std::size_t t = e + 1;
      if (result->error_column > 0)
        t = token_at(i, e, b + static_cast<std::size_t>(result->error_column) - 1);
      // A date that does not exist begins at the start, after no more than the words that
      // lead a date in ("the 31st of next month" in a month of 30 days, "on Feb 30"): no part
      // of it is a date, "next month" inside it no more than the rest, so no span begins
      // before its end. A number leads such a date only as a day: with its suffix ("31st") or
      // before a month ("30 Feb"), and no greater than 31; else it only ran into a date after it
      // ("45 Dec 25", "step 1: 2026-03-10").
      if (result->error == MORVA_ERROR_INVALID_DATE && t <= e && leads_only(i, t) &&
          names_day(t, e)) {
        // The window was read as that one date, so what follows the day in its clause is no
        // date either ("April 31st at 5pm"); a comment or a new clause after it may be one.
        std::size_t item_end = b + static_cast<std::size_t>(result->error_column) - 1 +
                               static_cast<std::size_t>(result->error_length);
        for (std::size_t k = t; k <= e; ++k) {
          if (at(k).end <= item_end) continue;
          if (ends_clause(at(k)) || (at(k).kind == FindKind::kPunct && at(k).value == '(')) break;
          item_end = at(k).end;
        }
        skip_until_ = std::max(skip_until_, item_end);
        return false;
      }
      if (const std::size_t m = monotonic_end(t, e); m != 0) {
        // Go's "m=+0.000012345" is read only where the text ends: the window that ends with it.
        e = m;
      } else if (t + 1 < e && dotted_word(t + 1)) {
        // The reading sees "July." as one unknown word, and refuses the "of" before it that
        // "July" would have followed: the next window ends at the word, without its dot.
        e = t + 1;
      } else if (result->error == MORVA_ERROR_UNKNOWN_WORD && t > i && t <= e &&
                 !(t + 1 <= e && at(t + 1).kind == FindKind::kPunct && at(t + 1).value == '.' &&
                   !at(t + 1).blank_before)) {
        // A word the reading does not know is unknown in every window that ends with it (but
        // for a word with a dot after it, which the reading takes as one word).
        e = t - 1;
      } else if (t < e) {
        e = t;
      } else if (e > i) {
        --e;
      } else {
        return false;
      }
    }
  }

  const char* text_;
  std::size_t length_;
  FindLexer lexer_;
  const ModernOptions& options_;
  FindToken ring_[kRing];
  std::size_t count_ = 0;
  std::size_t found_end_ = 0;
  bool dropped_clause_ = false;  // a start's date went on past what could be read
  std::size_t mark_ = 0;         // the first token from the last start that anchors or breaks
  std::size_t skip_until_ = 0;   // the end of a date that does not exist: no span begins in it
};

}  // namespace

}  // namespace morva::detail

using namespace morva::detail;

extern "C" int morva_find(const char* text, size_t length, size_t from,
                          const morva_options* options, size_t* start, size_t* end,
                          morva_result* result) {
  if (result == nullptr) return -1;
  std::memset(result, 0, sizeof *result);
  ModernOptions read;
  bool bad = false;
  if ((text == nullptr && length != 0) || from > length || start == nullptr || end == nullptr ||
      !modern_options(options, &read, &bad)) {
    result->error = MORVA_ERROR_ARGUMENT;
    return -1;
  }
  // No date is read in a zone that the options name but that does not exist.
  if (read.no_zone) {
    result->error = MORVA_ERROR_UNKNOWN_ZONE;
    return -1;
  }
  // Every window is read with the options read once: one "now", one lookup of the zone.
  Finder finder(text == nullptr ? "" : text, length, from, read);
  if (finder.run(start, end, result)) return 0;
  std::memset(result, 0, sizeof *result);
  return -1;
}
