// A run of the TRS-80 on the stand-in ROM and character ROM, written into the
// run's own ROM folder, with the images the test gives.
#pragma once
#include <cstring>
#include <string>

#include "core/driver.h"
#include "harness/system_run.h"
#include "input/inptport.h"
#include "systems/trs80/trs80_images.h"

namespace trs80_fixture {

inline std::string assembled_rom() { return trs80_images::read_file(TRS80_ROM_BIN); }
inline std::string cmd_program() {
  return trs80_images::cmd(trs80_images::read_file(TRS80_CMD_BIN), 0x5000, 0x5000);
}

struct Trs80Run {
  Trs80Run() : run("trs80") {
    run.dir().write("roms/trs80/trs80.rom", trs80_images::rom(assembled_rom()));
    run.dir().write("roms/trs80/trs80m1.chr", trs80_images::font());
  }
  // `file` as the image `name` in the ROM folder.
  SystemRun& with(const std::string& name, const std::string& file) {
    run.dir().write("roms/trs80/" + name, file);
    return run.image(name);
  }
  SystemRun run;
};

// Sets the setting named `name` (read at the next frame); inside a run.
inline void set_setting(const char* name, uint16_t value) {
  for (InputPort* p = Machine->ports; p->type != IPT_ROWS_END; ++p)
    if ((p->type & IPT_TYPE_MASK) == IPT_DIP_NAME && std::strcmp(p->name, name) == 0)
      p->default_value = uint16_t((p->default_value & ~p->mask) | (value & p->mask));
}

}  // namespace trs80_fixture
