// The PC tests' made-up material, shared by the tests and the program that
// writes it out at build time (pc_make_images.cpp).
#pragma once
#include <vector>

// A font of 256 characters, 8 bytes each, twice (rows 0-7, then rows 8-15).
// Space and 0 are blank; every other character is a pattern of its code.
inline std::vector<unsigned char> pc_test_font() {
  std::vector<unsigned char> font(4096, 0);
  for (int c = 1; c < 256; ++c) {
    if (c == ' ') continue;
    for (int r = 1; r < 7; ++r) {
      const unsigned char row = (unsigned char)(((c << r) | (c >> (8 - r))) & 0x7e);
      font[c * 8 + r] = row;
      font[0x800 + c * 8 + (7 - r)] = row;
    }
  }
  return font;
}

// A 360 KB floppy (40 cylinders, 2 heads, 9 sectors) with `boot` as sector 1
// and sector 2 holding 0x20 + n at byte n.
inline std::vector<unsigned char> pc_test_floppy(const std::vector<unsigned char>& boot) {
  std::vector<unsigned char> disk(368640, 0xf6);
  for (size_t i = 0; i < 512 && i < boot.size(); ++i) disk[i] = boot[i];
  for (int n = 0; n < 512; ++n) disk[512 + n] = (unsigned char)(0x20 + n);
  return disk;
}

// Two cylinders of 4 heads x 17 sectors; sector n (from 0) starts "HD", n.
inline std::vector<unsigned char> pc_test_hard_disk() {
  std::vector<unsigned char> disk(2 * 4 * 17 * 512, 0);
  for (int n = 0; n < 2 * 4 * 17; ++n) {
    disk[n * 512] = 'H';
    disk[n * 512 + 1] = 'D';
    disk[n * 512 + 2] = (unsigned char)n;
  }
  return disk;
}
