// Writes the TRS-80 test ROM directory: trs80/trs80.rom, trs80m1.chr,
// prog.cmd and test.dsk, from the assembled stand-in ROM and /CMD program.
#include <cstdio>
#include <string>

#include "systems/trs80/trs80_images.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: trs80_make_images DIR ROM.bin CMD.bin\n");
    return 2;
  }
  using namespace trs80_images;
  const std::string dir = std::string(argv[1]) + "/trs80/";
  const std::string assembled = read_file(argv[2]), program = read_file(argv[3]);
  if (assembled.empty() || program.empty()) return 1;
  const bool ok = write_file(dir + "trs80.rom", rom(assembled)) && write_file(dir + "trs80m1.chr", font()) &&
                  write_file(dir + "prog.cmd", cmd(program, 0x5000, 0x5000)) && write_file(dir + "test.dsk", disk());
  return ok ? 0 : 1;
}
