// nestest (Kevin Horton's CPU test cartridge, read in place from the shared
// test data): its automatic mode from PC = C000h with P = 24h and SP = FDh,
// compared with its golden log (PC, A, X, Y, P and SP before each
// instruction) up to line 5003, the last line of the documented opcodes;
// the lines after it use undocumented opcodes, which the 6502 core does not
// have (it treats them as undefined), so they are only counted. Then the
// cartridge's own menu, as `orvo nes nestest.nes` draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cpu/m6502/test_machine.h"
#include "harness/frame_check.h"
#include "harness/system_run.h"

namespace {

constexpr int DOCUMENTED_LINES = 5003;
// Masked: the B bit of P. The chip has no B flag, only pushed copies carry
// it, and the log prints it 0; the core keeps what PLP and RTI pull in that
// bit of its register, so after them it may read 1.
constexpr unsigned P_COMPARED = 0xff & ~0x10u;

// Masked: ADC and SBC with D set. The NES's CPU has no decimal mode and adds
// in binary; the machine runs the plain 6502 core, which adds in BCD. After
// such an instruction a differing A or P is counted, and the core takes the
// log's registers to go on.
bool is_adc_or_sbc(uint8_t op) {
  switch (op) {
    case 0x69: case 0x65: case 0x75: case 0x6d: case 0x7d: case 0x79: case 0x61: case 0x71:
    case 0xe9: case 0xe5: case 0xf5: case 0xed: case 0xfd: case 0xf9: case 0xe1: case 0xf1:
      return true;
    default:
      return false;
  }
}

struct LogLine {
  unsigned pc = 0, a = 0, x = 0, y = 0, p = 0, sp = 0;
};

bool parse(const std::string& text, LogLine* out) {
  const size_t regs = text.find("A:");
  if (text.size() < 4 || regs == std::string::npos) return false;
  return std::sscanf(text.c_str(), "%4x", &out->pc) == 1 &&
         std::sscanf(text.c_str() + regs, "A:%2x X:%2x Y:%2x P:%2x SP:%2x", &out->a, &out->x, &out->y, &out->p,
                     &out->sp) == 5;
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Nestest, DocumentedOpcodesFollowTheGoldenLog) {
  const std::vector<uint8_t> image = read_file(std::string(NESTEST_DIR) + "/nestest.nes");
  std::ifstream log(std::string(NESTEST_DIR) + "/nestest.log");
  if (image.size() < 16 + 0x4000 || !log) GTEST_SKIP() << "nestest is not in " << NESTEST_DIR;
  std::vector<LogLine> lines;
  for (std::string text; std::getline(log, text);) {
    LogLine l;
    if (parse(text, &l)) lines.push_back(l);
  }
  ASSERT_GE(lines.size(), size_t(DOCUMENTED_LINES));

  M6502TestMachine tm(CPU_M6502);
  ASSERT_TRUE(tm.ok());
  // One 16 KB PRG bank, seen at 0x8000 and 0xC000 as mapper 0 shows it.
  std::copy_n(image.begin() + 16, 0x4000, tm.ram() + 0x8000);
  std::copy_n(image.begin() + 16, 0x4000, tm.ram() + 0xc000);
  tm.reset_at(0xc000);
  m6502.pc = 0xc000;
  m6502.p = 0x24;
  m6502.sp = 0x1fd;
  m6502.a = m6502.x = m6502.y = 0;

  size_t matched = 0;
  int decimal_masked = 0;
  bool last_was_decimal = false;
  for (const LogLine& want : lines) {
    const LogLine got{m6502.pc & 0xffff, m6502.a, m6502.x, m6502.y, m6502.p, m6502.sp & 0xff};
    const bool same_but_decimal = got.pc == want.pc && got.x == want.x && got.y == want.y && got.sp == want.sp;
    const bool same = same_but_decimal && got.a == want.a && (got.p & P_COMPARED) == (want.p & P_COMPARED);
    if (!same && same_but_decimal && last_was_decimal) {
      ++decimal_masked;
      m6502.a = uint8_t(want.a);
      m6502.p = uint8_t(want.p);
    } else if (!same) {
      if (matched < size_t(DOCUMENTED_LINES))
        ADD_FAILURE() << "line " << matched + 1 << std::hex << ": PC " << got.pc << " A " << got.a << " X " << got.x
                      << " Y " << got.y << " P " << got.p << " SP " << got.sp << "; the log has PC " << want.pc
                      << " A " << want.a << " X " << want.x << " Y " << want.y << " P " << want.p << " SP "
                      << want.sp;
      break;
    }
    ++matched;
    last_was_decimal = (m6502.p & M6502_D) && is_adc_or_sbc(tm.ram()[m6502.pc & 0xffff]);
    m6502_run(1);
  }
  EXPECT_GE(matched, size_t(DOCUMENTED_LINES));
  // The test's own verdict on the documented opcodes: 0 at 0x0002.
  EXPECT_EQ(tm.ram()[0x0002], 0x00);
  // Only the few decimal-flag checks of nestest may differ.
  EXPECT_LE(decimal_masked, 4);
  std::printf("nestest: %zu of %zu log lines match, %d after a decimal ADC/SBC masked (documented opcodes end at "
              "line %d)\n",
              matched, lines.size(), decimal_masked, DOCUMENTED_LINES);
}

TEST(Nestest, MenuFrameMatchesItsGoldenHash) {
  if (read_file(std::string(NESTEST_DIR) + "/nestest.nes").empty()) GTEST_SKIP() << "nestest is not there";
  SystemRun run("nes");
  run.image(std::string(NESTEST_DIR) + "/nestest.nes");
  ASSERT_TRUE(run.run(60)) << run.output();
  const uint64_t hash = fnv1a(run.frame().rgb);
  if (hash != 0x7adaa7279c13ab35ull) {
    run.frame().write_png("nestest_menu.png");
    ADD_FAILURE() << "menu frame hash 0x" << std::hex << hash << "; picture written to nestest_menu.png";
  }
}

}  // namespace
