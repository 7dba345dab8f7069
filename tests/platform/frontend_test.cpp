// Program entry: the system lookup, input-log headers, recording and a whole
// run of main on a fixture list.
#include <gtest/gtest.h>

#include <cstring>

#include "core/bitmap.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "machine/machine.h"
#include "file_size_limit.h"
#include "platform/frontend.h"
#include "platform/frontend_fixture.h"
#include "platform/full_disk.h"
#include "stderr_pipe.h"
#include "temp_dir.h"

namespace {

struct Argv {
  std::vector<std::string> words;
  std::vector<char*> ptrs;
  explicit Argv(std::vector<std::string> w) : words(std::move(w)) {
    words.insert(words.begin(), "orvo");
    for (std::string& s : words) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
  }
  int argc() const { return int(words.size()); }
  char** argv() { return ptrs.data(); }
};

FrontendRun run_for(Argv& a) {
  FrontendRun run;
  run.list = fixture::list;
  run.argc = a.argc();
  run.argv = a.argv();
  return run;
}

}  // namespace

TEST(SystemLookup, MismatchScore) {
  struct Case {
    const char* typed;
    const char* description;
    int score;
  } cases[] = {
      {"", "ColecoVision", 0},
      {"colecovision", "ColecoVision", 0},
      {"cv", "ColecoVision", 1},      // one skipped run: "oleco"
      {"colecx", "ColecoVision", 2},  // one skipped run, one typed character left
      {"thing", "The Thing (Europe)", 1},
      {"zzz", "ColecoVision", 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend_name_mismatch_score(c.typed, c.description), c.score) << c.typed << " / " << c.description;
}

TEST(SystemLookup, ExactFuzzyAndCloneTie) {
  struct Case {
    const char* word;
    const char* chosen;
    const char* output;
  } cases[] = {
      {"COLECO", "coleco", ""},
      {"Thing", "thing", ""},
      {"the thing", "thing", "fuzzy name compare, running thing\n"},
      // "ColecoVision (" scores the same for the parent and both clones: the
      // working clone wins, the broken one does not.
      {"colecovision (", "colecoa", "fuzzy name compare, running colecoa\n"},
  };
  for (const Case& c : cases) {
    Argv a({c.word, "-sr", "11025"});
    FrontendRun run = run_for(a);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(frontend_choose_system(run)) << c.word;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    EXPECT_STREQ(fixture::list[run.system_index]->name, c.chosen) << c.word;
  }
  // An option's value is no system word, also before the system's name.
  Argv a({"-sr", "11025", "-rompath", "thing", "coleco", "thing"});
  FrontendRun run = run_for(a);
  ASSERT_TRUE(frontend_choose_system(run));
  EXPECT_STREQ(run.system_word, "coleco");
  EXPECT_EQ(run.system_word_index, 5);
}

TEST(SystemLookup, NothingToChoose) {
  static const SystemDriver* const empty[] = {nullptr};
  Argv a({"pong"});
  FrontendRun run = run_for(a);
  run.list = empty;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(frontend_choose_system(run));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "System \"pong\" not supported\n");
  // Only options, the last one's value included.
  Argv b({"-soundcard", "0"});
  run = run_for(b);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(frontend_choose_system(run));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "No system named: orvo SYSTEM [IMAGE]... (orvo -list names the systems)\n");
}

class InputLog : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { file_dirs.inp = dir.path(); }
  void TearDown() override {
    file_dirs = FileDirectories{};
    frontend_read_key = saved_read_key;
  }
  static int no_key() { return '\n'; }
  int (*saved_read_key)() = frontend_read_key;

  // Opens rec.inp as the playback; the next byte it plays.
  int next_byte(FrontendRun& run) {
    uint8_t b = 0;
    return osd_fgetbytes(run.playback, &b, 1) == 1 ? b : -1;
  }
};

TEST_F(InputLog, PlaybackHeaders) {
  frontend_read_key = no_key;
  struct Case {
    std::string bytes;
    const char* chosen;  // null: the header chooses nothing
    int next;            // the first byte played
  } cases[] = {
      {std::string("thing") + std::string(27, '\0') + "X", "thing", 'X'},
      {std::string("nosuch") + std::string(26, '\0') + "Y", nullptr, 'Y'},
      {std::string(1, '\0') + std::string(31, 'a') + "Z", nullptr, 0},
      {std::string("coleco"), nullptr, 'c'},  // shorter than a header: played from its start
      // A full 32-byte name without a zero byte is compared over 32 bytes only.
      {std::string(32, 'c') + "W", nullptr, 'W'},
  };
  for (const Case& c : cases) {
    dir.write("rec.inp", c.bytes);
    Argv a({"thing", "game.rom", "-playback", "rec"});
    FrontendRun run = run_for(a);
    frontend_prescan(run);
    testing::internal::CaptureStdout();
    frontend_open_playback(run);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(run.playback, nullptr);
    EXPECT_EQ(run.from_playback, c.chosen != nullptr);
    if (c.chosen) {
      EXPECT_STREQ(fixture::list[run.system_index]->name, c.chosen);
      EXPECT_EQ(out, "Playing back previously recorded game thing (The Thing (Europe)) [press return]\n");
      // The header's system runs; the command line's system word names it
      // too and the words after it are the images.
      ASSERT_TRUE(frontend_choose_system(run));
      EXPECT_EQ(run.system_word_index, 1);
    } else {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(next_byte(run), c.next);
    frontend_close_files(run);
  }
}

TEST(ErrorLog, GivenTwiceTheSecondHandleIsKept) {
  TempDir dir;
  ChangeDir in(dir.path());
  Argv a({"-log", "coleco", "-LOG"});
  FrontendRun run = run_for(a);
  frontend_prescan(run);
  ASSERT_NE(run.log, nullptr);
  EXPECT_EQ(errorlog, run.log);
  EXPECT_EQ(run_options.errorlog, run.log);
  logerror("kept\n");
  frontend_close_files(run);
  EXPECT_EQ(errorlog, nullptr);
  EXPECT_EQ(dir.read("error.log"), "kept\n");
}

TEST_F(InputLog, OnlyTheLastRecordWordCreatesAFile) {
  Argv a({"coleco", "-record", "first", "-record", "second"});
  FrontendRun run = run_for(a);
  run.system_index = 0;
  frontend_open_record(run);
  ASSERT_NE(run.record, nullptr);
  frontend_close_files(run);
  EXPECT_FALSE(std::filesystem::exists(dir / "first.inp"));
  const std::string header = dir.read("second.inp");
  EXPECT_EQ(header, std::string("coleco") + std::string(26, '\0'));
}

// The whole program on the fixture list, run headless: the display is an
// in-memory bitmap and the user declines the disclaimer, so no main loop runs.
class WholeRun : public ::testing::Test {
 protected:
  TempDir dir;
  std::string cwd = std::filesystem::current_path().string();
  static inline int saves = 0;
  void SetUp() override {
    std::filesystem::current_path(dir.path());
    fileio_reset();
    saves = 0;
    machine_services.open_devices = [] { return 0; };
    machine_services.close_devices = [] {};
    machine_services.open_display = [](int w, int h, int depth, int) { return osd_make_bitmap(w, h, depth); };
    machine_services.release_display = [] {
      osd_discard_bitmap(Machine->screen);
      Machine->screen = nullptr;
    };
    machine_services.show_disclaimer = [] { return 1; };
    machine_services.save_settings = [] { saves++; };
  }
  void TearDown() override {
    machine_services_reset();
    std::filesystem::current_path(cwd);
    fileio_reset();
  }
  int main(std::vector<std::string> words, std::string* out, std::string* err = nullptr,
           const SystemDriver* const* systems = fixture::list) {
    Argv a(std::move(words));
    testing::internal::CaptureStdout();
    if (err) testing::internal::CaptureStderr();
    const int status = frontend_main(a.argc(), a.argv(), systems);
    if (err) *err = testing::internal::GetCapturedStderr();
    *out = testing::internal::GetCapturedStdout();
    return status;
  }
};

TEST_F(WholeRun, DeclinedDisclaimerEndsNormallyWithoutSaving) {
  dir.write("ROMS/coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  std::string out;
  EXPECT_EQ(main({"COLECO", "-log"}, &out), 0) << out;
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Machine->game, &fixture::coleco);
  // The log was written and closed; orvo.cfg holds the keys read.
  EXPECT_TRUE(std::filesystem::exists(dir / "error.log"));
  EXPECT_NE(dir.read("orvo.cfg").find("samplerate"), std::string::npos);
}

// A recording that cannot be made stops the start with a message; a file
// the run should have kept and could not write (orvo.cfg on a full disk or
// under a file-size limit) fails the run with a message.
TEST_F(WholeRun, FilesThatCannotBeWrittenFailTheRun) {
  dir.write("ROMS/coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  std::string out;
  Machine->game = nullptr;
  EXPECT_EQ(main({"coleco", "-record", "../outside"}, &out), 1) << out;
  EXPECT_NE(out.find("The recording ../outside cannot be written\n"), std::string::npos) << out;
  EXPECT_EQ(Machine->game, nullptr);  // never started

  // A first run: a full disk takes part of orvo.cfg or nothing at all, or a
  // file-size limit cuts it.
  const struct {
    const char* what;
    size_t room;
    bool size_limit;
  } cases[] = {
      {"a full disk", 0, false},
      {"a disk with room for 100 bytes", 100, false},
      {"a file-size limit of 256 bytes", 256, true},
      {"a file-size limit of 0", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "orvo.cfg");
    StderrPipe err;
    int status = 0;
    if (c.size_limit) {
      FileSizeLimit limit(c.room);
      status = main({"coleco"}, &out);
    } else {
      FullDisk full(c.room);
      status = main({"coleco"}, &out);
    }
    const std::string said = err.text();
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(said.find("orvo.cfg could not be written"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir / "orvo.cfg"));
  }
  EXPECT_EQ(main({"coleco"}, &out), 0) << out;
  EXPECT_NE(dir.read("orvo.cfg").find("samplerate"), std::string::npos);
}

TEST_F(WholeRun, MissingRomsAndUnknownSystems) {
  std::string out;
  EXPECT_EQ(main({"coleco"}, &out), 1);
  EXPECT_NE(out.find("coleco.rom   NOT FOUND\n"), std::string::npos);
  EXPECT_EQ(out.find("Unable to initialize machine emulation"), std::string::npos) << out;
  EXPECT_EQ(main({"-listclones", "colecoa"}, &out), 0);
  EXPECT_EQ(out, "Name:    Clone of:\ncolecoa  coleco  \n");
}

TEST_F(WholeRun, PlaybackHeaderChoosesTheSystem) {
  dir.write("INP/rec.inp", std::string("blank") + std::string(27, '\0'));
  dir.write("game.rom", std::string("image"));  // named images must be there
  int (*const saved_read_key)() = frontend_read_key;
  frontend_read_key = [] { return int('\n'); };
  std::string out;
  // The system word may repeat the recording's system: it is no image then.
  EXPECT_EQ(main({"blank", "game.rom", "-playback", "rec"}, &out), 0) << out;
  EXPECT_EQ(Machine->game, &fixture::blank);
  EXPECT_NE(out.find("Playing back previously recorded game blank (Blank Slate) [press return]\n"), std::string::npos);
  ASSERT_EQ(run_options.rom_count, 1) << out;
  EXPECT_EQ(run_options.rom_names[0], "game.rom");
  // Without a system word every word is an image name.
  EXPECT_EQ(main({"-playback", "rec", "game.rom"}, &out), 0) << out;
  ASSERT_EQ(run_options.rom_count, 1) << out;
  EXPECT_EQ(run_options.rom_names[0], "game.rom");
  // A recording of another system is refused, never run instead.
  Machine->game = nullptr;
  EXPECT_EQ(main({"coleco", "-playback", "rec"}, &out), 1) << out;
  EXPECT_NE(out.find("The recording rec is of blank, not of \"coleco\"\n"), std::string::npos) << out;
  EXPECT_EQ(Machine->game, nullptr);
  frontend_read_key = saved_read_key;
}

namespace {

// A system that runs only with an image.
int needy_load() {
  if (run_options.rom_count > 0) return 0;
  image_problem_set("", image_none_named("needy"));
  return 1;
}
}  // namespace

// Mistakes on the command line of a run: each says what is wrong and, but
// for an unknown option, stops the run with status 1 before it starts.
TEST_F(WholeRun, CommandLineMistakes) {
  dir.write("ROMS/coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  dir.write("INP/needy.inp", std::string("needy") + std::string(27, '\0'));
  dir.write("INP/plain.inp", std::string(32, '\0'));
  int (*const saved_read_key)() = frontend_read_key;
  frontend_read_key = [] { return int('\n'); };
  // Made here, after the fixture's own records.
  const SystemDriver needy = {.source_path = "needy.cpp", .name = "needy", .description = "Needs An Image",
                              .year = "2026", .manufacturer = "ORVO", .setup = fixture::blank.setup,
                              .load_rom = needy_load};
  const SystemDriver* const with_needy[] = {&fixture::coleco, &needy, nullptr};
  const struct {
    std::vector<std::string> words;
    int status;
    const SystemDriver* ran;  // the system started; null: none
    std::string out_has, err;
  } cases[] = {
      {{"coleco", "-playback", "nosuch"}, 1, nullptr, "The recording nosuch cannot be read\n", ""},
      {{"-playback", "plain"}, 1, nullptr, "The recording plain names no system: orvo SYSTEM -playback plain\n", ""},
      {{"-playback", "needy"}, 1, &needy, "",
       "Image load failed.\nno image named: the recording needy is of needy, which needs its image too "
       "(orvo -playback needy IMAGE)\n"},
      {{"needy"}, 1, &needy, "", "Image load failed.\nno image named (orvo needy IMAGE)\n"},
      // An option's value before the system's name is no system name.
      {{"-soundcard", "0", "coleco"}, 0, &fixture::coleco, "", ""},
      {{"-soundcard", "0"}, 1, nullptr, "No system named: orvo SYSTEM [IMAGE]... (orvo -list names the systems)\n", ""},
      // A bad value is named with what is used instead, and the run goes on.
      {{"coleco", "-frameskip", "12"}, 0, &fixture::coleco, "",
       "-frameskip: 12 is out of range (range 0..11, or auto); 11 is used\n"},
      {{"coleco", "-gamma", "nan", "-volume", "1000"}, 0, &fixture::coleco, "",
       "-gamma: nan is not a number (range 0.5..2.0); 1 is used\n-volume: 1000 is out of range (range -32..0); 0 is used\n"},
      // An option nobody knows is named and passed over.
      {{"coleco", "-soundcrd", "-noscanlines", "-noclones", "-640x480", "-skiplines", "-3"}, 0, &fixture::coleco, "",
       "-soundcrd: no such option, ignored\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words.back());
    Machine->game = nullptr;
    std::string out, err;
    EXPECT_EQ(main(c.words, &out, &err, with_needy), c.status) << out;
    EXPECT_NE(out.find(c.out_has), std::string::npos) << out;
    EXPECT_EQ(out.find("    "), std::string::npos) << out;  // no loader's progress blanks: no terminal
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(Machine->game, c.ran);
  }
  frontend_read_key = saved_read_key;
}
