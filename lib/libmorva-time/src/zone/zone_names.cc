// SPDX-License-Identifier: MIT
// The names of the zone database for suggestions: the list read once from the zone
// directory into fixed storage, and the nearest name by edits (insertions, deletions,
// substitutions and swaps of neighbours, letter case aside).
#include "zone/zone_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "zone/tz_resolution.h"

namespace morva::detail {

namespace {

// The database has some six hundred names of about eighteen bytes: room for several times
// that, and no more, whatever the file holds.
constexpr std::size_t kNameBytes = std::size_t{64} * 1024;
constexpr std::size_t kMostNames = 4096;
constexpr std::size_t kLongestName = 95;  // as a zone handle keeps them
constexpr std::size_t kLongestListFile = 1u << 20;
constexpr std::size_t kLongestLine = 512;

struct NameList {
  char bytes[kNameBytes];
  uint32_t at[kMostNames];
  std::size_t count;
  std::size_t used;
};

constinit NameList list{};
std::once_flag list_read;

bool zone_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+' || c == '-' || c == '/';
}

void add_name(const char* s, std::size_t n) {
  if (n == 0 || n > kLongestName || list.count == kMostNames || list.used + n + 1 > kNameBytes)
    return;
  for (std::size_t i = 0; i < n; ++i)
    if (!zone_name_char(s[i])) return;
  std::memcpy(list.bytes + list.used, s, n);
  list.bytes[list.used + n] = '\0';
  list.at[list.count++] = static_cast<uint32_t>(list.used);
  list.used += n + 1;
}

// The field `index` (from 0) of a line whose fields blanks part.
bool field(const char* line, std::size_t n, int index, const char** start, std::size_t* length) {
  std::size_t i = 0;
  for (int k = 0;; ++k) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t from = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    if (from == i) return false;
    if (k == index) {
      *start = line + from;
      *length = i - from;
      return true;
    }
  }
}

// A line of tzdata.zi ("Z Europe/Paris ...", "L Europe/Brussels Europe/Amsterdam": the link's
// own name last) or of zone1970.tab and zone.tab (the name in the third column).
void take_line(const char* line, std::size_t n, bool zi) {
  const char* name = nullptr;
  std::size_t length = 0;
  if (zi) {
    if (n < 2 || line[1] != ' ') return;
    if (line[0] == 'Z' && field(line, n, 1, &name, &length)) add_name(name, length);
    if (line[0] == 'L' && field(line, n, 2, &name, &length)) add_name(name, length);
    return;
  }
  if (n == 0 || line[0] == '#') return;
  if (field(line, n, 2, &name, &length)) add_name(name, length);
}

// The names of one list file; false when it cannot be read or names none.
bool read_list(const char* path, bool zi) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<unsigned long long>(st.st_size) > kLongestListFile) {
    ::close(fd);
    return false;
  }
  char chunk[4096];
  char line[kLongestLine];
  std::size_t line_length = 0;
  bool overlong = false;
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
    if (total > kLongestListFile) break;
    for (ssize_t i = 0; i < got; ++i) {
      const char c = chunk[i];
      if (c == '\n') {
        if (!overlong) take_line(line, line_length, zi);
        line_length = 0;
        overlong = false;
      } else if (line_length < sizeof line) {
        line[line_length++] = c;
      } else {
        overlong = true;
      }
    }
  }
  if (!overlong) take_line(line, line_length, zi);
  ::close(fd);
  return list.count > 0;
}

void read_names() {
  const char* dir = std::getenv("TZDIR");
  if (dir == nullptr || *dir == '\0') dir = kSystemZoneDirectory;
  constexpr struct {
    const char* file;
    bool zi;
  } kLists[] = {{"tzdata.zi", true}, {"zone1970.tab", false}, {"zone.tab", false}};
  for (const auto& l : kLists) {
    char path[4096];
    const int n = std::snprintf(path, sizeof path, "%s/%s", dir, l.file);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return;
    if (read_list(path, l.zi)) return;
  }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The edits from a to b, letter case aside, or limit + 1 when there are more than limit.
int edits(const char* a, std::size_t n, const char* b, std::size_t m, int limit) {
  if (n > kLongestName || m > kLongestName) return limit + 1;
  if ((n > m ? n - m : m - n) > static_cast<std::size_t>(limit)) return limit + 1;
  int rows[3][kLongestName + 2];
  int* before = rows[0];  // the row two back, for swaps
  int* prev = rows[1];
  int* cur = rows[2];
  for (std::size_t j = 0; j <= m; ++j) prev[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    cur[0] = static_cast<int>(i);
    int least = cur[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      int v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        v = std::min(v, before[j - 2] + 1);
      cur[j] = v;
      least = std::min(least, v);
    }
    if (least > limit) return limit + 1;
    int* const spare = before;
    before = prev;
    prev = cur;
    cur = spare;
  }
  return prev[m];
}

}  // namespace

const char* nearest_zone_name(const char* name, std::size_t length) {
  if (name == nullptr || length == 0 || length > kLongestName) return nullptr;
  std::call_once(list_read, read_names);
  const int limit = length <= 4 ? 1 : 2;
  const char* best = nullptr;
  int best_edits = limit + 1;
  for (std::size_t i = 0; i < list.count; ++i) {
    const char* candidate = list.bytes + list.at[i];
    const std::size_t m = std::strlen(candidate);
    if (m == length && std::memcmp(candidate, name, length) == 0) return nullptr;  // itself
    // Only a name with fewer edits than the best so far is of use.
    const int e = edits(name, length, candidate, m, best_edits - 1);
    if (e < best_edits) {
      best = candidate;
      best_edits = e;
      if (e == 0) break;  // the name in other letter cases
    }
  }
  return best;
}

}  // namespace morva::detail
