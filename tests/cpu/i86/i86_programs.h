// The core's nasm-built test programs on the test machine and, when it is
// installed, on libx86emu as a peer: both start at 1000:0100 with DS 2000,
// ES 3000, SS 4000, SP FFFE, the other registers and FLAGS clear, and stop at
// HLT. A run's result is the registers and the memory of 20000-4FFFF.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/i86/i86_test_machine.h"

#ifdef ORVO_HAVE_X86EMU
#include <x86emu.h>
#endif

namespace i86_programs {

constexpr unsigned kLoad = 0x10100;
constexpr unsigned kMemoryFirst = 0x20000, kMemoryEnd = 0x50000;

struct Result {
  bool ok = false;
  uint16_t regs[8] = {};   // AX CX DX BX SP BP SI DI
  uint16_t sregs[4] = {};  // ES CS SS DS
  uint16_t flags = 0;
  std::vector<uint8_t> memory;  // kMemoryFirst..kMemoryEnd
};

inline std::vector<uint8_t> read_program(const std::string& name) {
  std::vector<uint8_t> bytes;
  const std::string path = std::string(ORVO_I86_PROGRAMS) + "/" + name + ".bin";
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

// Loads the program and sets the start registers.
inline void load_on_core(I86TestMachine& tm, const std::vector<uint8_t>& program) {
  std::memset(tm.ram(), 0, 0x100000);
  for (size_t i = 0; i < program.size(); ++i) tm.at(unsigned(kLoad + i)) = program[i];
  tm.reset_at(0x1000, 0x0100);
  i86.sregs[I86_DS] = 0x2000;
  i86.sregs[I86_ES] = 0x3000;
  i86.sregs[I86_SS] = 0x4000;
  i86.regs.w[I86_SP] = 0xfffe;
  i86_write_context(nullptr);
}

inline Result run_on_core(I86TestMachine& tm, const std::vector<uint8_t>& program) {
  Result r;
  load_on_core(tm, program);
  for (int slice = 0; slice < 1000 && !i86.halted; ++slice) i86_run(100000);
  r.ok = i86.halted;
  for (int n = 0; n < 8; ++n) r.regs[n] = i86.regs.w[n];
  for (int n = 0; n < 4; ++n) r.sregs[n] = i86.sregs[n];
  r.flags = i86_compose_flags();
  r.memory.assign(tm.ram() + kMemoryFirst, tm.ram() + kMemoryEnd);
  return r;
}

#ifdef ORVO_HAVE_X86EMU
// A libx86emu machine with the program loaded and the start registers set.
inline x86emu_t* load_on_peer(const std::vector<uint8_t>& program) {
  x86emu_t* emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
  for (size_t i = 0; i < program.size(); ++i) x86emu_write_byte_noperm(emu, unsigned(kLoad + i), program[i]);
  x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, 0x1000);
  x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, 0x2000);
  x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, 0x3000);
  x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, 0x4000);
  emu->x86.R_IP = 0x0100;
  emu->x86.R_SP = 0xfffe;
  emu->x86.R_FLG = 0x0002;
  return emu;
}

inline Result run_on_peer(const std::vector<uint8_t>& program) {
  Result r;
  x86emu_t* emu = load_on_peer(program);
  emu->max_instr = 10'000'000;
  x86emu_run(emu, X86EMU_RUN_MAX_INSTR);
  r.ok = true;
  const uint16_t regs[8] = {emu->x86.R_AX, emu->x86.R_CX, emu->x86.R_DX, emu->x86.R_BX,
                            emu->x86.R_SP, emu->x86.R_BP, emu->x86.R_SI, emu->x86.R_DI};
  for (int n = 0; n < 8; ++n) r.regs[n] = regs[n];
  r.sregs[I86_ES] = emu->x86.R_ES;
  r.sregs[I86_CS] = emu->x86.R_CS;
  r.sregs[I86_SS] = emu->x86.R_SS;
  r.sregs[I86_DS] = emu->x86.R_DS;
  r.flags = uint16_t(emu->x86.R_FLG);
  r.memory.resize(kMemoryEnd - kMemoryFirst);
  for (unsigned a = kMemoryFirst; a < kMemoryEnd; ++a)
    r.memory[a - kMemoryFirst] = uint8_t(x86emu_read_byte_noperm(emu, a));
  x86emu_done(emu);
  return r;
}
#endif

}  // namespace i86_programs
