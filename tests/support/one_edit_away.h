// SPDX-License-Identifier: MIT
// Every text one edit away from a shape: each byte replaced by each of a set of bytes, each of
// them inserted at every place, each byte removed, and each prefix. The tests of the readers of
// fixed-shape timestamps check that the reader and the grammar agree on all of them.
#ifndef MORVA_TIME_TESTS_ONE_EDIT_AWAY_H
#define MORVA_TIME_TESTS_ONE_EDIT_AWAY_H

#include <cstddef>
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

#endif  // MORVA_TIME_TESTS_ONE_EDIT_AWAY_H
