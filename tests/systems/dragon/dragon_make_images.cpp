// Writes the Dragon and Color Computer test material into a ROM directory
// for the sysrun tests:
//   DIR/dragon32/d32.rom, DIR/coco/coco.rom   the stub ROM under each name
//   DIR/test.pak    the test cartridge with its disk part (Color Computer)
//   DIR/dragon.pak  the same without it (Dragon 32)
//   DIR/disk.dsk    the test disk          DIR/test.cas  the test cassette
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "systems/dragon/dragon_images.h"

namespace {

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dragon_make_images DIR\n");
    return 2;
  }
  namespace img = dragon_images;
  const std::filesystem::path dir = argv[1];
  const bool ok = write(dir / "dragon32" / "d32.rom", img::stub_rom()) &&
                  write(dir / "coco" / "coco.rom", img::stub_rom()) && write(dir / "test.pak", img::test_pak(true)) &&
                  write(dir / "dragon.pak", img::test_pak(false)) && write(dir / "disk.dsk", img::disk()) &&
                  write(dir / "test.cas", img::cassette());
  if (!ok) std::fprintf(stderr, "dragon_make_images: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
