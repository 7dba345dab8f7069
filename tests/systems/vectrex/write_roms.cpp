// Writes the Vectrex test ROMs into a ROM directory as the file layer
// searches it: DIR/vectrex/system.img (the stand-in BIOS) and DIR/test.bin
// (the test cartridge), for the sysrun test and the benchmark.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "vectrex_roms.h"

namespace {

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vectrex_test_roms DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir / "vectrex", error);
  if (!write(dir / "vectrex" / "system.img", vectrex_test_bios()) || !write(dir / "test.bin", vectrex_test_cart())) {
    std::fprintf(stderr, "vectrex_test_roms: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
