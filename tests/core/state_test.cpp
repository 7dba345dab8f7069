/*
 * Checks the text state files from both ends: saved values are compared with the exact file text
 * or loaded back, and hand-written text is loaded to see which values and log messages result. The
 * fixture points file_dirs.sta at a temporary directory and captures the log, since the load calls
 * report trouble there and not through a return value. A written file is read only after
 * state_close().
 */
#include "core/state.h"

#include <gtest/gtest.h>

#include "core/host/files.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio_reset();
    file_dirs.sta = dir.path();
  }
  void TearDown() override { fileio_reset(); }
  std::string logged() { return log.text(); }
  // Replaces t.sta with the text and opens it; the caller must close the handle.
  StateFile* reopen(const std::string& text) {
    dir.write("t.sta", text);
    return state_open("t");
  }
  TempDir dir;
  LogCapture log;
};

TEST_F(StateTest, WritesShortAndContinuedArrays) {
  StateFile* s = state_create("t");
  ASSERT_NE(s, nullptr);
  // 16 elements fit on one line, but a 17th makes the array split into parts named by the hex
  // index of their first element, so A17.0010 holds element 16 alone.
  uint8_t a16[16], a17[17];
  for (int i = 0; i < 17; i++) a17[i] = uint8_t(i);
  std::copy(a17, a17 + 16, a16);
  uint16_t af = 0x01b0;
  // Signed values are written as their two's complement bits at full width, so -2 becomes
  // FFFFFFFE.
  int32_t neg = -2;
  state_store_UINT16(s, "z80", 0, "AF", &af, 1);
  state_store_UINT8(s, "z80", 0, "A16", a16, 16);
  state_store_UINT8(s, "Z80", 0, "A17", a17, 17);  // same section, any case
  state_store_INT32(s, "cpu", 1, "N", &neg, 1);
  state_close(s);
  EXPECT_EQ(dir.read("t.sta"),
            "[z80.0]\n"
            "AF=01B0\n"
            "A16=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
            "A17.0000=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
            "A17.0010=10\n"
            "\n"
            "[cpu.1]\n"
            "N=FFFFFFFE\n");
}

TEST_F(StateTest, RoundTripsEveryWidth) {
  StateFile* s = state_create("t");
  uint8_t ram[100];
  // The values wrap at 256 (37 * 7 = 259 is stored as 3), and 100 bytes need six full lines of 16
  // and one of 4.
  for (int i = 0; i < 100; i++) ram[i] = uint8_t(i * 7);
  uint16_t words[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0xffff};
  int8_t sb = -5;
  int16_t sw = -300;
  uint32_t longs[5] = {0xdeadbeef, 1, 2, 3, 0};
  state_save(s, "chip", 2, "RAM", ram, 100);
  state_save(s, "chip", 2, "W", words, 9);
  state_save(s, "cpu", 0, "SB", &sb);
  state_save(s, "cpu", 0, "SW", &sw);
  state_save(s, "cpu", 0, "L", longs, 5);
  state_close(s);

  s = state_open("t");
  ASSERT_NE(s, nullptr);
  uint8_t ram2[100] = {};
  uint16_t words2[9] = {};
  int8_t sb2 = 0;
  int16_t sw2 = 0;
  uint32_t longs2[5] = {};
  // Sections are found wherever they are, in any order.
  state_load(s, "cpu", 0, "sw", &sw2);
  state_load(s, "chip", 2, "RAM", ram2, 100);
  state_load(s, "chip", 2, "W", words2, 9);
  state_load(s, "cpu", 0, "SB", &sb2);
  state_load(s, "cpu", 0, "L", longs2, 5);
  state_close(s);
  EXPECT_EQ(0, std::memcmp(ram, ram2, sizeof ram));
  EXPECT_EQ(0, std::memcmp(words, words2, sizeof words));
  EXPECT_EQ(sb2, -5);
  EXPECT_EQ(sw2, -300);
  EXPECT_EQ(0, std::memcmp(longs, longs2, sizeof longs));
}

TEST_F(StateTest, MissingVariableZeroFillsAndLogs) {
  StateFile* s = reopen("[z80.0]\nAF=1234\n");
  // Nonzero starting values make the zero fill visible.
  uint16_t v[2] = {7, 7};
  uint32_t l = 9;
  state_load_UINT16(s, "z80", 0, "BC", v, 2);
  state_load_UINT32(s, "z80", 0, "HL", &l, 1);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(l, 0u);
  state_close(s);
  std::string text = logged();
  EXPECT_NE(text.find("state_load_UINT16: variable 'BC' not found in section [z80.0]\n"), std::string::npos);
  EXPECT_NE(text.find("state_load_UINT32: variable'HL' not found in section [z80.0]\n"), std::string::npos);
}

TEST_F(StateTest, CopiesAtMostWhatTheVariableHolds) {
  StateFile* s = reopen("# comment\r\n; other\r\n[x.0]\r\nV=01 02\r\n");
  uint8_t v[4] = {9, 9, 9, 9};
  state_load_UINT8(s, "x", 0, "v", v, 4);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 9);  // beyond the variable: left as it was
  state_close(s);
}

TEST_F(StateTest, CurrentSectionIsNotReadAgain) {
  StateFile* s = reopen("[x.0]\nV=01\n");
  uint8_t v = 0;
  state_load_UINT8(s, "x", 0, "V", &v, 1);
  s->text = "[x.0]\nV=02\n";  // the file changes under the handle
  // "X" names the section already loaded, case aside, so it must not be parsed again; a second
  // parse would yield 2.
  state_load_section(s, "X", 0);
  state_load_UINT8(s, "x", 0, "V", &v, 1);
  EXPECT_EQ(v, 1);
  state_close(s);
}

TEST_F(StateTest, BadFilesGiveMessagesNotCrashes) {
  // Three digits fit no element width, ten exceed the eight of a 32-bit value, and G is no hex
  // digit. V.0010 continues an array whose first part never came, and the last text stops in the
  // middle of a line.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"[x.0]\nV=012\n", "Bad value width"},
      {"[x.0]\nV=0123456789\n", "Bad value"},
      {"[x.0]\nV=0G\n", "Bad value"},
      {"[x.0]\nnoequals\n", "Line contains no '=' character"},
      {"[x.0]\nV.0010=01\n", "Invalid variable continuation found 'V.0010'"},
      {"[y.0]\nV=01\n", "Section '[x.0]' not found"},
      {"[x.0]\nV=01 0", "Truncated state"},
  };
  for (const Case& c : cases) {
    StateFile* s = reopen(c.text);
    uint8_t v = 5;
    state_load_UINT8(s, "x", 0, "V", &v, 1);
    state_close(s);
    EXPECT_NE(logged().find(c.message), std::string::npos) << c.text;
  }
  std::string longline = "[x.0]\nV=" + std::string(300, '0') + "\n";
  StateFile* s = reopen(longline);
  uint8_t v;
  state_load_UINT8(s, "x", 0, "V", &v, 1);
  state_close(s);
  EXPECT_NE(logged().find("Line to long in section '[x.0]'"), std::string::npos);
}

TEST_F(StateTest, WidthsConvertElementByElement) {
  StateFile* s = reopen("[x.0]\nW=1234 ABCD\n");
  uint8_t b[2];
  uint32_t l[2];
  state_load_UINT8(s, "x", 0, "W", b, 2);
  state_load_UINT32(s, "x", 0, "W", l, 2);
  // Counts are in elements, not bytes: a narrower target keeps the low byte (1234 gives 34) and a
  // wider one is zero-extended (ABCD gives 0000ABCD).
  EXPECT_EQ(b[0], 0x34);
  EXPECT_EQ(b[1], 0xcd);
  EXPECT_EQ(l[1], 0xabcdu);
  state_close(s);
}

TEST_F(StateTest, UnopenableFilesGiveNull) {
  EXPECT_EQ(state_open("missing"), nullptr);
  EXPECT_EQ(state_create("../escape"), nullptr);
  std::fclose(std::fopen((dir / "plain").c_str(), "w"));
  file_dirs.sta = dir / "plain/STA";  // its parent is a plain file: cannot be made
  EXPECT_EQ(state_create("t"), nullptr);
  // Closing null must simply return, so callers can close the result of a failed open.
  state_close(nullptr);
}

}  // namespace
