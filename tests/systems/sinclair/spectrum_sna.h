// The test snapshot: an SNA around the own test program (sna_program.asm),
// registers in the header, the program at 8000h, the stack at FF00h holding
// the program's address. Built by the tests at run time and by the
// cartridge fuzzer's folder writer.
#pragma once
#include <string>

#include "systems/sinclair/spectrum.h"

namespace spectrum_sna {

inline std::string snapshot(const std::string& program) {
  std::string sna(size_t(SNA_LENGTH), '\0');
  auto put16 = [&](int at, int v) { sna[size_t(at)] = char(v & 0xff), sna[size_t(at) + 1] = char(v >> 8); };
  sna[0] = char(0x3f);   // I
  put16(17, 0x1234);     // IX
  sna[19] = 0;           // interrupts off
  put16(23, 0xff00);     // SP
  sna[25] = 1;           // IM 1
  sna.replace(size_t(SNA_HEADER + 0x8000 - 0x4000), program.size(), program);
  put16(SNA_HEADER + 0xff00 - 0x4000, 0x8000);
  return sna;
}

}  // namespace spectrum_sna
