// The PC motherboard chips through their port handlers: the 8259's
// initialisation, commands and priorities, the 8253's access modes, latch and
// counter-0 timer, the 8237's byte pointer, masks and page registers, the
// 8255's switch nibbles and the keyboard's make, repeat and break codes.
#include <gtest/gtest.h>

#include <vector>

#include "chips/manual_clock.h"
#include "core/timer.h"
#include "harness/key_host.h"
#include "harness/system_run.h"
#include "input/input.h"
#include "pc_bios_present.h"
#include "systems/pc/pc.h"
#include "systems/pc/pc_board.h"

namespace {

// Drives the motherboard chips through their port handlers, then checks both the values read back
// and the fields of the global pc_board. The three references are bound once to members of that
// global; a reset assigns over it in place, so they stay valid and see the new state. Tests of the
// 8253 create a ManualClock first, so the passing of time is under their control. The switch test
// differs from the others: it runs the machine "pccga" and touches the ports from a frame
// callback.
class PcBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { pc_board = PcBoard{}; }
  // The BIOS's initialisation: edge triggered, single, vector base 8, 8086 mode.
  static void init_pic() {
    pc_pic8259_w(0, 0x13);
    pc_pic8259_w(1, 0x08);
    // Single mode has no third word, so this one is the fourth. 0x01 leaves automatic EOI off: a
    // line stays in service until a command ends it.
    pc_pic8259_w(1, 0x01);
    pc_pic8259_w(1, 0x00);  // all lines enabled
  }
  PcPic& pic = pc_board.pic;
  PcPit& pit = pc_board.pit;
  PcDma& dma = pc_board.dma;
};

TEST_F(PcBoardTest, PicTakesRequestsOnlyAfterItsInitialisation) {
  pc_pic_request(3);
  EXPECT_EQ(pic.isr, 0);
  pc_pic8259_w(0, 0x13);
  // 0x0b & 0xf8 = 0x08.
  pc_pic8259_w(1, 0x0b);  // low bits of the vector base dropped
  pc_pic_request(3);
  EXPECT_EQ(pic.isr, 0) << "still expecting the fourth word";
  pc_pic8259_w(1, 0x03);
  EXPECT_EQ(pic.vector_base, 0x08);
  EXPECT_TRUE(pic.auto_eoi && pic.mode_8086);
  EXPECT_EQ(pc_pic8259_r(1), 0xff) << "the mask starts closed";
  pc_pic8259_w(1, 0xf7);
  pc_pic_request(3);
  EXPECT_EQ(pic.isr, 0x08);
}

// Requests, end-of-interrupt and rotate commands: ISR and IRR afterwards.
TEST_F(PcBoardTest, PicCommandTable) {
  struct Case {
    const char* what;
    std::vector<int> requests;
    // -1 sends no command.
    int command;  // to offset 0, after the requests
    uint8_t isr, irr;
    int priority_base;
  };
  const Case cases[] = {
      {"one request goes in service", {4}, -1, 0x10, 0x00, 0},
      {"a lower line waits behind a higher one", {2, 5}, -1, 0x04, 0x20, 0},
      {"non-specific EOI ends the highest and offers the waiting line", {2, 5}, 0x20, 0x20, 0x00, 0},
      {"a request of a line in service leaves it pending", {2, 2}, -1, 0x00, 0x04, 0},
      {"specific EOI of a line not in service does nothing", {1}, 0x63, 0x02, 0x00, 0},
      {"specific EOI of line 1", {1}, 0x61, 0x00, 0x00, 0},
      {"rotate on non-specific EOI", {1}, 0xa0, 0x00, 0x00, 1},
      {"rotate in automatic EOI mode", {}, 0x80, 0x00, 0x00, 1},
      {"set priority", {}, 0xc5, 0x00, 0x00, 5},
      {"rotate on specific EOI", {6}, 0xe6, 0x00, 0x00, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    init_pic();
    for (int line : c.requests) pc_pic_request(line);
    if (c.command >= 0) pc_pic8259_w(0, c.command);
    EXPECT_EQ(pic.isr, c.isr) << c.what;
    EXPECT_EQ(pic.irr, c.irr) << c.what;
    EXPECT_EQ(pic.priority_base, c.priority_base) << c.what;
  }
}

TEST_F(PcBoardTest, PicPendingRequestIsDeliveredByTheNextWrite) {
  init_pic();
  pc_pic_request(0);
  pc_pic_request(0);  // in service: ISR bit off, pending
  EXPECT_EQ(pic.isr, 0x00);
  EXPECT_EQ(pic.irr, 0x01);
  pc_pic8259_w(0, 0x08);  // a command that does nothing else
  EXPECT_EQ(pic.isr, 0x01);
  EXPECT_EQ(pic.irr, 0x00);
}

TEST_F(PcBoardTest, PicMaskClearsMaskedServiceAndRequestBits) {
  init_pic();
  pic.isr = 0x13, pic.irr = 0x0a;
  pc_pic8259_w(1, 0xfe);
  EXPECT_EQ(pic.isr & 0xfe, 0x12);
  EXPECT_EQ(pic.irr, 0x0a);
  EXPECT_EQ(pic.imr, 0xfe);
}

TEST_F(PcBoardTest, PicReadRegisterCommands) {
  init_pic();
  pc_pic_request(2), pc_pic_request(6);
  EXPECT_EQ(pc_pic8259_r(0), 0xff) << "nothing prepared";
  pc_pic8259_w(0, 0x0a);
  EXPECT_EQ(pc_pic8259_r(0), 0x40);
  pc_pic8259_w(0, 0x0b);
  EXPECT_EQ(pc_pic8259_r(0), 0x04);
  EXPECT_EQ(pc_pic8259_r(0), 0xff) << "a latch is read once";
}

TEST_F(PcBoardTest, PitAccessModes) {
  ManualClock clock(PC_CPU_CLOCK);
  pc_pit8253_w(3, 0xb6);  // counter 2, low then high byte
  pc_pit8253_w(2, 0x33);
  pc_pit8253_w(2, 0x12);
  EXPECT_EQ(pit.reload[2], 0x1233u);
  EXPECT_EQ(pc_pit8253_r(2), 0x33);
  EXPECT_EQ(pc_pit8253_r(2), 0x12);
  // The control word has the counter in bits 7-6 and the access mode in bits 5-4. With one-byte
  // access the other half becomes zero: 0x1233 turns into 0x44, and then 0x05 as high byte into
  // 0x500.
  pc_pit8253_w(3, 0x90);  // counter 2, low byte only
  pc_pit8253_w(2, 0x44);
  EXPECT_EQ(pit.reload[2], 0x44u);
  pc_pit8253_w(3, 0xa0);  // high byte only
  pc_pit8253_w(2, 0x05);
  EXPECT_EQ(pit.reload[2], 0x500u);
  EXPECT_EQ(pc_pit8253_r(2), 0x05);
  EXPECT_EQ(pc_pit8253_r(3), 0xff);
}

TEST_F(PcBoardTest, PitLatchReadsLowThenHighAndLeavesModeThree) {
  ManualClock clock(PC_CPU_CLOCK);
  pc_pit8253_w(3, 0x34);
  pc_pit8253_w(0, 0x00);
  pc_pit8253_w(0, 0x10);  // 0x1000 ticks
  // 0x100 ticks of the 1,193,180 Hz input leave 0x1000 - 0x100 = 0x0f00; the tolerance of 2 allows
  // for rounding.
  clock.run_seconds(0x100 / 1193180.0);
  pc_pit8253_w(3, 0x00);  // latch counter 0
  // Declarators are evaluated from left to right, so the low byte is read first; as operands of
  // one expression the order would be open.
  const int low = pc_pit8253_r(0), high = pc_pit8253_r(0);
  EXPECT_NEAR(high << 8 | low, 0x0f00, 2);
  EXPECT_EQ(pit.access, 3);
}

TEST_F(PcBoardTest, PitCounterZeroTimer) {
  ManualClock clock(PC_CPU_CLOCK);
  pc_pit8253_w(3, 0x36);
  // A reload of 0 counts as 65,536 ticks, about 54.9 ms.
  pc_pit8253_w(0, 0);
  pc_pit8253_w(0, 0);
  ASSERT_TRUE(pit.counter0.live());
  EXPECT_NEAR(timer_expires_at(pit.counter0.record) - timer_started_at(pit.counter0.record), 65536 / 1193180.0,
              1e-9);
  pc_pit8253_w(0, 100);
  pc_pit8253_w(0, 0);
  EXPECT_FALSE(pit.counter0.live()) << "reloads of 1-128 stop the timer";
  pc_pit8253_w(0, 0x00);
  pc_pit8253_w(0, 0x01);
  ASSERT_TRUE(pit.counter0.live());
  EXPECT_NEAR(timer_expires_at(pit.counter0.record) - timer_started_at(pit.counter0.record), 256 / 1193180.0, 1e-9);
}

TEST_F(PcBoardTest, PitCounterTwoAndPortBSetTheSpeaker) {
  ManualClock clock(PC_CPU_CLOCK);
  // Indexed by port B bits 1-0: both clear give 0, either one alone 1, both together 2.
  const int modes[4] = {0, 1, 1, 2};
  for (int bits = 0; bits < 4; ++bits) {
    pc_ppi8255_w(1, bits);
    EXPECT_EQ(pc_board.speaker_mode, modes[bits]);
    // A value no case expects, so the check below passes only if the counter writes set the mode
    // again.
    pc_board.speaker_mode = -1;
    pc_pit8253_w(3, 0xb6);
    pc_pit8253_w(2, 0x33);
    EXPECT_EQ(pc_board.speaker_mode, modes[bits]) << "every counter-2 byte re-evaluates it";
  }
}

TEST_F(PcBoardTest, DmaBytePointerMasksAndPages) {
  // Resets the byte pointer, so the next write is taken as a low byte. Ports 4 and 5 are the
  // address and count of channel 2.
  pc_dma8237_w(12, 0);
  pc_dma8237_w(4, 0x34);
  pc_dma8237_w(4, 0x12);
  pc_dma8237_w(5, 0xff);
  pc_dma8237_w(5, 0x01);
  EXPECT_EQ(dma.address[2], 0x1234u);
  EXPECT_EQ(dma.count[2], 0x1ffu);
  EXPECT_EQ(pc_dma8237_r(4), 0x34);
  EXPECT_EQ(pc_dma8237_r(4), 0x12);
  pc_dma8237_w(4, 0x56);  // the low byte alone clears the high one
  EXPECT_EQ(dma.address[2], 0x56u);
  pc_dma8237_w(13, 0);
  // Bits 1-0 name the channel and bit 2 sets or clears its mask: 0x06 masks channel 2, 0x02 opens
  // it.
  pc_dma8237_w(10, 0x06);
  EXPECT_EQ(pc_dma8237_r(10), 0x44);
  pc_dma8237_w(10, 0x02);
  EXPECT_EQ(pc_dma8237_r(10), 0x00);
  pc_dma8237_w(15, 0x0f);
  // A 1 bit opens its channel here: 0x0f with bits 0 and 1 cleared is 0x0c.
  pc_dma8237_w(14, 0x03);
  EXPECT_EQ(dma.mask, 0x0c);
  pc_dma8237_w(11, 0x66);  // channel 2: decrement, write to memory
  EXPECT_EQ(dma.direction[2], -1);
  EXPECT_EQ(dma.transfer_type[2], 1);
  EXPECT_EQ(dma.mode_select[2], 1);
  // The page supplies the address bits from 16 up: 0x0a << 16 = 0xa0000, and with the address 0x56
  // the bus sees 0xa0056.
  pc_dma_page_w(1, 0x0a);
  EXPECT_EQ(dma.page[2], 0xa0000u);
  EXPECT_EQ(pc_dma_page_r(1), 0x0a);
  EXPECT_EQ(pc_dma_page_r(0), 0xff);
  EXPECT_EQ(pc_dma_bus_address(2), 0xa0056u);
  // Sets the software request of channel 3, which the status shows in its high nibble as bit 7.
  pc_dma8237_w(9, 0x07);
  EXPECT_EQ(pc_dma8237_r(8) & 0xf0, 0x80);
}

TEST_F(PcBoardTest, PpiReadsTheSwitchNibbleChosenByPortB) {
  SKIP_WITHOUT_GLABIOS();
  SystemRun run("pccga");
  run.rompath(PC_ROM_DIR);
  // -1 remains if the callback never reaches its reads, and fails the checks below.
  int high = -1, low = -1;
  run.each_frame([&](int frame) {
    if (frame != 1) return;
    pc_ppi8255_w(1, 0x08);
    high = pc_ppi8255_r(2);
    pc_ppi8255_w(1, 0x00);
    low = pc_ppi8255_r(2);
  });
  ASSERT_TRUE(run.run(1)) << run.output();
  EXPECT_EQ(high, 0x6);  // two floppies, colour 80 x 25
  EXPECT_EQ(low, 0xd);   // four RAM banks, floppy installed
}

TEST_F(PcBoardTest, KeyboardMakeRepeatAndBreak) {
  HeldKeyHost host;
  input_set_host(&host);
  const int a = SystemRun::key_code("A");
  std::vector<int> codes;
  auto frame = [&] {
    // A new code is noticed by the queue's tail, not by its value, since a repeat brings the same
    // 0x1e again.
    const int tail = pc_board.keyboard.tail;
    KB_scancode();
    if (pc_board.keyboard.tail != tail) codes.push_back(pc_board.ppi.port_a);
  };
  host.held.insert(a);
  // Twenty held frames give the make code and two repeats; the frame after the release adds 0x1e |
  // 0x80 = 0x9e.
  for (int f = 0; f < 20; ++f) frame();
  host.held.clear();
  frame();
  // The host is a local object, so the input layer must drop its pointer before the test returns.
  input_set_host(nullptr);
  EXPECT_EQ(codes, (std::vector<int>{0x1e, 0x1e, 0x1e, 0x9e}));
}

TEST_F(PcBoardTest, KeysOfTheirOwnScanCodes) {
  auto scan = [](uint16_t key) {
    for (const PcKey& k : pc_keys)
      if (k.key == key) return int(k.scan);
    return -1;
  };
  EXPECT_EQ(scan(STDKEY_TILDE), 0x29);
  EXPECT_EQ(scan(STDKEY_BACKSLASH2), 0x56);
  EXPECT_EQ(scan(STDKEY_ASTERISK), 0x37);
  EXPECT_EQ(scan(STDKEY_RSHIFT), 0x36);
  // A row added after this one makes the check fail, so it has to follow the table's end.
  EXPECT_EQ(pc_keys[PC_KEYS - 1].key, STDKEY_CAPSLOCK) << "every row of the table filled";
}

}  // namespace
