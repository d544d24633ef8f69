// SPDX-License-Identifier: MIT
// Private copies of the builds under comparison, made once at the start of a run, so that a
// build rewritten on disk while the run goes on (another build of that tree, say) cannot give
// its later children other code than its first ones.
#ifndef MORVA_COMPARE_LIBRARY_COPIES_H
#define MORVA_COMPARE_LIBRARY_COPIES_H

#include <string>

namespace morva::compare {

class LibraryCopies {
 public:
  LibraryCopies() = default;
  ~LibraryCopies();
  LibraryCopies(const LibraryCopies&) = delete;
  LibraryCopies& operator=(const LibraryCopies&) = delete;
  LibraryCopies(LibraryCopies&&) = delete;
  LibraryCopies& operator=(LibraryCopies&&) = delete;

  // Copies `path` into a directory of its own under the temporary directory and returns the
  // copy's path; empty with the reason in `error` on failure. The copies are removed with this
  // object.
  std::string add(const std::string& path, std::string* error);

 private:
  std::string root_;
};

}  // namespace morva::compare

#endif  // MORVA_COMPARE_LIBRARY_COPIES_H
