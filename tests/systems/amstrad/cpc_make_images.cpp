// Writes the CPC test material into a ROM directory for the sysrun tests and
// the benchmark (cpc_images.h):
//   DIR/cpc6128/cpc6128.rom, DIR/cpc6128/cpcados.rom   the diagnostics and fillers
//   DIR/kccomp/kccos.rom, DIR/kccomp/kccbas.rom         the same halves
//   DIR/own.sna, DIR/own128.sna                         the 64 and 128 KB snapshots
//   DIR/short.sna                                       own.sna without its last byte
// Usage: cpc_make_images DIR PROGRAM DIAGNOSTICS_ROM
#include <cstdio>
#include <filesystem>
#include <string>

#include "systems/amstrad/cpc_images.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cpc_make_images DIR PROGRAM DIAGNOSTICS_ROM\n");
    return 2;
  }
  namespace img = cpc_images;
  const std::filesystem::path dir = argv[1];
  const std::string program = img::read_file(argv[2]);
  std::string lower = img::diagnostics_rom(argv[3]);
  if (program.empty()) {
    std::fprintf(stderr, "cpc_make_images: cannot read %s\n", argv[2]);
    return 1;
  }
  if (lower.empty()) {  // the snapshots still run; the diagnostics test then fails
    std::fprintf(stderr, "cpc_make_images: no diagnostics ROM at %s, a filler instead\n", argv[3]);
    lower = img::filler(char(0xff));
  }
  img::SnaOptions big;
  big.ram_kb = 128;
  std::error_code ec;
  std::filesystem::create_directories(dir / "cpc6128", ec);
  std::filesystem::create_directories(dir / "kccomp", ec);
  const bool ok = img::write_file(dir / "cpc6128" / "cpc6128.rom", lower + img::filler(img::BASIC_FILL)) &&
                  img::write_file(dir / "cpc6128" / "cpcados.rom", img::filler(img::DISK_FILL)) &&
                  img::write_file(dir / "kccomp" / "kccos.rom", lower) &&
                  img::write_file(dir / "kccomp" / "kccbas.rom", img::filler(img::BASIC_FILL)) &&
                  img::write_file(dir / "own.sna", img::snapshot(program)) &&
                  img::write_file(dir / "own128.sna", img::snapshot(program, big)) &&
                  img::write_file(dir / "short.sna", img::snapshot(program).substr(0, 0x100 + 0x10000 - 1));
  if (!ok) std::fprintf(stderr, "cpc_make_images: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
