// Writes the Colour Genie test ROM directory: cgenie/cgenie.rom, cgdos.rom,
// cgenie1.fnt, prog.cmd and test.dsk, from the assembled stand-in ROM and
// /CMD program.
#include <cstdio>
#include <string>

#include "systems/cgenie/cgenie_images.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cgenie_make_images DIR ROM.bin CMD.bin\n");
    return 2;
  }
  using namespace cgenie_images;
  const std::string dir = std::string(argv[1]) + "/cgenie/";
  const std::string assembled = read_file(argv[2]), program = read_file(argv[3]);
  if (assembled.empty() || program.empty()) return 1;
  const bool ok = write_file(dir + "cgenie.rom", rom(assembled)) && write_file(dir + "cgdos.rom", dos_rom()) &&
                  write_file(dir + "cgenie1.fnt", font()) &&
                  write_file(dir + "prog.cmd", cmd(program, 0x8000, 0x8000)) && write_file(dir + "test.dsk", disk());
  return ok ? 0 : 1;
}
