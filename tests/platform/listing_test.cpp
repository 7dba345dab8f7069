// The front end's listing, verification and identification commands on a
// fixture driver list.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "platform/frontend.h"
#include "platform/frontend_fixture.h"
#include "stderr_pipe.h"
#include "temp_dir.h"

using fixture::run_command;

namespace {

// The command's standard output; its standard error must be `said`.
std::string run(const std::vector<std::string>& words, int expected_result = 0, const std::string& said = "") {
  std::string out, err;
  // Both streams are printed when the result differs. By default a call demands success and an
  // empty standard error, so a test that passes just the words checks for stray messages too.
  EXPECT_EQ(run_command(words, &out, &err), expected_result) << out << err;
  EXPECT_EQ(err, said);
  return out;
}

}  // namespace

TEST(FrontendCommand, UsageAndNoCommand) {
  std::string out;
  // No words at all give the usage text and count as success. A lone system name is no command and
  // gets a result of its own, so the caller can tell the two apart.
  EXPECT_EQ(run_command({}, &out), 0);
  EXPECT_NE(out.find("Usage:"), std::string::npos);
  EXPECT_EQ(run_command({"-help", "coleco"}, &out), 0);
  EXPECT_EQ(run_command({"coleco"}, &out), FRONTEND_NO_COMMAND);
}

// A command without the argument it needs names it (rather than looking for
// a system called "") and fails.
TEST(FrontendCommand, MissingArgumentIsNamed) {
  const struct {
    const char* word;
    const char* message;
  } cases[] = {
      {"-listroms", "-listroms needs SYSTEM (a short name, see orvo -list)\n"},
      {"-listsamples", "-listsamples needs SYSTEM (a short name, see orvo -list)\n"},
      {"-sourcefile", "-sourcefile needs SYSTEM (a short name, see orvo -list)\n"},
      {"-verifyroms", "-verifyroms needs NAME (a system name or a pattern such as s*)\n"},
      {"-vsam", "-vsam needs NAME (a system name or a pattern such as s*)\n"},
      {"-romident", "-romident needs FILE or DIR (an image, a zip archive or a directory)\n"},
      {"-isknown", "-isknown needs FILE (an image or a zip archive)\n"},
  };
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(run_command({c.word}, &out, &err), 1) << c.word;
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(out, "");
  }
  // With a command that needs nothing beside it, that one runs.
  std::string out;
  // The command short of its argument is passed over without complaint, since -list can do its
  // work.
  EXPECT_EQ(run_command({"-listroms", "-list"}, &out), 0);
  EXPECT_EQ(out.find("needs"), std::string::npos) << out;
}

// The result is 0 for a match, as with strcmp. An empty pattern matches everything and case is
// ignored. A pattern of eight characters also matches a longer name that starts with it
// ("colecovi" and "colecovision"), although "c?l" does not match "colx".
TEST(FrontendCommand, MatchPattern) {
  struct Case {
    const char* pattern;
    const char* name;
    int result;
  } cases[] = {
      {"col*", "coleco", 0}, {"col*", "colecoa", 0}, {"col*", "co", 1},     {"c?l", "col", 0},
      {"c?l", "colx", 1},    {"", "anything", 0},    {"COLECO", "coleco", 0}, {"colecovi", "colecovision", 0},
      {"colecovx", "colecovision", 1}, {"*", "x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend_match_pattern(c.pattern, c.name), c.result) << c.pattern << " " << c.name;
}

TEST(FrontendCommand, ListShortNames) {
  // The plain listing shows the whole fixture list and its total. With a pattern or -noclones a
  // second figure appears for what was displayed; here the two clones drop out and one of five is
  // left.
  EXPECT_EQ(run({"-list"}),
            "\nORVO currently supports the following games:\n\n"
            "coleco    colecoa   colecob   thing     blank     \n\n"
            "Total ROM sets supported:    5\n");
  EXPECT_EQ(run({"/list", "-noclones", "col*"}),
            "\nORVO currently supports the following games:\n\n"
            "coleco    \n\n"
            "Total ROM sets displayed:    1 - Total ROM sets supported:    5\n");
}

TEST(FrontendCommand, ListFullAndGames) {
  // A leading article moves behind the name, so "The Thing (Europe)" becomes "Thing, The
  // (Europe)". With -noclones the part in parentheses goes as well.
  EXPECT_EQ(run({"-listfull", "t*"}), "Name:     Description:\nthing     \"Thing, The (Europe)\"\n");
  EXPECT_EQ(run({"-listfull", "-noclones", "t*"}), "Name:     Description:\nthing     \"Thing, The\"\n");
  char line[128];
  // Built with the column widths, 5 for the year and 36 for the maker, so that a changed width
  // shows up as a difference in blanks.
  std::snprintf(line, sizeof line, "%-5s%-36s %s\n", "1982", "Coleco", "ColecoVision (Thick Characters)");
  EXPECT_EQ(run({"-listgames", "colecoa"}), line);
  std::snprintf(line, sizeof line, "%-5s%-36s %s\n", "1984", "Thing & Co", "Thing, The");
  EXPECT_EQ(run({"-listgames", "-noclones", "thing"}), line);
}

// On the program's own systems: a year longer than its column still has a
// blank between it and the maker, and the maker one before the description.
TEST(FrontendCommand, ListGamesKeepsItsColumnsApart) {
  std::string out;
  // Passes the program's own `drivers` instead of the fixture list, because the fixture has no
  // year wider than its column.
  ASSERT_EQ(run_command({"-listgames"}, &out, nullptr, drivers), 0);
  std::istringstream lines(out);
  std::string line;
  // Reads one line for each driver, so the listing has to keep the order of `drivers` and leave
  // none out.
  for (int i = 0; drivers[i]; i++) {
    const SystemDriver* d = drivers[i];
    ASSERT_TRUE(std::getline(lines, line));
    SCOPED_TRACE(line);
    // `at` walks along the line: first to the end of the year, where a blank must stand, then to
    // the next non-blank, where the maker must start. The character after the maker must be a
    // blank again.
    size_t at = std::strlen(d->year);
    ASSERT_EQ(line.compare(0, at, d->year), 0);
    ASSERT_EQ(line[at], ' ');
    at = line.find_first_not_of(' ', at);
    ASSERT_EQ(line.compare(at, std::strlen(d->manufacturer), d->manufacturer), 0);
    EXPECT_EQ(line[at + std::strlen(d->manufacturer)], ' ');
  }
}

TEST(FrontendCommand, ClonesSamplesAndSources) {
  EXPECT_EQ(run({"-listclones"}), "Name:    Clone of:\ncolecoa  coleco  \ncolecob  coleco  \n");
  // The parent's name matches too; the clone switch does not apply.
  EXPECT_EQ(run({"-listclones", "-noclones", "coleco"}), "Name:    Clone of:\ncolecoa  coleco  \ncolecob  coleco  \n");
  // A clone's own name selects just that clone, whereas its parent's name above selects every
  // clone of it.
  EXPECT_EQ(run({"-listclones", "colecob"}), "Name:    Clone of:\ncolecob  coleco  \n");
  EXPECT_EQ(run({"-listsamdir"}), "Name:     Samples dir:\nthing     thingsnd\n");
  EXPECT_EQ(run({"-listsamples", "THING"}), "boom.wav\nzap.wav\n");
  // An unknown system goes to the standard error with result 1, and the standard output stays
  // empty.
  EXPECT_EQ(run({"-listsamples", "nosuch"}, 1, "System \"nosuch\" not supported!\n"), "");
  EXPECT_EQ(run({"-sourcefile", "c*"}),
            "coleco   systems/coleco.cpp\ncolecoa  systems/coleco.cpp\ncolecob  systems/coleco.cpp\n");
  EXPECT_EQ(run({"-listextensions", "coleco"}),
            "\nSYSTEM    IMAGE FILE EXTENSIONS SUPPORTED\n--------  -------------------------------\n"
            "coleco    .rom  .col  \n");
}

TEST(FrontendCommand, ListRoms) {
  char line[128];
  std::snprintf(line, sizeof line, "%-12s  %7d bytes  %08x\n", "coleco.rom", 0x2000, fixture::kColecoCrc);
  EXPECT_EQ(run({"-listroms", "coleco"}),
            std::string("This is the list of the ROMs required for driver \"coleco\".\n"
                        "Name              Size       Checksum\n") + line);
  EXPECT_EQ(run({"-listroms", "zzz"}, 1, "System \"zzz\" not supported!\n"), "");
}

TEST(FrontendCommand, ListDetails) {
  const std::string out = run({"-listdetails", "thing"});
  // The heading is put together from eight CPU and five sound columns, so a change in the number
  // of slots shows here first.
  std::string header = " romname driver     ";
  for (int i = 1; i <= 8; i++) header += "cpu " + std::to_string(i) + "    ";
  for (int i = 1; i <= 5; i++) header += "sound " + std::to_string(i) + "     ";
  header += "name\n-------- ---------- ";
  for (int i = 0; i < 8; i++) header += "-------- ";
  for (int i = 0; i < 5; i++) header += "----------- ";
  header += "--------------------------\n";
  ASSERT_EQ(out.substr(0, header.size()), header);
  char expect[512];
  // n adds up what snprintf wrote, and the comparison below covers that many characters. It checks
  // the CPU columns; the sound columns between them and the description are left open.
  int n = std::snprintf(expect, sizeof expect, "%-8s %-10s %-8s ", "thing", "thing.cpp", coreinfo_name(CPU_M6502));
  // Slots without a CPU carry the name that coreinfo_name() gives for type 0, so seven of them
  // follow the one real CPU of "thing".
  for (int i = 1; i < 8; i++) n += std::snprintf(expect + n, sizeof expect - n, "%-8s ", coreinfo_name(0));
  EXPECT_EQ(out.substr(header.size(), size_t(n)), expect);
  EXPECT_EQ(out.substr(out.size() - std::strlen("The Thing (Europe)\n")), "The Thing (Europe)\n");

  // The source file loses its directory; an audio CPU is bracketed.
  const std::string coleco = run({"-listdetails", "coleco"}).substr(header.size());
  char cpus[128];
  // The brackets take two of the eight characters, leaving six for the name, so the following
  // columns stay in line.
  std::snprintf(cpus, sizeof cpus, "coleco   coleco.cpp %-8s [%-6s] ", coreinfo_name(CPU_Z80), coreinfo_name(CPU_Z80));
  EXPECT_EQ(coleco.substr(0, std::strlen(cpus)), cpus);
}

TEST(FrontendCommand, GeometryChecks) {
  EXPECT_EQ(run({"-wrongorientation"}), "thing 224x288\n");
  // Clones are left out; the 248 visible lines at 60 Hz are reported.
  EXPECT_EQ(run({"-wrongfps", "thing"}), "coleco 256x248 60Hz\nblank 256x248 60Hz\n");
}

TEST(FrontendCommand, CrcListings) {
  char line[128];
  std::snprintf(line, sizeof line, "%08x %-12s %s\n", fixture::kColecoCrc, "coleco.rom", "ColecoVision");
  const std::string crc = run({"-listcrc"});
  EXPECT_EQ(crc.substr(0, std::strlen(line)), line);
  // A ROM without a known good dump is listed with a checksum of zero.
  EXPECT_NE(crc.find("00000000 thing.b      The Thing (Europe)\n"), std::string::npos);

  // The two files have different names and belong to unrelated systems; equal checksums are what
  // pairs them.
  EXPECT_EQ(run({"-listdupcrc"}), "11223344 shared.rom   colecoa  <-> thing.a      thing   \n");
  // No parent-clone pair shares a CRC under another name.
  EXPECT_EQ(run({"-listwrongmerge"}), "");
}

// A small well-formedness check: balanced tags, quoted attributes, known
// entities, one root element.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

// An element name followed by name="value" attributes (no '<' or '&' in
// values), an optional '/' at the end.
bool valid_tag(const std::string& tag) {
  size_t i = 0;
  // Moves i past a name and tells whether there was one; a name may not be empty or start with a
  // digit.
  auto name = [&] {
    const size_t start = i;
    while (i < tag.size() && is_name_char(tag[i])) i++;
    return i > start && !std::isdigit(static_cast<unsigned char>(tag[start]));
  };
  if (!name()) return false;
  while (i < tag.size()) {
    // A slash outside a value is accepted as the very last character, as in "b/".
    if (tag[i] == '/') return i + 1 == tag.size();
    // Every attribute needs white space before it. This is what refuses x="1"y="2", where the
    // second name follows the closing quote directly.
    if (!std::isspace(static_cast<unsigned char>(tag[i]))) return false;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) i++;
    // Covers blanks at the end of the tag or before its slash; the loop condition or the slash
    // test then settles it.
    if (i == tag.size() || tag[i] == '/') continue;
    if (!name() || i + 1 >= tag.size() || tag[i] != '=' || tag[i + 1] != '"') return false;
    const size_t close = tag.find('"', i + 2);
    // If no '<' or '&' follows, the search returns npos, which is larger than any position, and
    // the value passes. A hit before the closing quote refuses it.
    if (close == std::string::npos || tag.find_first_of("<&", i + 2) < close) return false;
    i = close + 1;
  }
  return true;
}

// Goes through the document once, keeping the names of open elements on a stack. A closing tag
// must match the top of the stack, which is how <a><b></a></b> is caught. On failure the reason
// goes to *why through a comma expression whose value is false.
bool xml_well_formed(const std::string& doc, std::string* why) {
  std::vector<std::string> open;
  size_t i = 0;
  int roots = 0;
  if (doc.compare(0, 5, "<?xml") == 0) i = doc.find("?>") + 2;
  while (i < doc.size()) {
    if (doc[i] == '&') {
      bool known = false;
      for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        known = known || doc.compare(i, std::strlen(e), e) == 0;
      if (!known) return *why = "bad entity at " + std::to_string(i), false;
      // Steps over the ampersand alone; the rest of the entity then passes as ordinary text.
      i++;
      continue;
    }
    if (doc[i] != '<') {
      if (open.empty() && !std::isspace(static_cast<unsigned char>(doc[i]))) return *why = "text outside root", false;
      i++;
      continue;
    }
    // The first '>' ends the tag, so a raw one within an attribute value cuts the tag short and
    // makes it fail; values have to carry it as &gt;.
    const size_t end = doc.find('>', i);
    if (end == std::string::npos) return *why = "unclosed tag", false;
    const std::string tag = doc.substr(i + 1, end - i - 1);
    if (!tag.empty() && tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return *why = "mismatched </" + tag.substr(1) + ">", false;
      open.pop_back();
    } else if (!valid_tag(tag)) {
      return *why = "bad tag <" + tag + ">", false;
    } else {
      // An element met with nothing open is a root, and the second of these is refused.
      // Self-closing elements count too.
      if (open.empty() && ++roots > 1) return *why = "two roots", false;
      // Self-closing elements are not put on the stack, as no closing tag will come for them. For
      // the others the name ends at the first white space.
      if (tag.back() != '/') open.push_back(tag.substr(0, tag.find_first_of(" \t\n/")));
    }
    i = end + 1;
  }
  if (!open.empty()) return *why = "unclosed <" + open.back() + ">", false;
  return roots == 1 || (*why = "no root", false);
}

TEST(FrontendCommand, ListInfoIsWellFormedXml) {
  const std::string out = run({"-listinfo"});
  std::string why;
  EXPECT_TRUE(xml_well_formed(out, &why)) << why << "\n" << out;
  EXPECT_NE(out.find("<system name=\"colecoa\" sourcefile=\"systems/coleco.cpp\" cloneof=\"coleco\">"), std::string::npos);
  EXPECT_NE(out.find("<manufacturer>Thing &amp; Co</manufacturer>"), std::string::npos);
  EXPECT_NE(out.find("<manufacturer>&lt;unknown&gt;</manufacturer>"), std::string::npos);
  // A ROM with no good dump gets a status and no checksum, so a reader cannot take a zero for a
  // real CRC.
  EXPECT_NE(out.find("<rom name=\"thing.b\" size=\"4096\" status=\"nodump\"/>"), std::string::npos);
  EXPECT_NE(out.find("<sample name=\"boom.wav\"/>"), std::string::npos);
  EXPECT_NE(out.find("clock=\"3579545\""), std::string::npos);
  EXPECT_NE(out.find("<video screen=\"raster\" width=\"224\" height=\"288\""), std::string::npos);
  EXPECT_NE(out.find("<input ports=\"1\" players=\"2\" buttons=\"2\" coins=\"1\"/>"), std::string::npos);
  // The checker itself refuses broken documents.
  EXPECT_FALSE(xml_well_formed("<a><b></a></b>", &why));
  EXPECT_FALSE(xml_well_formed("<a x=1/>", &why));
  EXPECT_FALSE(xml_well_formed("<a>&nbsp;</a>", &why));
  EXPECT_FALSE(xml_well_formed("<a x=\"1\"y=\"2\"/>", &why));
  EXPECT_TRUE(xml_well_formed("<a x=\"1\" y=\"2\"><b/></a>", &why)) << why;
}

// Runs the verify commands against sets that a test lays out in a temporary directory. Files may
// be added between two calls of verify(), as each call starts by forgetting earlier look-ups.
class Verify : public ::testing::Test {
 protected:
  TempDir dir;
  // ROMs and samples share the one directory, so a subdirectory named after a system can serve as
  // either kind of set.
  std::vector<std::string> paths() { return {"-rompath", dir.path(), "-samplepath", dir.path()}; }
  std::string verify(std::vector<std::string> words, int expected, const std::string& said = "") {
    fileio_reset();  // the look-up cache would hide files made since the last call
    for (const std::string& w : paths()) words.push_back(w);
    words.push_back("-ignorecfg");
    return run(words, expected, said);
  }
  // Runs before the temporary directory is removed, so that no cached look-up into it reaches a
  // later test.
  void TearDown() override { fileio_reset(); }
};

TEST_F(Verify, RomSets) {
  // This fill and length produce the checksum the fixture lists for coleco.rom, which makes the
  // set a good one.
  dir.write("coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  // For a good set -verifyroms prints just the totals, while -verifysets adds a line naming the
  // set.
  EXPECT_EQ(verify({"-verifyroms", "coleco"}, 0), "1 romsets found, 1 were OK.\n");
  EXPECT_EQ(verify({"-verifysets", "coleco"}, 0), "romset coleco is good\n1 romsets found, 1 were OK.\n");

  // thing: a good dump is missing, the second ROM has none.
  EXPECT_EQ(verify({"-verifyroms", "thing"}, 1, "romset \"thing\" not found!\n"), "");
  // 0x800 bytes where 0x1000 are expected. One file is enough for the set to count as found, so
  // the result moves from 1 (not found) to 2 (found but bad).
  dir.write("thing/thing.a", std::vector<uint8_t>(0x800, 1));
  EXPECT_EQ(verify({"-verifyroms", "thing"}, 2),
            "thing   : thing.a      WRONG LENGTH (expected: 00001000 found: 00000800)\n"
            "thing   : thing.b      NOT FOUND - NO GOOD DUMP KNOWN\n"
            "romset thing is bad\n1 romsets found, 0 were OK.\n");
  // -verifysets gives the verdict without the lines about single files.
  EXPECT_EQ(verify({"-verifysets", "thing"}, 2), "romset thing is bad\n1 romsets found, 0 were OK.\n");
}

// A pattern over several systems of which none has its set present gets the
// counts, on the program's own systems (each a* and c* one needs ROMs).
TEST_F(Verify, PatternsWithNoSetPresentGiveTheCounts) {
  for (const char* pattern : {"a*", "c*"}) {
    std::string expected;
    int n = 0;
    // Collects the expected lines from the driver list itself, so the test holds when systems are
    // added. It relies on the command reporting in list order.
    for (int i = 0; drivers[i]; i++)
      if (frontend_match_pattern(pattern, drivers[i]->name) == 0) {
        expected += std::string("romset ") + drivers[i]->name + " not found\n";
        n++;
      }
    // Several matches are needed: a single name that is not found gets an error message in place
    // of the counts, as "thing" does above.
    ASSERT_GT(n, 1) << pattern;
    expected += "0 romsets found, 0 were OK.\n" + std::to_string(n) + " romsets not found.\n";
    for (const char* command : {"-verifyroms", "-vset"}) {
      // verify() is bypassed here because it uses the fixture list, so the look-up cache has to be
      // cleared by hand.
      fileio_reset();
      std::string out, err;
      EXPECT_EQ(run_command({command, pattern, "-rompath", dir.path(), "-ignorecfg"}, &out, &err, drivers), 1);
      EXPECT_EQ(out, expected) << command << " " << pattern;
      EXPECT_EQ(err, "");
    }
  }
}

TEST_F(Verify, CrcAndBestAvailable) {
  // The right length with another fill, so the checksum is the one thing wrong.
  dir.write("coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x33));
  char line[128];
  std::snprintf(line, sizeof line, "coleco  : coleco.rom   WRONG CRC (expected: %08x found: %08x)\n", fixture::kColecoCrc,
                fixture::crc_of(fixture::kColecoSize, 0x33));
  EXPECT_EQ(verify({"-verifyroms", "coleco"}, 2), std::string(line) + "romset coleco is bad\n1 romsets found, 0 were OK.\n");
}

TEST_F(Verify, ClonesAndPatterns) {
  dir.write("coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  // colecoa's own ROMs are missing (which fails the command); colecob has
  // no ROMs at all.
  EXPECT_EQ(verify({"-vset", "col*"}, 1), "romset coleco is good\nromset colecoa not found\n"
                                          "romset colecob [coleco] is good\n"
                                          "2 romsets found, 2 were OK.\n1 romsets not found.\n");
  EXPECT_EQ(verify({"-verifyroms", "nosuch"}, 1, "romset \"nosuch\" not supported!\n"), "");
  EXPECT_EQ(verify({"-verifysamples", "thing"}, 1, "sampleset \"thing\" not found!\n"), "");
  // One of the two samples under the system's own name: the set is found, but incomplete.
  dir.write("thing/boom.wav", "RIFF");
  EXPECT_EQ(verify({"-verifysamples", "thing"}, 2),
            "thing   : zap.wav      NOT FOUND\nsampleset thing is bad\n1 samplesets found, 0 were OK.\n");
  // The second sample lies in thingsnd, the directory -listsamdir names for this system. The set
  // is good with one file in each place, so both are searched.
  dir.write("thingsnd/zap.wav", "RIFF");
  EXPECT_EQ(verify({"-vsam", "t*"}, 0), "sampleset thing is good\n1 samplesets found, 1 were OK.\n");
}

TEST(Identify, FilesDirectoriesAndArchives) {
  TempDir dir;
  // The last two differ by one byte in length: 16384 bytes can be a ROM nobody knows (NO MATCH),
  // 16385 cannot be one (NOT A ROM).
  const std::string known = dir / "good.bin", unknown = dir / "u16k.bin", odd = dir / "odd.bin";
  dir.write("good.bin", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  dir.write("u16k.bin", std::vector<uint8_t>(16384, 7));
  dir.write("odd.bin", std::vector<uint8_t>(16385, 7));
  EXPECT_EQ(run({"-romident", unknown}), "u16k.bin     NO MATCH\n");
  EXPECT_EQ(run({"-romident", odd}), "odd.bin      NOT A ROM\n");
  EXPECT_EQ(run({"-romident", known}), "good.bin     = coleco.rom    ColecoVision\n");
  EXPECT_EQ(run({"-isknown", known}), "KNOWN     " + known + "\n");
  // A file of impossible size is an error for -isknown and fails the command, whereas -romident
  // just reports it and succeeds.
  EXPECT_EQ(run({"-isknown", odd}, 1), "ERROR     " + odd + "\n");

  TempDir set;
  set.write("a.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  set.write("b.rom", std::vector<uint8_t>(16384, 7));
  set.write(".hidden", std::vector<uint8_t>(16384, 7));
  set.write("empty.rom", "");
  set.write("sub/c.rom", std::vector<uint8_t>(16384, 8));  // not entered
  // Two files count: a.rom is known and b.rom is not, hence PARTKNOWN. The hidden file, the empty
  // one and the one in the subdirectory appear in neither listing.
  EXPECT_EQ(run({"-isknown", set.path()}), "PARTKNOWN " + set.path() + "\n");
  EXPECT_EQ(run({"-romident", set.path()}), "a.rom        = coleco.rom    ColecoVision\nb.rom        NO MATCH\n");
}

// A zip archive whose one member's directory entries claim `size` bytes.
std::string with_member_size(std::string zip, uint32_t size) {
  // Overwrites four bytes at a fixed distance from the signature, lowest byte first as zip stores
  // them: 0x12345678 becomes 78 56 34 12. Without the signature the archive stays as it is.
  auto patch = [&](const char* signature, size_t offset) {
    const size_t at = zip.find(signature);
    for (int k = 0; k < 4 && at != std::string::npos; k++) zip[at + offset + k] = char(size >> (8 * k));
  };
  patch("PK\x03\x04", 22);  // local header: uncompressed size
  patch("PK\x01\x02", 24);  // central directory: uncompressed size
  return zip;
}

// What cannot be identified fails the command with a line on stderr that
// says why: a missing file (also one named from the root, which is no
// option), a device, a FIFO, a damaged archive, a path with nothing in it;
// and -isknown's ERROR. Paths such as "." are paths, not name filters.
TEST(Identify, WhatCannotBeIdentifiedFailsTheCommand) {
  TempDir dir;
  // Opening a FIFO for reading waits for a writer, and there is none here; a command that opened
  // it before checking the file type would hang the test.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  dir.write("bad.zip", "not an archive");
  dir.write("empty.bin", "");
  dir.write("notes.txt", "hello\n");
  dir.mkdir("nothing/sub");
  dir.write("roms/good.bin", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  ASSERT_TRUE(dir.zip("big.zip", {{"big.bin", std::string(1000, '\0')}}));
  // The member holds 1000 bytes but now claims some 305 million. The cases below expect NOT A ROM
  // for it, with the archive itself still readable.
  dir.write("big.zip", with_member_size(dir.read("big.zip"), 0x12345678));  // over the loading limit
  // The cases with "." and "../roms" are resolved from here, so they lead to the directory holding
  // good.bin.
  ChangeDir in(dir / "roms");
  const std::string missing = dir / "missing.bin", nothing = dir / "nothing", big = dir / "big.zip";
  const std::string text = dir / "notes.txt", empty = dir / "empty.bin", bad = dir / "bad.zip";
  // For a path that cannot be read, both commands explain themselves on the standard error and
  // return 1; -isknown also prints its ERROR line on the standard output. A readable file that is
  // merely no ROM produces no message there.
  const struct {
    std::vector<std::string> words;
    int status;
    std::string out, err;
  } cases[] = {
      {{"-romident", missing}, 1, "", missing + ": No such file or directory\n"},
      {{"-romident", "/nonexistent.rom"}, 1, "", "/nonexistent.rom: No such file or directory\n"},
      {{"/romident", "/nonexistent.rom"}, 1, "", "/nonexistent.rom: No such file or directory\n"},
      {{"-romident", "/dev/zero"}, 1, "", "/dev/zero: not a regular file\n"},
      {{"-romident", dir / "fifo"}, 1, "", dir / "fifo" + ": not a regular file\n"},
      {{"-romident", bad}, 1, "", bad + ": not a readable zip archive (Not a zip archive)\n"},
      {{"-isknown", missing}, 1, "ERROR     " + missing + "\n", missing + ": No such file or directory\n"},
      {{"-romident", empty}, 1, "", empty + ": nothing to identify (empty)\n"},
      {{"-romident", nothing}, 1, "", nothing + ": nothing to identify (no file with data in it)\n"},
      {{"-isknown", nothing}, 1, "ERROR     " + nothing + "\n", nothing + ": nothing to identify (no file with data in it)\n"},
      {{"-isknown", text}, 1, "ERROR     " + text + "\n", ""},
      {{"-romident", text}, 0, "notes.txt    NOT A ROM\n", ""},
      {{"-romident", big}, 0, "big.bin      NOT A ROM\n", ""},
      {{"-isknown", big}, 1, "ERROR     " + big + "\n", ""},
      {{"-romident", "."}, 0, "good.bin     = coleco.rom    ColecoVision\n", ""},
      {{"-isknown", "../roms/"}, 0, "KNOWN     ../roms/\n", ""},
      {{"-romident", dir / "roms/"}, 0, "good.bin     = coleco.rom    ColecoVision\n", ""},
      {{"-romident", "-noclones", "../roms"}, 0, "good.bin     = coleco.rom    ColecoVision\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words.back());
    EXPECT_EQ(run(c.words, c.status, c.err), c.out);
  }
}

TEST(Identify, SeveralMatchesAreIndented) {
  std::string out;
  // The report adds to this global state, and calling it directly skips the command that would
  // otherwise start a new run.
  ident_run = {};
  testing::internal::CaptureStdout();
  // The directory is dropped from the printed name. The first match follows that name and the
  // second lines up under it, in the order of the fixture list.
  frontend_report_rom_match("dir/x.rom", fixture::kSharedCrc, 4096, fixture::list);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "x.rom        = shared.rom    ColecoVision (Thick Characters)\n"
                 "             = thing.a       The Thing (Europe)\n");
  EXPECT_EQ(ident_run.state, IDENT_KNOWN);
}

TEST(Identify, ZipMembersAndVerifiedArchives) {
  TempDir dir;
  // The upper-case extension has to be recognised as an archive too. The members are then
  // identified one by one, under their own names.
  ASSERT_TRUE(dir.zip("set.ZIP", {{"good.bin", std::string(fixture::kColecoSize, '\x5a')},
                                  {"odd.bin", std::string(3, 'x')}}));
  EXPECT_EQ(run({"-romident", dir / "set.ZIP"}), "good.bin     = coleco.rom    ColecoVision\nodd.bin      NOT A ROM\n");
  dir.write("bad.zip", "not an archive");
  EXPECT_EQ(run({"-isknown", dir / "bad.zip"}, 1, dir / "bad.zip" + ": not a readable zip archive (Not a zip archive)\n"),
            "ERROR     " + dir / "bad.zip" + "\n");

  // A set kept as an archive in the ROM path verifies as well.
  TempDir roms;
  ASSERT_TRUE(roms.zip("coleco.zip", {{"coleco.rom", std::string(fixture::kColecoSize, '\x5a')}}));
  fileio_reset();
  EXPECT_EQ(run({"-verifysets", "coleco", "-rompath", roms.path(), "-ignorecfg"}),
            "romset coleco is good\n1 romsets found, 1 were OK.\n");
  // Forgets what was found in `roms`, which is about to be deleted.
  fileio_reset();
}

// The lines that rewrite themselves in place (the loader's "loading NAME",
// the verify commands' percentage) reach a terminal only; in a log or a pipe
// they would run into the lines that follow.
TEST(ProgressLines, OnlyATerminalGetsThem) {
  TempDir roms;
  roms.write("coleco/coleco.rom", std::vector<uint8_t>(fixture::kColecoSize, 0x5a));
  // `show` is a plain function pointer, so the lambdas cannot capture anything; the ROM path is
  // handed to them as an argument instead.
  const struct {
    const char* what;
    int fd;
    void (*show)(const std::string& rompath);
    std::string on_terminal;
  } cases[] = {
      {"loading", STDOUT_FILENO,
       [](const std::string&) {
         osd_show_rom_progress("coleco.rom");
         // The null name ends the display: blanks are written over the text, and the cursor
         // returns to the start of the line.
         osd_show_rom_progress(nullptr);
       },
       "loading coleco.rom  \r                    \r"},
      {"verify", STDERR_FILENO,
       [](const std::string& rompath) {
         fileio_reset();
         std::string out;
         // Only the standard output is collected; the percentage goes to the standard error, which
         // is the stream this case watches. With a single set it shows 100% at once, then four
         // blanks to wipe it.
         run_command({"-verifysets", "coleco", "-rompath", rompath, "-ignorecfg"}, &out);
       },
       "100%\r    \r"},
  };
  for (const auto& c : cases)
    for (const bool terminal : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (terminal ? " on a terminal" : " into a pipe"));
      // Takes over the descriptor before anything is shown, as a terminal in one round and a pipe
      // in the other, so the same output code faces both.
      FdCapture to(c.fd, terminal);
      ASSERT_TRUE(to.ok());
      c.show(roms.path());
      EXPECT_EQ(to.text(), terminal ? c.on_terminal : "");
    }
  fileio_reset();
}
