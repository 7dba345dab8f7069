/*
 * Checks how option values are chosen from defaults, the orvo.cfg file and the command line, what
 * is written back to that file, and how the remaining command-line words are sorted into ROM,
 * floppy and hard disk images. The option code keeps its results in globals such as run_options,
 * platform_options and file_dirs, so a test performs one simulated program run and then reads
 * those globals. The OptionsTest fixture resets the state and gives a test its own temporary
 * directory. Its run helper selects the file, applies the options and releases the file; the
 * ImageNamesTest fixture does the same around the image collector. Text written by a run is read
 * back through parse_ini or compared whole.
 */
#include "core/host/options.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "core/host/files.h"
#include "platform/config_file.h"
#include "temp_dir.h"

namespace {

// Builds a writable argc/argv pair as main would receive it. The strings in words own the
// characters and ptrs points into them, so the object has to outlive the call that uses argv. A
// copy would be wrong to use: its ptrs would still point into the strings of the object it was
// copied from.
struct Args {
  explicit Args(std::vector<std::string> w) : words(std::move(w)) {
    // Pointers are taken only once words has its final size. Adding a word afterwards could move
    // the strings, and short ones keep their characters inside the string object, so the pointers
    // would dangle.
    for (auto& s : words) ptrs.push_back(s.data());
    // argv[argc] is a null pointer in C and C++. It is in ptrs but not in words, so argc does not
    // count it.
    ptrs.push_back(nullptr);
  }
  int argc() const { return int(words.size()); }
  char** argv() { return ptrs.data(); }
  std::vector<std::string> words;
  std::vector<char*> ptrs;
};

// section -> keys of an INI-style file.
std::map<std::string, std::set<std::string>> parse_ini(const std::string& text) {
  // Only key names are kept, in the case they are written in; values are dropped and a repeated
  // key counts once. A key ahead of the first header would land under the empty section name.
  std::map<std::string, std::set<std::string>> out;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    // getline splits at the newline only, so a file with CRLF line ends would leave the carriage
    // return on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // For "[config]" the bracket is found at position 7, so 6 characters from position 1 give
      // "config". The header alone makes no entry in the result: a section appears there only with
      // its first key.
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // "samplerate = 11025" gives "samplerate " here, and the loop below removes the blank before
    // the equals sign.
    std::string key = line.substr(0, eq);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    out[section].insert(key);
  }
  return out;
}

// Fixture for a run against a private orvo.cfg. Since dir belongs to the fixture object, the file
// lasts through all runs of one test and is not seen by the next test.
class OptionsTest : public ::testing::Test {
 protected:
  // The options are globals that outlive a test, so they are put back to their defaults before it
  // starts.
  void SetUp() override {
    fileio_reset();
    run_options = RunOptions{};
    platform_options = PlatformOptions{};
    // Only the path is formed; a test that needs starting content writes the file itself.
    cfg = dir / "orvo.cfg";
  }
  void TearDown() override {
    config_file_release();
    // A flag outside the two option structures, which SetUp does not assign. Left set, it would
    // carry over into the next test of the same process.
    config_ignore = false;
    fileio_reset();
  }
  // One program run: the words are what a user types after the program name, and system picks the
  // section that overrides [config]. With a null system the [config] values apply by themselves.
  // The globals are not reset here, so a second run in a test starts from what the first one left
  // and has to assign its values anew.
  void run(std::vector<std::string> words, const char* system = "coleco") {
    // Word 0 is the program name. It has to go in before Args takes its pointers.
    words.insert(words.begin(), "orvo");
    Args a(words);
    config_file_select(cfg.c_str());
    config_apply_options_for(a.argc(), a.argv(), system);
    config_input_log_dir();
    // Tests look at the file's text only after this release, when the run has finished with it.
    config_file_release();
  }
  TempDir dir;
  std::string cfg;
};

// Raises the sample rate through the layers one at a time: 22050 by default, 11025 from [config],
// 44100 from [coleco], and at the end 30000 from the command line. Going back to 11025 for "nes"
// also proves that a run does not keep the value of the run before it.
TEST_F(OptionsTest, PriorityDefaultFileSystemSectionCommandLine) {
  run({}, nullptr);
  EXPECT_EQ(run_options.samplerate, 22050);
  dir.write("orvo.cfg", std::string("[config]\nsamplerate = 11025\nsamples = no\n"
                                    "[coleco]\nsamplerate = 44100\n"));
  run({}, nullptr);
  EXPECT_EQ(run_options.samplerate, 11025);
  EXPECT_EQ(run_options.use_samples, 0);
  run({}, "coleco");
  EXPECT_EQ(run_options.samplerate, 44100);
  run({}, "nes");  // another system's section does not apply
  EXPECT_EQ(run_options.samplerate, 11025);
  // The new text replaces the former file, so the 44100 of the old [coleco] section is gone and
  // the 8000 of [CONFIG] shows through.
  dir.write("orvo.cfg", std::string("[CONFIG]\nSampleRate = 8000\n[COLECO]\nSAMPLEBITS = 16\n"));
  run({}, "coleco");  // sections and keys compare without regard to case
  EXPECT_EQ(run_options.samplerate, 8000);
  EXPECT_EQ(run_options.samplebits, 16);
  run({"-sr", "30000"}, "coleco");
  EXPECT_EQ(run_options.samplerate, 30000);
  run({"-samples"}, "coleco");
  EXPECT_EQ(run_options.use_samples, 1);
}

// Runs a table of command lines, then a check on the globals for each. The cases share one
// orvo.cfg: the first run fills it with defaults and the later ones read it, which works because
// command-line values are not stored there.
TEST_F(OptionsTest, CommandLineEdgeCases) {
  struct Case {
    std::vector<std::string> words;
    std::function<void()> check;
  };
  // Some expected values are converted. Beam is held in 1/65536 units, so 2.5 becomes 163840, or
  // 0x28000. Flicker maps 0..100 to 0..255 rounding down, so 50 gives 127.5 and then 127. Where
  // switches contradict each other or an option is repeated, the later word wins.
  const Case cases[] = {
      {{"-nosamples"}, [] { EXPECT_EQ(run_options.use_samples, 0); }},
      {{"-samples", "-nosamples"}, [] { EXPECT_EQ(run_options.use_samples, 0); }},
      {{"-NOSAMPLES", "-Samples"}, [] { EXPECT_EQ(run_options.use_samples, 1); }},
      {{"-autostretch"}, [] { EXPECT_EQ(platform_options.stretch, -1); }},
      {{"-sb", "16"}, [] { EXPECT_EQ(run_options.samplebits, 16); }},
      {{"-beam", "2.5"}, [] { EXPECT_EQ(run_options.beam, 0x28000); }},
      {{"-flicker", "50"}, [] { EXPECT_EQ(run_options.flicker, 127); }},
      {{"-fs", "2"}, [] { EXPECT_EQ(platform_options.autoframeskip, 0); EXPECT_EQ(platform_options.frameskip, 2); }},
      {{"-frameskip", "2", "-fs", "auto"}, [] { EXPECT_EQ(platform_options.autoframeskip, 1); EXPECT_EQ(platform_options.frameskip, 0); }},
      {{"-640x480"}, [] { EXPECT_EQ(platform_options.gfx_width, 640); EXPECT_EQ(platform_options.gfx_height, 480); }},
      {{"-resolution", "800"}, [] { EXPECT_EQ(platform_options.gfx_width, 800); EXPECT_EQ(platform_options.gfx_height, 0); }},
      {{"-resolution", "auto"}, [] { EXPECT_EQ(platform_options.gfx_width, 0); }},
      {{"-depth", "16"}, [] { EXPECT_EQ(run_options.color_depth, 16); }},
      {{"-skiplines", "-3"}, [] { EXPECT_EQ(platform_options.skiplines, -3); }},  // a value may begin with '-'
      {{"-skiplines"}, [] { EXPECT_EQ(platform_options.skiplines, 0); }},         // a key at the end takes nothing
      {{"-joy", "sidewinder"}, [] { EXPECT_EQ(platform_options.joystick, 0x53572020); }},
      {{"-joystick", "bogus"}, [] { EXPECT_EQ(platform_options.joystick, 0); }},
      {{"-vesamode", "vesa9"}, [] { EXPECT_EQ(platform_options.vesamode, "vesa3"); }},
      {{"-monitor", "pal"}, [] { EXPECT_EQ(platform_options.monitor, 2); }},
      {{"-monitor", "tv"}, [] { EXPECT_EQ(platform_options.monitor, 0); }},
      {{"-ror", "-noym3812opl"}, [] { EXPECT_EQ(run_options.ror, 1); EXPECT_EQ(run_options.use_emulated_ym3812, 1); }},
      {{"-ym3812opl"}, [] { EXPECT_EQ(run_options.use_emulated_ym3812, 0); }},
      {{"-snap", "shots", "-rompath", "a;;b"}, [] {
         EXPECT_EQ(file_dirs.snap, "shots");
         // The path list is split at semicolons, and the empty entry between the two in "a;;b" is
         // dropped.
         EXPECT_EQ(fileio_rom_path(), (std::vector<std::string>{"a", "b"}));
       }},
      {{"-romdir", "other", "-romdir", "mine"}, [] { EXPECT_EQ(fileio_romdir, "mine"); }},
      {{"-romdir", "../up"}, [] { EXPECT_EQ(fileio_romdir, ""); }},
      {{"-256x256_hor_v", "7"}, [] { EXPECT_EQ(platform_options.tweaked[4][1], 7); }},
      // The ends of the ranges are values.
      {{"-sr", "5000"}, [] { EXPECT_EQ(run_options.samplerate, 5000); }},
      {{"-samplerate", "50000"}, [] { EXPECT_EQ(run_options.samplerate, 50000); }},
      {{"-beam", "16"}, [] { EXPECT_EQ(run_options.beam, 0x100000); }},
      {{"-gamma", "0.5"}, [] { EXPECT_FLOAT_EQ(platform_options.gamma, 0.5f); }},
      {{"-volume", "-32"}, [] { EXPECT_EQ(platform_options.volume, -32); }},
      {{"-fs", "11"}, [] { EXPECT_EQ(platform_options.frameskip, 11); }},
      {{"-soundcard", "3"}, [] { EXPECT_EQ(platform_options.soundcard, 3); }},
      {{"-depth", "auto"}, [] { EXPECT_EQ(run_options.color_depth, 0); }},
      {{"-resolution", "9999999999x5"}, [] { EXPECT_EQ(platform_options.gfx_width, INT_MAX); }},  // saturates
  };
  for (const Case& c : cases) {
    // A one-word case has no words[1], so the second word is added to the trace only when there is
    // one.
    SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
    // Only platform_options is reset between cases; run_options keeps the last case's values until
    // the run assigns them.
    platform_options = PlatformOptions{};
    run(c.words);
    c.check();
  }
}

// A bad value never stops the run and is never taken silently: a number
// outside the option's range is limited to it, a value that is no number is
// passed over; a line names the option as typed, its range and what is used.
TEST_F(OptionsTest, CommandLineValuesOutsideTheirRangeAreNamedAndLimited) {
  // The text in said is the complete stderr output, so an empty one means that no complaint is
  // allowed. The sample rate 4294989296 is 2^32 + 22000: cut to 32 bits it would pass as a valid
  // 22000, so the range must be checked on the wide value. For a value that is no number the
  // option's default is used, such as auto for frameskip or 22050 for the sample rate.
  const struct {
    std::vector<std::string> words;
    std::string said;
    std::function<void()> check;
  } cases[] = {
      {{"-frameskip", "12"}, "-frameskip: 12 is out of range (range 0..11, or auto); 11 is used\n",
       [] { EXPECT_EQ(platform_options.autoframeskip, 0); EXPECT_EQ(platform_options.frameskip, 11); }},
      {{"-fs", "99999999"}, "-fs: 99999999 is out of range (range 0..11, or auto); 11 is used\n",
       [] { EXPECT_EQ(platform_options.frameskip, 11); }},
      {{"-fs", "-1"}, "-fs: -1 is out of range (range 0..11, or auto); 0 is used\n",
       [] { EXPECT_EQ(platform_options.frameskip, 0); EXPECT_EQ(platform_options.autoframeskip, 0); }},
      {{"-frameskip", "abc"}, "-frameskip: abc is not a whole number (range 0..11, or auto); auto is used\n",
       [] { EXPECT_EQ(platform_options.autoframeskip, 1); }},
      {{"-gamma", "nan"}, "-gamma: nan is not a number (range 0.5..2.0); 1 is used\n",
       [] { EXPECT_FLOAT_EQ(platform_options.gamma, 1.0f); }},
      {{"-gamma", "3"}, "-gamma: 3 is out of range (range 0.5..2.0); 2 is used\n",
       [] { EXPECT_FLOAT_EQ(platform_options.gamma, 2.0f); }},
      {{"-volume", "1000"}, "-volume: 1000 is out of range (range -32..0); 0 is used\n",
       [] { EXPECT_EQ(platform_options.volume, 0); }},
      {{"-volume", "-50"}, "-volume: -50 is out of range (range -32..0); -32 is used\n",
       [] { EXPECT_EQ(platform_options.volume, -32); }},
      {{"-samplerate", "0"}, "-samplerate: 0 is out of range (range 5000..50000); 5000 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 5000); }},
      {{"-sr", "4000"}, "-sr: 4000 is out of range (range 5000..50000); 5000 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 5000); }},
      {{"-samplerate", "60000"}, "-samplerate: 60000 is out of range (range 5000..50000); 50000 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 50000); }},
      {{"-sr", "4294989296"}, "-sr: 4294989296 is out of range (range 5000..50000); 50000 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 50000); }},
      {{"-sr", "-4294967296"}, "-sr: -4294967296 is out of range (range 5000..50000); 5000 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 5000); }},
      {{"-sr", "22050Hz"}, "-sr: 22050Hz is not a whole number (range 5000..50000); 22050 is used\n",
       [] { EXPECT_EQ(run_options.samplerate, 22050); }},
      {{"-samplebits", "7"}, "-samplebits: 7 is out of range (8 or 16); 8 is used\n",
       [] { EXPECT_EQ(run_options.samplebits, 8); }},
      {{"-sb", "12"}, "-sb: 12 is out of range (8 or 16); 8 is used\n", [] { EXPECT_EQ(run_options.samplebits, 8); }},
      {{"-depth", "7"}, "-depth: 7 is out of range (8, 16 or auto); auto is used\n",
       [] { EXPECT_EQ(run_options.color_depth, 0); }},
      {{"-beam", "0.5"}, "-beam: 0.5 is out of range (range 1..16); 1 is used\n",
       [] { EXPECT_EQ(run_options.beam, 0x10000); }},
      {{"-beam", "40"}, "-beam: 40 is out of range (range 1..16); 16 is used\n",
       [] { EXPECT_EQ(run_options.beam, 0x100000); }},
      {{"-flicker", "500"}, "-flicker: 500 is out of range (range 0..100); 100 is used\n",
       [] { EXPECT_EQ(run_options.flicker, 255); }},
      {{"-flicker", "NaN"}, "-flicker: NaN is not a number (range 0..100); 0 is used\n",
       [] { EXPECT_EQ(run_options.flicker, 0); }},
      {{"-flicker", "inf"}, "-flicker: inf is not a number (range 0..100); 0 is used\n",
       [] { EXPECT_EQ(run_options.flicker, 0); }},
      // Numbers without a documented range must still be numbers.
      {{"-skiplines", "abc"}, "-skiplines: abc is not a whole number; 0 is used\n",
       [] { EXPECT_EQ(platform_options.skiplines, 0); }},
      {{"-centerx", "99999999999"},
       "-centerx: 99999999999 is out of range (range -2147483648..2147483647); 2147483647 is used\n",
       [] { EXPECT_EQ(platform_options.centerx, INT_MAX); }},
      {{"-224x288_h", "1.5"}, "-224x288_h: 1.5 is not a whole number; 95 is used\n", [] {}},  // the mode's own
      // The last value given is the one checked.
      {{"-volume", "5", "-volume", "-6"}, "", [] { EXPECT_EQ(platform_options.volume, -6); }},
      {{"-volume", "-6", "-volume", "5"}, "-volume: 5 is out of range (range -32..0); 0 is used\n",
       [] { EXPECT_EQ(platform_options.volume, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words[1]);
    platform_options = PlatformOptions{};
    // GoogleTest allows one stderr capture at a time, so it is started for each case and ended by
    // the read below before the next case begins.
    testing::internal::CaptureStderr();
    run(c.words);
    // Comparing the whole text makes an additional or repeated line fail as well as a missing one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    c.check();
  }
}

// A bad value in orvo.cfg is treated as on the command line: a number out of
// range is limited, no number is passed over (the value the option would have
// without that line); numbers there read as C reads them.
TEST_F(OptionsTest, StoredValuesOutsideTheirRangeAreNamedAndLimited) {
  // volume is bad in [config] but good in [coleco], so it must be reported although the result
  // does not depend on it. 0x2b11 is 11025 in hexadecimal and draws no complaint.
  const std::string file =
      "[config]\nframeskip = 12\ngamma = nan\nvolume = loud\nsamplerate = 0x2b11\n"
      "[coleco]\nsamplebits = 7\nvolume = -6\n";
  dir.write("orvo.cfg", file);
  testing::internal::CaptureStderr();
  run({});
  // The lines do not come in the order of the file, where frameskip stands before gamma. As the
  // whole text is compared, this order is part of what is checked.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orvo.cfg: [config] gamma = nan is not a number (range 0.5..2.0); 1 is used instead\n"
            "orvo.cfg: [config] frameskip = 12 is out of range (range 0..11, or auto); 11 is used instead\n"
            "orvo.cfg: [coleco] samplebits = 7 is out of range (8 or 16); 8 is used instead\n"
            "orvo.cfg: [config] volume = loud is not a whole number (range -32..0); 0 is used instead\n");
  EXPECT_EQ(platform_options.autoframeskip, 0);
  EXPECT_EQ(platform_options.frameskip, 11);
  EXPECT_FLOAT_EQ(platform_options.gamma, 1.0f);
  EXPECT_EQ(platform_options.volume, -6);  // the system's own section is good
  EXPECT_EQ(run_options.samplerate, 11025);
  EXPECT_EQ(run_options.samplebits, 8);
  EXPECT_NE(dir.read("orvo.cfg").find("frameskip = 12"), std::string::npos);  // the file is left as it is
}

// Starts from a file with a single key and expects the rest to be filled in with defaults, while
// -sr and -nostretch act on this run alone.
TEST_F(OptionsTest, FirstRunWritesEveryKey) {
  dir.write("orvo.cfg", std::string("[config]\nsamplerate = 11025\n"));
  run({"-sr", "8000", "-nostretch"});
  auto ini = parse_ini(dir.read("orvo.cfg"));
  const char* config_keys[] = {
      "scanlines", "stretch", "artwork", "samples", "vsync", "waitvsync", "triplebuffer", "tweak",
      "vesamode", "antialias", "translucency", "vgafreq", "alwayssynced", "depth", "skiplines",
      "skipcolumns", "beam", "flicker", "gamma", "frameskip", "norotate", "ror", "rol", "flipx",
      "flipy", "soundcard", "ym3812opl", "samplerate", "samplebits", "stereo", "volume", "mouse",
      "joystick", "hotrod", "cheat", "debug", "cheatfile", "historyfile", "orvoinfofile",
      "resolution", "monitor", "centerx", "centery", "waitinterlace", "hostfloppya", "hostfloppyb"};
  for (const char* k : config_keys) EXPECT_EQ(ini["config"].count(k), 1u) << k;
  // Together with the loop above this makes the match exact: all listed keys are there, and an
  // equal count leaves no room for another one. A new option stored in [config] has to be added to
  // the list.
  EXPECT_EQ(ini["config"].size(), std::size(config_keys));
  const char* dir_keys[] = {"hi", "cfg", "snap", "memcard", "sta", "artwork", "crc", "rompath", "samplepath", "inp"};
  for (const char* k : dir_keys) EXPECT_EQ(ini["directory"].count(k), 1u) << k;
  // Two keys for each tweaked mode, one ending in _h and one in _v.
  EXPECT_EQ(ini["tweaked"].size(), 2u * TWEAKED_MODES);
  EXPECT_EQ(ini["tweaked"].count("256x256_hor_v"), 1u);
  EXPECT_EQ(ini["tweaked"].count("640x480arc_h"), 1u);
  // The file's own value is kept; the command line does not reach the file.
  EXPECT_NE(dir.read("orvo.cfg").find("samplerate = 11025"), std::string::npos);
  // count is used because the index operator would create the section it asks for. No key may be
  // stored in the system's section, even though the run was for that system.
  EXPECT_EQ(ini.count("coleco"), 0u);

  // A second run changes nothing.
  std::string after = dir.read("orvo.cfg");
  run({});
  EXPECT_EQ(dir.read("orvo.cfg"), after);
}

// Allegro puts a new key at the end of its section's first run of lines that
// are not empty, which without an empty line goes on into the next section:
// the defaults a file lacks still land in their own sections, and the file
// stays as it is from the second run on.
TEST_F(OptionsTest, SectionsWithoutEmptyLinesBetweenThemKeepTheirKeys) {
  dir.write("orvo.cfg", std::string("[config]\nsamplerate = 11025\n[directory]\nsnap = shots\n"
                                    "[coleco]\nsamplebits = 16\n[tweaked]\n256x256_hor_v = 7\n"));
  std::vector<std::string> written;
  // The first run adds what is missing; the second and third must find nothing left to add. The
  // values are checked each time, since a default put into the wrong section could change a later
  // run.
  for (int i = 0; i < 3; i++) {
    run({});
    EXPECT_EQ(run_options.samplerate, 11025);
    EXPECT_EQ(run_options.samplebits, 16);
    EXPECT_EQ(file_dirs.snap, "shots");
    EXPECT_EQ(platform_options.tweaked[4][1], 7);
    written.push_back(dir.read("orvo.cfg"));
  }
  EXPECT_EQ(written[1], written[0]);
  EXPECT_EQ(written[2], written[0]);
  auto ini = parse_ini(written[0]);
  // The system's section keeps just the key it had. The samplebits default still goes to [config],
  // because having the key in [coleco] does not count as having it there.
  EXPECT_EQ(ini["coleco"], std::set<std::string>{"samplebits"});
  EXPECT_EQ(ini["config"].count("samplebits"), 1u);
  EXPECT_EQ(ini["directory"].count("rompath"), 1u);
  EXPECT_EQ(ini["directory"].count("samplerate"), 0u);
  EXPECT_EQ(ini["tweaked"].size(), 2u * TWEAKED_MODES);
  // Exactly config, directory, coleco and tweaked. The lookups above name only these four, so they
  // cannot have added a section to the map.
  EXPECT_EQ(ini.size(), 4u);
}

// A file of 200,000 keys is read, its values used and its keys kept; the
// defaults it lacks go to their own sections.
TEST_F(OptionsTest, TwoHundredThousandKeys) {
  std::string text = "[config]\n";
  for (int i = 0; i < 200000; i++) text += "key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  // The two keys with a meaning come after all the filler, so their values are right only if the
  // file was read to its end.
  text += "samplebits = 16\n[coleco]\nsamplerate = 8000\n";
  dir.write("orvo.cfg", text);
  run({});
  EXPECT_EQ(run_options.samplerate, 8000);
  EXPECT_EQ(run_options.samplebits, 16);
  const std::string after = dir.read("orvo.cfg");
  auto ini = parse_ini(after);
  EXPECT_EQ(ini["config"].count("key199999"), 1u);
  EXPECT_EQ(ini["config"].count("volume"), 1u);
  EXPECT_EQ(ini["coleco"], std::set<std::string>{"samplerate"});
  // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
  // test. The prefix is the whole original [config] block, so the added defaults have to come
  // after it.
  EXPECT_EQ(after.rfind(text.substr(0, text.find("[coleco]")), 0), 0u) << "the file's keys first, as they were";
}

// Both stored values differ from the defaults, so 22050 and 8 show that the file was not used. Its
// text must stay identical too: not even missing keys are added. Options on the command line still
// work.
TEST_F(OptionsTest, IgnoreCfgLeavesTheFileAlone) {
  const std::string original = "[config]\nsamplerate = 11025\n[coleco]\nsamplebits = 16\n";
  dir.write("orvo.cfg", original);
  run({"-ignorecfg"});
  EXPECT_EQ(dir.read("orvo.cfg"), original);
  EXPECT_EQ(run_options.samplerate, 22050);
  EXPECT_EQ(run_options.samplebits, 8);
  run({"-ignorecfg", "-sr", "11111"});
  EXPECT_EQ(run_options.samplerate, 11111);
  EXPECT_EQ(dir.read("orvo.cfg"), original);
}

// The image collector must know which options are followed by a value, or it would file that value
// as an image name. The keys that a run read are compared with what the collector's test says,
// which catches an option added on one side only.
TEST_F(OptionsTest, EveryValueOptionIsSkippedByTheImageCollector) {
  run({});
  // Without this check an empty key list would let the loop below pass having tested nothing.
  ASSERT_GT(config_value_keys_read().size(), 90u);
  for (const std::string& key : config_value_keys_read())
    EXPECT_TRUE(config_option_takes_value(("-" + key).c_str())) << key;
  // The first three are checked by name in addition to the list, and -SR shows that case does not
  // matter. The words on the next line stand alone, so whatever follows them may be an image.
  for (const char* word : {"-romdir", "-record", "-playback", "-SR"}) EXPECT_TRUE(config_option_takes_value(word));
  for (const char* word : {"-nosamples", "-ignorecfg", "-640x480", "-log", "x"}) EXPECT_FALSE(config_option_takes_value(word));
}

// Adds the image collector to the options fixture. Results are read from the counts and name lists
// in run_options.
class ImageNamesTest : public OptionsTest {
 protected:
  // Returns the collector's status: 0 when the names were accepted, 1 when collecting was stopped.
  // The last argument, 1, is the position of "coleco" in argv; names are looked for after it, so
  // the system name is not filed as an image.
  int collect(std::vector<std::string> words) {
    words.insert(words.begin(), {"orvo", "coleco"});
    Args a(words);
    // Aliases are looked up in orvo.cfg, so the file has to be selected while names are collected.
    config_file_select(cfg.c_str());
    int r = image_collect_names(a.argc(), a.argv(), "coleco", 1);
    config_file_release();
    return r;
  }
};

TEST_F(ImageNamesTest, FilesNamesByExtension) {
  EXPECT_EQ(collect({"game.rom", "disk.dsk", "disk2.DSK", "hd.img", "noext", "x.atr"}), 0);
  EXPECT_EQ(run_options.rom_count, 2);
  EXPECT_EQ(run_options.rom_names[0], "game.rom");
  EXPECT_EQ(run_options.rom_names[1], "noext");
  EXPECT_EQ(run_options.floppy_count, 3);
  EXPECT_EQ(run_options.floppy_names[1], "disk2.DSK");
  EXPECT_EQ(run_options.hard_disk_count, 1);
}

// Three ROM names fit. The fourth ends the collecting at once, so e.dsk behind it is not filed
// although there is room for floppies, and the three names already taken stay.
TEST_F(ImageNamesTest, FourthRomStopsCollecting) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(collect({"a", "b", "c", "d", "e.dsk"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too many ROM image names specified!\n");
  EXPECT_EQ(run_options.rom_count, 3);
  EXPECT_EQ(run_options.floppy_count, 0);
}

// Two words are real images: cart.bin follows -640x480 and last.rom follows -ignorecfg, which are
// switches without a value. Words such as 11025, x.inp and c.dat belong to the option before them
// and must be passed over.
TEST_F(ImageNamesTest, OptionValuesAreNotImages) {
  EXPECT_EQ(collect({"-sr", "11025", "-record", "x.inp", "-playback", "y", "-romdir", "z", "-cf", "c.dat",
                     "-640x480", "cart.bin", "-nosamples", "-fs", "2", "-224x288_h", "3", "-ignorecfg",
                     "last.rom"}),
            0);
  EXPECT_EQ(run_options.rom_count, 2);
  EXPECT_EQ(run_options.rom_names[0], "cart.bin");
  EXPECT_EQ(run_options.rom_names[1], "last.rom");
}

TEST_F(ImageNamesTest, AliasesExpandAndAreConfined) {
  // An alias is a key in the system's section whose value is a comma-separated list of names. The
  // word "two" is thus filed as a.dsk and b.dsk, sorted by extension like typed names.
  dir.write("orvo.cfg", std::string("[coleco]\ntwo = a.dsk,b.dsk\nbad = ../x.rom,/etc/passwd,ok.rom\n"));
  EXPECT_EQ(collect({"two"}), 0);
  EXPECT_EQ(run_options.floppy_count, 2);
  EXPECT_EQ(run_options.floppy_names[1], "b.dsk");
  // An entry that would climb out of the search directories fails the run:
  // nothing of it is opened, and the names after it are not filed.
  for (const char* alias : {"bad", "worse"}) {
    // "bad" is refused at its first entry and "worse" at its second, after a valid one, so a
    // refusal is tested both before and after a name has been accepted.
    SCOPED_TRACE(alias);
    dir.write("orvo.cfg", std::string("[coleco]\nbad = ../x.rom,ok.rom\nworse = ok.rom,/etc/passwd,more.rom\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(collect({alias}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("Alias ") + alias + ": image name '"), std::string::npos) << err;
    EXPECT_NE(err.find("' refused"), std::string::npos) << err;
    // Names accepted before the refusal may remain in the list; what matters is that none of them
    // holds a path.
    for (int i = 0; i < run_options.rom_count; i++) EXPECT_EQ(run_options.rom_names[i].find('/'), std::string::npos);
  }
}

// A name longer than the file layer takes is an image that cannot be used:
// the run ends (status 1) with a line on stderr.
TEST_F(ImageNamesTest, OverlongNamesAreRefused) {
  testing::internal::CaptureStderr();
  // Tests both sides of the limit in one call: 2047 bytes is accepted and stays in the list, while
  // 2048 ends the collecting with status 1.
  EXPECT_EQ(collect({std::string(2047, 'b'), std::string(2048, 'a')}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Image name of 2048 bytes refused"), std::string::npos);
  EXPECT_EQ(run_options.rom_count, 1);
  EXPECT_EQ(run_options.rom_names[0].size(), 2047u);
}

}  // namespace
