// SPDX-License-Identifier: MIT
// The zone files of a zone directory, for the tests and fuzz targets that compare with or
// sample from the zone database: every regular file that holds TZif data, as a path relative
// to the directory, depth first with each directory's entries in sorted order, so that a seed
// or an input's bytes pick the same zone on every run. Directories reached through symbolic
// links (posix/ and right/ hold such) are walked too, unless a top-level name is left out.
#ifndef MORVA_TIME_TESTS_ZONE_FILES_H
#define MORVA_TIME_TESTS_ZONE_FILES_H

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline bool is_tzif_file(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char magic[4] = {};
  const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(f);
  return ok;
}

// "dir/name", or name alone at the top.
inline std::string joined_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  std::string path = dir;
  path += '/';
  path += name;
  return path;
}

// The paths still to visit are kept on a stack, the next one last, so that no directory depth
// can exhaust the call stack.
inline std::vector<std::string> zone_files(const std::string& root,
                                           std::initializer_list<const char*> left_out = {}) {
  std::vector<std::string> out;
  std::vector<std::string> pending = {""};
  while (!pending.empty()) {
    const std::string rel = std::move(pending.back());
    pending.pop_back();
    const std::string path = joined_path(root, rel);
    if (!rel.empty()) {
      struct stat st {};
      if (stat(path.c_str(), &st) != 0) continue;
      if (!S_ISDIR(st.st_mode)) {
        if (S_ISREG(st.st_mode) && is_tzif_file(path)) out.push_back(rel);
        continue;
      }
    }
    DIR* d = opendir(path.c_str());
    if (d == nullptr) continue;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      const bool skipped =
          rel.empty() && std::any_of(left_out.begin(), left_out.end(),
                                     [&](const char* n) { return std::strcmp(n, e->d_name) == 0; });
      if (!skipped) names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (auto name = names.rbegin(); name != names.rend(); ++name)
      pending.push_back(joined_path(rel, *name));
  }
  return out;
}

#endif  // MORVA_TIME_TESTS_ZONE_FILES_H
