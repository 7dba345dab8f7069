// The picture processor's registers and the mappers driven through their
// handlers, on a cartridge laid out in memory as the loader lays it out
// (PRG from region offset 0x10000, CHR in region 1) without a running machine:
// mapper writes as tables of (writes -> slots and pages), the PPU's toggles,
// read skip, mirroring stores, palette entries, scroll rules and its line
// interrupt.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "systems/nintendo/nes.h"
#include "systems/nintendo/nes_mappers.h"
#include "systems/nintendo/nes_ppu.h"

namespace {

// A cartridge of `prg` 16 KB and `chr` 8 KB banks, mapper `mapper`, reset.
class NesCartridge : public ::testing::Test {
 protected:
  // Points the machine and the picture processor's globals at buffers the fixture owns, so a test
  // can seed memory directly and inspect it after a register write. The cartridge itself is not
  // set up here: each test calls cart() for that, more than once if it needs a fresh reset.
  void SetUp() override {
    // A copy of the whole structure, taken before any field is changed, so that TearDown can put
    // everything back with one assignment.
    saved_ = *Machine;
    Machine->ports = ports_;
    Machine->pens = pens_.data();
    Machine->remapped_colortable = colortable_.data();
    // Colour i gets pen 100 + i, which keeps a colour-table entry that was set apart from one
    // still at its initial 0: colour 0x21 becomes pen 133.
    for (int i = 0; i < NES_COLOURS_FOR_TEST; ++i) pens_[size_t(i)] = uint16_t(100 + i);
    mem_opcode_element = 0;
    nes_ppu_memory = picture_.data();
    nes_sprite_ram = sprites_.data();
    for (int n = 0; n < 4; ++n) nes_nt_dirty[n] = dirty_[size_t(n)].data();
    set_ports(0, 0);
  }
  // The fixture's buffers die with the test, while the globals outlive it, so every pointer into
  // them is cleared. The inputs are updated last, after Machine is restored, so that they are
  // taken from the original ports again and not from ports_.
  void TearDown() override {
    nes_ppu_memory = nullptr;
    nes_sprite_ram = nullptr;
    for (uint8_t*& d : nes_nt_dirty) d = nullptr;
    nes_mapper_write = nullptr;
    nes_battery_ram = nes_pad_port1 = nes_pad_port2 = nullptr;
    // Banks count from 1 here: bank s shows nes_prg_slot[s - 1], the pairing the mapper test
    // checks.
    for (int i = 1; i <= 4; ++i) mem_bank_base[i] = nullptr;
    *Machine = saved_;
    inports_update();
  }
  // Builds the regions the way the loader would and resets both chips. The vectors are assigned
  // first because assign may move their storage, so pointers are taken afterwards. A second call
  // gives zeroed regions, but picture_ and sprites_ keep their contents, and a test that repeats
  // cart() must clear those itself if it matters.
  void cart(int mapper, int prg, int chr) {
    // 0x10000 bytes in front of the PRG and 0x4000 to spare behind it: one bank gives 0x18000
    // bytes with the PRG at 0x10000-0x13FFF.
    main_.assign(size_t(prg) * 0x4000 + 0x14000, 0);
    // One bank more than asked for, so that region 1 still has storage when chr is 0 and the
    // cartridge uses pattern RAM.
    vrom_.assign(size_t(chr + 1) * 0x2000, 0);
    vram_.assign(0x2000, 0);
    Machine->region_base[0] = main_.data();
    nes_battery_ram = main_.data() + 0x6000;
    nes_pad_port1 = main_.data() + 0x4016;
    nes_pad_port2 = main_.data() + 0x4017;
    Machine->region_size[0] = int(main_.size());
    Machine->region_base[1] = vrom_.data();
    Machine->region_size[1] = int(vrom_.size());
    Machine->region_base[2] = vram_.data();
    Machine->region_size[2] = int(vram_.size());
    nes_prg_banks = uint8_t(prg);
    nes_chr_banks = uint8_t(chr);
    nes_mapper = mapper;
    // The mapper number has to be in the catalogue, as the result of the search is dereferenced at
    // once.
    nes_mapper_write = nes_mapper_find(mapper)->write;
    nes_mirroring = NES_MIRROR_HORIZONTAL;
    nes_four_screen = 0;
    // Whole 512 KB units of PRG and CHR together, rounded down: 32 and 64 banks are 512 + 512 KB
    // and give 2, while 4 and 2 banks are 80 KB and give 0.
    MMC1_extended = mapper == 1 ? (prg * 16 + chr * 8) / 512 : 0;
    nes_ppu_reset();
    // Comes after the bank counts, since the reset layout depends on them: with 4 PRG banks MMC1
    // fixes 8 KB banks 6 and 7 at the top.
    nes_mapper_reset(mapper);
  }
  // Slots 1-4 as 8 KB bank numbers.
  static std::array<int, 4> slots() {
    // The slots hold byte offsets from the start of the PRG, so offset 0xC000 reads as 8 KB bank
    // 6.
    return {nes_prg_slot[0] / 0x2000, nes_prg_slot[1] / 0x2000, nes_prg_slot[2] / 0x2000, nes_prg_slot[3] / 0x2000};
  }
  // Pages are counted in tiles of 16 bytes, 64 to each 1 KB page. A page value of 512 therefore
  // means byte 0x2000 of the CHR, the start of 8 KB bank 1.
  static std::array<int, 8> pages() {
    std::array<int, 8> p{};
    for (int i = 0; i < 8; ++i) p[size_t(i)] = nes_vrom_page[i];
    return p;
  }
  // The "Renderer" (port 2) and "Split-Screen Fix" (port 3) settings.
  void set_ports(int renderer, int split) {
    // The indices are positions in ports_, where the port_start entries count too: 5 is the
    // "Renderer" entry and 7 the "Split-Screen Fix" entry. The new values are picked up by the
    // update that follows, so changing default_value alone is not enough.
    ports_[5].default_value = uint16_t(renderer);
    ports_[7].default_value = uint16_t(split);
    inports_update();
  }
  static void ppu_w(int reg, int data) { nes_ppu_register_w(reg, data); }
  static int ppu_r(int reg) { return nes_ppu_register_r(reg); }
  // Sets the picture address with its two writes, high byte first. The write toggle must be clear
  // on entry, as it is after a reset or a status read; otherwise the two halves would be taken the
  // wrong way round.
  static void address(int a) {
    ppu_w(6, a >> 8);
    ppu_w(6, a & 0xff);
  }

  // Must match the size of pens_, which SetUp fills up to this count.
  static constexpr int NES_COLOURS_FOR_TEST = 73;
  // Both pads hold A (bit 0); ports 2 and 3 are the settings.
  InputPort ports_[9] = {port_start(), port_dip_name(1, 1, "Pad 1 A"),  port_start(),
                         port_dip_name(1, 1, "Pad 2 A"), port_start(), port_dip_name(1, 0, "Renderer"),
                         port_start(), port_dip_name(1, 0, "Split-Screen Fix"), port_end()};
  std::array<uint16_t, 73> pens_{};
  std::array<uint16_t, 32> colortable_{};
  // The full 16 KB picture address space, so tests can use name-table and palette addresses such
  // as 0x2345 or 0x3F04 directly as indices.
  std::array<uint8_t, 0x4000> picture_{};
  std::array<uint8_t, 256> sprites_{};
  // One byte for each of the 32 x 30 tiles of the four name tables.
  std::array<std::array<uint8_t, 960>, 4> dirty_{};
  std::vector<uint8_t> main_, vrom_, vram_;
  MachineInstance saved_;
};

// --- mappers ---

struct MapperCase {
  const char* what;
  int mapper, prg, chr;
  // Applied in order, and the address picks the handler: cartridge RAM from 0x6000, mapper area
  // from 0x8000, expansion area below both.
  std::vector<std::pair<int, int>> writes;  // (CPU address, data)
  std::array<int, 4> slots;                 // 8 KB banks at 0x8000 ... 0xE000
  std::array<int, 8> pages;                 // nes_vrom_page; {-1} not checked
};

class NesMappers : public NesCartridge, public ::testing::WithParamInterface<MapperCase> {};

// Page i shows the CHR's own 1 KB number i, that is tile i * 64.
constexpr std::array<int, 8> IDENTITY = {0, 64, 128, 192, 256, 320, 384, 448};
// The remaining seven elements become 0, not -1, so a test for "unchecked" has to look at element
// 0.
constexpr std::array<int, 8> UNCHECKED = {-1};

// Plays the writes of one case after a reset and compares the resulting layout. It checks the slot
// offsets and also the bank pointers the processor reads through, so a mapper that updates one
// without the other fails.
TEST_P(NesMappers, WritesSetSlotsAndPages) {
  const MapperCase& c = GetParam();
  cart(c.mapper, c.prg, c.chr);
  // Handlers may print, as mapper 0 does when its area is written; the text is captured and
  // dropped to keep it out of the test log.
  testing::internal::CaptureStdout();
  for (auto [a, d] : c.writes) {
    // Each handler takes an offset from the start of its own area: 0xFFDE is passed as 0x7FDE,
    // 0x7FFD as 0x1FFD and 0x4504 as 0x0404.
    if (a >= 0x8000)
      nes_mapper_dispatch_w(a - 0x8000, d);
    else if (a >= 0x6000)
      nes_battery_ram_w(a - 0x6000, d);
    else
      nes_expansion_area_w(a - 0x4100, d);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(slots(), c.slots) << c.what;
  if (c.pages[0] >= 0) {
    EXPECT_EQ(pages(), c.pages) << c.what;
  }
  // Every slot lies inside the loaded PRG.
  for (int s : nes_prg_slot) EXPECT_LT(s, c.prg * 0x4000) << c.what;
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(mem_bank_base[s], main_.data() + NES_PRG_BASE + nes_prg_slot[s - 1]) << c.what;
}

// MMC1 takes a value one bit at a time, lowest bit first, and acts on the fifth write. Value 3
// becomes the data 1, 1, 0, 0, 0, all to the same address.
auto serial = [](int address, int value) {
  std::vector<std::pair<int, int>> w;
  for (int i = 0; i < 5; ++i) w.push_back({address, (value >> i) & 1});
  return w;
};
// Strings write sequences together in the order given, which matters for MMC1: a mode set by the
// first sequence governs how the next one is understood.
std::vector<std::pair<int, int>> join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The expected numbers follow from the bank sizes. A 16 KB bank n fills slots 2n and 2n + 1, a 32
// KB bank n starts at 4n. A CHR bank counts 64 tiles per KB: 8 KB bank 2 starts at 1024, 4 KB bank
// 3 at 768, 2 KB bank 3 at 384. Mapper 25 builds its page from two nibbles, 5 low and 1 high, so
// 0x15 * 64 = 1344. Numbers past the end wrap: mapper 16 asks for bank 0x30 of a two-bank PRG and
// stays at slots 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, NesMappers,
    ::testing::Values(
        MapperCase{"mapper 0: 16 KB PRG at both halves", 0, 1, 1, {}, {0, 1, 0, 1}, IDENTITY},
        MapperCase{"mapper 0: 0xFFDE maps 16 KB bank 3 high", 0, 4, 1, {{0xffde, 3}}, {0, 1, 6, 7}, IDENTITY},
        MapperCase{"MMC1 reset: first bank low, last fixed high", 1, 4, 2, {}, {0, 1, 6, 7}, IDENTITY},
        MapperCase{"MMC1: 1,0,0,0,0 to 0xE000 selects 16 KB bank 1", 1, 4, 2, serial(0xe000, 1), {2, 3, 6, 7},
                   IDENTITY},
        MapperCase{"MMC1: a reset write restarts the count", 1, 4, 2,
                   join({{{0xe000, 1}, {0xe000, 1}, {0x8000, 0x80}}, serial(0xe000, 2)}), {4, 5, 6, 7}, IDENTITY},
        MapperCase{"MMC1 32 KB mode: value 1 maps 16 KB banks 1 and 2", 1, 4, 2,
                   join({serial(0x8000, 0x00), serial(0xe000, 1)}), {2, 3, 4, 5}, IDENTITY},
        MapperCase{"MMC1 4 KB CHR", 1, 4, 2, join({serial(0x8000, 0x1c), serial(0xa000, 3), serial(0xc000, 1)}),
                   {0, 1, 6, 7}, {768, 832, 896, 960, 256, 320, 384, 448}},
        MapperCase{"MMC1 1024 KB block base stays inside the PRG", 1, 32, 64, serial(0xa000, 0x10), {32, 33, 62, 63},
                   UNCHECKED},
        MapperCase{"mapper 2: 16 KB bank low", 2, 8, 0, {{0x8000, 3}}, {6, 7, 14, 15}, IDENTITY},
        MapperCase{"mapper 3: 8 KB CHR", 3, 2, 4, {{0x8000, 2}}, {0, 1, 2, 3},
                   {1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472}},
        MapperCase{"mapper 3 on pattern RAM: CHR writes ignored", 3, 2, 0, {{0x8000, 2}}, {0, 1, 2, 3}, IDENTITY},
        MapperCase{"MMC3 reset", 4, 4, 1, {}, {6, 7, 6, 7}, IDENTITY},
        MapperCase{"MMC3: command 6 then a second 0x8001 write", 4, 4, 1, {{0x8000, 6}, {0x8001, 2}, {0x8001, 5}},
                   {2, 7, 6, 7}, IDENTITY},
        MapperCase{"MMC3: 0x40 moves the second-last bank to 0x8000", 4, 4, 1,
                   {{0x8000, 6}, {0x8001, 2}, {0x8000, 0x40}}, {6, 7, 6, 7}, IDENTITY},
        MapperCase{"MMC3: select_high sends command 6 to 0xC000", 4, 4, 1, {{0x8000, 0x46}, {0x8001, 1}},
                   {6, 7, 1, 7}, IDENTITY},
        MapperCase{"MMC3: inverted 2 KB and 1 KB CHR", 4, 4, 4, {{0x8000, 0x80}, {0x8001, 6}, {0x8000, 0x82}, {0x8001, 9}},
                   {6, 7, 6, 7}, {576, 64, 128, 192, 384, 448, 384, 448}},
        MapperCase{"mapper 7: 32 KB bank", 7, 4, 0, {{0x8000, 0x11}}, {4, 5, 6, 7}, IDENTITY},
        MapperCase{"MMC2 128 KB: bank 0 and the last three", 9, 8, 2, {}, {0, 13, 14, 15}, IDENTITY},
        MapperCase{"mapper 11: 32 KB and CHR", 11, 4, 4, {{0x8000, 0x21}}, {4, 5, 6, 7},
                   {1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472}},
        MapperCase{"mapper 15: 0x8004 does nothing", 15, 4, 0, {{0x8004, 0x81}}, {0, 1, 2, 3}, IDENTITY},
        MapperCase{"mapper 15: offset 0 with the half bit", 15, 4, 0, {{0x8000, 0x81}}, {3, 2, 5, 4}, IDENTITY},
        MapperCase{"mapper 16 wraps inside a small PRG", 16, 2, 4, {{0x8000, 0x30}}, {0, 1, 2, 3}, UNCHECKED},
        MapperCase{"mapper 18: nibbles 5 and 1 select bank 0x15", 18, 16, 1, {{0x8000, 0x05}, {0x8001, 0x01}},
                   {0x15, 1, 30, 31}, IDENTITY},
        MapperCase{"mapper 34: 32 KB through the cartridge RAM", 34, 4, 1, {{0x7ffd, 1}}, {4, 5, 6, 7}, IDENTITY},
        MapperCase{"mapper 66: 32 KB and CHR", 66, 4, 4, {{0x8000, 0x12}}, {4, 5, 6, 7},
                   {1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472}},
        MapperCase{"mapper 5 reset and mode 0", 5, 4, 1, {{0x5100, 0}, {0x5117, 2}}, {2, 3, 4, 5}, IDENTITY},
        MapperCase{"mapper 17 in the low area", 17, 4, 2, {{0x4504, 5}, {0x4517, 9}}, {5, 1, 6, 7},
                   {0, 64, 128, 192, 256, 320, 384, 576}},
        MapperCase{"mapper 7 on one 16 KB bank (32 KB mask 0)", 7, 1, 0, {{0x8000, 0x03}}, {0, 1, 0, 1}, IDENTITY},
        MapperCase{"mapper 8: CHR bank and 16 KB bank from d >> 3", 8, 4, 4, {{0x8000, 0x1a}}, {6, 7, 2, 3},
                   {1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472}},
        MapperCase{"MMC2: 8 KB at 0x8000, 4 KB low, high only for the latch it names", 9, 8, 2,
                   {{0xa000, 5}, {0xb000, 3}, {0xd000, 1}, {0xe000, 2}}, {5, 13, 14, 15},
                   {768, 832, 896, 960, 512, 576, 640, 704}},
        MapperCase{"MMC4: the last 32 KB, 8 KB at 0x8000", 10, 8, 2, {{0xa000, 2}}, {2, 13, 14, 15}, IDENTITY},
        MapperCase{"mapper 25: PRG and a nibble-built 1 KB page", 25, 4, 4,
                   {{0x8000, 3}, {0xa000, 4}, {0xb000, 5}, {0xb002, 1}}, {3, 4, 6, 7},
                   {1344, 64, 128, 192, 256, 320, 384, 448}},
        MapperCase{"mapper 26: 16 KB, 2 KB from d >> 1 and 1 KB pages", 26, 4, 4,
                   {{0x8000, 1}, {0x9000, 6}, {0xe000, 9}}, {2, 3, 6, 7}, {384, 448, 128, 192, 576, 320, 384, 448}},
        MapperCase{"mapper 33: two 8 KB slots, 2 KB from d, 1 KB pages", 33, 4, 4,
                   {{0x8000, 5}, {0x8001, 2}, {0x8002, 3}, {0xa003, 7}}, {5, 2, 6, 7},
                   {384, 448, 128, 192, 256, 320, 384, 448}},
        MapperCase{"mapper 64: command 6 to 0x8000, command 15 to 0xC000", 64, 4, 1,
                   {{0x8000, 0x06}, {0x8001, 2}, {0x8000, 0x0f}, {0x8001, 4}}, {2, 7, 4, 7}, IDENTITY},
        MapperCase{"mapper 65: two 8 KB slots and a 1 KB page", 65, 4, 4, {{0x8000, 3}, {0xa000, 5}, {0xb003, 9}},
                   {3, 5, 6, 7}, {0, 64, 128, 576, 256, 320, 384, 448}},
        MapperCase{"mapper 68: 16 KB and 2 KB pages", 68, 4, 4, {{0xf000, 1}, {0x8000, 5}}, {2, 3, 6, 7},
                   {640, 704, 128, 192, 256, 320, 384, 448}},
        MapperCase{"mapper 71: 16 KB bank low", 71, 4, 0, {{0xc000, 2}}, {4, 5, 6, 7}, IDENTITY},
        MapperCase{"mapper 78: CHR from d >> 4, 16 KB from d", 78, 4, 4, {{0x8000, 0x21}}, {2, 3, 6, 7},
                   {1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472}},
        MapperCase{"mapper 79: CHR through the cartridge RAM", 79, 2, 4, {{0x6100, 3}}, {0, 1, 2, 3},
                   {1536, 1600, 1664, 1728, 1792, 1856, 1920, 1984}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(NesCartridge, MapperZeroHintIsPrintedOnce) {
  cart(0, 2, 1);
  testing::internal::CaptureStdout();
  nes_mapper_dispatch_w(0x0000, 1);
  nes_mapper_dispatch_w(0x1000, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string hint = "This game is writing to the mapper area but no mapper is set.";
  // Must stop the test on failure: if the hint were absent, npos + 1 would wrap to 0, the second
  // search would find nothing either, and the check for a single hint would pass.
  ASSERT_NE(out.find(hint), std::string::npos);
  EXPECT_EQ(out.find(hint, out.find(hint) + 1), std::string::npos);
}

// MMC2: the data bytes 0xFD and 0xFE written through 0x2007 switch the
// latch, and with it the bank shown at pages 4-7.
TEST_F(NesCartridge, Mmc2LatchFollowsThePictureDataWritten) {
  cart(9, 8, 4);
  // Offset 0x6000 is CPU address 0xE000. The bank is accepted because the latch stands at 0xFE
  // after a reset.
  nes_mapper_dispatch_w(0x6000, 2);  // the latch-0xFE bank: 4 KB bank 2
  const struct {
    // The expected nes_vrom_page[4] after the write: 0 for the 0xFD bank, which is still bank 0,
    // and 2 * 256 = 512 for the 0xFE bank. The 0x12 in between shows that other data leaves the
    // latch alone.
    int data, latch_bank_page;
  } writes[] = {{0xfd, 0}, {0x12, 0}, {0xfe, 512}, {0xfd, 0}};
  address(0x2000);
  for (const auto& w : writes) {
    ppu_w(7, w.data);
    EXPECT_EQ(nes_vrom_page[4], w.latch_bank_page) << std::hex << w.data;
    // Pages 4-7 form one 4 KB bank, so page 7 lies three pages of 64 tiles after page 4.
    EXPECT_EQ(nes_vrom_page[7], w.latch_bank_page + 192) << std::hex << w.data;
  }
  // With the latch at 0xFD a write for the 0xFE bank is dropped.
  nes_mapper_dispatch_w(0x6000, 3);
  // Had the write been taken, bank 3 would show here as 768.
  EXPECT_EQ(nes_vrom_page[4], 0);
}

TEST_F(NesCartridge, Mapper5StatusReadsOnTheIrqLine) {
  cart(5, 4, 1);
  // 0x5203 names the line to compare with, and the status at 0x5204 reads 0x80 while the picture
  // is on that line.
  nes_expansion_area_w(0x5203 - 0x4100, 100);
  nes_ppu.ppu_scanline = 100;
  EXPECT_EQ(nes_expansion_area_r(0x5204 - 0x4100), 0x80);
  nes_ppu.ppu_scanline = 101;
  // Off the line the status comes from a generated sequence, so no fixed value is expected.
  // Seeding again with the same number must repeat the same first read.
  nes_mapper5_seed(1);
  const int a = nes_expansion_area_r(0x5204 - 0x4100);
  nes_mapper5_seed(1);
  EXPECT_EQ(nes_expansion_area_r(0x5204 - 0x4100), a);  // the seedable sequence
}

// --- joypads ---

// Each pad's reads after a strobe: A (held, 0x41), then 0x40 for the seven
// others. A port byte with bit 0 set followed by exactly 0 restarts a pad,
// and each port its own pad.
TEST_F(NesCartridge, JoypadStrobesRestartOnlyTheirOwnPad) {
  const struct {
    const char* what;
    std::vector<int> strobe1, strobe2;  // values written to 0x4016 / 0x4017
    bool pad1_restarts, pad2_restarts;
  } cases[] = {
      {"1 then 0 to 0x4016", {1, 0}, {}, true, false},
      {"1 then 0 to 0x4017", {}, {1, 0}, false, true},
      {"0x01 then 0x02 to 0x4016", {1, 2}, {}, false, false},
      // A read leaves the bit it returned in the port byte: after reading a
      // held A, a 0 alone restarts the pad.
      {"0 alone to 0x4016 after A read 1", {0}, {}, true, false},
  };
  for (const auto& c : cases) {
    cart(0, 1, 0);
    // The bit counters are globals that cart() does not set in its own code, so both pads are put
    // back to button A for every case.
    nes_pad1_bit = nes_pad2_bit = 0;
    main_[0x4016] = main_[0x4017] = 0;
    // The first read of each pad returns A and moves on to B. That makes the later reads telling:
    // a pad that restarted gives A again (0x41), one that did not gives B, which is not held
    // (0x40).
    EXPECT_EQ(nes_joypad1_r(0), 0x41) << c.what;
    EXPECT_EQ(nes_joypad2_r(0), 0x41) << c.what;
    for (int d : c.strobe1) nes_joypad_strobe_w(0, d);
    for (int d : c.strobe2) nes_joypad2_w(0, d);
    EXPECT_EQ(nes_joypad1_r(0), c.pad1_restarts ? 0x41 : 0x40) << c.what;
    EXPECT_EQ(nes_joypad2_r(0), c.pad2_restarts ? 0x41 : 0x40) << c.what;
  }
}

TEST_F(NesCartridge, NinthReadAfterAStrobeIsButtonAAgain) {
  cart(0, 1, 0);
  nes_joypad_strobe_w(0, 1);
  nes_joypad_strobe_w(0, 0);
  std::vector<int> reads;
  // Eight reads go through the buttons and the ninth wraps to the first, so a program reading on
  // sees the sequence start over.
  for (int i = 0; i < 9; ++i) reads.push_back(nes_joypad1_r(0));
  EXPECT_EQ(reads, (std::vector<int>{0x41, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x41}));
}

// --- picture processor ---

TEST_F(NesCartridge, ReadAfterAnAddressWriteIsSkippedOnce) {
  cart(0, 1, 0);
  picture_[0x2345] = 0x11;
  picture_[0x2346] = 0x22;
  address(0x2345);
  // The skipped read returns 0 and must leave the address where it is; the reads after it return
  // the data and step on by one.
  EXPECT_EQ(ppu_r(7), 0);
  EXPECT_EQ(nes_ppu.PPU_Addr, 0x2345);
  EXPECT_EQ(ppu_r(7), 0x11);
  EXPECT_EQ(ppu_r(7), 0x22);
}

TEST_F(NesCartridge, ChrRomReadsGoThroughThePageTable) {
  cart(3, 1, 2);
  vrom_[0x2000 + 5] = 0x77;  // CHR bank 1, byte 5
  // Bank 1 makes page 0 start at tile 512, so picture address 0x0005 leads to CHR byte 512 * 16 +
  // 5 = 0x2005.
  nes_mapper_dispatch_w(0, 1);
  address(0x0005);
  // Uses up the read that is skipped after an address write.
  ppu_r(7);
  EXPECT_EQ(ppu_r(7), 0x77);
}

TEST_F(NesCartridge, StatusReadsKeepTheVerticalBlankAndClearTheToggles) {
  cart(0, 1, 0);
  nes_ppu.PPU_Status = 0xc0;
  // Leaves an address pair half written. Unless the status read clears the toggle, the 0x23 below
  // would count as the low byte and complete 0x2123 instead of starting 0x2345.
  ppu_w(6, 0x21);  // the address toggle is now set
  EXPECT_EQ(ppu_r(2), 0xc0);
  EXPECT_EQ(ppu_r(2), 0x80);
  ppu_w(6, 0x23);  // a first write again: the high byte
  ppu_w(6, 0x45);
  EXPECT_EQ(nes_ppu.PPU_Addr, 0x2345);
}

TEST_F(NesCartridge, VerticalScrollOnlyOutsideTheVisibleLines) {
  cart(0, 1, 0);
  struct {
    int line, value, stored;
  } cases[] = {{100, 0x20, 0}, {250, 0x20, 0x20}, {250, 0xf0, -16}};
  for (const auto& c : cases) {
    nes_ppu.ppu_scanline = c.line;
    // Two writes for each case, x then y, leave the toggle clear for the next one. The x value is
    // taken on visible lines as well.
    ppu_w(5, 7);  // x
    ppu_w(5, c.value);
    EXPECT_EQ(nes_ppu.PPU_Scroll_Y, c.stored) << c.line << " " << c.value;
    EXPECT_EQ(nes_ppu.PPU_Scroll_X, 7);
  }
}

TEST_F(NesCartridge, SplitFixMakesAMidFrameAddressTheScroll) {
  for (int fix : {0, 1}) {
    cart(0, 1, 0);
    set_ports(0, fix);
    nes_ppu.ppu_scanline = 100;
    nes_ppu.ppu_lines_since_split = 100;
    // The low ten bits, 0x043, are row 2 * 32 + column 3, which gives x = 3 * 8 = 24. Fine y comes
    // from bits 12 and 13, so y = 2 * 8 + 2 = 18.
    address(0x2c43);  // table 0x2C00, row 2 column 3, fine y 2
    EXPECT_EQ(nes_ppu.PPU_Addr, 0x2c43);
    EXPECT_EQ(nes_ppu.PPU_Scroll_X, fix ? 24 : 0);
    EXPECT_EQ(nes_ppu.PPU_Scroll_Y, fix ? 2 * 8 + 2 : 0);
    EXPECT_EQ(nes_ppu.PPU_name_table, fix ? 0x2c00 : 0x2000);
    // Taking the address as a split restarts the count of lines; with the fix off the count stays
    // as set above.
    EXPECT_EQ(nes_ppu.ppu_lines_since_split, fix ? 0 : 100);
  }
}

TEST_F(NesCartridge, SpriteAddressWrapsAfter256Writes) {
  cart(0, 1, 0);
  ppu_w(3, 0);
  for (int i = 0; i < 256; ++i) ppu_w(4, i);
  // The 257th write lands on byte 0 again and replaces the 0 stored by the first one, leaving the
  // address at 1.
  ppu_w(4, 0xaa);
  EXPECT_EQ(sprites_[0], 0xaa);
  EXPECT_EQ(sprites_[255], 0xff);
  EXPECT_EQ(nes_ppu.ppu_sprite_addr, 1);
}

TEST_F(NesCartridge, PaletteWritesSetTheColourTable) {
  cart(0, 1, 0);
  address(0x3f10);
  ppu_w(7, 0x21);  // the background colour: every pen-0 entry
  ppu_w(7, 0x16);  // entry 0x11
  address(0x3f04);
  ppu_w(7, 0x30);  // a multiple of 4 other than 0: no entry
  EXPECT_EQ(nes_ppu.ppu_background_colour, 0x21);
  // Includes entry 4, so the write of 0x30 to 0x3F04 has reached picture memory without disturbing
  // the background colour there.
  for (int e = 0; e < 32; e += 4) EXPECT_EQ(colortable_[size_t(e)], 100 + 0x21) << e;
  EXPECT_EQ(colortable_[0x11], 100 + 0x16);
  EXPECT_EQ(picture_[0x3f04], 0x30);
}

TEST_F(NesCartridge, NameTableWritesAreMirrored) {
  struct {
    // The address that must receive the copy, or -1 where the four tables are separate and neither
    // neighbour may change.
    int mirroring, four_screen, renderer, mirror;
  } cases[] = {{NES_MIRROR_VERTICAL, 0, 0, 0x2800},
               {NES_MIRROR_HORIZONTAL, 0, 0, 0x2400},
               {NES_MIRROR_VERTICAL, 0, 1, 0x2800},
               {NES_MIRROR_VERTICAL, 1, 0, -1}};
  for (const auto& c : cases) {
    cart(0, 1, 0);
    // cart() does not clear picture memory, and a 0x5A copied in an earlier case would look like
    // an unwanted copy in this one.
    picture_.fill(0);
    set_ports(c.renderer, 0);
    nes_mirroring = c.mirroring;
    nes_four_screen = c.four_screen;
    address(0x2000);
    ppu_w(7, 0x5a);
    EXPECT_EQ(picture_[0x2000], 0x5a);
    EXPECT_EQ(picture_[0x2800], c.mirror == 0x2800 ? 0x5a : 0) << c.mirroring << c.renderer << c.four_screen;
    EXPECT_EQ(picture_[0x2400], c.mirror == 0x2400 ? 0x5a : 0) << c.mirroring << c.renderer << c.four_screen;
  }
}

TEST_F(NesCartridge, PatternRamWritesMarkTheirTiles) {
  cart(0, 1, 0);
  address(0x0123);
  ppu_w(7, 0x99);
  EXPECT_EQ(vram_[0x123], 0x99);
  // A tile takes 16 bytes, so address 0x0123 belongs to tile 0x12.
  EXPECT_EQ(nes_tile_dirty[0x12], 1);
}

TEST_F(NesCartridge, LineInterruptCountsTheFrame) {
  cart(4, 4, 1);
  ppu_w(0, 0x80);  // NMI on
  // MMC3 counter 3 with IRQs on: the IRQ on the third visible line.
  nes_mapper_dispatch_w(0x4000, 3);
  nes_mapper_dispatch_w(0x6001, 0);
  std::vector<int> codes;
  // One call stands for one line, so codes[n] is what line n raised, and the whole loop is exactly
  // one frame.
  for (int line = 0; line < NES_LINES; ++line) codes.push_back(nes_scanline_interrupt());
  EXPECT_EQ(codes[0], M6502_INT_NONE);
  EXPECT_EQ(codes[1], M6502_INT_NONE);
  EXPECT_EQ(codes[2], M6502_INT_IRQ);
  EXPECT_EQ(codes[3], M6502_INT_NONE);
  // The NMI of the vertical blank at line 242, once.
  for (int line = 3; line < NES_LINES; ++line)
    EXPECT_EQ(codes[size_t(line)], line == 242 ? M6502_INT_NMI : M6502_INT_NONE) << line;
  // After the last line the count has wrapped for the next frame and the vertical blank flag is
  // down again.
  EXPECT_EQ(nes_ppu.ppu_scanline, 0);
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_VBLANK, 0);
}

// The pattern memory is all zeros here, so the flag has to come from the line reached and not from
// any overlap of visible pixels.
TEST_F(NesCartridge, SpriteZeroFlagAtItsLine) {
  cart(0, 1, 0);
  sprites_[0] = 50;
  for (int line = 0; line < 57; ++line) nes_scanline_interrupt();
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_SPRITE0, 0);
  nes_scanline_interrupt();  // line 57 = Y + 7
  EXPECT_EQ(nes_ppu.PPU_Status & PPU_STATUS_SPRITE0, PPU_STATUS_SPRITE0);
}

}  // namespace
