// History and information texts for the running system.
#include <gtest/gtest.h>

#include "core/driver.h"
#include "core/host/options.h"
#include "formats/datafile.h"
#include "temp_dir.h"

namespace {

class Datafile : public ::testing::Test {
 protected:
  TempDir dir;
  PlatformOptions saved = platform_options;
  SystemDriver parent{.name = "coleco"}, clone{.cloneof = &parent, .name = "colecob"}, other{.name = "zx81"};
  void SetUp() override {
    dir.write("SYSINFO.DAT",
              "# history of the systems\n"
              "$info=adam, coleco ,colecoa\r\n"
              "$bio\r\n"
              "ColecoVision, 1982.\r\n"
              "\r\n"
              "A console with a Z80.\r\n"
              "$end\r\n"
              "$info=thing\n$bio\nOther.\n$end\n");
    dir.write("ORVOINFO.DAT", "$info=colecob\n$orvo\nRuns well.\n$end\n$info=zx81\n$orvo\nCut off at the end\n");
    platform_options.historyfile = dir / "SYSINFO.DAT";
    platform_options.infofile = dir / "ORVOINFO.DAT";
  }
  void TearDown() override { platform_options = saved; }
};

TEST_F(Datafile, HistoryThenInformation) {
  char buffer[256];
  ASSERT_EQ(datafile_load_history(&parent, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "ColecoVision, 1982.\n\nA console with a Z80.\n");
  // The clone has no history of its own: its parent's, then its own information.
  ASSERT_EQ(datafile_load_history(&clone, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "ColecoVision, 1982.\n\nA console with a Z80.\n\nRuns well.\n");
  // An entry cut off by the end of the file still counts.
  ASSERT_EQ(datafile_load_history(&other, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "Cut off at the end\n");
  // The buffer bounds the text.
  ASSERT_EQ(datafile_load_history(&parent, buffer, 6), 0);
  EXPECT_STREQ(buffer, "Colec");
}

TEST_F(Datafile, NoText) {
  SystemDriver unknown{.name = "nes"};
  char buffer[16] = "stale";
  EXPECT_NE(datafile_load_history(&unknown, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  platform_options.historyfile = dir / "missing.dat";
  platform_options.infofile = dir / "missing.dat";
  EXPECT_NE(datafile_load_history(&parent, buffer, sizeof buffer), 0);
}

}  // namespace
