// The Apple II machine driven through its memory map without a running CPU:
// the language card's sixteen switches, ALTZP at write time, the memory
// switches and the banks they move, the $Cn00 pages of both families, the
// status reads, the keyboard scan and its repeat, the speaker, the game port,
// the Mockingboard, the start at a reset and the image identification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input.h"
#include "systems/apple/apple2_fixture.h"

namespace {

// Marker bytes of each place $D000 and $E000 can show.
constexpr int ROM_D = 0x11, BANK1 = 0x22, BANK2 = 0x33, ROM_E = 0x44, RAM_E = 0x55;

class Apple2Machine : public Apple2Fixture {
 protected:
  void SetUp() override {
    Apple2Fixture::SetUp();
    start();
    mark();
  }
  void mark() {
    region()[APPLE2_ROM + 0x1000] = ROM_D;
    region()[0xc000] = BANK1;
    region()[0xd000] = BANK2;
    region()[APPLE2_ROM + 0x2000] = ROM_E;
    region()[0xe000] = RAM_E;
  }
};

TEST_F(Apple2Machine, LanguageCardSwitchesPickReadSourceAndWriteTarget) {
  // Offset -> what $D000 and $E000 read, where a write to $D000 lands (-1:
  // nowhere), LCRAM ($C012), LCRAM2 ($C011).
  struct Case {
    int offset, read_d, read_e, write_to, lcram, lcram2;
  } cases[] = {
      {0x0, BANK2, RAM_E, -1, 0x80, 0x80},     {0x1, ROM_D, ROM_E, 0xd000, 0, 0},
      {0x2, ROM_D, ROM_E, -1, 0, 0},           {0x3, BANK2, RAM_E, 0xd000, 0x80, 0x80},
      {0x4, BANK2, RAM_E, -1, 0x80, 0x80},     {0x5, ROM_D, ROM_E, 0xd000, 0, 0},
      {0x6, ROM_D, ROM_E, -1, 0, 0},           {0x7, BANK2, RAM_E, 0xd000, 0x80, 0x80},
      {0x8, BANK1, RAM_E, -1, 0x80, 0},        {0x9, ROM_D, ROM_E, 0xc000, 0, 0},
      {0xa, ROM_D, ROM_E, -1, 0, 0},           {0xb, BANK1, RAM_E, 0xc000, 0x80, 0},
      {0xc, BANK1, RAM_E, -1, 0x80, 0},        {0xd, ROM_D, ROM_E, 0xc000, 0, 0},
      {0xe, ROM_D, ROM_E, -1, 0, 0},           {0xf, BANK1, RAM_E, 0xc000, 0x80, 0},
  };
  for (const Case& c : cases) {
    mark();
    EXPECT_EQ(r(0xc080 + c.offset), 0);
    EXPECT_EQ(r(0xd000), c.read_d) << "offset " << c.offset;
    EXPECT_EQ(r(0xe000), c.read_e) << "offset " << c.offset;
    EXPECT_EQ(r(0xc012), c.lcram) << "offset " << c.offset;
    EXPECT_EQ(r(0xc011), c.lcram2) << "offset " << c.offset;
    w(0xd000, 0x99);
    for (int at : {0xc000, 0xd000, APPLE2_ROM + 0x1000})
      EXPECT_EQ(region()[at] == 0x99, at == c.write_to) << "offset " << c.offset << " region " << std::hex << at;
    EXPECT_EQ(a2.lcwrite, c.offset & 1 ? 0x80 : 0);
  }
  // The same switch through a write ($C08B written): bank 1 read and written.
  mark();
  w(0xc08b, 0);
  EXPECT_EQ(r(0xd000), BANK1);
  EXPECT_NE(log_.text().find("write -- language card bankswitch read, offset: $c08b"), std::string::npos);
}

TEST_F(Apple2Machine, AltzpAtWriteTimeSendsLanguageCardWritesToAuxRam) {
  r(0xc081);    // ROM read, RAM bank 2 write-enabled
  w(0xc009, 0);  // ALTZP on after the write enable
  w(0xd010, 0x5a);
  w(0xe010, 0xa5);
  EXPECT_EQ(region()[APPLE2_AUX + 0xd010], 0x5a);
  EXPECT_EQ(region()[APPLE2_AUX + 0xe010], 0xa5);
  EXPECT_EQ(region()[0xd010], 0);
  EXPECT_EQ(r(0xd000), ROM_D) << "LCRAM off: ALTZP leaves banks 1 and 2 on ROM";
  // With LCRAM on, ALTZP moves both banks too.
  region()[APPLE2_AUX + 0xd000] = 0x66;
  region()[APPLE2_AUX + 0xe000] = 0x77;
  r(0xc083);
  EXPECT_EQ(r(0xd000), 0x66);
  EXPECT_EQ(r(0xe000), 0x77);
  w(0xc008, 0);
  EXPECT_EQ(r(0xd000), BANK2);
  EXPECT_EQ(r(0xe000), RAM_E);
}

TEST_F(Apple2Machine, MemorySwitchesMoveTheBanks) {
  // Main and auxiliary bytes at the places the switches move.
  for (int a : {0x0010, 0x0150, 0x0300, 0xbfff}) region()[a] = 0x01, region()[APPLE2_AUX + a] = 0x02;
  struct Case {
    int on, off, address, status;
    bool moves_read;
  } cases[] = {
      {0xc003, 0xc002, 0x0300, 0xc013, true},   // RAMRD: $0200-$BFFF
      {0xc003, 0xc002, 0xbfff, 0xc013, true},
      {0xc009, 0xc008, 0x0010, 0xc016, true},   // ALTZP: $0000-$01FF
      {0xc009, 0xc008, 0x0150, 0xc016, true},
      {0xc005, 0xc004, 0x0300, 0xc014, false},  // RAMWRT: writes only
  };
  for (const Case& c : cases) {
    w(c.on, 0);
    EXPECT_EQ(r(c.status), 0x80);
    EXPECT_EQ(r(c.address), c.moves_read ? 0x02 : 0x01) << std::hex << c.on << " " << c.address;
    w(c.off, 0);
    EXPECT_EQ(r(c.status), 0);
    EXPECT_EQ(r(c.address), 0x01);
  }
  w(0xc005, 0);  // RAMWRT on: $0200-$BFFF written to auxiliary RAM, read from main
  w(0x0400, 0x77);
  EXPECT_EQ(region()[APPLE2_AUX + 0x400], 0x77);
  EXPECT_EQ(region()[0x400], 0);
  w(0xc004, 0);
  w(0x0400, 0x78);
  EXPECT_EQ(region()[0x400], 0x78);
  EXPECT_NE(log_.text().find("a2 softswitch_w: c004\n"), std::string::npos);
}

TEST_F(Apple2Machine, CxPagesShowSlotRomsOnTheIIeAndTheInternalRomOnTheIIc) {
  for (const SystemDriver* d : {&driver_apple2e, &driver_apple2ee, &driver_apple2c, &driver_apple2c0}) {
    use(*d);
    region()[APPLE2_ROM + 0x300] = 0x33;   // internal $C300, copied to slot 3's page at start
    region()[APPLE2_ROM + 0x600] = 0x66;   // internal $C600
    region()[APPLE2_SLOT_ROMS + 0x500] = 0x60;  // slot 6's page
    region()[APPLE2_ROM + 0x800] = 0x88;
    start();
    const bool iic = d == &driver_apple2c || d->cloneof == &driver_apple2c;
    EXPECT_EQ(region()[APPLE2_SLOT_ROMS + 0x200], 0x33) << d->name;
    EXPECT_EQ(r(0xc600), iic ? 0x66 : 0x60) << d->name;
    EXPECT_EQ(r(0xc300), 0x33) << d->name;
    w(0xc007, 0);  // INTCXROM on
    EXPECT_EQ(r(0xc015), 0x80);
    EXPECT_EQ(r(0xc600), 0x66) << d->name;
    w(0xc006, 0);
    EXPECT_EQ(r(0xc600), iic ? 0x66 : 0x60) << d->name;
    EXPECT_EQ(r(0xc800), 0x88) << d->name;
    EXPECT_TRUE(guard_intact());
  }
}

TEST_F(Apple2Machine, StatusAndVideoSwitchesReadBackTheirFlags) {
  struct Case {
    int on, off, status;
  } cases[] = {
      {0xc001, 0xc000, 0xc018},  // 80STORE
      {0xc00b, 0xc00a, 0xc017},  // SLOTC3ROM
      {0xc00d, 0xc00c, 0xc01f},  // 80COL
      {0xc00f, 0xc00e, 0xc01e},  // ALTCHARSET
      {0xc051, 0xc050, 0xc01a},  // TEXT
      {0xc053, 0xc052, 0xc01b},  // MIXED
      {0xc055, 0xc054, 0xc01c},  // PAGE2
      {0xc057, 0xc056, 0xc01d},  // HIRES
  };
  for (const Case& c : cases) {
    const bool video = c.on >= 0xc050;
    // Video switches answer reads and writes; the others writes only.
    if (video) r(c.on); else w(c.on, 0);
    EXPECT_EQ(r(c.status), 0x80) << std::hex << c.on;
    w(c.off, 0);
    EXPECT_EQ(r(c.status), 0) << std::hex << c.off;
  }
  // Annunciators: the even address sets, the odd one clears; writes are ignored.
  r(0xc058);
  r(0xc05c);
  EXPECT_EQ(a2.an0, 0x80);
  EXPECT_EQ(a2.an2, 0x80);
  r(0xc059);
  w(0xc05e, 0);
  EXPECT_EQ(a2.an0, 0);
  EXPECT_EQ(a2.an3, 0);
}

TEST_F(Apple2Machine, SpeakerFlipsOnReadsOnlyAndGamePortReadsTheButtons) {
  EXPECT_EQ(apple2_machine.speaker, 0);
  EXPECT_EQ(r(0xc030), 0);
  EXPECT_EQ(apple2_machine.speaker, 255);
  w(0xc030, 0);  // two flips: back where it was
  EXPECT_EQ(apple2_machine.speaker, 255);
  r(0xc03f);
  EXPECT_EQ(apple2_machine.speaker, 0);

  use_inputs();
  keys_.held.insert(HeldKeys::key_of(IPT_FIRE3));
  input_frame();
  EXPECT_EQ(r(0xc063), 0x80);  // button 3 on port 1 bit 3
  EXPECT_EQ(r(0xc061), 0);
  EXPECT_EQ(r(0xc064), 0) << "the paddle timers read as run out";
  EXPECT_EQ(r(0xc070), 0);
}

TEST_F(Apple2Machine, MockingboardLatchesRegistersAndTimersFlip) {
  w(0xc401, 0x07);  // latch 0 = 7
  w(0xc481, 0x22);  // latch 1
  EXPECT_EQ(apple2_machine.mb_latch[0], 0x07);
  EXPECT_EQ(apple2_machine.mb_latch[1], 0x22);
  EXPECT_NE(log_.text().find("mockingboard_w, $81:22\n"), std::string::npos);
  EXPECT_EQ(r(0xc404), 0x08);
  EXPECT_EQ(r(0xc404), 0x00);
  EXPECT_EQ(r(0xc484), 0x08);
  EXPECT_EQ(r(0xc405), 0);
  region()[APPLE2_ROM + 0x404] = 0xc4;
  w(0xc007, 0);  // INTCXROM: the ROM's $C400 page instead
  EXPECT_EQ(r(0xc404), 0xc4);
}

TEST_F(Apple2Machine, ResetBringsTheLanguageCardBackToRom) {
  r(0xc083);
  r(0xc083);
  w(0xd000, 0x42);
  EXPECT_EQ(r(0xd000), 0x42);
  w(0xc003, 0);
  apple2_init_machine();
  EXPECT_EQ(r(0xd000), ROM_D);
  w(0xd000, 0x43);
  EXPECT_EQ(region()[0xd000], 0x42) << "writes ignored after a reset";
  EXPECT_EQ(r(0xc013), 0);
  EXPECT_EQ(r(0xc012), 0);
}

// --- keyboard ---

class Apple2Keys : public Apple2Machine {
 protected:
  void SetUp() override {
    Apple2Machine::SetUp();
    use_inputs();
  }
  // One frame's scan; the latch as a program reads it then.
  int frame() {
    input_frame();
    apple2_keyboard_scan();
    return r(0xc000);
  }
  void hold(int code) { keys_.hold(code); }
};

TEST_F(Apple2Keys, HeldKeyComesAtOnceAfter39FramesThenEveryFrame) {
  hold(STDKEY_A);
  std::vector<int> delivered;
  for (int n = 0; n < 44; ++n) {
    frame();
    if (apple2_keyboard.any_key) delivered.push_back(n);
    EXPECT_EQ(r(0xc010), apple2_keyboard.any_key);  // the strobe cleared
  }
  EXPECT_EQ(delivered, (std::vector<int>{0, 39, 40, 41, 42, 43}));
  keys_.release_all();
  frame();
  EXPECT_EQ(apple2_keyboard.countdown, APPLE2_REPEAT_DELAY);
  EXPECT_EQ(apple2_keyboard.last, 0xff);
  EXPECT_EQ(r(0xc000), 0);
}

TEST_F(Apple2Keys, CharactersFollowShiftAndControl) {
  struct Case {
    std::vector<int> held;
    int character;
  } cases[] = {
      {{STDKEY_A}, 'a'},
      {{STDKEY_LSHIFT, STDKEY_A}, 'A'},
      {{STDKEY_LCONTROL, STDKEY_A}, 0x01},
      {{STDKEY_RSHIFT, STDKEY_LCONTROL, STDKEY_Z}, 0x1a},
      {{STDKEY_RCONTROL, STDKEY_A}, 'a'},  // only the left Control counts
      {{STDKEY_LSHIFT, STDKEY_2}, 0x40},
      {{STDKEY_LSHIFT, STDKEY_QUOTE}, '"'},
      {{STDKEY_LCONTROL, STDKEY_OPENBRACE}, 0x1b},
      {{STDKEY_LSHIFT, STDKEY_MINUS}, '_'},
      {{STDKEY_RIGHT}, 0x15},
      {{STDKEY_A, STDKEY_B}, 'b'},  // two new keys in one frame: the later code
  };
  for (const Case& c : cases) {
    keys_.release_all();
    frame();
    for (int k : c.held) hold(k);
    EXPECT_EQ(frame(), c.character | 0x80) << "first key " << c.held[0];
  }
}

TEST_F(Apple2Keys, StrobeWriteClearsBit7AndCapsLockLightsLed1) {
  hold(STDKEY_Q);
  EXPECT_EQ(frame(), 'q' | 0x80);
  w(0xc010, 0);
  EXPECT_EQ(r(0xc000), 'q');
  frame();  // the next scan keeps only the strobe bit
  EXPECT_EQ(r(0xc000), 0);
  EXPECT_EQ(input_led_bits() & 0x400, 0x400) << "Caps Lock on by default: LED 1";
}

// --- image identification ---

TEST_F(Apple2Fixture, RomIdAcceptsTwoImgFilesOnly) {
  struct Case {
    std::string name, bytes;
    int id;
  } cases[] = {
      {"a.2mg", std::string("2IMG") + std::string(60, '\0'), 1},
      {"b.dsk", std::string(143360, '\0'), 0},
      {"c.2mg", "2IM", 0},
  };
  for (const Case& c : cases) {
    dir_.write(c.name, c.bytes);
    EXPECT_EQ(apple2_rom_id(c.name.c_str(), "apple2c"), c.id) << c.name;
  }
  EXPECT_EQ(apple2_rom_id("none.2mg", "apple2c"), 0);
}

}  // namespace
