// The serial ports, the mouse and the game port inside a running pccga (the
// switches are the machine's input ports): registers driven from the frame
// hook, between the BIOS's own instructions; the game port as the mouse
// floppy's guest measures it under the scripted mouse; and the speaker's
// tone from the WAV device.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness/system_run.h"
#include "pc_bios_present.h"
#include "pc_images.h"
#include "systems/pc/pc_serial.h"

namespace {

constexpr int COM1 = 0;

// Runs pccga with `hooks[frame]` called at the end of those frames.
void run_with(std::map<int, std::function<void()>> hooks, int frames) {
  SystemRun run("pccga");
  run.rompath(PC_ROM_DIR).sound_device(-1);
  run.each_frame([&](int frame) {
    if (hooks.count(frame)) hooks[frame]();
  });
  ASSERT_TRUE(run.run(frames)) << run.output();
}

TEST(PcSerial, MouseAnswersRtsWithM) {
  SKIP_WITHOUT_GLABIOS();
  int lsr = -1, rbr = -1, lsr_after = -1;
  run_with({{700,
             [] {
               pc_com_write(COM1, 3, 0x80);  // divisor 96: 1,200 baud
               pc_com_write(COM1, 0, 0x60);
               pc_com_write(COM1, 1, 0x00);
               pc_com_write(COM1, 3, 0x02);  // 7 data bits
               pc_com_write(COM1, 1, 0x00);
               pc_com_write(COM1, 4, 0x03);  // DTR and RTS
               pc_com_read(COM1, 5);         // the mouse sees RTS rise
             }},
            {702,
             [&] {
               lsr = pc_com_read(COM1, 5);
               rbr = pc_com_read(COM1, 0);
               lsr_after = pc_com_read(COM1, 5);
             }}},
           702);
  EXPECT_EQ(lsr & 0x01, 0x01);
  EXPECT_EQ(lsr & 0x08, 0x00) << "1,200 baud: no framing error";
  EXPECT_EQ(rbr, 0x4d);
  EXPECT_EQ(lsr_after & 0x61, 0x60) << "read: no data, transmitter empty";
}

TEST(PcSerial, WrongDivisorGivesFramingErrors) {
  SKIP_WITHOUT_GLABIOS();
  int lsr = -1;
  run_with({{700,
             [] {
               pc_com_write(COM1, 3, 0x80);  // divisor 0x0180
               pc_com_write(COM1, 0, 0x80);
               pc_com_write(COM1, 1, 0x01);
               pc_com_write(COM1, 3, 0x02);
               pc_com_write(COM1, 4, 0x00);
               pc_com_read(COM1, 4);
               pc_com_write(COM1, 4, 0x03);
               pc_com_read(COM1, 4);
             }},
            {702, [&] { lsr = pc_com_read(COM1, 5); }}},
           702);
  EXPECT_EQ(lsr & 0x09, 0x09);
}

TEST(PcSerial, RegisterReads) {
  SKIP_WITHOUT_GLABIOS();
  int iir1 = -1, iir2 = -1, lsr1 = -1, lsr2 = -1, com3 = -1, scratch = -1;
  run_with({{700, [&] {
              PcUart& u = pc_serial.com[1];
              u.iir = 0x00, u.lsr = 0x02;
              iir1 = pc_com_read(1, 2), iir2 = pc_com_read(1, 2);
              lsr1 = pc_com_read(1, 5), lsr2 = pc_com_read(1, 5);
              pc_com_write(2, 7, 0x5a);  // COM3 is switched off
              com3 = pc_com_read(2, 7);
              pc_com_write(1, 7, 0xa5);
              scratch = pc_com_read(1, 7);
            }}},
           700);
  EXPECT_EQ(iir1, 0x00);
  EXPECT_EQ(iir2, 0x01) << "no interrupt pending after a read";
  EXPECT_EQ(lsr1, 0x62) << "the overrun, with the transmitter empty";
  EXPECT_EQ(lsr2, 0x60) << "the overrun is read once";
  EXPECT_EQ(com3, 0xff);
  EXPECT_EQ(scratch, 0xa5);
}

TEST(PcSerial, LargeMovementSplitsIntoPackets) {
  SKIP_WITHOUT_GLABIOS();
  PcMouse& m = pc_serial.mouse;
  m.head = m.tail = 0, m.buttons = 0;
  pc_mouse_movement(300, 0, 1);
  ASSERT_EQ(m.head, 9);
  const int dx[3] = {127, 127, 46};
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(m.ring[3 * p], 0x50 | (dx[p] & 0xc0) >> 6) << "left button, dx bits 7-6 of " << dx[p];
    EXPECT_EQ(m.ring[3 * p + 1], dx[p] & 0x3f);
    EXPECT_EQ(m.ring[3 * p + 2], 0);
  }
  pc_mouse_movement(-200, 0, 1);
  ASSERT_EQ(m.head, 15);
  EXPECT_EQ(m.ring[9], 0x50 | 0x02) << "-128 = 0x80: dx bits 7-6 = 10";
  EXPECT_EQ(m.ring[12], 0x50 | 0x02) << "-72 = 0xB8: bits 7-6 = 10";
  pc_mouse_movement(0, 0, 1);
  EXPECT_EQ(m.head, 15) << "no change, no packet";
}

TEST(PcGamePort, AxesInsideTheWindowButtonsUp) {
  SKIP_WITHOUT_GLABIOS();
  int inside = -1, after = -1;
  run_with({{700,
             [&] {
               pc_game_port_w(0, 0);
               inside = pc_game_port_r(0);
             }},
            {701, [&] { after = pc_game_port_r(0); }}},
           701);
  EXPECT_EQ(inside, 0xf3) << "t = -1024 has not passed the centred axes";
  EXPECT_EQ(after, 0xf0) << "more than 10 ms after the write";
}

// The mouse floppy (pc_mouse.asm) under the scripted mouse: its serial part
// takes 300 right and 5 up, the first button, then the second, then none;
// then the guest measures the game port every frame, as each vertical blank
// begins. At the last frame's end the mouse moves by (dx, dy) with `buttons`
// held, and the guest's measurement of the frame after is read back: its
// first read, the X and Y counts.
struct GamePortRead {
  int first, x, y;
};

GamePortRead read_game_port(int dx, int dy, int buttons) {
  constexpr int PUSH = 899;
  SystemRun run("pccga");
  run.rompath(PC_ROM_DIR).image(PC_ROM_DIR "/mouse.dsk").sound_device(-1);
  run.mouse(850, 300, -5).mouse(853, 0, 0, 1).mouse(856, 0, 0, 2).mouse(858, 0, 0, 0).mouse(PUSH, dx, dy, buttons);
  const size_t result = run.watch(0x0510, 6);
  EXPECT_TRUE(run.run(PUSH + 1)) << run.output();
  const std::vector<uint8_t>& r = run.watched(result);
  EXPECT_EQ(r[0], 0x5a) << "the game port is being measured";
  return {r[1], r[2] | r[3] << 8, r[4] | r[5] << 8};
}

TEST(PcGamePort, TheGuestMeasuresTheMouseAsAStick) {
  SKIP_WITHOUT_GLABIOS();
  // An axis bit reads 1 until the window's t passes the position, then 0.
  // The first read, at t = -1024, shows only a stick pushed fully left or
  // up; the counts then compare with the centred stick's (the stick springs
  // back by an eighth at every read, so they differ by a few reads).
  // Buttons clear bits 4 (first) and 5 (second).
  struct Case {
    const char* what;
    int dx, dy, buttons;
    int first;   // the first read
    int x, y;    // -1 fewer reads than centred, 0 as many, 1 more
  };
  const Case cases[] = {
      {"left", -1024, 0, 0, 0xf2, -1, 0},
      {"right", 1023, 0, 0, 0xf3, 1, 0},
      {"up", 0, -1024, 0, 0xf1, 0, -1},
      {"down", 0, 1023, 0, 0xf3, 0, 1},
      {"up and left", -1024, -1024, 0, 0xf0, -1, -1},
      {"first button", 0, 0, 1, 0xe3, 0, 0},
      {"second button", 0, 0, 2, 0xd3, 0, 0},
      {"both buttons", 0, 0, 3, 0xc3, 0, 0},
  };
  const GamePortRead centre = read_game_port(0, 0, 0);
  EXPECT_EQ(centre.first, 0xf3);
  EXPECT_GT(centre.x, 100) << "X drops to 0 halfway through the 10-ms window";
  EXPECT_EQ(centre.y, centre.x);
  auto compare = [](int a, int b) { return (a > b) - (a < b); };
  for (const Case& c : cases) {
    const GamePortRead r = read_game_port(c.dx, c.dy, c.buttons);
    EXPECT_EQ(r.first, c.first) << c.what;
    EXPECT_EQ(compare(r.x, centre.x), c.x) << c.what << ": X " << r.x << " against " << centre.x;
    EXPECT_EQ(compare(r.y, centre.y), c.y) << c.what << ": Y " << r.y << " against " << centre.y;
  }
}

TEST(PcSpeaker, CounterTwoAt2711Sounds440Hz) {
  SKIP_WITHOUT_GLABIOS();
  SystemRun run("pccga");
  std::vector<uint8_t> boot(512);
  FILE* f = std::fopen(PC_ROM_DIR "/pc_speaker.bin", "rb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fread(boot.data(), 1, boot.size(), f), boot.size());
  std::fclose(f);
  const std::vector<uint8_t> disk = pc_test_floppy(boot);
  FILE* out = std::fopen((run.rom_dir() + "/speaker.dsk").c_str(), "wb");
  ASSERT_TRUE(out);
  ASSERT_EQ(std::fwrite(disk.data(), 1, disk.size(), out), disk.size());
  std::fclose(out);
  run.rompath(PC_ROM_DIR).image("speaker.dsk");
  const size_t done = run.watch(0x0503, 1);
  ASSERT_TRUE(run.run(900)) << run.output();
  EXPECT_EQ(run.watched(done)[0], 0x5a);
  EXPECT_NEAR(run.sound().tone(1.0), 1193180.0 / 2711, 440.0 * 0.01);
}

}  // namespace
