// SPDX-License-Identifier: MIT
// The zone of a modern result: the record a successful parse leaves in the detail area, and
// morva_result_zone, which checks it and names the zone as the zone database does, or as UTC,
// or else as its offset. The process's zone is named when the call is made, from TZ or from the
// link of the system zone file, and only when that zone gives the result's own offset.
#include "modern/result_zone.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "modern/zone_record.h"
#include "morva-time.h"
#include "zone/local_time.h"
#include "zone/local_zone.h"
#include "zone/tz_resolution.h"
#include "zone/zone.h"
#include "zone/zone_registry.h"

namespace morva::detail {

namespace {

// The names of morva_zone_get that mean UTC ("UTC", "utc", "Z", "z"), told apart without a call,
// as every parse in a named zone asks.
bool is_utc_name(const char* n) {
  if (n[0] == 'Z' || n[0] == 'z') return n[1] == '\0';
  if (n[0] == 'U') return n[1] == 'T' && n[2] == 'C' && n[3] == '\0';
  if (n[0] == 'u') return n[1] == 't' && n[2] == 'c' && n[3] == '\0';
  return false;
}

// The characters of a name of the zone database, and no empty component, "." or "..".
bool plain_zone_name(const char* name, std::size_t length) {
  if (length == 0 || length >= kNameBytes || name[0] == '-' || name[0] == '+') return false;
  std::size_t component = 0;
  for (std::size_t i = 0; i <= length; ++i) {
    const char c = i < length ? name[i] : '/';
    if (c == '/') {
      if (component == 0) return false;
      if (name[i - component] == '.') return false;
      component = 0;
      continue;
    }
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
    ++component;
  }
  return true;
}

// The zone directory, as a zone is loaded from it.
const char* zone_directory() {
  const char* dir = std::getenv("TZDIR");
  return dir == nullptr || *dir == '\0' ? kSystemZoneDirectory : dir;
}

// Whether dir/name is a zone file (it begins with TZif's magic).
bool is_zone_file(const char* dir, const char* name) {
  char path[PATH_MAX];
  const int n = std::snprintf(path, sizeof path, "%s/%s", dir, name);
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return false;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char magic[4];
  const bool ok = ::read(fd, magic, sizeof magic) == sizeof magic &&
                  std::memcmp(magic, "TZif", sizeof magic) == 0;
  ::close(fd);
  return ok;
}

// The name below the zone directory of a path that lies there, when it is a zone file.
bool name_below_directory(const char* path, char* out) {
  char dir[PATH_MAX];
  char file[PATH_MAX];
  if (::realpath(zone_directory(), dir) == nullptr || ::realpath(path, file) == nullptr)
    return false;
  const std::size_t d = std::strlen(dir);
  if (std::strncmp(file, dir, d) != 0 || file[d] != '/') return false;
  const char* name = file + d + 1;
  const std::size_t length = std::strlen(name);
  if (!plain_zone_name(name, length) || !is_zone_file(dir, name)) return false;
  std::memcpy(out, name, length + 1);
  return true;
}

// The name of the process's zone, kept for the thread: working it out takes a realpath and the
// opening of a file (5 to 17 us), which a binding that names the zone of every result would
// pay at every parse. The name is worked out when the thread first asks for it in a zone, and
// again whenever its zone, TZ or TZDIR is another than it was. With TZ set, the zone engine
// keeps the zone it read for TZ's text, as glibc does, and so the name stays the name of that
// zone though a link that TZ names is pointed elsewhere. With TZ unset, the engine checks the
// system zone file once a clock second, and the name is worked out again at each new second
// too, so that it never stands for a zone the thread no longer holds. A signal handler that
// interrupts the memo's update works the name out for itself and leaves the memo alone.
class LocalNameMemo {
 public:
  // Whether the zone has a name, written to out (PATH_MAX bytes).
  static bool name_of(const Zone* zone, char* out) {
    LocalNameMemo& m = memo;
    if (m.busy_) return local_zone_name(out);
    const char* tz = tz_value();
    const char* dir = std::getenv("TZDIR");
    const int64_t second = tz == nullptr ? static_cast<int64_t>(std::time(nullptr)) : 0;
    if (!(m.valid_ && m.zone_ == zone && m.second_ == second && same(m.tz_, m.tz_set_, tz) &&
          same(m.dir_, m.dir_set_, dir))) {
      m.busy_ = true;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      m.valid_ = false;
      const bool named = local_zone_name(out);
      if (!fits(tz) || !fits(dir) || (named && std::strlen(out) >= kText)) {
        m.busy_ = false;
        return named;
      }
      m.zone_ = zone;
      m.second_ = second;
      m.tz_set_ = copy(m.tz_, tz);
      m.dir_set_ = copy(m.dir_, dir);
      m.named_ = named;
      if (named) copy(m.name_, out);
      m.valid_ = true;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      m.busy_ = false;
      return named;
    }
    if (m.named_) copy(out, m.name_);
    return m.named_;
  }

 private:
  static constexpr std::size_t kText = 256;

  static bool fits(const char* s) { return s == nullptr || std::strlen(s) < kText; }
  static bool same(const char* kept, bool kept_set, const char* now) {
    return now == nullptr ? !kept_set : kept_set && std::strcmp(kept, now) == 0;
  }
  static bool copy(char* to, const char* from) {
    if (from == nullptr) return false;
    std::memcpy(to, from, std::strlen(from) + 1);
    return true;
  }

  const Zone* zone_;
  int64_t second_;
  bool valid_;
  bool busy_;
  bool named_;
  bool tz_set_;
  bool dir_set_;
  char tz_[kText];
  char dir_[kText];
  char name_[kText];

  static thread_local LocalNameMemo memo;
};

constinit thread_local LocalNameMemo LocalNameMemo::memo{};

size_t write_offset(char* buf, size_t size, int32_t offset) {
  if (offset == 0) return static_cast<size_t>(std::snprintf(buf, size, "UTC"));
  const int64_t a = offset < 0 ? -int64_t{offset} : offset;
  const char sign = offset < 0 ? '-' : '+';
  const auto h = static_cast<int>(a / 3600);
  const auto m = static_cast<int>(a / 60 % 60);
  const auto s = static_cast<int>(a % 60);
  const int n = s != 0 ? std::snprintf(buf, size, "%c%02d:%02d:%02d", sign, h, m, s)
                       : std::snprintf(buf, size, "%c%02d:%02d", sign, h, m);
  return n < 0 ? 0 : static_cast<size_t>(n);
}

}  // namespace

bool local_zone_name(char* out) {
  const char* tz = tz_value();
  if (tz == nullptr) return name_below_directory(kSystemZoneFile, out);
  if (*tz == ':') ++tz;
  if (*tz == '\0') {
    std::memcpy(out, "UTC", 4);
    return true;
  }
  if (*tz == '/') return name_below_directory(tz, out);
  const std::size_t length = std::strlen(tz);
  if (!plain_zone_name(tz, length) || !is_zone_file(zone_directory(), tz)) return false;
  std::memcpy(out, tz, length + 1);
  return true;
}

void write_result_zone(const char* text, const ModernFields& f, const ModernOptions& o,
                       morva_result* result) {
  write_result_zone(text, f.zone_kind, f.zone_span, o.handle, result);
}

void write_result_zone(const char* text, ZoneGiven zone_kind, Span zone_span,
                       const morva_zone* handle, morva_result* result) {
  // The text's own offset (or abbreviation), as most timestamps give it, or the process's zone.
  if (zone_kind == ZoneGiven::kOffset) {
    write_plain_zone_record<ZoneKind::kOffset>(result);
    return;
  }
  if (zone_kind == ZoneGiven::kNone && (handle == nullptr || handle->local)) {
    write_plain_zone_record<ZoneKind::kLocal>(result);
    return;
  }
  // Else a name of the text, or the options' zone.
  ZoneRecord z{};
  z.tag = kZoneRecordTag;
  z.version = kZoneRecordVersion;
  const char* name = nullptr;
  std::size_t length = 0;
  if (zone_kind == ZoneGiven::kNamed) {
    name = text + zone_span.begin;
    length = zone_span.end - zone_span.begin;
  } else if (handle->name[0] == '+' || handle->name[0] == '-') {
    // A fixed offset of the options.
    z.kind = static_cast<uint8_t>(ZoneKind::kOffset);
  } else if (is_utc_name(handle->name)) {
    z.kind = static_cast<uint8_t>(ZoneKind::kUtc);
  } else {
    name = handle->name;
    length = std::strlen(name);
  }
  // A name is never as long as the handle's own limit; were it so, the offset would be kept.
  if (name != nullptr)
    z.kind = static_cast<uint8_t>(length < kNameBytes ? ZoneKind::kNamed : ZoneKind::kOffset);
  if (z.kind != static_cast<uint8_t>(ZoneKind::kNamed)) length = 0;
  z.length = static_cast<uint8_t>(length);
  Check check(z);
  auto* out = reinterpret_cast<unsigned char*>(result->detail);
  for (std::size_t i = 0; i < length; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, name + i, length - i < 8 ? length - i : 8);
    check.mix(w);
    std::memcpy(out + kNameAt + i, &w, sizeof w);
  }
  z.check = check.with(*result);
  std::memcpy(out, &z, sizeof z);
}

}  // namespace morva::detail

using namespace morva::detail;

extern "C" size_t morva_result_zone(char* buf, size_t size, const morva_result* result) {
  if (buf == nullptr) size = 0;
  if (size > 0) buf[0] = '\0';
  if (result == nullptr || result->error != MORVA_OK) return 0;
  ZoneRecord z;
  std::memcpy(&z, result->detail, sizeof z);
  if (z.tag != kZoneRecordTag || z.version != kZoneRecordVersion || z.length >= kNameBytes)
    return 0;
  char name_bytes[kNameBytes + 8] = {};
  std::memcpy(name_bytes, reinterpret_cast<const unsigned char*>(result->detail) + kNameAt,
              (std::size_t{z.length} + 7) / 8 * 8);
  Check check(z);
  for (std::size_t i = 0; i < z.length; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, name_bytes + i, sizeof w);
    check.mix(w);
  }
  if (z.check != check.with(*result)) return 0;
  switch (static_cast<ZoneKind>(z.kind)) {
    case ZoneKind::kUtc:
      return static_cast<size_t>(std::snprintf(buf, size, "UTC"));
    case ZoneKind::kOffset:
      return write_offset(buf, size, result->utc_offset);
    case ZoneKind::kNamed:
      if (!plain_zone_name(name_bytes, z.length)) return 0;
      return static_cast<size_t>(
          std::snprintf(buf, size, "%.*s", static_cast<int>(z.length), name_bytes));
    case ZoneKind::kLocal: {
      // The process's zone as it is now: named only when it still gives the result's offset.
      char name[PATH_MAX];
      const Zone* local = LocalTime().zone();
      if (local != nullptr &&
          zone_offset_at(*local, result->seconds).offset == result->utc_offset &&
          LocalNameMemo::name_of(local, name))
        return static_cast<size_t>(std::snprintf(buf, size, "%s", name));
      return write_offset(buf, size, result->utc_offset);
    }
  }
  return 0;
}
