// The mappers driven through their handlers on the tests' cartridge: mapper
// writes as a table of (writes -> slots and pages), the console hint, the
// MMC2 latch and mapper 5's status read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "systems/nintendo/nes_fixture.h"

namespace {

// Runs each cartridge mapper's register handlers directly, with no CPU or frame running, and
// checks which PRG and CHR banks end up visible. A table row passes from its cartridge sizes
// through cart(), then its writes in order, to the slots and pages compared at the end. Separate
// tests cover behaviour a final bank layout cannot show: printed output, a latch moved by picture
// data, and a register read. Handler state is global, so cart() has to come before any handler
// call.
struct MapperCase {
  const char* what;
  // prg counts 16 KB banks and chr 8 KB banks, while slots count 8 KB: prg 4 gives slot values 0
  // to 7, with 6 and 7 the last 16 KB. Rows with chr 0 stand for boards with pattern RAM.
  int mapper, prg, chr;
  std::vector<std::pair<int, int>> writes;  // (CPU address, data)
  std::array<int, 4> slots;                 // 8 KB banks at 0x8000 ... 0xE000
  std::array<int, 8> pages;                 // nes_vrom_page; {-1} not checked
};

// The parameter interface is added here and not in NesCartridge, so the plain TEST_F cases below
// can use the same fixture without a row.
class NesMappers : public NesCartridge, public ::testing::WithParamInterface<MapperCase> {};

// Page values count 16-byte tiles, so 1 KB is 64 and an 8 KB bank is 512. CHR bank 0 in order
// reads 0, 64 ... 448; 8 KB bank 2 starts at 1024.
constexpr std::array<int, 8> IDENTITY = {0, 64, 128, 192, 256, 320, 384, 448};
// Only the first element is -1, the rest are 0. The test looks at element 0 alone to decide
// whether to compare pages.
constexpr std::array<int, 8> UNCHECKED = {-1};

// Only the state after the last write is compared, so a row that must prove an intermediate step
// needs a row of its own.
TEST_P(NesMappers, WritesSetSlotsAndPages) {
  const MapperCase& c = GetParam();
  cart(c.mapper, c.prg, c.chr);
  // Keeps handler messages out of the test log. gtest allows one stdout capture at a time, so it
  // must be ended before another test starts one.
  testing::internal::CaptureStdout();
  for (auto [a, d] : c.writes) {
    // The handlers take offsets from the start of their area, not CPU addresses: 0xFFDE becomes
    // 0x7FDE, 0x7FFD becomes 0x1FFD and 0x4504 becomes 0x0404. A row must not use an address below
    // 0x4100, which would give a negative offset.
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
  // The slot numbers are only bookkeeping; the CPU reads through mem_bank_base. Banks 1 to 4 pair
  // with slots 0 to 3, so this catches a handler that updates one without the other.
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(mem_bank_base[s], main_.data() + NES_PRG_BASE + nes_prg_slot[s - 1]) << c.what;
}

// MMC1 takes a register value one bit per write, lowest bit first, and acts on the fifth. Value 14
// (01110 binary) is sent as 0, 1, 1, 1, 0; bits above the fifth are lost.
auto serial = [](int address, int value) {
  std::vector<std::pair<int, int>> w;
  for (int i = 0; i < 5; ++i) w.push_back({address, (value >> i) & 1});
  return w;
};
// Keeps the parts in argument order, which matters because a mode or reset write changes what the
// serial writes around it do.
std::vector<std::pair<int, int>> join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A 16 KB bank n appears as slots 2n and 2n+1, so MMC1 bank 2 reads 4, 5. In the inverted MMC3
// row, value 6 gives pages 384 and 448 at 4 and 5, and value 9 gives 576 at page 0. Mapper 25
// joins nibbles 5 and 1 into 0x15, and 21 * 64 is 1344. Tests are named by index because gtest
// names cannot hold the spaces and punctuation of the descriptions; inserting a row renumbers
// those after it.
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
        MapperCase{"MMC1 256 KB with pattern RAM: bank 14 at 0x8000", 1, 16, 0, serial(0xe000, 14),
                   {28, 29, 30, 31}, IDENTITY},
        MapperCase{"MMC1 256 KB with pattern RAM: a CHR write moves no PRG", 1, 16, 0,
                   join({serial(0xe000, 5), serial(0xa000, 0x10), serial(0xc000, 0x10)}), {10, 11, 30, 31}, IDENTITY},
        MapperCase{"MMC1: a mode write remaps with the PRG value held", 1, 16, 0,
                   join({serial(0xe000, 7), serial(0x8000, 0x0a)}), {0, 1, 14, 15}, IDENTITY},
        MapperCase{"MMC1: a reset write fixes the last bank at 0xC000 again", 1, 16, 0,
                   join({serial(0x8000, 0x0a), serial(0xe000, 3), {{0x8000, 0x80}}}), {6, 7, 30, 31}, IDENTITY},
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
  // Offsets 0x0000 and 0x1000 are CPU addresses 0x8000 and 0x9000; two different addresses show
  // that the hint is not repeated per address.
  nes_mapper_dispatch_w(0x0000, 1);
  nes_mapper_dispatch_w(0x1000, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string hint = "This game is writing to the mapper area but no mapper is set.";
  ASSERT_NE(out.find(hint), std::string::npos);
  // Searches again from one character past the first hit. The ASSERT before it is needed: with no
  // hit, npos + 1 wraps to 0 and this check would pass on empty output.
  EXPECT_EQ(out.find(hint, out.find(hint) + 1), std::string::npos);
}

// MMC2: the data bytes 0xFD and 0xFE written through 0x2007 switch the
// latch, and with it the bank shown at pages 4-7.
TEST_F(NesCartridge, Mmc2LatchFollowsThePictureDataWritten) {
  // Four 8 KB CHR banks make eight 4 KB banks, so banks 2 and 3 used below both exist.
  cart(9, 8, 4);
  nes_mapper_dispatch_w(0x6000, 2);  // the latch-0xFE bank: 4 KB bank 2
  const struct {
    // The page expected at 4 is the 4 KB bank times 256: bank 2 gives 512. The bank for latch 0xFD
    // is never written and stays 0. The 0x12 entry shows that other data leaves the latch alone.
    int data, latch_bank_page;
  } writes[] = {{0xfd, 0}, {0x12, 0}, {0xfe, 512}, {0xfd, 0}};
  // Points the picture address at the name tables once; the data writes then advance it
  // themselves.
  address(0x2000);
  for (const auto& w : writes) {
    ppu_w(7, w.data);
    EXPECT_EQ(nes_vrom_page[4], w.latch_bank_page) << std::hex << w.data;
    // Page 7 lies three 1 KB pages after page 4, 3 * 64 = 192, which shows that the whole 4 KB
    // moved.
    EXPECT_EQ(nes_vrom_page[7], w.latch_bank_page + 192) << std::hex << w.data;
  }
  // With the latch at 0xFD a write for the 0xFE bank is dropped.
  nes_mapper_dispatch_w(0x6000, 3);
  // The last data byte was 0xFD, so the page stays 0; had the write taken effect at once, it would
  // be 3 * 256 = 768.
  EXPECT_EQ(nes_vrom_page[4], 0);
}

TEST_F(NesCartridge, Mapper5StatusReadsOnTheIrqLine) {
  cart(5, 4, 1);
  // Sets the line to compare with to 100. The scanline is then assigned by hand, since no frame
  // runs here.
  nes_expansion_area_w(0x5203 - 0x4100, 100);
  nes_ppu.ppu_scanline = 100;
  EXPECT_EQ(nes_expansion_area_r(0x5204 - 0x4100), 0x80);
  nes_ppu.ppu_scanline = 101;
  // Off the chosen line the read draws from a seeded sequence. Seeding again before the second
  // read restarts it, so both reads must agree; the value itself is left unchecked.
  nes_mapper5_seed(1);
  const int a = nes_expansion_area_r(0x5204 - 0x4100);
  nes_mapper5_seed(1);
  EXPECT_EQ(nes_expansion_area_r(0x5204 - 0x4100), a);  // the seedable sequence
}

}  // namespace
