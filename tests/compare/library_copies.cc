// SPDX-License-Identifier: MIT
// Copies of the builds in a temporary directory that the run removes at its end.
#include "library_copies.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace morva::compare {

LibraryCopies::~LibraryCopies() {
  if (root_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string LibraryCopies::add(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (root_.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "morva-compare.XXXXXX").string();
    if (ec || mkdtemp(pattern.data()) == nullptr) {
      *error = "cannot make a temporary directory for the copies of the builds";
      return {};
    }
    root_ = pattern;
  }
  // A directory per build keeps the file name, which the build's SONAME matches.
  int n = 0;
  for (auto it = fs::directory_iterator(root_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    ++n;
  const fs::path dir = fs::path(root_) / std::to_string(n);
  const fs::path copy = dir / fs::path(path).filename();
  const fs::path original = fs::canonical(path, ec);
  if (!ec) fs::create_directory(dir, ec);
  if (!ec) fs::copy_file(original, copy, ec);
  if (ec) {
    *error = "cannot copy " + path + ": " + ec.message();
    return {};
  }
  return copy.string();
}

}  // namespace morva::compare
