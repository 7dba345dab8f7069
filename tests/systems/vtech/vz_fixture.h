// The VZ's own test material, built at run time around the assembled test
// program: ROM stubs, a font and .vz snapshots (tests and the benchmark).
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "harness/system_run.h"
#include "systems/vtech/vz.h"

namespace vz_fixture {

// 16 KB of ROM: DI, IM 1, LD SP,8FF0h, EI, then JR $; at 0038h EI, RETI.
inline std::string rom_stub() {
  std::string rom(0x4000, '\0');
  const uint8_t start[] = {0xf3, 0xed, 0x56, 0x31, 0xf0, 0x8f, 0xfb, 0x18, 0xfe};
  const uint8_t isr[] = {0xfb, 0xed, 0x4d};
  rom.replace(0, sizeof start, reinterpret_cast<const char*>(start), sizeof start);
  rom.replace(0x38, sizeof isr, reinterpret_cast<const char*>(isr), sizeof isr);
  return rom;
}

// 256 characters of 12 rows; every row a pattern of its character and row.
inline std::string font() {
  std::string f(0xc00, '\0');
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 12; ++r) f[size_t(c * 12 + r)] = char((c ^ (r * 0x11)) | 0x81);
  return f;
}

inline std::string program(int mode) {
  std::ifstream in(VZ_PROGRAM, std::ios::binary);
  std::string p((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!p.empty()) p.back() = char(mode);  // the MODE byte
  return p;
}

inline std::string snapshot(const std::string& data, int type = VZ_TYPE_MCODE, int start = 0x7b00) {
  std::string v = "VZF0";
  v += std::string("TEST").append(13, '\0');
  v += char(type);
  v += char(start & 0xff);
  v += char(start >> 8);
  return v + data;
}

// A run of `system` with the stub ROMs and the font in its ROM folder.
struct VzRun {
  explicit VzRun(const char* system) : run(system) {
    const std::string rom = rom_stub();
    run.dir().write("roms/vz200/vzrom.lo", rom.substr(0, 0x2000));
    run.dir().write("roms/vz200/vzrom.hi", rom.substr(0x2000));
    run.dir().write("roms/vz200/vzrom.v20", rom);
    run.dir().write("roms/vz200/vz200.fnt", font());
  }
  SystemRun& with(const std::string& vz) {
    run.dir().write("roms/test.vz", vz);
    return run.image("test.vz");
  }
  SystemRun run;
};

}  // namespace vz_fixture
