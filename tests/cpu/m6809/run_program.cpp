// Runs a 6809 test program image: the image is loaded into 64 KiB of RAM and
// started at a given address; `JSR $0003` is the character output (B is
// printed, then the RTS placed there returns), and the run ends at the first
// SWI. It has passed when that SWI is at the success address and the program
// printed no "ERROR".
//
//   m6809_run_program IMAGE LOAD-ADDRESS START SUCCESS
//
// Exit status 0 on success, 1 on failure, 2 on bad arguments, 77 when the
// image is not there (a skipped test).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpu/m6809/test_machine.h"

namespace {

bool parse_number(const char* s, unsigned& out) {
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 0);
  if (!*s || *end || v > 0xffff) return false;
  out = unsigned(v);
  return true;
}

constexpr unsigned OUTPUT = 0x0003;
constexpr uint8_t RTS = 0x39, SWI = 0x3F;

}  // namespace

int main(int argc, char** argv) {
  unsigned load = 0, start = 0, success = 0;
  if (argc != 5 || !parse_number(argv[2], load) || !parse_number(argv[3], start) ||
      !parse_number(argv[4], success)) {
    std::fprintf(stderr, "usage: %s IMAGE LOAD-ADDRESS START SUCCESS\n", argv[0]);
    return 2;
  }
  FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::fprintf(stderr, "%s: cannot open %s (skipped)\n", argv[0], argv[1]);
    return 77;
  }
  M6809TestMachine tm;
  size_t size = std::fread(tm.ram() + load, 1, 0x10000 - load, f);
  std::fclose(f);
  std::printf("%s: %zu bytes at %04X, start %04X, success %04X\n", argv[1], size, load, start, success);
  tm.ram()[OUTPUT] = RTS;
  tm.reset_at(start);

  std::string output;
  long long cycles = 0;
  const long long limit = 100'000'000LL;
  while (cycles < limit) {
    if (m6809.pc == OUTPUT) {
      char c = char(m6809.d & 0xff);
      if (c != '\r') output += c, std::putchar(c);
    }
    cycles += m6809_run(1);  // one instruction
    if (m6809.ireg == SWI && m6809.ppc != OUTPUT) break;
  }
  const unsigned at = m6809.ppc;
  if (cycles >= limit) {
    std::printf("FAILED: no SWI after %lld cycles, PC %04X\n", cycles, unsigned(m6809.pc));
    return 1;
  }
  const bool passed = at == success && output.find("ERROR") == std::string::npos;
  std::printf("SWI at %04X after %lld cycles: %s\n", at, cycles, passed ? "PASSED" : "FAILED");
  return passed ? 0 : 1;
}
