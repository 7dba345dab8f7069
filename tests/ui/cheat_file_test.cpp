// Cheat databases: the line format, sologame, several databases, saving as
// plain text or gzip and reading back, refused file names, the help file.
#include <zlib.h>

#include <string>
#include <tuple>

#include "ui/cheat_fixture.h"

namespace {

// The tests write databases into the temporary directory, have the engine read them into
// `cheat.list`, and compare the records or save them and read them back. Loading with 0 or 1
// replaces the list instead of adding to it. Saving takes the index of one record, or -1 for all,
// appends to the file named in `cheat.file_name` and returns how many records it wrote. Since that
// name is set when the databases are opened, a test that saves elsewhere changes it after loading.
class CheatFile : public CheatFixture {};

// What a record says (its countdown and backup are the engine's own).
auto fields(const CheatEntry& e) {
  // The texts become strings so that the tuples compare their characters; char arrays would decay
  // to pointers, and equal names in two records would differ.
  return std::make_tuple(e.cpu, e.address, e.data, e.type, e.minimum, e.maximum, std::string(e.name),
                         std::string(e.more));
}

// A line that is dropped needs only its first two members, since the test compares no fields for
// it.
struct LineCase {
  const char* line;
  bool kept;
  int cpu = 0, address = 0, data = 0, type = 0, minimum = 0, maximum = 0;
  const char* name = "";
  const char* more = "";
};

TEST_F(CheatFile, LinesBecomeRecordsOrAreDropped) {
  // These strings are named variables because the cases below keep only pointers to their
  // characters.
  const std::string long_name(80, 'N');
  const std::string long_line = "sys:0:C000:01:000:" + long_name;
  // The last place of the text field is for the terminating zero, so a name of 80 characters is
  // cut to one less than the field's size.
  const std::string cut_name(CHEAT_TEXT_MAX - 1, 'N');
  // The type decides what the fourth field means. Most types keep it as data with a maximum of
  // 255, but for 061 and 062 the 05 becomes the maximum, the data starts at 0, and the minimum is
  // 0 or 1. A watch drops its data, a comment its address too. Empty fields between doubled colons
  // are passed over.
  const LineCase cases[] = {
      {"sys:0:1F00:09:000:Infinite Lives", true, 0, 0x1f00, 9, 0, 0, 255, "Infinite Lives", ""},
      {"sys:0:1F00:05:061:Select Lives:Starts at one\n", true, 0, 0x1f00, 0, 61, 0, 5, "Select Lives", "Starts at one"},
      {"sys:0:1F00:05:062:Pick\n", true, 0, 0x1f00, 0, 62, 1, 5, "Pick", ""},
      {"sys:0:1F00:05:999:A comment\n", true, 0, 0, 0, 999, 0, 255, "A comment", ""},
      {"sys:0:1F00:05:998:A watch\n", true, 0, 0x1f00, 0, 998, 0, 255, "A watch", ""},
      {"sys::0::C001::02::000::Doubled colons", true, 0, 0xc001, 2, 0, 0, 255, "Doubled colons", ""},
      // A bad number reads as zero, never as an earlier line's value.
      {"sys:0:zz:yy:000:Bad numbers", true, 0, 0, 0, 0, 0, 255, "Bad numbers", ""},
      // Addresses are cut to the CPU's 16 bits.
      {"sys:0:31F00:09:000:Wide", true, 0, 0x1f00, 9, 0, 0, 255, "Wide", ""},
      {long_line.c_str(), true, 0, 0xc000, 1, 0, 0, 255, cut_name.c_str(), ""},
      {"other:0:1F00:09:000:Other system", false},
      {"sysx:0:1F00:09:000:Longer name", false},
      {";sys:0:1F00:09:000:Commented out", false},
      {"sys:0:1F00:09:000", false},                // no description
      {"sys:9:1F00:09:000:No such CPU", false},    // the machine has CPU 0 only
      {"sys:1:1F00:09:000:Second CPU", false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CheatEntry e;
    // If the parser left a bad address field untouched, this value would show up where the "zz"
    // line expects 0.
    e.address = 0x1234;  // a record already holding values
    const bool kept = cheat_parse_line(c.line, "sys", &e);
    ASSERT_EQ(kept, c.kept);
    if (!kept) continue;
    EXPECT_EQ(fields(e), std::make_tuple(c.cpu, c.address, c.data, c.type, c.minimum, c.maximum,
                                         std::string(c.name), std::string(c.more)));
  }
}

// The filter looks at both texts: "2UP" in the name drops the first line and "pl3" in the extra
// text the second. "2Up" differs in case and stays.
TEST_F(CheatFile, SologameSkipsOtherPlayersCheatsCaseSensitively) {
  const std::string text =
      "sys:0:C000:03:000:Lives 2UP\n"
      "sys:0:C001:03:000:Lives:only pl3\n"
      "sys:0:C002:03:000:Lives 2Up\n"
      "sys:0:C003:03:000:Lives\n";
  open_with(text);
  EXPECT_EQ(cheat.count, 4);
  cheat.sologame = 1;
  // Sologame works while lines are read, so setting it changes nothing until the databases are
  // loaded again.
  cheat_files_load_all(0);
  ASSERT_EQ(cheat.count, 2);
  EXPECT_STREQ(cheat.list[0].name, "Lives 2Up");
  EXPECT_EQ(cheat.list[1].address, 0xc003);
}

TEST_F(CheatFile, SeveralDatabasesAreReadInOrderAndSavingAppendsToTheFirst) {
  dir.write("A.DAT", "sys:0:C000:01:000:From A\n");
  dir.write("B.DAT", "sys:0:C001:02:000:From B\n");
  // The empty name between the two semicolons and the file that does not exist are passed over
  // without ending the search.
  platform_options.cheatfile = "A.DAT;;B.DAT;MISSING.DAT";
  cheat_engine_open();
  ASSERT_EQ(cheat.count, 2);
  EXPECT_STREQ(cheat.list[0].name, "From A");
  EXPECT_STREQ(cheat.list[1].name, "From B");
  EXPECT_STREQ(cheat.file_name, "A.DAT");
  // Record 1 came from B.DAT but goes to the end of A.DAT, because the first database is the one
  // that saving uses.
  EXPECT_EQ(cheat_file_save(1), 1);
  EXPECT_EQ(dir.read("A.DAT"), "sys:0:C000:01:000:From A\nsys:0:C001:02:000:From B\n");  // stays plain
  EXPECT_EQ(dir.read("B.DAT"), "sys:0:C001:02:000:From B\n");
}

TEST_F(CheatFile, SavedDatabaseReadsBackAsTheSameRecords) {
  const std::string text =
      "sys:0:1F00:05:061:Select Lives:Starts at one\n"
      "sys:0:C000:09:000:Infinite Lives\n"
      "sys:0:C010:80:020:Bit seven\n"
      "sys:0:C020:00:998:Watch this\n"
      "sys:0:0000:00:999:Comment\n"
      "sys:0:C030:02:502:Linked:more text\n";
  open_with(text);
  ASSERT_EQ(cheat.count, 6);
  // Loading the saved file overwrites the list, so the records to compare with have to be copied
  // first.
  std::vector<CheatEntry> before(cheat.list, cheat.list + cheat.count);
  std::snprintf(cheat.file_name, sizeof cheat.file_name, "NEW.DAT");
  EXPECT_EQ(cheat_file_save(-1), 6);
  // A database that did not exist is written compressed.
  const std::string bytes = dir.read("NEW.DAT");
  // The size is checked before the two bytes are read; 1f 8b is the mark at the start of a gzip
  // file.
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(uint8_t(bytes[0]), 0x1f);
  EXPECT_EQ(uint8_t(bytes[1]), 0x8b);
  cheat_file_load(0, "NEW.DAT");
  ASSERT_EQ(cheat.count, 6);
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fields(before[size_t(i)]), fields(cheat.list[i]));
  }
  // The type-61 line is written back as it was read.
  gzFile f = gzopen("NEW.DAT", "r");
  char line[100];
  ASSERT_NE(gzgets(f, line, sizeof line), nullptr);
  gzclose(f);
  // In memory this record has data 0 and maximum 5, so the writer must put the maximum into the
  // data field. Writing 00 there would read back as a range that holds only 0.
  EXPECT_STREQ(line, "sys:0:1F00:05:061:Select Lives:Starts at one\n");
}

TEST_F(CheatFile, AppendingToAGzipDatabaseAddsAMember) {
  gzFile f = gzopen((dir / "CHEAT.DAT").c_str(), "w");
  gzprintf(f, "sys:0:C000:01:000:Old\n");
  gzclose(f);
  cheat_engine_open();
  ASSERT_EQ(cheat.count, 1);
  // The record is changed in memory only, so the saved line can be told from the old one, which
  // must stay in the file.
  cheat.list[0].data = 7;
  std::snprintf(cheat.list[0].name, sizeof cheat.list[0].name, "New");
  EXPECT_EQ(cheat_file_save(0), 1);
  // A gzip file may consist of several members, which zlib reads as one stream. The old line comes
  // from the first member and the new one from the member just added.
  cheat_files_load_all(1);
  ASSERT_EQ(cheat.count, 2);
  EXPECT_STREQ(cheat.list[0].name, "Old");
  EXPECT_STREQ(cheat.list[1].name, "New");
  EXPECT_EQ(cheat.list[1].data, 7);
}

TEST_F(CheatFile, NamesOutsideTheCurrentDirectoryAreRefused) {
  dir.mkdir("sub");
  // The file holds a valid line, so a count of 0 below means that the name was refused and not
  // that there was nothing to read.
  dir.write("sub/CHEAT.DAT", "sys:0:C000:01:000:Hidden\n");
  for (const char* name : {"sub/CHEAT.DAT", "../CHEAT.DAT", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    platform_options.cheatfile = name;
    cheat_engine_open();
    EXPECT_EQ(cheat.count, 0);
    // Saving needs a record in the list; with an empty one, a result of 0 would prove nothing.
    cheat.list[0] = cheat_blank_entry();
    cheat.count = 1;
    EXPECT_EQ(cheat_file_save(-1), 0);
  }
  EXPECT_EQ(dir.read("sub/CHEAT.DAT"), "sys:0:C000:01:000:Hidden\n");
}

TEST_F(CheatFile, ListStopsAt200Cheats) {
  std::string text;
  for (int i = 0; i < 250; i++) text += "sys:0:C000:01:000:Cheat " + std::to_string(i) + "\n";
  open_with(text);
  EXPECT_EQ(cheat.count, CHEAT_LIST_MAX);
  // The first 200 lines are kept in file order, and the other 50 neither replace them nor move
  // them.
  EXPECT_STREQ(cheat.list[199].name, "Cheat 199");
}

TEST_F(CheatFile, HelpFileLinesAndLimits) {
  static CheatHelpLine table[CHEAT_HELP_ROWS];
  const std::string thirty(30, 'x');
  dir.write("CHEAT.HLP", "; a comment\n" + thirty + "\nshort\n" + std::string(40, 'y') + "\n");
  // The comment line is left out, the next two lines take a row each, and the 40 characters of the
  // last one take two rows, 31 and 9.
  ASSERT_EQ(cheat_help_load("CHEAT.HLP", table), 4);
  EXPECT_EQ(std::string(table[0].text), thirty);  // a line of 30 keeps every character
  EXPECT_STREQ(table[1].text, "short");
  EXPECT_EQ(std::string(table[2].text), std::string(31, 'y'));  // a long line comes in pieces
  EXPECT_EQ(std::string(table[3].text), std::string(9, 'y'));
  EXPECT_EQ(table[4].text, nullptr);
  cheat_help_free(table);

  // A hostile help file of 1,200 lines fills the table and no further.
  std::string many;
  for (int i = 0; i < 1200; i++) many += "line " + std::to_string(i) + "\n";
  dir.write("CHEAT.HLP", many);
  EXPECT_EQ(cheat_help_load("CHEAT.HLP", table), CHEAT_HELP_ROWS - 1);
  EXPECT_STREQ(table[998].text, "line 998");
  EXPECT_EQ(table[999].text, nullptr);
  cheat_help_free(table);
}

TEST_F(CheatFile, EmptyHelpShowsNoHelpAvailable) {
  dir.write("CHEAT.HLP", "");
  static CheatHelpLine table[CHEAT_HELP_ROWS];
  EXPECT_EQ(cheat_help_load("CHEAT.HLP", table), 0);
  bool seen = false;
  // The script runs while the viewer has control. It looks for the text before it gives Esc, and
  // without that key the viewer would not return; `seen` keeps a hit from any call.
  script = [&](int) {
    seen |= find_text("No Help Available !");
    host.keys = {KEY_ESC};
  };
  cheat_help_view(table);
  EXPECT_TRUE(seen);
}

TEST_F(CheatFile, AddressFormatFollowsTheCpuWidth) {
  // The 16 address bits of CPU 0 make four hex digits; a second argument of 1 puts the label in
  // front.
  EXPECT_STREQ(cheat_address_format(0, 0), "%04X");
  EXPECT_STREQ(cheat_address_format(0, 1), "Addr:      %04X");
}

}  // namespace
