// Writes the Kaypro's test ROM folder for sysrun and the benchmark: the own
// font, a link to the CP/M 2.2 system image, and a KAY2 disk with one file.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "systems/kaypro/kaypro_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kaypro_test_roms DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  kaypro_fixture::write_roms(dir / "kaypro");
  std::ofstream(dir / "a.dsk", std::ios::binary) << kaypro_fixture::kay2_image("HELLO   TXT", "hi");
  return std::filesystem::exists(dir / "kaypro" / "cpm62k.sys") ? 0 : 1;
}
