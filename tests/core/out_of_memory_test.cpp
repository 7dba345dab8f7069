// Memory running out while a save state is read or the search paths are
// cut: the messages, and what the run does next.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "alloc_limit.h"
#include "core/host/files.h"
#include "core/state.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

TEST(OutOfMemory, StateLoadingStopsWithItsMessage) {
  fileio_reset();
  TempDir dir;
  file_dirs.sta = dir.path();
  // One variable of 24,000 bytes in 300 lines of 80: its values outgrow 64 KB.
  std::string text = "[x.0]\n";
  for (int line = 0; line < 300; line++) {
    char head[16];
    std::snprintf(head, sizeof head, line ? "BIG.%04X=" : "BIG=", line * 80);
    text += head;
    for (int v = 0; v < 80; v++) text += v ? " 5a" : "5a";
    text += "\n";
  }
  dir.write("big.sta", text);
  StateFile* s = state_open("big");
  ASSERT_NE(s, nullptr);
  LogCapture log;
  uint8_t first[4] = {};
  {
    AllocLimit limit(64 * 1024);
    state_load_UINT8(s, "x", 0, "BIG", first, 4);
  }
  state_close(s);
  EXPECT_NE(log.text().find("state_load_section: Out of memory while reading 'BIG'\n"), std::string::npos)
      << log.text();
  EXPECT_EQ(first[0], 0x5a);  // what was read before stays usable
  fileio_reset();
}

TEST(OutOfMemoryDeathTest, SearchPathCopyAborts) {
  const std::string rompath(256 * 1024, 'r');
  EXPECT_EXIT(
      {
        errorlog_attach(stderr);
        AllocLimit limit(128 * 1024);
        decompose_rom_sample_path(rompath.c_str(), "SAMPLES");
      },
      testing::KilledBySignal(SIGABRT), "decompose_rom_sample_path: failed to malloc!");
}

}  // namespace
