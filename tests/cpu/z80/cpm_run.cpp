// cpm_run FILE.COM [MAX_TSTATES]: runs a CP/M program on the Z80 core and
// prints what it prints. Exit status 0 when the program ended through 0000h.
#include <cstdio>
#include <cstdlib>

#include "cpu/z80/cpm_harness.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: cpm_run FILE.COM [MAX_TSTATES]\n");
    return 2;
  }
  if (!cpm::load(argv[1])) {
    std::fprintf(stderr, "cpm_run: cannot load %s\n", argv[1]);
    return 2;
  }
  const long long limit = argc == 3 ? std::atoll(argv[2]) : 0;
  long long tstates = 0;
  const cpm::Stop stop = cpm::run(
      [](char c) {
        std::putchar(c);
        if (c == '\n') std::fflush(stdout);
      },
      limit, tstates);
  std::fflush(stdout);
  if (stop == cpm::Stop::HALT) std::fprintf(stderr, "cpm_run: HALT at %04X\n", z80_read_pc());
  if (stop == cpm::Stop::LIMIT) std::fprintf(stderr, "cpm_run: stopped after %lld T-states\n", tstates);
  return stop == cpm::Stop::EXIT ? 0 : 1;
}
