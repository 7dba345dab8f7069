// Runs a 6502-family test program image to its end: the program is loaded
// into 64 KiB of RAM, started at a given address, and run until it loops on
// one instruction; it has passed when that loop is at the success address.
//
//   m6502_run_program IMAGE START SUCCESS [6502|65c02|6510] [LOAD-ADDRESS]
//
// Exit status 0 on success, 1 on failure, 2 on bad arguments, 77 when the
// image is not there (a skipped test).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/m6502/test_machine.h"

namespace {

bool parse_number(const char* s, unsigned& out) {
  char* end = nullptr;
  unsigned long v = std::strtoul(s, &end, 0);
  if (!*s || *end || v > 0xffff) return false;
  out = unsigned(v);
  return true;
}

int cpu_type_of(const char* name) {
  if (!std::strcmp(name, "6502")) return CPU_M6502;
  if (!std::strcmp(name, "65c02")) return CPU_M65C02;
  if (!std::strcmp(name, "6510")) return CPU_M6510;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned start = 0, success = 0, load = 0;
  int type = argc > 4 ? cpu_type_of(argv[4]) : CPU_M6502;
  if (argc < 4 || argc > 6 || !parse_number(argv[2], start) || !parse_number(argv[3], success) || type < 0 ||
      (argc > 5 && !parse_number(argv[5], load))) {
    std::fprintf(stderr, "usage: %s IMAGE START SUCCESS [6502|65c02|6510] [LOAD-ADDRESS]\n", argv[0]);
    return 2;
  }
  FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::fprintf(stderr, "%s: cannot open %s (skipped)\n", argv[0], argv[1]);
    return 77;
  }
  M6502TestMachine tm(type);
  size_t size = std::fread(tm.ram() + load, 1, 0x10000 - load, f);
  std::fclose(f);
  std::printf("%s: %zu bytes at %04X, start %04X, success %04X\n", argv[1], size, load, start, success);

  tm.reset_at(start);
  long long cycles = 0;
  const long long limit = 4'000'000'000LL;
  while (cycles < limit) {
    cycles += m6502_run(100'000);
    if (m6502.ppc == m6502.pc) break;  // an instruction that loops on itself
  }
  unsigned pc = m6502.pc & 0xffff;
  if (cycles >= limit) {
    std::printf("FAILED: no end after %lld cycles, PC %04X\n", cycles, pc);
    return 1;
  }
  std::printf("%s at %04X after %lld cycles (A=%02X X=%02X Y=%02X P=%02X S=%02X)\n",
              pc == success ? "PASSED" : "FAILED: stuck", pc, cycles, m6502.a, m6502.x, m6502.y, m6502.p,
              m6502.sp & 0xff);
  return pc == success ? 0 : 1;
}
