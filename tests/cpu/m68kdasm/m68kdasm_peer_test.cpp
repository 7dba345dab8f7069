// The disassembler against GNU binutils for m68k (Debian
// binutils-m68k-linux-gnu): objdump's instruction lengths for every opcode
// word, and the instruction boundaries of a program's GNU as listing. The
// syntax differs, so texts are not compared. Both tests skip when the tools
// are missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/m68kdasm/m68kdasm.h"
#include "cpu/m68kdasm/m68kdasm_internal.h"
#include "cpu/m68kdasm/m68kdasm_test_machine.h"
#include "temp_dir.h"

namespace {

// The tool's path on PATH, empty when it is not installed.
std::string find_tool(const std::string& name) {
  // getenv gives null when PATH is not set; the next line turns that into an empty list, and the
  // tool counts as not installed.
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  // Directories are tried in PATH order and the first match wins, as in a shell.
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path p = std::filesystem::path(dir) / name;
    std::error_code ec;
    // The overload with an error code does not throw, so a PATH entry that is missing or cannot be
    // read is simply passed over.
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  // The empty string is what the tests check for before they skip.
  return {};
}

// Runs a command line and returns what it printed.
std::string run(const std::string& command) {
  // Only standard output is collected, so a command whose error text is wanted has to redirect it
  // itself. If popen fails the result is empty, and the exit status is not looked at: callers
  // judge by the text or by the files produced.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) out.append(chunk, n);
    pclose(p);
  }
  return out;
}

// Writes each word high byte first, the 68000's order, whatever the host's own byte order is.
void write_words(const std::string& path, const std::vector<uint16_t>& words) {
  std::string bytes;
  bytes.reserve(words.size() * 2);
  for (uint16_t w : words) bytes += char(w >> 8), bytes += char(w & 0xff);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // a tool is started on it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Pads to four digits, so 0x4e becomes "004e"; a larger value gets more digits.
std::string hex4(unsigned w) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", w);
  return text;
}

// objdump's mnemonic of a line.
std::string mnemonic(const std::string& line) { return line.substr(0, line.find_first_of(" \t")); }

// Every slot: one opcode word and eleven extension words 0x2000, which
// objdump decodes on their own as the two-byte move.l %d0,%d0, so that each
// slot's first instruction starts where the slot does whatever objdump made
// of the one before.
constexpr int kSlotWords = 12;
// This is also what each opcode finds as its extension words, on both sides. Several reasons below
// hold only for this value, such as bit 13 being set for the bit field instructions, so another
// filler would change the list of differences.
constexpr uint16_t kFiller = 0x2000;

// Every lasting difference and its reason, by our row for the words we
// decode and by objdump's mnemonic for the words only objdump decodes.
enum class Kind { Length, OnlyOurs, OnlyObjdump };
// The key has to equal the text made by row_of, or by mnemonic for OnlyObjdump, character for
// character.
struct KnownDifference {
  Kind kind;
  std::string key;
  const char* reason;
};
// The row numbers are positions in m68kdasm_opcode_rows, so inserting or moving a row there means
// renumbering these keys. A row may appear under two kinds, as row 107 does, because kind and key
// are matched together. An entry that matches no difference does not fail the test.
const KnownDifference known_differences[] = {
    // lengths of words both decode
    {Kind::Length, "row 107", "coprocessor branch: one coprocessor-defined extension word before the displacement; "
                              "objdump's FPU FBcc and MMU PBcc have none"},
    {Kind::Length, "row 108", "coprocessor branch with a long displacement: the same extension word before it"},
    {Kind::Length, "row 109", "0xF448-0xF44F: coprocessor DBcc of coprocessor 2 outranks CINV (more mask bits); "
                              "objdump takes the 68040 CINV"},
    {Kind::Length, "row 114", "0xF47C: coprocessor TRAPcc outranks CPUSH (more mask bits); objdump takes CPUSH"},
    {Kind::Length, "row 115", "0xF47A: coprocessor TRAPcc.w outranks CPUSH; objdump takes CPUSH"},
    {Kind::Length, "row 116", "0xF47B: coprocessor TRAPcc.l outranks CPUSH; objdump takes CPUSH"},
    {Kind::Length, "row 110", "coprocessor general: always the command word and one more word; objdump decodes "
                              "coprocessor 0 as the MMU with its own operands"},
    {Kind::Length, "row 111", "0xF568-0xF56F: the 68040's PTESTR is not in the table; the word is coprocessor 2's "
                              "restore with a (d16,An) operand"},
    // words only this disassembler decodes
    {Kind::OnlyOurs, "row 0", "line 1010 catch-all, shown as \"opcode 1010\""},
    {Kind::OnlyOurs, "row 1", "line 1111 catch-all, shown as \"opcode 1111\""},
    {Kind::OnlyOurs, "row 56", "BFCHG: extension bits 15-12 are not looked at; objdump wants them zero "
                               "(the filler extension word 0x2000 sets bit 13)"},
    {Kind::OnlyOurs, "row 57", "BFCLR: as BFCHG"},
    {Kind::OnlyOurs, "row 62", "BFSET: as BFCHG"},
    {Kind::OnlyOurs, "row 63", "BFTST: as BFCHG"},
    {Kind::OnlyOurs, "row 75", "CALLM is the 68020's alone; objdump decodes for the 68040"},
    {Kind::OnlyOurs, "row 247", "RTM is the 68020's alone; objdump decodes for the 68040"},
    {Kind::OnlyOurs, "row 76", "CAS.B: extension bits 15-9 are not looked at; objdump wants them zero (filler 0x2000)"},
    {Kind::OnlyOurs, "row 77", "CAS.W: as CAS.B"},
    {Kind::OnlyOurs, "row 78", "CAS.L: as CAS.B"},
    {Kind::OnlyOurs, "row 86", "CINV with scope 0 counts as an instruction (\"illegal scope\")"},
    {Kind::OnlyOurs, "row 117", "CPUSH with scope 0 counts as an instruction (\"illegal scope\")"},
    {Kind::OnlyOurs, "row 183", "MOVE16 (Ax)+,(Ay)+ reads only bits 14-12 of its extension word; objdump wants "
                                "bit 15 set and bits 11-0 clear"},
    {Kind::OnlyOurs, "row 107", "coprocessor forms of all eight coprocessors and all 64 conditions; objdump knows "
                                "only the FPU and MMU, conditions 0-31"},
    {Kind::OnlyOurs, "row 108", "a coprocessor form: as row 107"},
    {Kind::OnlyOurs, "row 109", "a coprocessor form as row 107; the FPU's condition word 0x2000 also has reserved bits set"},
    {Kind::OnlyOurs, "row 110", "a coprocessor form as row 107; FPU command word 0x2000 is unassigned"},
    {Kind::OnlyOurs, "row 111", "a coprocessor form: as row 107"},
    {Kind::OnlyOurs, "row 112", "a coprocessor form: as row 107"},
    {Kind::OnlyOurs, "row 113", "a coprocessor form as row 107; the FPU's condition word 0x2000 has reserved bits set"},
    {Kind::OnlyOurs, "row 114", "a coprocessor form: as row 107"},
    {Kind::OnlyOurs, "row 115", "a coprocessor form: as row 107"},
    {Kind::OnlyOurs, "row 116", "a coprocessor form: as row 107"},
    // words only objdump decodes
    {Kind::OnlyObjdump, "illegal", "0x4AFC prints the illegal-instruction text and is not valid by design"},
    {Kind::OnlyObjdump, "subqb", "SUBQ.B to an address register: no byte operation on An, the set excludes it"},
    {Kind::OnlyObjdump, "swbegl", "0x4AFD, SWBEG.L, is a System V assembler's switch-table marker, not an "
                                  "instruction"},
};

// Null means that the difference is not listed, which makes the test fail.
const char* reason_of(Kind kind, const std::string& key) {
  for (const KnownDifference& k : known_differences)
    if (k.kind == kind && k.key == key) return k.reason;
  return nullptr;
}

// Our row of an opcode word: the first row with the lookup's formatter.
std::string row_of(unsigned w) {
  // The lookup holds formatters, not row numbers, so the row is found by comparing pointers. Rows
  // that share a formatter are all reported under the first one.
  for (int i = 0; i < M68KDASM_ROW_COUNT; ++i)
    if (m68kdasm_opcode_rows[i].formatter == m68kdasm_lookup[w]) return "row " + std::to_string(i);
  return "none";
}

// Both disassemblers get the same twelve words for each of the 65536 opcode words, and the results
// are sorted into agreement, two illegals or one of three kinds of difference. Differences are
// grouped by key, and each group needs a listed reason.
TEST(M68kDasmPeer, LengthsAgreeWithObjdumpOnEveryWordBothDecode) {
  const std::string objdump = find_tool("m68k-linux-gnu-objdump");
  if (objdump.empty()) GTEST_SKIP() << "m68k-linux-gnu-objdump not installed (Debian binutils-m68k-linux-gnu)";
  M68kDasmMachine machine;
  ASSERT_TRUE(machine.ok());
  TempDir dir;
  std::vector<uint16_t> image(size_t(0x10000) * kSlotWords, kFiller);
  // Overwrites the first word of each slot and leaves the eleven fillers behind it.
  for (unsigned w = 0; w < 0x10000; ++w) image[size_t(w) * kSlotWords] = uint16_t(w);
  write_words(dir / "words.bin", image);
  // -D with -b binary decodes a raw file without headers from address 0, so addresses in the
  // listing are file offsets. Leaving out the raw words makes the text after the address begin
  // with the mnemonic.
  const std::string listing =
      run(objdump + " -D -b binary -m m68k:68040 --no-show-raw-insn '" + (dir / "words.bin") + "'");

  // Address and text of every instruction objdump shows.
  std::map<uint32_t, std::string> at;
  std::istringstream lines(listing);
  // Takes a hex address, a colon and the rest of the line. Headings and blank lines do not match
  // and are dropped.
  const std::regex row(R"(^\s*([0-9a-f]+):\s+(.*)$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row)) at.emplace(uint32_t(std::stoul(m[1], nullptr, 16)), m[2]);
  }
  // There are 65536 slots and most hold several instructions, so a smaller count means the listing
  // was not understood. The start of the output is shown to tell why.
  ASSERT_GT(at.size(), 0x10000u) << listing.substr(0, 2000);

  struct Group {
    int count = 0;
    std::string examples;
  };
  std::map<std::string, Group> length_differs, only_ours, only_objdump;
  // Counts every word but keeps only the first four as examples, so large groups stay readable.
  const auto note = [](std::map<std::string, Group>& groups, const std::string& key, const std::string& example) {
    Group& g = groups[key];
    if (++g.count <= 4) g.examples += " " + example;
  };
  int agree = 0, both_invalid = 0;
  const uint32_t base = 0x1000;
  // The fillers are placed once; the loop then replaces just the first word, which gives the same
  // twelve words as the slot in the image.
  machine.place(base, std::vector<uint16_t>(kSlotWords, kFiller));
  for (unsigned w = 0; w < 0x10000; ++w) {
    // A slot is 24 bytes, so the word 0x4AFC, for example, is at 0x707A0.
    const uint32_t slot = w * kSlotWords * 2;
    const auto it = at.find(slot);
    // Stops the whole test, because the iterator is used right after this.
    ASSERT_NE(it, at.end()) << "objdump lost the slot of " << hex4(w);
    const auto next = std::next(it);
    // objdump's length is the distance to the next instruction it shows: 2 when the first filler
    // already stands on its own. The very last instruction may have no successor, and then the end
    // of its slot is used.
    const int theirs = int((next == at.end() ? slot + kSlotWords * 2 : next->first) - slot);
    // objdump prints a word it cannot decode as .short; searching backwards from position 0 tests
    // for that prefix only.
    const bool their_valid = it->second.rfind(".short", 0) != 0;
    machine.place(base, {uint16_t(w)});
    const int ours = machine.line(base).second;
    const bool our_valid = m68kdasm_is_valid(w);
    // Lengths are compared only if both sides decode the word, since the length given for an
    // illegal word says nothing about an instruction.
    if (our_valid && their_valid) {
      if (ours == theirs)
        ++agree;
      else
        note(length_differs, row_of(w),
             hex4(w) + "(" + std::to_string(ours) + "/" + std::to_string(theirs) + ")");
    } else if (our_valid) {
      note(only_ours, row_of(w), hex4(w));
    } else if (their_valid) {
      // Filed under objdump's mnemonic, since this disassembler does not count the word as an
      // instruction and its row would not describe it.
      note(only_objdump, mnemonic(it->second), hex4(w));
    } else {
      ++both_invalid;
    }
  }
  std::printf("objdump: %d words decoded by both with the same length, %d illegal to both\n", agree, both_invalid);
  bool all_known = true;
  // Prints every group with its reason and records in all_known whether one was missing.
  const auto show = [&](const char* title, Kind kind, const std::map<std::string, Group>& groups) {
    int total = 0;
    for (const auto& [key, g] : groups) total += g.count;
    std::printf("%s: %d words\n", title, total);
    for (const auto& [key, g] : groups) {
      const char* reason = reason_of(kind, key);
      std::printf("  %-8s %5d %s\n           %s\n", key.c_str(), g.count, g.examples.c_str(),
                  reason ? reason : "NO REASON LISTED");
      // Once false it stays false over all three calls, while printing goes on, so a single run
      // shows every unlisted difference.
      all_known = all_known && reason;
    }
  };
  show("lengths differ (ours/objdump)", Kind::Length, length_differs);
  show("decoded only here", Kind::OnlyOurs, only_ours);
  show("decoded only by objdump", Kind::OnlyObjdump, only_objdump);
  EXPECT_TRUE(all_known) << "a difference without a listed reason (see above)";
}

// A 68000 program assembled with GNU as: walking it from its start meets
// exactly the instruction starts of its listing.
TEST(M68kDasmPeer, GnuAsProgramHasTheListingsBoundaries) {
  const std::string as = find_tool("m68k-linux-gnu-as"), objcopy = find_tool("m68k-linux-gnu-objcopy");
  if (as.empty() || objcopy.empty())
    GTEST_SKIP() << "m68k-linux-gnu-as or -objcopy not installed (Debian binutils-m68k-linux-gnu)";
  TempDir dir;
  const std::string source = std::string(ORVO_SOURCE_DIR) + "/tests/cpu/m68kdasm/programs/m68000_mix.s";
  // objcopy runs only if the assembler succeeded, and it extracts just the bytes of .text, so
  // offsets in mix.bin equal the addresses in the listing. Each command has its own 2>&1, as a
  // redirection covers only the command it stands on.
  const std::string log = run(as + " -m68000 -al='" + (dir / "mix.lst") + "' -o '" + (dir / "mix.o") + "' '" +
                              source + "' 2>&1 && " + objcopy + " -O binary -j .text '" + (dir / "mix.o") +
                              "' '" + (dir / "mix.bin") + "' 2>&1");
  // A failure in either step shows up as a missing file, with the messages of the tools in log.
  ASSERT_TRUE(std::filesystem::exists(dir / "mix.bin")) << log;
  const std::string bin = dir.read("mix.bin");
  ASSERT_GT(bin.size(), 100u);

  std::set<uint32_t> listed;
  std::istringstream lines(dir.read("mix.lst"));
  // Matches a line number, a four-digit address and at least two bytes of code in capitals, so
  // lines that carry no code are left out. Exactly four address digits are accepted, which limits
  // the program to 64 KiB.
  const std::regex row(R"(^\s*\d+ ([0-9a-f]{4}) [0-9A-F]{4})");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) listed.insert(uint32_t(std::stoul(m[1], nullptr, 16)));
  }
  // An empty or tiny set would mean that the listing's layout was not recognised.
  ASSERT_GT(listed.size(), 100u);

  M68kDasmMachine machine;
  ASSERT_TRUE(machine.ok());
  std::vector<uint16_t> words;
  // The casts to uint8_t matter where char is signed: in the pair 4E B9 the second byte would
  // extend to 0xFFB9 and wipe out the 4E.
  for (size_t i = 0; i + 1 < bin.size(); i += 2) words.push_back(uint16_t(uint8_t(bin[i]) << 8 | uint8_t(bin[i + 1])));
  // Placed at address 0, where the listing starts too, so both sets hold the same kind of address.
  machine.place(0, words);
  std::set<uint32_t> walked;
  std::string trace;
  for (uint32_t pc = 0; pc < bin.size();) {
    walked.insert(pc);
    const auto [text, length] = machine.line(pc);
    trace += hex4(pc) + " " + text + "\n";
    // Each start follows from the length before it, so one wrong length usually shifts the starts
    // after it as well.
    pc += uint32_t(length);
  }
  // Comparing whole sets finds both starts that were missed and starts that are not in the
  // listing; the trace shows where the walk went off.
  EXPECT_EQ(walked, listed) << trace;
}

}  // namespace
