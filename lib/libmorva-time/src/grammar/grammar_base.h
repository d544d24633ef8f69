// SPDX-License-Identifier: MIT
// The machinery that both grammars share: the look-ahead over the scanner's tokens (one token,
// or two where a rule must see past the next), the bookkeeping of the item being read and the
// one before it, the events of items, and the faults recorded at the rule that failed.
#ifndef MORVA_TIME_GRAMMAR_BASE_H
#define MORVA_TIME_GRAMMAR_BASE_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "grammar/fault.h"
#include "grammar/parse.h"
#include "grammar/parse_events.h"
#include "grammar/scanner.h"

namespace morva::detail {

// The look-ahead tokens, read from the scanner only when first needed. A token without a value
// (a single character, an unknown word) leaves its slot's value as it was, as the scanner's
// contract says; nothing reads it. A lean parse reads one token ahead and keeps nothing of the
// tokens it took; the second token ahead and the last token taken are a recording parse's.
template <class Words, Record kRecord = Record::kFull>
class Lookahead {
  static constexpr bool kFull = kRecord == Record::kFull;

 public:
  explicit Lookahead(Parse& p) : p_(p) {}
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;
  Lookahead(Lookahead&&) = delete;
  Lookahead& operator=(Lookahead&&) = delete;
  ~Lookahead() = default;

  int peek() {
    if (!have_) [[likely]] {
      if constexpr (kFull) {
        if (behind_.have_next) [[unlikely]] {
          cur_ = behind_.next;
          behind_.have_next = false;
        } else {
          scan_next<Words>(p_, &cur_);
        }
      } else {
        // Nothing of a lean parse reads where its tokens stand.
        cur_.token = scan_next_lean<Words>(p_, &cur_.value);
      }
      have_ = true;
    }
    return cur_.token;
  }
  // The token after the look-ahead.
  int peek2() requires kFull {
    peek();
    if (!behind_.have_next) {
      scan_next<Words>(p_, &behind_.next);
      behind_.have_next = true;
    }
    return behind_.next.token;
  }
  // Consumes the look-ahead (reading it first if need be) and returns its value.
  int32_t take() {
    peek();
    have_ = false;
    if constexpr (kFull) {
      behind_.last_token = cur_.token;
      behind_.last_start = cur_.start;
      behind_.last_end = cur_.end;
    }
    return cur_.value;
  }
  // Consumes the look-ahead when it is `token`.
  bool accept(int token) {
    if (peek() != token) return false;
    take();
    return true;
  }

  // The value and the text of the look-ahead and of the token after it (each read first if it
  // has not been), and the text of the last token taken.
  int32_t value() {
    peek();
    return cur_.value;
  }
  int32_t value2() requires kFull {
    peek2();
    return behind_.next.value;
  }
  Span span() requires kFull {
    peek();
    return {p_.offset(cur_.start), p_.offset(cur_.end)};
  }
  Span span2() requires kFull {
    peek2();
    return {p_.offset(behind_.next.start), p_.offset(behind_.next.end)};
  }
  Span last_span() const requires kFull {
    return {p_.offset(behind_.last_start), p_.offset(behind_.last_end)};
  }
  int last_token() const requires kFull { return behind_.last_token; }
  std::size_t start_offset() requires kFull {
    peek();
    return p_.offset(cur_.start);
  }
  std::size_t last_end_offset() const requires kFull { return p_.offset(behind_.last_end); }
  // Whether the look-ahead begins right where the last token taken ended, with no blank.
  bool attached() requires kFull {
    peek();
    return cur_.start == behind_.last_end;
  }
  // Whether the token after the look-ahead begins right where the look-ahead ends.
  bool next_attached() requires kFull {
    peek2();
    return behind_.next.start == cur_.end;
  }
  // Whether a token has been read ahead and not yet taken.
  bool buffered() const requires kFull { return have_ || behind_.have_next; }
  // A rule read the text from [start, end) itself, past the scanner (a number wider than the
  // scanner's values): that text is the last token taken, of kind `token`.
  void took_text(int token, const char* start, const char* end) requires kFull {
    behind_.last_token = token;
    behind_.last_start = start;
    behind_.last_end = end;
  }

 private:
  // The token after the look-ahead, and the last token taken: only its kind and its text,
  // which the faults and the rules that look behind read. The two bounds of the last token
  // stand apart, so that taking a token copies each with a load that the scanner's store of it
  // feeds, not both with one wide load.
  struct Behind {
    ScannedToken next;
    const char* last_start = nullptr;
    int last_token = 0;
    const char* last_end = nullptr;
    bool have_next = false;
  };
  struct Nothing {};

  Parse& p_;
  // The scanner writes the look-ahead in place.
  ScannedToken cur_;
  bool have_ = false;
  [[no_unique_address]] std::conditional_t<kFull, Behind, Nothing> behind_;
};

// What the rules that both grammars have in common expect where they fail.
inline constexpr Expectation kNumberAfterColon{kExpectNumber, ExpectForm::kInsideItem,
                                               nullptr,       "':' must be followed by a number",
                                               false,         nullptr};
inline constexpr Expectation kNumberAfterSlash{kExpectNumber, ExpectForm::kInsideItem,
                                               nullptr,       "'/' must be followed by a number",
                                               false,         nullptr};
inline constexpr Expectation kYearAfterComma{kExpectNumber, ExpectForm::kInsideItem,
                                             nullptr,       "a year must follow the comma",
                                             false,         nullptr};

// What a grammar keeps of its items: the one being read, the one before it, and their events.
// A lean parse keeps none of it. P is the reading's parse record, the shared one or one that
// holds the reading's own fields besides it, which the grammar's rules then reach through p_.
template <class Words, Record kRecord = Record::kFull, class P = Parse>
class GrammarBase {
 protected:
  static constexpr bool kFull = kRecord == Record::kFull;

  explicit GrammarBase(P& p) : p_(p), la_(p) {}

  void begin_item() {
    if constexpr (kFull) {
      item_begin_ = la_.start_offset();
      fault_open_ = false;
      // The event's other fields are written as the item is read, and read only when a
      // listener is attached.
      if (p_.events != nullptr) [[unlikely]] {
        event_ = ItemEvent{};
        event_.head_token = la_.peek();
        event_.head_value = la_.value();
        event_.head_from_word = event_.head_token == TOK_NUMBER && !is_digit(p_.text[item_begin_]);
      }
    }
  }

  // An item that failed before taking a token ends where it begins.
  Span item_span() requires kFull {
    const std::size_t end = la_.last_end_offset();
    return {item_begin_, end > item_begin_ ? end : item_begin_};
  }

  // Closes the item of kind kind_: a fault that arose in it names it whole, and a listener
  // hears of it.
  void end_item_events(Span span) requires kFull {
    if (fault_open_) p_.fault.at.end = span.end;
    if (p_.events != nullptr) [[unlikely]] {
      event_.kind = kind_;
      event_.span = span;
      event_.fault_here = fault_open_;
      p_.events->item(event_);
    }
    have_last_ = true;
    last_kind_ = kind_;
    last_item_span_ = span;
  }

  // A sum or an offset of the item being read leaves its range; the fault names the whole
  // item, whose end is known only when it is complete.
  void item_fault(FaultKind kind, const FaultValues& values = {}) {
    if constexpr (kFull) {
      if (p_.fault.kind == FaultKind::kNone) {
        Fault f;
        f.kind = kind;
        f.values = values;
        f.at = item_span();
        fail(p_, f);
        fault_open_ = true;
        return;
      }
    } else {
      (void)kind, (void)values;
    }
    p_.failed = 1;
  }

  // The look-ahead fits no rule: a syntax fault (an unknown word, if it is one) at the rule
  // that failed, with what that rule would have taken.
  bool refuse(const Expectation& expected) {
    if constexpr (!kFull) {
      (void)expected;
      p_.failed = 1;
      return false;
    } else {
      Fault f;
      faults::Syntax why;
      const int token = la_.peek();
      f.kind = token == TOK_WORD ? FaultKind::kUnknownWord : FaultKind::kSyntax;
      why.token = token;
      f.at = la_.span();
      why.in_comment = token == TOK_END && la_.span().begin < la_.span().end;
      why.expected = &expected;
      if (expected.form == ExpectForm::kInsideItem) {
        f.other = item_span();
        f.have_other = true;
        f.item_kind = last_kind_;
      } else {
        f.have_other = have_last_;
        f.other = last_item_span_;
        // No token has been taken since the item before ended, so the last one taken is its
        // last.
        why.last_token = la_.last_span();
        f.item_kind = last_kind_;
      }
      f.values = why;
      fail(p_, f);
      return false;
    }
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  P& p_;
  Lookahead<Words, kRecord> la_;

  // The item being read.
  std::size_t item_begin_ = 0;
  ItemKind kind_ = ItemKind::kYear;
  ItemEvent event_;
  bool fault_open_ = false;  // the parse's fault arose in this item

  // The item read before it.
  bool have_last_ = false;
  ItemKind last_kind_ = ItemKind::kYear;
  Span last_item_span_;
};

}  // namespace morva::detail

#endif  // MORVA_TIME_GRAMMAR_BASE_H
