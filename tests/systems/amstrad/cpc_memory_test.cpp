// The CPC without its 128 KB of RAM at a reset's start-up: the run stops
// with a message, and nothing touches memory that is not there meanwhile
// (AddressSanitizer watches).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_limit.h"
#include "core/interrupts.h"
#include "harness/system_run.h"
#include "systems/amstrad/amstrad.h"
#include "systems/amstrad/cpc_images.h"

namespace fs = std::filesystem;
namespace img = cpc_images;

namespace {

TEST(CpcMemory, RamThatCannotBeHadStopsTheStartWithAMessage) {
  SystemRun run("cpc6128");
  const fs::path dir = fs::path(run.rom_dir()) / "cpc6128";
  fs::create_directories(dir);
  img::write_file(dir / "cpc6128.rom", img::filler(char(0xff)) + img::filler(img::BASIC_FILL));
  img::write_file(dir / "cpcados.rom", img::filler(img::DISK_FILL));
  // Every block of the RAM's size or more fails from the end of frame 2
  // (a reset asked for) to the end of frame 3.
  std::unique_ptr<AllocLimit> limit;
  run.each_frame([&](int n) {
    if (n == 2) limit = std::make_unique<AllocLimit>(CPC_RAM_SIZE), machine_request_reset();
    if (n == 3) limit.reset();
  });
  EXPECT_FALSE(run.run(20));
  limit.reset();
  EXPECT_LE(run.frames_run(), 4);
  EXPECT_NE(run.output().find("cpc6128: not enough memory for the 128 KB of RAM"), std::string::npos) << run.output();
}

}  // namespace
