// SPDX-License-Identifier: MIT
// A 64-bit hash of a byte string, for comparing texts that a record does not keep in full (the
// formatted text, lines of the explain report, the whole report). Two different texts give the
// same hash with a chance of about 2^-64, far below one in all the records of any run.
#ifndef MORVA_COMPARE_TEXT_HASH_H
#define MORVA_COMPARE_TEXT_HASH_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morva::compare {

inline uint64_t hash_finish(uint64_t h) {
  h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDu;
  h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53u;
  return h ^ (h >> 33);
}

// Eight bytes a step: reports run to kilobytes, and a byte-wise hash would cost as much as the
// call that wrote them.
inline uint64_t hash_text(const char* p, std::size_t n) {
  constexpr uint64_t kM1 = 0x87C37B91114253D5u;
  constexpr uint64_t kM2 = 0x4CF5AD432745937Fu;
  uint64_t h = 0x9E3779B97F4A7C15u ^ (static_cast<uint64_t>(n) * kM2);
  auto lane = [&](uint64_t w) {
    w *= kM1;
    w = (w << 31) | (w >> 33);
    w *= kM2;
    h ^= w;
    h = ((h << 27) | (h >> 37)) * 5 + 0x52DCE729u;
  };
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w = 0;
    std::memcpy(&w, p, 8);
    lane(w);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, n);
  lane(tail ^ (static_cast<uint64_t>(n) << 56));
  return hash_finish(h);
}

}  // namespace morva::compare

#endif  // MORVA_COMPARE_TEXT_HASH_H
