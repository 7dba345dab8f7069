// The test disk of the Amiga tests: a 901,120-byte dump whose every byte
// follows from its offset, so that a test can tell which sector it read.
#pragma once
#include <cstdint>
#include <string>

namespace amiga_disk {

inline constexpr int IMAGE_BYTES = 901120;

inline uint8_t byte_at(uint32_t offset) { return uint8_t((offset * 2654435761u) >> 24 ^ (offset >> 9)); }

inline std::string image() {
  std::string d(IMAGE_BYTES, '\0');
  for (uint32_t i = 0; i < uint32_t(IMAGE_BYTES); ++i) d[i] = char(byte_at(i));
  return d;
}

// The XOR of the 128 big-endian longs of sector `s` of track `t` (2c + h).
inline uint32_t sector_xor(int t, int s) {
  uint32_t x = 0;
  const uint32_t base = uint32_t(t * 11 + s) * 512;
  for (uint32_t i = 0; i < 512; i += 4)
    x ^= uint32_t(byte_at(base + i)) << 24 | uint32_t(byte_at(base + i + 1)) << 16 |
         uint32_t(byte_at(base + i + 2)) << 8 | byte_at(base + i + 3);
  return x;
}

}  // namespace amiga_disk
