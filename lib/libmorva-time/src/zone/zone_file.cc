// SPDX-License-Identifier: MIT
// Reading a zone file: a regular file of bounded size, read in full into memory and handed to
// the TZif reader. Opening never blocks (a FIFO named by TZ is refused, not waited on).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "zone/zone.h"

namespace morva::detail {

ZonePtr zone_from_file(const char* path, ZoneError* error) {
  ZoneError ignored = ZoneError::kNone;
  if (error == nullptr) error = &ignored;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = ZoneError::kCannotOpen;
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
  while (used < capacity) {
    const ssize_t n = ::read(fd, bytes + used, capacity - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      used = capacity + 1;  // marks the error
      break;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  ZonePtr zone;
  if (used > capacity) {
    *error = ZoneError::kReadError;
  } else if (used == capacity) {
    *error = ZoneError::kTooLarge;
  } else {
    zone = zone_from_tzif(bytes, used, error);
  }
  std::free(bytes);
  return zone;
}

}  // namespace morva::detail
