// A cartridge that is no program: 64 KB of seeded random bytes whose reset
// vectors send the 68000 to `pc`, so that it runs away through whatever lies
// there (megabytes of unmapped addresses, or of the map's empty ranges).
#pragma once
#include <cstdint>
#include <random>
#include <vector>

// Where a runaway starts: the unmapped gap above the cartridge, and the
// empty range below the work RAM.
inline constexpr uint32_t GENESIS_RUNAWAY_UNMAPPED = 0x400000;
inline constexpr uint32_t GENESIS_RUNAWAY_NOTHING = 0xc00100;

inline std::vector<uint8_t> genesis_runaway_cart(uint32_t pc) {
  std::vector<uint8_t> cart(0x10000);
  std::mt19937 bytes(66);
  for (uint8_t& b : cart) b = uint8_t(bytes());
  const uint32_t vectors[2] = {0x00fffe00, pc};  // stack pointer, program counter
  for (int i = 0; i < 8; ++i) cart[size_t(i)] = uint8_t(vectors[i / 4] >> (24 - 8 * (i % 4)));
  cart[8] = cart[0x80] = 0;  // a plain image: no SMD or split mark
  return cart;
}
