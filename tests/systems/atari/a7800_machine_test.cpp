// Atari 7800 driver: A78 identification and loading (with the refusals of
// bad images), the BIOS switch and its lock, the TIA register image, the RAM
// mirrors through the memory map, and the button, joystick and console
// switch reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "a7800_fixture.h"
#include "core/image_problem.h"
#include "input/input.h"

namespace {

// An A78 image: the header with `magic`, `length` and `flags`, then `data`
// bytes of cartridge (byte i = i * 7 + 3, the last 4 KB of `length` 0xC5).
std::vector<uint8_t> a78(const char* magic, uint32_t length, int data, uint8_t flags = 0) {
  std::vector<uint8_t> f(A78_HEADER_SIZE, 0);
  f[0] = 1;
  for (int i = 0; magic[i] && i < 9; i++) f[A78_MAGIC_AT + i] = uint8_t(magic[i]);
  for (int i = 0; i < 4; i++) f[A78_LENGTH_AT + i] = uint8_t(length >> (24 - 8 * i));
  f[A78_FLAGS_AT] = flags;
  const int top = int(length) - A7800_TOP_SIZE;
  for (int i = 0; i < data; i++) f.push_back(uint8_t(i >= top && i < int(length) ? 0xc5 : i * 7 + 3));
  return f;
}

class A7800Machine : public A7800Fixture {
 protected:
  void load(const std::string& name, const std::vector<uint8_t>& image) {
    dir_.write(name, image);
    run_options.rom_names[0] = name;
  }
  // The BIOS as the ROM list places it: 0xB1 throughout.
  void place_bios() { std::fill(rom() + A7800_TOP, rom() + 0x10000, 0xb1); }
};

TEST_F(A7800Machine, IdentifiesImagesByTheirHeaderSignature) {
  dir_.write("good.a78", a78("ATARI7800", 0x4000, 0));
  dir_.write("digit.a78", a78("ATARI7801", 0x4000, 0));  // off by one digit
  dir_.write("short.a78", std::vector<uint8_t>(100, 0));
  const struct {
    const char* name;
    int expected;
  } cases[] = {{"good.a78", 1}, {"digit.a78", 0}, {"short.a78", 0}, {"missing.a78", 0}, {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(a7800_id_rom(c.name, "a7800"), c.expected) << c.name;
  EXPECT_NE(log_.text().find("IDROM\n"), std::string::npos);
}

TEST_F(A7800Machine, CartridgeEndsAtTheTopAndTheBiosStaysAtF000) {
  place_bios();
  load("32k.a78", a78("ATARI7800", 0x8000, 0x8000 + 100, 0x01));  // longer files are cut at the length
  ASSERT_EQ(a7800_load_rom(), 0);
  EXPECT_EQ(rom()[0x7fff], 0);  // 0x4000-0x7FFF keep the cleared region
  EXPECT_EQ(rom()[0x4000], 0);
  EXPECT_EQ(rom()[0x8000], 3);
  EXPECT_EQ(rom()[0xefff], uint8_t(0x6fff * 7 + 3));
  EXPECT_EQ(rom()[0xf000], 0xb1);  // the BIOS back in place
  EXPECT_EQ(rom()[0xffff], 0xb1);
  EXPECT_EQ(region_[0x10000], 0xee);
  EXPECT_EQ(a7800_state.cart_top[0], 0xc5);
  EXPECT_EQ(a7800_state.bios[0xfff], 0xb1);
  EXPECT_EQ(a7800_state.pokey_flag, 1);
  EXPECT_NE(log_.text().find("Cart length: 8000\n"), std::string::npos);
}

TEST_F(A7800Machine, BadImagesAreRefusedWithTheirReason) {
  const struct {
    const char* name;
    std::vector<uint8_t> image;  // empty: no file
    const char* reason;
  } cases[] = {
      {"missing.a78", {}, "missing.a78: no such file\n"},
      {"long.a78", a78("ATARI7800", 0xc001, 0xc001), "the header's cartridge length 0xC001 is above 48 KB (0xC000)"},
      {"cut.a78", a78("ATARI7800", 0x4000, 0x3fff), "16383 bytes of cartridge data, shorter than the header's length 0x4000"},
      {"stub.a78", std::vector<uint8_t>(60, 1), "stub.a78: shorter than the 128-byte A78 header\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image_problem_clear();
    if (!c.image.empty()) dir_.write(c.name, c.image);
    run_options.rom_names[0] = c.name;
    EXPECT_EQ(a7800_load_rom(), 1);
    EXPECT_NE(image_problem_line().find(c.reason), std::string::npos) << image_problem_line();
  }
  EXPECT_NE(log_.text().find("A7800 - Unable to locate cartridge: missing.a78\n"), std::string::npos);
  // The largest cartridge loads: 48 KB from 0x4000.
  load("48k.a78", a78("ATARI7800", 0xc000, 0xc000));
  EXPECT_EQ(a7800_load_rom(), 0);
  EXPECT_EQ(rom()[0x4000], 3);
}

TEST_F(A7800Machine, NoCartridgeRunsTheBiosAlone) {
  place_bios();
  run_options.rom_names[0] = "";
  ASSERT_EQ(a7800_load_rom(), 0);
  EXPECT_NE(log_.text().find("A7800 - warning: no cartridge specified!\n"), std::string::npos);
  EXPECT_EQ(a7800_state.cart_top[0], 0xb1);  // the switch then shows the BIOS itself
  EXPECT_EQ(rom()[0xf000], 0xb1);
}

TEST_F(A7800Machine, RegisterOneSwitchesTheTopUntilLocked) {
  place_bios();
  load("16k.a78", a78("ATARI7800", 0x4000, 0x4000));
  ASSERT_EQ(a7800_load_rom(), 0);
  a7800_init_machine();
  const struct {
    int data;
    uint8_t top;  // the byte at 0xF000 after the write
  } steps[] = {{0x04, 0xc5}, {0x00, 0xb1}, {0x05, 0xc5}, {0x00, 0xc5}, {0x01, 0xc5}, {0x04, 0xc5}};
  for (const auto& s : steps) {
    a7800_tia_port_w(1, s.data);
    EXPECT_EQ(rom()[0xf000], s.top) << "after 0x" << std::hex << s.data;
  }
  a7800_init_machine();  // a machine init lifts the lock
  a7800_tia_port_w(1, 0x00);
  EXPECT_EQ(rom()[0xf000], 0xb1);
}

TEST_F(A7800Machine, TiaWritesLandInTheRegisterImage) {
  ASSERT_TRUE(mem_setup_cpus());
  mem_switch_to_cpu(0);
  bus16_write_byte(0x0015, 0x04);  // AUDC0
  bus16_write_byte(0x0119, 0x0f);  // AUDV0 through the mirror at 0x0100
  bus16_write_byte(0x0300, 0x5a);
  EXPECT_EQ(rom()[0x15], 0x04);
  EXPECT_EQ(rom()[0x19], 0x0f);
  EXPECT_EQ(rom()[0x00], 0x5a);
}

TEST_F(A7800Machine, RamMirrorsReachTheSameBytes) {
  ASSERT_TRUE(mem_setup_cpus());
  mem_switch_to_cpu(0);
  rom()[0x2050] = 0x11;
  rom()[0x2150] = 0x22;
  rom()[0x27ff] = 0x33;
  const struct {
    int address, expected;
  } reads[] = {{0x0050, 0x11}, {0x2850, 0x11}, {0x3050, 0x11}, {0x3850, 0x11}, {0x0150, 0x22},
               {0x2fff, 0x33}, {0x3fff, 0x33}};
  for (const auto& r : reads) EXPECT_EQ(bus16_read_byte(r.address), r.expected) << std::hex << r.address;
  bus16_write_byte(0x00ff, 0x44);  // zero page mirror
  bus16_write_byte(0x01ff, 0x55);  // stack page mirror
  bus16_write_byte(0x3900, 0x66);  // 2 KB block mirror
  bus16_write_byte(0x0490, 0x77);  // the RIOT's RAM
  EXPECT_EQ(rom()[0x20ff], 0x44);
  EXPECT_EQ(rom()[0x21ff], 0x55);
  EXPECT_EQ(rom()[0x2100], 0x66);
  EXPECT_EQ(bus16_read_byte(0x2100), 0x66);
  EXPECT_EQ(rom()[0x0490], 0x77);
  bus16_write_byte(0x8000, 0x99);  // the cartridge is read-only
  EXPECT_EQ(rom()[0x8000], 0);
}

TEST_F(A7800Machine, ButtonsReadAtTiaOffsetsEightToThirteen) {
  use_inputs();
  const int p1_fire1 = HeldKeys::key_of(IPT_FIRE1), p1_fire2 = HeldKeys::key_of(IPT_FIRE2);
  const int p2_fire1 = HeldKeys::key_of(IPT_FIRE1 | IPF_P2);
  const struct {
    std::vector<int> keys;
    int reads[6];  // offsets 8-13
  } cases[] = {
      {{}, {0, 0, 0, 0, 0x80, 0x80}},
      {{p1_fire1}, {0x80, 0, 0, 0, 0, 0x80}},
      {{p1_fire2}, {0, 0x80, 0, 0, 0, 0x80}},
      {{p2_fire1}, {0, 0, 0x80, 0, 0x80, 0}},
      {{p1_fire1, p2_fire1}, {0x80, 0, 0x80, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    keys_.release_all();
    for (int k : c.keys) keys_.held.insert(k);
    input_frame();
    for (int i = 0; i < 6; i++) EXPECT_EQ(a7800_tia_port_r(8 + i), c.reads[i]) << "offset " << 8 + i;
  }
  EXPECT_EQ(a7800_tia_port_r(0x0e), 0xff);
  EXPECT_NE(log_.text().find("undefined TIA read e\n"), std::string::npos);
}

TEST_F(A7800Machine, RiotReadsTheJoysticksAndConsoleSwitches) {
  use_inputs();
  input_frame();
  EXPECT_EQ(a7800_riot_port_r(0), 0xff);
  EXPECT_EQ(a7800_riot_port_r(2), 0xff);
  keys_.held.insert(HeldKeys::key_of(IPT_STICK_RIGHT));
  keys_.held.insert(HeldKeys::raw(STDKEY_S));
  input_frame();
  EXPECT_EQ(a7800_riot_port_r(0), 0x7f);  // player 1 right: bit 7, active low
  EXPECT_EQ(a7800_riot_port_r(2), 0xfd);  // Start
  keys_.release_all();
  keys_.held.insert(HeldKeys::raw(STDKEY_R));
  input_frame();
  EXPECT_EQ(a7800_riot_port_r(2), 0xfe);  // Reset
  EXPECT_EQ(a7800_riot_port_r(1), 0xff);
  EXPECT_NE(log_.text().find("undefined RIOT read 1\n"), std::string::npos);
}

}  // namespace
