// orvo.cfg as a file: a file past the bounds is neither read nor written, a
// first run that cannot write the file fails with a message however little
// reached the disk, and nothing beside the file is made or written through
// during a run.
#include "platform/config_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/machine_services.h"
#include "file_size_limit.h"
#include "log_capture.h"
#include "platform/full_disk.h"
#include "stderr_pipe.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigFile : public ::testing::Test {
 protected:
  void TearDown() override {
    config_file_release();
    machine_clear_save_failed();
  }
  TempDir dir;
  std::string cfg = dir / "orvo.cfg";
};

// Past the bounds orvo.cfg is neither read nor written (the defaults are
// used, the run goes on) and a CRC database is not read; stderr and the
// error log say so. A CR LF line end is one line end; a header counts as a
// section however it is indented.
TEST_F(ConfigFile, PastTheBoundsNeitherReadNorWritten) {
  const std::string head = "[config]\nsamplerate = 11025\n";
  auto repeated = [](const std::string& text, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += text;
    return s;
  };
  auto sections = [](size_t n, const char* indent) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += indent + ("[s" + std::to_string(i) + "]\n");
    return s;
  };
  struct Case {
    const char* what;
    std::string text;
    bool read;
  };
  const Case cases[] = {
      {"at the bounds of lines", head + std::string(CONFIG_MAX_LINES - 2, '\n'), true},
      {"a line more", head + std::string(CONFIG_MAX_LINES - 1, '\n'), false},
      {"CR LF lines at the bounds", "[config]\r\nsamplerate = 11025\r\n" + repeated("\r\n", CONFIG_MAX_LINES - 2),
       true},
      {"a last line without its line end", head + std::string(CONFIG_MAX_LINES - 2, '\n') + "x", false},
      {"at the bounds of bytes", head + "#" + std::string(CONFIG_MAX_BYTES - head.size() - 1, 'x'), true},
      {"a byte more", head + "#" + std::string(CONFIG_MAX_BYTES - head.size(), 'x'), false},
      {"at the bounds of sections", head + sections(CONFIG_MAX_SECTIONS - 1, ""), true},
      {"a section more", head + sections(CONFIG_MAX_SECTIONS, ""), false},
      {"sections indented by blanks", head + sections(CONFIG_MAX_SECTIONS, " \t"), false},
      {"and by a wide space", head + sections(CONFIG_MAX_SECTIONS, "\xe3\x80\x80"), false},
  };
  const char* line = "orvo.cfg holds more than a settings file may (8 MB, 250000 lines, 1000 sections); it is "
                     "neither read nor written, and the defaults are used\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("orvo.cfg", c.text);
    LogCapture log;
    StderrPipe err;
    EXPECT_EQ(config_file_select(cfg.c_str()), c.read);
    const std::string said = err.text();
    EXPECT_EQ(said.find(line) != std::string::npos, !c.read) << said;
    EXPECT_EQ(log.text().find(line) != std::string::npos, !c.read);
    EXPECT_STREQ(config_get_string("config", "samplerate", "def"), c.read ? "11025" : "def");
    config_set_string("config", "samplerate", "8000");
    EXPECT_TRUE(config_file_release());
    EXPECT_FALSE(machine_save_failed());
    if (!c.read) {
      EXPECT_EQ(dir.read("orvo.cfg"), c.text) << "left as it was";
    }
  }

  dir.write("coleco.crc", "[coleco]\nabcd = Game\n" + std::string(CONFIG_MAX_LINES, '\n'));
  std::string value;
  StderrPipe err;
  EXPECT_EQ(config_lookup_in((dir / "coleco.crc").c_str(), "coleco", "abcd", &value), ConfigLookup::NoFile);
  EXPECT_NE(err.text().find("coleco.crc holds more than a settings file may (8 MB, 250000 lines, 1000 sections); it "
                            "is not read\n"),
            std::string::npos);
}

// An orvo.cfg that is there but cannot be read (a directory, a FIFO, no
// permission) keeps the user's settings out of reach, not away: it is never
// replaced by the defaults; stderr and the error log say so, and the run
// goes on with the defaults.
TEST_F(ConfigFile, ThereButUnreadableIsNeverReplaced) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* why;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }, "not a regular file"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"no permission",
       [](const std::string& p) {
         FILE* f = std::fopen(p.c_str(), "w");
         std::fputs("[config]\nsamplerate = 11025\n", f);
         std::fclose(f);
         ::chmod(p.c_str(), 0);
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.why) == "Permission denied" && ::geteuid() == 0) continue;  // root reads it anyway
    const std::string path = dir / (std::string("u") + std::to_string(&c - cases) + ".cfg");
    c.make(path);
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    LogCapture log;
    StderrPipe err;
    EXPECT_FALSE(config_file_select(path.c_str()));
    const std::string line = path + " cannot be read (" + c.why + "); it is not written, and the defaults are used\n";
    EXPECT_NE(err.text().find(line), std::string::npos) << err.text();
    EXPECT_NE(log.text().find(line), std::string::npos);
    EXPECT_STREQ(config_get_string("config", "samplerate", "def"), "def");
    config_set_string("config", "samplerate", "8000");
    EXPECT_TRUE(config_file_release());
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
}

// The settings are written only within the bounds they are read within: a
// file at the bounds that the empty line put before a header and a new key
// take past them fails the flush with a message, and stays as it was.
TEST_F(ConfigFile, SettingsPastTheBoundsAreNotWritten) {
  const std::string head = "[config]\n#", tail = "\n[s]\nk = 1\n";
  const std::string text = head + std::string(CONFIG_MAX_BYTES - head.size() - tail.size(), 'x') + tail;
  dir.write("orvo.cfg", text);
  ASSERT_TRUE(config_file_select(cfg.c_str()));
  config_set_string("config", "samplerate", "8000");
  StderrPipe err;
  EXPECT_FALSE(config_file_release());
  EXPECT_NE(err.text().find("orvo.cfg could not be written (it would hold more than a settings file may: 8 MB, "
                            "250000 lines, 1000 sections); the previous file is kept"),
            std::string::npos)
      << err.text();
  EXPECT_TRUE(machine_save_failed());
  EXPECT_EQ(dir.read("orvo.cfg"), text);
}

// A section the file lacks answers its defaults, and holds what is set in it
// at once.
TEST_F(ConfigFile, EverySectionAnswersWhatItHolds) {
  dir.write("orvo.cfg", std::string("[s0]\nk = 0\n[Coleco]\nsamplerate = 8000\n"));
  ASSERT_TRUE(config_file_select(cfg.c_str()));
  EXPECT_STREQ(config_get_string("coleco", "samplerate", "def"), "8000");
  EXPECT_STREQ(config_get_string("[COLECO]", "samplerate", "def"), "8000");
  EXPECT_STREQ(config_get_string("s0", "k", "def"), "0");
  EXPECT_STREQ(config_get_string("nes", "samplerate", "def"), "def");
  config_set_string("nes", "samplerate", "11025");
  config_set_int("NES", "samplebits", 16);
  EXPECT_STREQ(config_get_string("Nes", "samplerate", "def"), "11025");
  EXPECT_EQ(config_get_int("nes", "samplebits", 8), 16);
  EXPECT_TRUE(config_file_release());
}

// The settings of a first run (no orvo.cfg yet) that cannot be written fail
// the flush with a message, whether the disk took part of them or nothing at
// all, and leave no file; with room again they are written whole. A full
// disk stops the file's replacement; a file-size limit cuts the working copy
// in memory as well.
TEST_F(ConfigFile, FirstRunThatCannotBeWrittenFails) {
  struct Case {
    const char* what;
    size_t room;
    bool size_limit;  // else a full disk
  };
  const Case cases[] = {
      {"a full disk", 0, false},
      {"a disk with room for 100 bytes", 100, false},
      {"a file-size limit of 0", 0, true},
      {"a file-size limit of 100", 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(cfg);
    machine_clear_save_failed();
    ASSERT_TRUE(config_file_select(cfg.c_str()));
    for (int i = 0; i < 50; i++) config_set_int("config", ("key" + std::to_string(i)).c_str(), i);
    std::string said;
    {
      StderrPipe err;
      if (c.size_limit) {
        FileSizeLimit limit(c.room);
        EXPECT_FALSE(config_file_flush());
      } else {
        FullDisk full(c.room);
        EXPECT_FALSE(config_file_flush());
      }
      said = err.text();
    }
    EXPECT_NE(said.find("orvo.cfg could not be written ("), std::string::npos) << said;
    EXPECT_TRUE(machine_save_failed());
    EXPECT_EQ(entries(dir), std::vector<std::string>{}) << "no file, no temporary file";
    EXPECT_TRUE(config_file_release());
    const std::string now = dir.read("orvo.cfg");
    EXPECT_EQ(now.rfind("[config]\nkey0 = 0\n", 0), 0u) << now;
    EXPECT_NE(now.find("key49 = 49\n"), std::string::npos) << now;
  }
}

// Without a working copy (here a file-size limit below the file's size keeps
// the memory file from taking it) the settings are still read; a run that
// changes nothing ends well, a change fails the flush with a message, and
// the file is left as it was.
TEST_F(ConfigFile, WithoutAWorkingCopyTheSettingsAreReadAndAChangeFails) {
  const std::string text = "[config]\nsamplerate = 11025\n# " + std::string(200, 'x') + "\n";
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change ? "a change" : "no change");
    dir.write("orvo.cfg", text);
    machine_clear_save_failed();
    StderrPipe err;
    {
      FileSizeLimit limit(100);
      EXPECT_FALSE(config_file_select(cfg.c_str()));
    }
    EXPECT_NE(err.text().find("orvo.cfg: no working copy can be made (write: File too large); changed settings are "
                              "not kept\n"),
              std::string::npos);
    EXPECT_STREQ(config_get_string("config", "samplerate", "def"), "11025");
    if (change) config_set_string("config", "samplerate", "8000");
    StderrPipe err2;
    EXPECT_EQ(config_file_release(), !change);
    EXPECT_EQ(err2.text().find("orvo.cfg could not be written (no working copy can be made)") != std::string::npos,
              change);
    EXPECT_EQ(machine_save_failed(), change);
    EXPECT_EQ(dir.read("orvo.cfg"), text);
  }
}

// Nothing lies beside orvo.cfg by name during a run, so a link put there
// under any name is never written through; the file itself is replaced by a
// new temporary file and a rename.
TEST_F(ConfigFile, NothingBesideItIsMadeOrWrittenThrough) {
  dir.write("orvo.cfg", std::string("[config]\nsamplerate = 11025\n"));
  dir.write("victim", std::string("kept"));
  ASSERT_TRUE(config_file_select(cfg.c_str()));
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"orvo.cfg", "victim"}));
  const std::string mine = "orvo.cfg.tmp." + std::to_string(getpid());
  const std::vector<std::string> links = {mine + ".000000", mine + ".XXXXXX", mine + ".aaaaaa", "orvo.cfg.new",
                                          "orvo-orvo.cfg"};
  for (const std::string& name : links) std::filesystem::create_symlink(dir / "victim", dir / name);
  config_set_string("config", "samplerate", "8000");
  EXPECT_TRUE(config_file_flush());
  config_set_string("config", "samplebits", "16");
  EXPECT_TRUE(config_file_release());
  EXPECT_EQ(dir.read("victim"), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(cfg));
  EXPECT_EQ(dir.read("orvo.cfg"), "[config]\nsamplerate = 8000\nsamplebits = 16\n");
  std::vector<std::string> expected = links;
  expected.insert(expected.end(), {"orvo.cfg", "victim"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(dir), expected);
}

}  // namespace
