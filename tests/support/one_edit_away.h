// SPDX-License-Identifier: MIT
// Every text one edit away from a shape: each byte replaced by each of a set of bytes, each of
// them inserted at every place, each byte removed, and each prefix. The tests of the readers of
// fixed-shape texts check that the reader and the grammar agree on all of them, and on their
// shapes with random digits.
#ifndef MORVA_TIME_TESTS_ONE_EDIT_AWAY_H
#define MORVA_TIME_TESTS_ONE_EDIT_AWAY_H

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

template <typename Visit>
void for_each_text_one_edit_away(const std::string& shape, const std::string& bytes,
                                 const Visit& visit) {
  for (std::size_t i = 0; i <= shape.size(); ++i) {
    for (const char b : bytes) {
      if (i < shape.size()) {
        std::string changed = shape;
        changed[i] = b;
        visit(changed);
      }
      visit(shape.substr(0, i) + b + shape.substr(i));
    }
    if (i < shape.size()) visit(shape.substr(0, i) + shape.substr(i + 1));
    visit(shape.substr(0, i));
  }
}

// Checks every text one edit away from each shape (check returns whether the reader took it),
// and that both outcomes occur, so that neither half of the check is empty.
template <typename Shapes, typename Check>
void check_every_text_one_edit_away(const Shapes& shapes, const std::string& bytes,
                                    const Check& check) {
  int taken = 0;
  int declined = 0;
  for (const char* shape : shapes) {
    for_each_text_one_edit_away(std::string(shape), bytes, [&](const std::string& text) {
      (check(text) ? taken : declined)++;
    });
  }
  EXPECT_GT(taken, 0);
  EXPECT_GT(declined, 0);
}

// Checks the shapes with random digits in every place of their digits. With every_one_taken,
// the reader must take each of them; otherwise it may decline some (a reader that judges the
// values declines what the grammar refuses). The seed is fixed so that a failing text comes
// back on the next run.
template <typename Shapes, typename Check>
void check_random_digits(const Shapes& shapes, const Check& check, bool every_one_taken) {
  std::mt19937 random(20261224);  // NOLINT(cert-msc32-c,cert-msc51-cpp): reproducible on purpose
  for (int i = 0; i < 20000; ++i) {
    std::string text = shapes[random() % std::size(shapes)];
    for (char& c : text)
      if (c >= '0' && c <= '9') c = static_cast<char>('0' + random() % 10);
    const bool taken = check(text);
    if (every_one_taken) {
      ASSERT_TRUE(taken) << text;
    }
  }
}

#endif  // MORVA_TIME_TESTS_ONE_EDIT_AWAY_H
