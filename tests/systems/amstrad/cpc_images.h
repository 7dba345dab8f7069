// The test material of the CPC tests, built at run time and never kept in
// the tree: the ROM files (the free diagnostics ROM, read in place and
// padded to 16 KB, as the lower half of a "cpc6128.rom" whose upper half and
// "cpcados.rom" are fillers; the same halves as the KC Compact's two ROMs)
// and "MV - SNA" snapshots around the program of cpc_program.asm.
//
// The snapshots: Z80 at PC 0000h, SP BFF0h, IX 1234h, I 3Fh, AF' A55Ah, IM 1,
// interrupts off; mode 1 with both ROMs off (the program runs from RAM),
// RAM configuration 0; inks: pen 0 black (20), 1 bright white (11), 2 bright
// green (18), 3 bright red (12), the others and the border blue (4); the
// CPC's standard CRTC values (40 characters, 25 rows of 8 lines, start
// 3000h: the screen at C000h); the 8255 in mode 0x82; the sound chip silent.
// The 128 KB form fills blocks 4-7 with A4h-A7h.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace cpc_images {

inline constexpr int BLOCK = 0x4000;

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 16 KB filler ROM.
inline std::string filler(char value) { return std::string(BLOCK, value); }

// The diagnostics ROM padded to 16 KB with FFh; empty when it is not there.
inline std::string diagnostics_rom(const std::string& path) {
  std::string rom = read_file(path);
  if (rom.empty() || rom.size() > size_t(BLOCK)) return {};
  rom.resize(size_t(BLOCK), char(0xff));
  return rom;
}

// The BASIC and disk-system fillers: distinct bytes, so a read shows which ROM it reached.
inline constexpr char BASIC_FILL = char(0xba), DISK_FILL = char(0xd5);

struct SnaOptions {
  int ram_kb = 64;
  int mode = 0x0d;        // the gate array's mode/ROM byte: mode 1, lower and upper ROM off
  int ram_config = 0;
  int ppi_control = 0x82;
  int ppi_c = 0;
  int psg_select = 0;
  uint8_t psg[16] = {0, 0, 0, 0, 0, 0, 0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0};
};

inline std::string snapshot(const std::string& program, const SnaOptions& o = {}) {
  const int ram = o.ram_kb == 128 ? 0x20000 : 0x10000;
  std::string s(size_t(0x100 + ram), '\0');
  auto put8 = [&](int at, int v) { s[size_t(at)] = char(v & 0xff); };
  auto put16 = [&](int at, int v) { put8(at, v), put8(at + 1, v >> 8); };
  s.replace(0, 8, "MV - SNA");
  put16(0x11, 0x1244);  // AF
  put16(0x13, 0x2233);  // BC
  put8(0x1a, 0x3f);     // I
  put16(0x1d, 0x1234);  // IX
  put16(0x1f, 0x5678);  // IY
  put16(0x21, 0xbff0);  // SP
  put16(0x23, 0x0000);  // PC
  put8(0x25, 1);        // IM 1
  put16(0x26, 0xa55a);  // AF'
  const int inks[17] = {20, 11, 18, 12, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  for (int n = 0; n < 17; ++n) put8(0x2f + n, inks[n]);
  put8(0x40, o.mode);
  put8(0x41, o.ram_config);
  const int crtc[18] = {63, 40, 46, 0x8e, 38, 0, 25, 30, 0, 7, 0, 0, 0x30, 0, 0, 0, 0, 0};
  for (int n = 0; n < 18; ++n) put8(0x43 + n, crtc[n]);
  put8(0x59, o.ppi_control);
  put8(0x58, o.ppi_c);
  put8(0x5a, o.psg_select);
  for (int n = 0; n < 16; ++n) put8(0x5b + n, o.psg[n]);
  put16(0x6b, o.ram_kb);
  s.replace(0x100, program.size(), program);
  if (o.ram_kb == 128)
    for (int b = 4; b < 8; ++b) s.replace(size_t(0x100 + BLOCK * b), BLOCK, std::string(BLOCK, char(0xa0 + b)));
  return s;
}

inline bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

}  // namespace cpc_images
