// Writes the stand-in TI-99/4A ROMs, the test cartridge and test.dsk into
// DIR/ti994a for the sysrun test, the window test and the benchmark.
#include <cstdio>

#include "ti99_stub_roms.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ti99_stub_files DIR\n");
    return 2;
  }
  if (!ti99_write_stub_files(argv[1])) {
    std::fprintf(stderr, "ti99_stub_files: cannot write the files into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
