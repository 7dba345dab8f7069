// Writes the Enterprise test ROM directory: ep128/exos.rom, exbas.rom,
// exdos.rom and the virtual drive test.vfd, from the assembled stand-in EXOS
// and the sector text; enterp/enterp.rom is the assembled code itself.
#include <cstdio>
#include <filesystem>
#include <string>

#include "systems/enterp/enterp_images.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: enterp_make_images DIR ROM.bin SECTOR.bin\n");
    return 2;
  }
  using namespace enterp_images;
  const std::string root = argv[1], dir = root + "/ep128/";
  const std::string assembled = read_file(argv[2]), text = read_file(argv[3]);
  if (assembled.empty() || text.empty()) return 1;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const bool ok = write_file(dir + "exos.rom", exos(assembled)) && write_file(dir + "exbas.rom", exbas()) &&
                  write_file(dir + "exdos.rom", exdos()) && write_file(dir + "test.vfd", disk(text)) &&
                  write_file(root + "/enterp/enterp.rom", assembled);
  return ok ? 0 : 1;
}
