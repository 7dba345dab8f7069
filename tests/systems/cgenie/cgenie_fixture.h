// A run of the Colour Genie on the stand-in ROMs and font, written into the
// run's own ROM folder, with the images the test gives.
#pragma once
#include <string>

#include "harness/system_run.h"
#include "systems/cgenie/cgenie_images.h"

namespace cgenie_fixture {

inline std::string assembled_rom() { return cgenie_images::read_file(CGENIE_ROM_BIN); }
inline std::string cmd_program() {
  return cgenie_images::cmd(cgenie_images::read_file(CGENIE_CMD_BIN), 0x8000, 0x8000);
}

struct CgenieRun {
  CgenieRun() : run("cgenie") {
    run.dir().write("roms/cgenie/cgenie.rom", cgenie_images::rom(assembled_rom()));
    run.dir().write("roms/cgenie/cgdos.rom", cgenie_images::dos_rom());
    run.dir().write("roms/cgenie/cgenie1.fnt", cgenie_images::font());
  }
  SystemRun& with(const std::string& name, const std::string& file) {
    run.dir().write("roms/cgenie/" + name, file);
    return run.image(name);
  }
  SystemRun run;
};

}  // namespace cgenie_fixture
