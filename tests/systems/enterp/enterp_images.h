// The Enterprise's test material, made from the assembled stand-in EXOS and
// the sector's text: "exos.rom" (32 KB), fillers for "exbas.rom" and
// "exdos.rom", and a virtual floppy drive file for host unit 0.
#pragma once
#include <cstdint>
#include <string>

#include "systems/trs80/trs80_images.h"

namespace enterp_images {

using trs80_images::read_file;
using trs80_images::write_file;

// Page 0 is the assembled code; page 1 (the second half) a pattern the tests
// look for.
inline uint8_t second_half_byte(int i) { return uint8_t(i ^ 0xa5); }
inline std::string exos(const std::string& assembled) {
  std::string r = assembled.substr(0, 0x4000);
  r.resize(0x4000, char(0xff));
  for (int i = 0; i < 0x4000; ++i) r.push_back(char(second_half_byte(i)));
  return r;
}
inline std::string exbas() { return std::string(0x4000, char(0xba)); }
inline std::string exdos() { return std::string(0x8000, char(0xd0)); }

// Byte k of sector `id` (1-9): sector 1 starts with the text, the rest count.
inline uint8_t sector_byte(const std::string& text, int id, int k) {
  if (id == 1 && k < int(text.size())) return uint8_t(text[size_t(k)]);
  return uint8_t(id * 16 + k);
}

// A virtual drive ("ORVOVFD1"): one cylinder, one side, nine MFM sectors of
// 256 bytes with IDs 1-9.
inline std::string disk(const std::string& text) {
  std::string d = "ORVOVFD1";
  d += char(1);
  d += char(1);
  d += std::string(6, '\0');
  d += char(2);
  d += char(9);
  for (int id = 1; id <= 9; ++id) {
    d += std::string{char(0), char(0), char(id), char(1), char(0), char(0), char(0), char(0)};
    for (int k = 0; k < 256; ++k) d += char(sector_byte(text, id, k));
  }
  return d;
}

}  // namespace enterp_images
