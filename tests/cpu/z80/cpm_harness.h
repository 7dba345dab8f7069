// A tiny CP/M machine for Z80 test programs (ZEXDOC and friends): the .COM
// file is loaded at 0100h and started there; 0000h (warm boot, the program's
// exit) and 0005h (BDOS) hold HALT, which ends the core's slice at once, so
// the harness sees the call between slices; the word at 0006h is the top of
// the TPA. BDOS functions 2 (print E) and 9 (print the '$'-ended string at
// DE) are served; others are ignored.
#pragma once
#include <cstdio>
#include <string>

#include "cpu/z80/z80_test_machine.h"

namespace cpm {

inline constexpr unsigned TPA_TOP = 0xfe00;

// Loads a .COM file into a freshly built test machine; false when the file
// cannot be read or does not fit the TPA.
inline bool load(const char* path) {
  z80_test::attach(false);
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  const size_t n = std::fread(z80_test::ram + 0x100, 1, TPA_TOP - 0x100, f);
  const bool fits = std::fgetc(f) == EOF && !std::ferror(f);
  std::fclose(f);
  if (!fits || n == 0) return false;
  z80_test::load(0x0000, {0x76});
  z80_test::load(0x0005, {0x76, TPA_TOP & 0xff, TPA_TOP >> 8});
  z80_test::edit([](Z80Context& c) {
    c.pc.w = 0x100;
    c.sp.w = TPA_TOP;
  });
  return true;
}

enum class Stop { EXIT, HALT, LIMIT };

// Runs until the program jumps to 0000h, halts elsewhere, or `limit` T-states
// have passed (0: no limit). Printed text goes to `print`. `tstates` counts.
template <typename Print>
Stop run(Print&& print, long long limit, long long& tstates) {
  constexpr int SLICE = 1000000;
  for (;;) {
    if (limit && tstates >= limit) return Stop::LIMIT;
    tstates += z80_run(SLICE);
    if (!z80_read_register(Z80_REG_HALT)) continue;
    const unsigned pc = z80_read_pc();
    if (pc == 0x0000) return Stop::EXIT;
    if (pc != 0x0005) return Stop::HALT;
    const unsigned c = z80_read_register(Z80_REG_BC) & 0xff, de = z80_read_register(Z80_REG_DE);
    if (c == 2) {
      print(char(de & 0xff));
    } else if (c == 9) {
      for (unsigned a = de, n = 0; n < 0x10000; ++a, ++n) {
        const char ch = char(bus16_read_byte(int(a & 0xffff)));
        if (ch == '$') break;
        print(ch);
      }
    }
    // RET from the BDOS call.
    const unsigned ret = z80_read_register(CPU_REG_STACK_BASE);
    z80_write_sp(z80_read_sp() + 2);
    z80_write_register(Z80_REG_HALT, 0);
    z80_write_pc(ret);
  }
}

}  // namespace cpm
