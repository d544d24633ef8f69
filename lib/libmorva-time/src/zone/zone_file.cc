// SPDX-License-Identifier: MIT
// Reading a zone file: a regular file of bounded size, read in full into memory and handed to
// the TZif reader. Opening never blocks (a FIFO or a device named by TZ is refused, not waited
// on), and a file that changes while it is read (rewritten in place) is refused rather than
// read half old and half new.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "zone/zone.h"

namespace morva::detail {

namespace {

// What changes when a file is written: its size, and the times of its data and of its inode.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

ZoneError open_error(int e) {
  // Nothing there, as glibc sees it; anything else is a file that exists but cannot be had.
  return e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG ? ZoneError::kCannotOpen
                                                          : ZoneError::kUnreadable;
}

}  // namespace

ZonePtr zone_from_file(const char* path, ZoneError* error) {
  ZoneError ignored = ZoneError::kNone;
  if (error == nullptr) error = &ignored;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = errno == EISDIR ? ZoneError::kIsDirectory : open_error(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    *error = ZoneError::kReadError;
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = S_ISDIR(st.st_mode) ? ZoneError::kIsDirectory : ZoneError::kNotRegular;
    return nullptr;
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxZoneFileBytes) {
    ::close(fd);
    *error = ZoneError::kTooLarge;
    return nullptr;
  }
  // One byte more than the size, to notice a file that grew since fstat.
  const auto capacity = static_cast<std::size_t>(st.st_size) + 1;
  auto* const bytes = static_cast<unsigned char*>(std::malloc(capacity));
  if (bytes == nullptr) {
    ::close(fd);
    *error = ZoneError::kNoMemory;
    return nullptr;
  }
  std::size_t used = 0;
  bool failed = false;
  while (used < capacity) {
    const ssize_t n = ::read(fd, bytes + used, capacity - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  struct stat after {};
  const bool changed = ::fstat(fd, &after) != 0 || !same_file(st, after) ||
                       (!failed && used != static_cast<std::size_t>(st.st_size));
  ::close(fd);
  ZonePtr zone;
  if (failed) {
    *error = ZoneError::kReadError;
  } else if (changed) {
    *error = ZoneError::kChanged;
  } else {
    zone = zone_from_tzif(bytes, used, error);
  }
  std::free(bytes);
  return zone;
}

}  // namespace morva::detail
