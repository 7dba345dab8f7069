// The Colour Genie's test material, made from the assembled stand-in ROM and
// /CMD program: the BASIC and DOS ROM files, a font, the /CMD file and a disk
// image with the DOS's directory signature.
#pragma once
#include <cstdint>
#include <string>

#include "systems/trs80/trs80_images.h"

namespace cgenie_images {

using trs80_images::cmd;
using trs80_images::read_file;
using trs80_images::write_file;

inline std::string rom(const std::string& assembled) {
  std::string r = assembled.substr(0, 0x4000);
  r.resize(0x4000, char(0xff));
  return r;
}

// The DOS ROM: 8 KB of a byte the tests look for.
inline std::string dos_rom() { return std::string(0x2000, char(0xd0)); }

// 256 characters of 8 rows; character 0x20 blank.
inline std::string font() {
  std::string f(0x800, '\0');
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 8; ++r) f[size_t(8 * c + r)] = c == 0x20 ? 0 : char((c * 5) ^ (r * 0x23) ^ 0x81);
  return f;
}

inline uint8_t sector_byte(int s, int k) { return uint8_t(s * 3 + k); }

// 40 tracks of 10 sectors, one side, in the first format the probe knows:
// the granule table's sector (10) starts 00 FE 14, directory entry 16 of
// the directory (sector 210) names DIR/SYS. `signature` replaces the name.
inline std::string disk(const std::string& signature = "DIR     SYS") {
  std::string d(size_t(40 * 10 * 256), '\0');
  for (int s = 0; s < 400; ++s)
    for (int k = 0; k < 256; ++k) d[size_t(256 * s + k)] = char(sector_byte(s, k));
  d[10 * 256] = 0x00, d[10 * 256 + 1] = char(0xfe), d[10 * 256 + 2] = 20;
  d.replace(210 * 256 + 16 * 32 + 5, 11, signature.substr(0, 11));
  return d;
}

}  // namespace cgenie_images
