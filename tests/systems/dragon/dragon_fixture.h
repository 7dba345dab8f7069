// Whole runs of the Dragon 32 and Color Computers on the stub ROM with the
// test cartridge, the test cassette or the disk (tests and the benchmark).
#pragma once
#include <string>

#include "harness/system_run.h"
#include "systems/dragon/dragon_images.h"

namespace dragon_fixture {

// The ROM file each system asks for.
inline const char* rom_name(const std::string& system) { return system == "dragon32" ? "d32.rom" : "coco.rom"; }

struct DragonRun {
  explicit DragonRun(const std::string& system) : run(system) {
    run.dir().write("roms/" + system + "/" + rom_name(system), dragon_images::stub_rom());
  }
  // The test cartridge (with its disk part on the Color Computers) and, for
  // those, the disk in drive 0.
  SystemRun& with_cartridge(bool disk) {
    run.dir().write("roms/test.pak", dragon_images::test_pak(disk));
    run.image("test.pak");
    if (disk) {
      run.dir().write("roms/disk.dsk", dragon_images::disk());
      run.image("disk.dsk");
    }
    return run;
  }
  SystemRun& with_cassette() {
    run.dir().write("roms/test.cas", dragon_images::cassette());
    return run.image("test.cas");
  }
  std::string disk_after() const { return run.dir().read("roms/disk.dsk"); }
  SystemRun run;
};

}  // namespace dragon_fixture
