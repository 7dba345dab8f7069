// A run of the Enterprise on the stand-in EXOS and the fillers, written into
// the run's own ROM folder; the virtual drive for host unit 0 on request.
#pragma once
#include <string>

#include "harness/system_run.h"
#include "systems/enterp/enterp_images.h"

namespace enterp_fixture {

inline std::string sector_text() { return enterp_images::read_file(ENTERP_CMD_BIN); }

struct EnterpRun {
  EnterpRun() : run("ep128") {
    run.dir().write("roms/ep128/exos.rom", enterp_images::exos(enterp_images::read_file(ENTERP_ROM_BIN)));
    run.dir().write("roms/ep128/exbas.rom", enterp_images::exbas());
    run.dir().write("roms/ep128/exdos.rom", enterp_images::exdos());
  }
  // Host unit 0 is a virtual drive holding the test disk.
  SystemRun& with_drive() {
    run.dir().write("fd.vfd", enterp_images::disk(sector_text()));
    return run.option("-hostfloppya").option(run.dir() / "fd.vfd");
  }
  SystemRun run;
};

}  // namespace enterp_fixture
