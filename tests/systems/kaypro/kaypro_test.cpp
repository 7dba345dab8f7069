// The Kaypro through the system harness with an own font and the CP/M 2.2
// system image: the cold boot builds the BIOS tables and reaches the A>
// prompt, DIR typed on the keys lists the file of a KAY2 image, the bell
// beeps, the key ring holds 15 keys, a drive without a disk is named, and a
// virtual host drive is read and written through the BIOS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "cpu/z80/z80.h"
#include "harness/system_run.h"
#include "harness/window_run.h"
#include "platform/host_floppy.h"
#include "systems/kaypro/cpm_bios.h"
#include "systems/kaypro/kaypro.h"
#include "systems/kaypro/kaypro_fixture.h"
#include "systems/kaypro/kaypro_terminal.h"

namespace {

using namespace kaypro_fixture;

std::string screen_text() {
  std::string s;
  for (int r = 0; r < KAYPRO_ROWS; ++r) {
    std::string row;
    for (int x = 0; x < KAYPRO_COLUMNS; ++x) row += char(kaypro_screen[r * KAYPRO_COLUMNS + x] & 0x7f);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    s += row + "\n";
  }
  return s;
}

// Types `keys` (platform key names) from frame `at` on, one every 4 frames.
int type(SystemRun& run, const std::vector<std::string>& keys, int at) {
  for (const std::string& k : keys) run.press(k, at, 2), at += 4;
  return at;
}

int word(int a) { return SystemRun::peek(a) | SystemRun::peek(a + 1) << 8; }

TEST(Kaypro, BootsToThePromptAndDirListsAFile) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  std::string prompt, listed;
  std::vector<int> dph, dpb;
  const int end = type(k.run, {"D", "I", "R", "ENTER"}, 40);
  k.run.each_frame([&](int n) {
    if (n == 30) {
      prompt = screen_text();
      for (int d = 0; d < 4; ++d)
        for (int w = 0; w < 8; ++w) dph.push_back(word(CPM_DPH + 16 * d + 2 * w));
      for (int i = 0; i < 15; ++i) dpb.push_back(SystemRun::peek(CPM_DPB + i));
    }
  });
  ASSERT_TRUE(k.run.run(end + 20)) << k.run.output();
  listed = screen_text();
  EXPECT_NE(prompt.find("\nA>\n"), std::string::npos) << prompt;
  EXPECT_NE(prompt.find("Drive A: 'KAY2'   400K (40 DSDD 10, 512) 197 2K blocks"), std::string::npos) << prompt;
  EXPECT_NE(listed.find("A>dir\nA: HELLO    TXT\nA>"), std::string::npos) << listed;
  EXPECT_EQ(k.run.key_waits(), 1) << "the system image is not the listed one";
  // Four KAY2 drives (the first four words are the translation table and
  // the BDOS's scratch): DIRBUF, DPB, CSV and ALV (CKS 16, ALV 25 bytes).
  const int tables[4][4] = {{0xf4b2, 0xf476, 0xf6b2, 0xf6c2},
                            {0xf532, 0xf485, 0xf6db, 0xf6eb},
                            {0xf5b2, 0xf494, 0xf704, 0xf714},
                            {0xf632, 0xf4a3, 0xf72d, 0xf73d}};
  ASSERT_EQ(dph.size(), 32u);
  for (int d = 0; d < 4; ++d)
    for (int w = 4; w < 8; ++w) EXPECT_EQ(dph[size_t(8 * d + w)], tables[d][w - 4]) << d << " " << w;
  EXPECT_EQ(dpb, (std::vector<int>{40, 0, 4, 15, 1, 196, 0, 63, 0, 0xc0, 0, 16, 0, 1, 0}));
}

// BIOS calls made from the host while the command processor waits for a
// key; the registers are put back afterwards.
TEST(Kaypro, BiosCallsOnThePort) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  struct Call {
    int function;
    unsigned bc, de;
    int reg;
    unsigned expected;
  };
  const Call calls[] = {
      {0x09, 0x0004, 0, Z80_REG_HL, 0x0000},       // no drive E
      {0x0d, 0x0000, 0, Z80_REG_AF, 0xff},         // reading on it fails
      {0x09, 0x0001, 0, Z80_REG_HL, 0xf446},       // drive B
      {0x0a, 0x0050, 0, Z80_REG_BC, 0x0050},       // track 80 is past its 2 x 40
      {0x0d, 0x0000, 0, Z80_REG_AF, 0xff},         // and B has no medium anyway
      {0x10, 0x1234, 0, Z80_REG_HL, 0x0034},       // no translation table
      {0x0f, 0x0000, 0, Z80_REG_AF, 0xff},         // list status
      {0x07, 0x0000, 0, Z80_REG_AF, 0x00},         // reader input
      {0x09, 0x0000, 0, Z80_REG_HL, 0xf436},       // back to A
  };
  std::vector<unsigned> got;
  k.run.each_frame([&](int n) {
    if (n != 30) return;
    const int saved[] = {Z80_REG_AF, Z80_REG_BC, Z80_REG_DE, Z80_REG_HL};
    unsigned regs[4];
    for (int i = 0; i < 4; ++i) regs[i] = cpu_read_register_of(0, saved[i]);
    for (const Call& c : calls) {
      cpu_write_register_of(0, Z80_REG_BC, c.bc);
      cpu_write_register_of(0, Z80_REG_DE, c.de);
      cpm_bios_trap_w(0, c.function);
      const unsigned v = cpu_read_register_of(0, c.reg);
      got.push_back(c.reg == Z80_REG_AF ? v >> 8 : v);
    }
    for (int i = 0; i < 4; ++i) cpu_write_register_of(0, saved[i], regs[i]);
  });
  ASSERT_TRUE(k.run.run(31)) << k.run.output();
  ASSERT_EQ(got.size(), std::size(calls));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], calls[i].expected) << "call " << i;
}

// A held key comes again 30 frames after the press, then every 5 frames.
TEST(Kaypro, HeldKeyRepeats) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  k.run.press("A", 30, 48);
  std::vector<int> echoed;  // frames at which the prompt line grew
  int column = -1;
  k.run.each_frame([&](int n) {
    const int now = kaypro_cursor().column;
    if (n > 30 && now != column) echoed.push_back(n);
    column = now;
  });
  ASSERT_TRUE(k.run.run(90)) << k.run.output();
  ASSERT_EQ(echoed.size(), 5u) << screen_text();
  const std::vector<int> gaps = {echoed[1] - echoed[0], echoed[2] - echoed[1], echoed[3] - echoed[2],
                                 echoed[4] - echoed[3]};
  EXPECT_EQ(gaps, (std::vector<int>{30, 5, 5, 5})) << echoed[0];
}

// A program loaded by the command processor from the disk prints through
// the BDOS until the screen scrolls.
TEST(Kaypro, ProgramFromTheDiskRuns) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  // LOOP.COM: LD E,'*'; LD C,2; CALL 5; JR LOOP.
  const std::string loop = {'\x1e', '*', '\x0e', '\x02', '\xcd', '\x05', '\x00', '\x18', '\xf7'};
  k.with_disk("LOOP    COM", loop);
  const int end = type(k.run, {"L", "O", "O", "P", "ENTER"}, 30);
  ASSERT_TRUE(k.run.run(end + 60)) << k.run.output();
  const std::string text = screen_text();
  EXPECT_EQ(text.substr(0, 81), std::string(80, '*') + "\n") << text;
}

TEST(Kaypro, PromptFrame) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  ASSERT_TRUE(k.run.run(40)) << k.run.output();
  EXPECT_EQ(k.run.frame().crc32(), 0x4cd53101u) << std::hex << k.run.frame().crc32();
}

TEST(Kaypro, BellBeepsAtAnEightSamplePeriod) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  k.run.each_frame([](int n) {
    if (n == 58) kaypro_screen_w(0, 0x07);
  });
  ASSERT_TRUE(k.run.run(60)) << k.run.output();
  EXPECT_EQ(kaypro_beeps(), 1);
  EXPECT_NEAR(k.run.sound().tone(0.03), 22050.0 / 8, 30.0);
}

TEST(Kaypro, RingHoldsFifteenKeysAndTheSixteenthBeeps) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  int beeps_after_15 = -1, beeps_after_16 = -1, status = -1;
  unsigned a_after_first = 0;
  k.run.each_frame([&](int n) {
    if (n != 30) return;
    kaypro_key_w(0, 'x');  // the CCP waits in console input: straight to A
    a_after_first = cpu_read_register_of(0, Z80_REG_AF) >> 8;
    for (int i = 0; i < 15; ++i) kaypro_key_w(0, 'a' + i);
    beeps_after_15 = kaypro_beeps();
    status = kaypro_status_r(0);
    kaypro_key_w(0, 'z');
    beeps_after_16 = kaypro_beeps();
  });
  ASSERT_TRUE(k.run.run(34)) << k.run.output();
  EXPECT_EQ(a_after_first, unsigned('x'));
  EXPECT_EQ(status, 0xff);
  EXPECT_EQ(beeps_after_15, 0);
  EXPECT_EQ(beeps_after_16, 1);
}

// KAY2 on a virtual host drive: side 1 carries sector IDs 10-19 with head 0.
VirtualFloppy kay2_host_disk() {
  VirtualFloppy d = vfd_blank(40, 2, 10, 0, 2, 2);
  for (int c = 0; c < 40; ++c)
    for (VfdSector& s : d.track(c, 1).sectors) s.h = 0, s.r = uint8_t(s.r + 10);
  const std::string image = kay2_image("HOST    TXT", "on the host");
  // Track 1 (the directory) is cylinder 0, side 1; block 2 follows it there.
  for (int i = 0; i < 10; ++i) {
    const size_t at = size_t(KAY2_DIRECTORY + 512 * i);
    d.track(0, 1).sectors[size_t(i)].data.assign(image.begin() + long(at), image.begin() + long(at) + 512);
  }
  return d;
}

TEST(Kaypro, HostDriveIsReadAndWritten) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  const std::string vfd = k.run.dir() / "host.vfd";
  ASSERT_TRUE(vfd_save(vfd, kay2_host_disk()));
  k.run.option("-hostfloppya").option(vfd).image("fd0.dsk");
  int at = type(k.run, {"D", "I", "R", "ENTER"}, 30);
  at = type(k.run, {"S", "A", "V", "E", "SPACE", "1", "SPACE", "N", "E", "W", ".", "C", "O", "M", "ENTER"}, at + 20);
  std::string listed;
  k.run.each_frame([&](int n) {
    if (n == 70) listed = screen_text();
  });
  ASSERT_TRUE(k.run.run(at + 30)) << k.run.output();
  EXPECT_NE(listed.find("A>dir\nA: HOST     TXT\nA>"), std::string::npos) << listed;
  VirtualFloppy back;
  std::string error;
  ASSERT_TRUE(vfd_load(vfd, &back, &error)) << error;
  const std::vector<uint8_t>& dir = back.track(0, 1).sectors[0].data;
  const std::string entries(dir.begin(), dir.end());
  EXPECT_NE(entries.find("NEW     COM"), std::string::npos) << screen_text();
}

// A record written through the BIOS is in the disk's file when the call
// returns, read by another reader while the run goes on, with nothing
// flushed or closed between: on an image drive, and on a host drive, whose
// sector buffer is written through as well.
TEST(Kaypro, WrittenRecordIsInTheFileAtOnce) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host drive" : "image drive");
    KayproRun k;
    const std::string file = host ? "host.vfd" : "roms/a.dsk";
    if (host) {
      ASSERT_TRUE(vfd_save(k.run.dir() / file, kay2_host_disk()));
      k.run.option("-hostfloppya").option(k.run.dir() / file).image("fd0.dsk");
    } else {
      k.with_disk();
    }
    std::string record(128, '\0');
    for (size_t i = 0; i < record.size(); ++i) record[i] = char(i * 7 + 0x21);
    int result = -1;
    std::string in_file;
    k.run.each_frame([&](int n) {
      if (n != 30) return;
      std::memcpy(Machine->region_base[0] + 0x9000, record.data(), record.size());
      struct Call {
        int function;
        unsigned bc;
      };
      // Drive A, track 2, record 5, the record at 0x9000, a plain write.
      for (const Call c : {Call{0x09, 0}, Call{0x0a, 2}, Call{0x0b, 5}, Call{0x0c, 0x9000}, Call{0x0e, 0}}) {
        cpu_write_register_of(0, Z80_REG_BC, c.bc);
        cpm_bios_trap_w(0, c.function);
      }
      result = int(cpu_read_register_of(0, Z80_REG_AF) >> 8);
      in_file = k.run.dir().read(file);
    });
    ASSERT_TRUE(k.run.run(31)) << k.run.output();
    EXPECT_EQ(result, 0);
    EXPECT_NE(in_file.find(record), std::string::npos);
  }
}

// Started with no disk, the BIOS names the empty drive, on the terminal
// before the BDOS's own error and on the console.
TEST(Kaypro, ADriveWithoutADiskIsNamed) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  std::string screen;
  k.run.each_frame([&](int n) {
    if (n == 40) screen = screen_text();
  });
  ASSERT_TRUE(k.run.run(40)) << k.run.output();
  const size_t named = screen.find("Drive A: holds no disk\n"), bdos = screen.find("Bdos Err On A:");
  ASSERT_NE(named, std::string::npos) << screen;
  ASSERT_NE(bdos, std::string::npos) << screen;
  EXPECT_LT(named, bdos) << screen;
  EXPECT_NE(k.run.output().find("kaypro: drive A: holds no disk"), std::string::npos) << k.run.output();
}

// The prompt in a real SDL window: the golden frame there, and the window
// shows the bright green of the text.
TEST(KayproWindow, RunsInAWindowUnderXvfb) {
  if (!std::getenv("ORVO_X11_TEST")) GTEST_SKIP() << "runs under Xvfb through the kaypro_window_xvfb test";
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.with_disk();
  expect_window_run({"kaypro", "a.dsk", "-rompath", k.run.rom_dir()}, 60, 0x3d5e96ba61a378a5u, {0x00f000});
}

}  // namespace
