// SPDX-License-Identifier: MIT
// Reading TZif data (RFC 8536, versions 1 to 4) into a Zone. The data may come from any file
// that TZ names, so every count, index and value is checked before it is used, sizes are
// computed in 64 bits, and anything inconsistent is refused rather than repaired.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zone/posix_rule.h"
#include "zone/zone.h"
#include "zone/zone_data.h"

namespace morva::detail {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// Longer than any footer of the zone database (a few dozen characters).
constexpr std::size_t kMaxFooterBytes = 255;

uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
int32_t be32s(const unsigned char* p) { return static_cast<int32_t>(be32(p)); }
int64_t be64s(const unsigned char* p) {
  return static_cast<int64_t>((uint64_t{be32(p)} << 32) | uint64_t{be32(p + 4)});
}

struct Header {
  unsigned char version;  // 0, '2', '3' or '4'
  uint32_t isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt;
};

bool read_header(const unsigned char* p, Header* h) {
  if (std::memcmp(p, "TZif", 4) != 0) return false;
  h->version = p[4];
  h->isutcnt = be32(p + 20);
  h->isstdcnt = be32(p + 24);
  h->leapcnt = be32(p + 28);
  h->timecnt = be32(p + 32);
  h->typecnt = be32(p + 36);
  h->charcnt = be32(p + 40);
  return true;
}

// The size of a data block whose times are `width` bytes wide.
uint64_t block_size(const Header& h, uint64_t width) {
  return uint64_t{h.timecnt} * width + h.timecnt + uint64_t{h.typecnt} * 6 + h.charcnt +
         uint64_t{h.leapcnt} * (width + 4) + h.isstdcnt + h.isutcnt;
}

bool header_valid(const Header& h) {
  return (h.version == 0 || h.version == '2' || h.version == '3' || h.version == '4') &&
         h.typecnt >= 1 && h.typecnt <= 256 && h.charcnt >= 1 &&
         (h.isstdcnt == 0 || h.isstdcnt == h.typecnt) && (h.isutcnt == 0 || h.isutcnt == h.typecnt);
}

// Fills the arrays of b from the data block at p (which holds block_size(h, width) bytes).
bool fill_block(const Header& h, const unsigned char* p, unsigned width, ZoneBuilder& b) {
  for (uint32_t i = 0; i < h.timecnt; ++i, p += width) {
    b.transitions[i] = width == 8 ? be64s(p) : int64_t{be32s(p)};
    if (i > 0 && b.transitions[i] <= b.transitions[i - 1]) return false;
  }
  for (uint32_t i = 0; i < h.timecnt; ++i, ++p) {
    if (*p >= h.typecnt) return false;
    b.transition_types[i] = *p;
  }
  const unsigned char* const types = p;
  p += uint64_t{h.typecnt} * 6;
  const unsigned char* const chars = p;
  p += h.charcnt;
  for (uint32_t i = 0; i < h.typecnt; ++i) {
    const unsigned char* t = types + uint64_t{i} * 6;
    const int32_t offset = be32s(t);
    const unsigned isdst = t[4];
    const unsigned abbr = t[5];
    // -2^31 cannot be negated, which RFC 8536 forbids for that reason; the abbreviation must
    // end within the characters.
    if (offset == INT32_MIN || isdst > 1 || abbr >= h.charcnt ||
        std::memchr(chars + abbr, '\0', h.charcnt - abbr) == nullptr)
      return false;
    b.types[i] = {offset, abbr, isdst == 1};
  }
  std::memcpy(b.chars, chars, h.charcnt);
  for (uint32_t i = 0; i < h.leapcnt; ++i, p += width + 4) {
    const int64_t when = width == 8 ? be64s(p) : int64_t{be32s(p)};
    const int64_t correction = be32s(p + width);
    if (i > 0) {
      const int64_t step = correction - b.leaps[i - 1].correction;
      // Each record inserts or removes one second; a version 4 file may end its table with a
      // record that repeats the last correction, to say when the table expires.
      const bool expiry = step == 0 && i + 1 == h.leapcnt && h.version >= '4';
      if (when <= b.leaps[i - 1].transition || ((step != 1 && step != -1) && !expiry)) return false;
    } else if (h.version < '4' && correction != 1 && correction != -1) {
      // Only version 4 may start a table in the middle of the leap seconds.
      return false;
    }
    b.leaps[i] = {when, correction};
  }
  for (uint32_t i = 0; i < h.isstdcnt + h.isutcnt; ++i, ++p) {
    if (*p > 1) return false;
  }
  return true;
}

}  // namespace

ZonePtr zone_from_tzif(const unsigned char* data, std::size_t size, ZoneError* error) {
  ZoneError ignored = ZoneError::kNone;
  if (error == nullptr) error = &ignored;
  *error = ZoneError::kNone;
  Header h{};
  if (data == nullptr || size < kHeaderBytes || !read_header(data, &h)) {
    *error = ZoneError::kNotTzif;
    return nullptr;
  }
  *error = ZoneError::kMalformed;
  if (!header_valid(h)) return nullptr;
  uint64_t at = kHeaderBytes;
  unsigned width = 4;
  const char* footer = nullptr;
  std::size_t footer_length = 0;
  if (h.version != 0) {
    // The version 1 block is skipped; the second header and the 64-bit block follow it.
    at += block_size(h, 4);
    if (at + kHeaderBytes > size) return nullptr;
    const unsigned char version = h.version;
    if (!read_header(data + at, &h) || h.version != version || !header_valid(h)) return nullptr;
    at += kHeaderBytes;
    width = 8;
  }
  const uint64_t block = block_size(h, width);
  if (block > size - at) return nullptr;
  const unsigned char* const block_start = data + at;
  at += block;
  if (width == 8) {
    // The footer: a newline, a POSIX TZ text (possibly empty), a newline, and the end of data.
    if (at >= size || data[at] != '\n') return nullptr;
    const auto* const text = reinterpret_cast<const char*>(data + at + 1);
    const std::size_t rest = static_cast<std::size_t>(size - at - 1);
    const void* const end = std::memchr(text, '\n', rest);
    if (end == nullptr) return nullptr;
    footer = text;
    footer_length = static_cast<std::size_t>(static_cast<const char*>(end) - text);
    if (footer_length + 1 != rest || footer_length > kMaxFooterBytes) return nullptr;
  }
  PosixText rule{};
  uint64_t rule_chars = 0;
  char footer_text[kMaxFooterBytes + 1];
  if (footer_length > 0) {
    if (std::memchr(footer, '\0', footer_length) != nullptr) return nullptr;
    std::memcpy(footer_text, footer, footer_length);
    footer_text[footer_length] = '\0';
    posix_read(footer_text, &rule);
    if (!rule.strict || rule.needs_rule_file || rule.month_out_of_range) return nullptr;
    rule_chars = posix_names_size(rule);
  }
  const uint64_t chars = uint64_t{h.charcnt} + rule_chars;
  if (chars > UINT32_MAX) return nullptr;
  // The rule's table follows the last transition, which is read here ahead of the block
  // (fill_block checks it with the rest).
  const int64_t last = h.timecnt == 0 ? 0
                       : width == 8   ? be64s(block_start + (uint64_t{h.timecnt} - 1) * 8)
                                      : int64_t{be32s(block_start + (uint64_t{h.timecnt} - 1) * 4)};
  const uint32_t rule_entries =
      footer_length > 0 ? zone_rule_entries(false, true, rule.rule, h.timecnt, last) : 0;
  ZoneBuilder b{};
  if (!zone_allocate({h.timecnt, rule_entries, h.typecnt, h.leapcnt, static_cast<uint32_t>(chars)},
                     &b)) {
    *error = ZoneError::kNoMemory;
    return nullptr;
  }
  if (!fill_block(h, block_start, width, b)) {
    zone_discard(b);
    return nullptr;
  }
  if (footer_length > 0) {
    posix_store(rule, b.chars, h.charcnt, &b.zone->rule);
    b.zone->has_rule = true;
  }
  *error = ZoneError::kNone;
  return zone_finish(b);
}

}  // namespace morva::detail
