// The GNU as program of m68000_program.s on the test machine, for the
// core's whole-program test and its benchmark: loading it with a number of
// rounds, running it to its end with the host's one level-3 interrupt, and a
// model of the checksum and memory word it must leave.
#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cpu/m68000/m68000_test_machine.h"

namespace m68000_program {

inline constexpr uint32_t TABLE = 0x400, ROUNDS = 0x440, RESULTS = 0x3000;
inline constexpr uint32_t TRAP0_COUNT = RESULTS + 0x00, LINEA_COUNT = RESULTS + 0x04, CHK_COUNT = RESULTS + 0x08,
                          TRAPV_COUNT = RESULTS + 0x0c, PRIV_COUNT = RESULTS + 0x10, IRQ_COUNT = RESULTS + 0x14,
                          CHECKSUM = RESULTS + 0x18, DONE = RESULTS + 0x1c, IRQ_STACKED_SR = RESULTS + 0x20,
                          IRQ_SR = RESULTS + 0x22, MEMORY_SHIFTED = RESULTS + 0x24, USER_SR = RESULTS + 0x26,
                          RTR_SR = RESULTS + 0x28;
inline constexpr uint32_t DONE_MARK = 0x444f4e45;  // "DONE"

// Reads the binary into the machine's memory at 0 and patches the rounds.
inline bool load(M68000TestMachine& m, const char* path, uint32_t rounds) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes(0x10000);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (n < ROUNDS + 4 || n == bytes.size()) return false;
  for (size_t i = 0; i < n; ++i) m.byte(uint32_t(i)) = bytes[i];
  m.set_long(ROUNDS, rounds);
  return true;
}

inline int acknowledge(int level) {
  m68000_drive_irq(level, LINE_STATE_CLEAR);  // a held line released on acknowledge
  return -1;
}

// Runs from the context in place until the final STOP (mask 7) or the cycle
// limit; the program's one wait for an interrupt is answered with level 3.
// Returns the cycles run, negative when the limit was reached.
inline long long run_to_end(long long limit, int slice = 100000) {
  m68000_install_irq_ack(acknowledge);
  long long cycles = 0;
  bool interrupted = false;
  while (cycles < limit) {
    cycles += m68000_run(slice);
    if (!(m68000.pending & M68000_PENDING_STOPPED)) continue;
    if ((m68000.status_byte & 7) == 7) return cycles;
    if (interrupted) break;
    interrupted = true;
    m68000_drive_irq(3, LINE_STATE_ASSERT);
  }
  return -cycles;
}

// What the checksum subroutine computes, `blocks` times over the table.
struct Model {
  uint32_t checksum = 0;
  uint16_t memory_word = 0;
};
inline Model model(M68000TestMachine& m, int blocks) {
  Model r;
  for (int b = 0; b < blocks; ++b) {
    uint32_t d0 = r.checksum;
    for (uint32_t i = 0; i < 32; ++i) {
      const uint16_t w = m.word(TABLE + 2 * i);
      d0 = std::rotl(d0, 5) ^ w;
      d0 ^= (d0 >> 3) << 9;
      const uint64_t sum = uint64_t(d0) + uint32_t(int32_t(int16_t(w)) >> 2);
      const uint32_t x = uint32_t(sum >> 32) & 1;
      d0 = uint32_t(sum);
      d0 = (d0 << 1) | x;  // ROXL.L #1 (the old bit 31 goes to X, unused after)
      const uint16_t low = uint16_t(d0);
      d0 = (d0 & 0xffff0000u) | uint16_t((low >> 3) | (low << 13));
    }
    d0 = std::rotl(d0, 16);
    uint16_t mw = uint16_t(d0 << 1);
    mw = uint16_t(mw >> 1);
    r.memory_word = uint16_t((mw << 1) | (mw >> 15));
    r.checksum = d0;
  }
  return r;
}

}  // namespace m68000_program
