// The CPC's gate array, port decoder, CRTC register file, 8255 and renderer,
// driven from inside a running machine (the test snapshot's, so that RAM
// and the ROM fillers are known): the banks each gate-array byte gives, the
// devices each port reaches, the register masks, the 8255's control word,
// the inks and the three screen modes, the start-address wrap and drawing
// clipped to the bitmap for any register values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/memory.h"
#include "harness/system_run.h"
#include "systems/amstrad/amstrad.h"
#include "systems/amstrad/cpc_images.h"

namespace fs = std::filesystem;
namespace img = cpc_images;

namespace {

constexpr uint32_t BLACK = 0x000000, WHITE = 0xffffff, RED = 0xff0000, BLUE = 0x000080;
constexpr uint8_t LOWER_LAST = 0xff;  // the diagnostics ROM's padding at 3FFFh

// The program has drawn its picture and set its tone by then (its fill of
// the screen takes some 5 frames).
constexpr int SETTLED = 8;

// Runs the test snapshot on `system` and calls `at_frame[n]` at the end of
// frame SETTLED + n with CPU 0 entered; false when the machine did not run.
bool run_with(const std::string& system, const std::vector<std::pair<int, std::function<void()>>>& at_frame,
              int frames = 6) {
  SystemRun run(system);
  const std::string lower = img::diagnostics_rom(CPC_DIAG_ROM);
  const fs::path dir = fs::path(run.rom_dir()) / system;
  fs::create_directories(dir);
  if (system == "kccomp") {
    img::write_file(dir / "kccos.rom", lower.empty() ? img::filler(char(0xff)) : lower);
    img::write_file(dir / "kccbas.rom", img::filler(img::BASIC_FILL));
  } else {
    img::write_file(dir / "cpc6128.rom", (lower.empty() ? img::filler(char(0xff)) : lower) + img::filler(img::BASIC_FILL));
    img::write_file(dir / "cpcados.rom", img::filler(img::DISK_FILL));
  }
  const fs::path sna = fs::path(run.rom_dir()) / "test.sna";
  img::write_file(sna, img::snapshot(img::read_file(CPC_PROGRAM)));
  run.image(sna.string());
  run.each_frame([&](int n) {
    for (const auto& [frame, fn] : at_frame) {
      if (SETTLED + frame != n) continue;
      const int previous = cpu_enter(0);
      fn();
      cpu_leave(0, previous);
    }
  });
  const bool ok = run.run(SETTLED + frames);
  EXPECT_TRUE(ok) << run.output();
  return ok;
}

// The bytes at the last address of each quarter, as the CPU reads them.
std::vector<int> quarter_reads() {
  std::vector<int> v;
  for (int q = 0; q < 4; ++q) v.push_back(bus16_read_byte(0x4000 * q + 0x3fff));
  return v;
}

// Marks the last byte of every RAM block with E0h + block.
void mark_blocks() {
  for (int b = 0; b < 8; ++b) amstrad_ram_mutable()[img::BLOCK * b + 0x3fff] = uint8_t(0xe0 + b);
}

TEST(CpcMachine, GateArrayBytesGiveTheirBanks) {
  const uint8_t B = uint8_t(img::BASIC_FILL), D = uint8_t(img::DISK_FILL);
  const struct {
    std::vector<std::pair<int, int>> writes;  // port, byte
    std::vector<int> reads;                   // 3FFFh, 7FFFh, BFFFh, FFFFh
  } cases[] = {
      {{{0x7f00, 0x85}}, {0xe0, 0xe1, 0xe2, B}},                   // mode 1, lower ROM off, upper on
      {{{0x7f00, 0x85}, {0xdf00, 7}}, {0xe0, 0xe1, 0xe2, D}},      // upper ROM 7: the disk system
      {{{0x7f00, 0x85}, {0xdf00, 3}}, {0xe0, 0xe1, 0xe2, B}},      // any other number: BASIC
      {{{0x7f00, 0x89}}, {LOWER_LAST, 0xe1, 0xe2, 0xe3}},          // lower ROM on, upper off
      {{{0x7f00, 0x8d}, {0x7f00, 0xc2}}, {0xe4, 0xe5, 0xe6, 0xe7}},
      {{{0x7f00, 0x8d}, {0x7f00, 0xc1}}, {0xe0, 0xe1, 0xe2, 0xe7}},
      {{{0x7f00, 0x8d}, {0x7f00, 0xc3}}, {0xe0, 0xe3, 0xe2, 0xe7}},
      {{{0x7f00, 0x8d}, {0x7f00, 0xc6}}, {0xe0, 0xe6, 0xe2, 0xe3}},
      {{{0x7f00, 0x8d}, {0x7f00, 0xc8}}, {0xe0, 0xe1, 0xe2, 0xe3}},  // bits 3-5 ignored: as C0h
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.writes.back().first << " " << c.writes.back().second);
    std::vector<int> reads;
    int block3_written = -1;
    run_with("cpc6128", {{2, [&] {
                            mark_blocks();
                            io_port_write(0x7f00, 0x8d), io_port_write(0x7f00, 0xc0), io_port_write(0xdf00, 0);
                            for (const auto& [port, data] : c.writes) io_port_write(port, data);
                            reads = quarter_reads();
                            bus16_write_byte(0xffff, 0x77);  // writes reach the quarter's RAM block
                            const int block = amstrad_ram_configs[amstrad_ram_config() & 7][3];
                            block3_written = amstrad_ram()[img::BLOCK * block + 0x3fff];
                          }}});
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(block3_written, 0x77);
  }
}

TEST(CpcMachine, KcCompactUpperRom7IsItsEmptyArea) {
  std::vector<int> reads;
  run_with("kccomp", {{2, [&] {
                         io_port_write(0x7f00, 0x85), io_port_write(0xdf00, 7);
                         reads = quarter_reads();
                         io_port_write(0xdf00, 0);
                         reads.push_back(bus16_read_byte(0xffff));
                       }}});
  EXPECT_EQ(reads[3], 0x00);
  EXPECT_EQ(reads[4], uint8_t(img::BASIC_FILL));
}

TEST(CpcMachine, OnePortWriteReachesEveryDeviceItsAddressSelects) {
  int crtc12 = -1, port_a = -1, upper = -1, crtc_read = -1, mask_read = -1, none = -1, port_b = -1;
  run_with("cpc6128", {{2, [&] {
                          io_port_write(0xf600, 0);  // port C: no sound-chip operation
                          io_port_write(0x7f00, 0x85);
                          io_port_write(0xdf00, 7);
                          // 0000h: CRTC select, upper-ROM select and 8255 port A at once.
                          io_port_write(0x0000, 0x0c);
                          io_port_write(0xbd00, 0xff);  // CRTC register write
                          crtc12 = cpc_crtc_register(12);
                          port_a = cpc_ppi_port_a_r();
                          upper = bus16_read_byte(0xc000);  // 12 selects BASIC
                          crtc_read = io_port_read(0xbf00);
                          io_port_write(0xbc00, 4);
                          mask_read = io_port_read(0xbf00);
                          none = io_port_read(0xff00);
                          port_b = io_port_read(0xf500);
                        }}});
  EXPECT_EQ(crtc12, 0x3f) << "register 12 keeps 6 bits";
  EXPECT_EQ(port_a, 0x0c);
  EXPECT_EQ(upper, uint8_t(img::BASIC_FILL));
  EXPECT_EQ(crtc_read, 0x3f);
  EXPECT_EQ(mask_read, 0x00) << "register 4 reads 0";
  EXPECT_EQ(none, 0xff);
  EXPECT_EQ(port_b & 0xfe, 0x1e) << "bits 1-4 set; bit 0 the flyback";
}

TEST(CpcMachine, CrtcMasks) {
  const struct {
    int reg, stored, read;
  } cases[] = {{0, 0xff, 0}, {4, 0x7f, 0}, {5, 0x1f, 0}, {8, 0xf3, 0}, {9, 0x1f, 0}, {11, 0x1f, 0},
               {12, 0x3f, 0x3f}, {13, 0xff, 0xff}, {14, 0x3f, 0x3f}, {15, 0xff, 0xff}, {16, 0, 0}, {17, 0, 0}};
  std::vector<int> stored, read;
  int high_select = -1;
  run_with("cpc6128", {{2, [&] {
                          for (const auto& c : cases) {
                            cpc_crtc_select_w(c.reg);
                            cpc_crtc_data_w(0xff);
                            stored.push_back(cpc_crtc_register(c.reg));
                            read.push_back(cpc_crtc_data_r());
                          }
                          cpc_crtc_select_w(0x3f);  // 31: nothing
                          cpc_crtc_data_w(0xff);
                          high_select = cpc_crtc_data_r();
                          cpc_crtc_select_w(12), cpc_crtc_data_w(0x30), cpc_crtc_select_w(13), cpc_crtc_data_w(0);
                        }}});
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i], cases[i].stored) << "register " << cases[i].reg;
    EXPECT_EQ(read[i], cases[i].read) << "register " << cases[i].reg;
  }
  EXPECT_EQ(high_select, 0);
}

TEST(CpcMachine, PpiControlWordAndTheSoundChipBehindIt) {
  std::vector<int> got;
  run_with("cpc6128", {{2, [&] {
                          io_port_write(0xf600, 0x30);  // port C: row 0, no operation
                          io_port_write(0xf400, 0x55);
                          io_port_write(0xf700, 0x07);  // set bit 3: the callback sees 38h
                          got.push_back(amstrad_keyboard_row());
                          got.push_back(io_port_read(0xf600));
                          io_port_write(0xf700, 0x06);  // clear it again
                          got.push_back(io_port_read(0xf600));
                          io_port_write(0xf700, 0x07);
                          io_port_write(0xf700, 0x82);  // mode set: latches clear, no callback
                          got.push_back(amstrad_keyboard_row());
                          got.push_back(io_port_read(0xf400));
                          got.push_back(cpc_ppi_control());
                          // Port C = C0h (select), then a port A write of 7 latches register 7.
                          io_port_write(0xf600, 0xc0);
                          io_port_write(0xf400, 7);
                          io_port_write(0xf600, 0x40);  // read
                          got.push_back(io_port_read(0xf400));
                          io_port_write(0xf600, 0x00);
                        }}});
  EXPECT_EQ(got, (std::vector<int>{8, 0x38, 0x30, 8, 0x00, 0x82, 0x3e}));
}

TEST(CpcMachine, InksPensAndBorder) {
  std::vector<int> inks;
  run_with("cpc6128", {{2, [&] {
                          for (auto [pen, ink] : {std::pair{0x10, 5}, {0x03, 9}, {0x1f, 7}, {0x0f, 30}}) {
                            amstrad_gate_array_w(pen);
                            amstrad_gate_array_w(0x40 | ink);
                          }
                          for (int n : {3, 15, 16}) inks.push_back(amstrad_inks()[n]);
                        }}});
  EXPECT_EQ(inks, (std::vector<int>{9, 30, 7})) << "pen selects 10h and 1Fh both reach the border";
}

// A frame's pixel at the end of frame n (the renderer ran).
struct Pixels {
  std::vector<std::pair<int, int>> at;
  std::vector<uint32_t> got;
  void take() {
    const RunFrame f = screen_frame();
    for (auto [x, y] : at) got.push_back(f.at(x, y));
  }
};

TEST(CpcVideo, ModesZeroOneAndTwo) {
  // Row 9 holds F0h bytes, row 12 88h (the program's table).
  const struct {
    int gate_array;
    std::vector<uint32_t> want;  // (0,9) (4,9) (0,12) (4,12) (2,12)
  } cases[] = {
      {0x8c, {BLUE, BLUE, RED, BLACK, RED}},      // mode 0: F0h pens 5 and 5; 88h pens 3 and 0, 4 wide
      {0x8d, {WHITE, WHITE, RED, BLACK, BLACK}},  // mode 1: 2 wide
      {0x8e, {WHITE, BLACK, WHITE, WHITE, BLACK}},  // mode 2: ink 0 black, ink 1 white, 1 wide
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gate_array);
    Pixels p{{{0, 9}, {4, 9}, {0, 12}, {4, 12}, {2, 12}}, {}};
    run_with("cpc6128", {{2, [&] { amstrad_gate_array_w(c.gate_array); }}, {4, [&] { p.take(); }}});
    EXPECT_EQ(p.got, c.want);
  }
  // Mode 3 draws nothing: the mode-2 picture stays.
  Pixels p{{{4, 9}}, {}};
  run_with("cpc6128", {{2, [&] { amstrad_gate_array_w(0x8e); }}, {3, [&] { amstrad_gate_array_w(0x8f); }},
                       {5, [&] { p.take(); }}});
  EXPECT_EQ(p.got, (std::vector<uint32_t>{BLACK}));
}

TEST(CpcVideo, StartAddressWrapsWithinItsLineGroup) {
  Pixels p{{{0, 8}, {16, 8}}, {}};
  run_with("cpc6128", {{2, [&] {
                          uint8_t* screen = amstrad_ram_mutable() + 3 * img::BLOCK;
                          screen[0x07fe] = screen[0x07ff] = 0xff;  // the group's last character: red
                          screen[0x0000] = screen[0x0001] = 0xf0;  // its first: white
                          cpc_crtc_select_w(12), cpc_crtc_data_w(0x33), cpc_crtc_select_w(13), cpc_crtc_data_w(0xff);
                        }},
                       {4, [&] { p.take(); }}});
  EXPECT_EQ(p.got, (std::vector<uint32_t>{RED, WHITE}));
}

TEST(CpcVideo, RegisterValuesLimitTheRowsAndNothingIsDrawnOutsideTheBitmap) {
  auto crtc = [](int reg, int value) { cpc_crtc_select_w(reg), cpc_crtc_data_w(value); };
  // Register 9 = 0: one raster line a row (all line 0, black); the rows
  // below 8 + 25 keep the earlier white of line 1.
  Pixels one_line{{{0, 9}, {0, 41}}, {}};
  run_with("cpc6128", {{2, [&] { crtc(9, 0); }}, {4, [&] { one_line.take(); }}});
  EXPECT_EQ(one_line.got, (std::vector<uint32_t>{BLACK, WHITE}));
  // Register 6 = 0 draws nothing: a changed ink does not show.
  Pixels no_rows{{{0, 9}}, {}};
  run_with("cpc6128", {{2, [&] { crtc(6, 0), amstrad_gate_array_w(1), amstrad_gate_array_w(0x40 | 12); }},
                       {4, [&] { no_rows.take(); }}});
  EXPECT_EQ(no_rows.got, (std::vector<uint32_t>{WHITE}));
  // The largest values the masks let through draw into the whole bitmap
  // and no further (AddressSanitizer watches the rest).
  Pixels whole{{{799, 9}, {799, 279}}, {}};
  run_with("cpc6128", {{2, [&] { crtc(1, 255), crtc(6, 127), crtc(9, 31); }}, {4, [&] { whole.take(); }}});
  ASSERT_EQ(whole.got.size(), 2u);
  EXPECT_EQ(whole.got[0], WHITE) << "character 49, line 1";
}

TEST(CpcPalette, HardwareColoursAndIdentityTable) {
  uint8_t palette[96];
  uint16_t table[32];
  amstrad_build_palette(palette, table, nullptr);
  const struct {
    int n, r, g, b;
  } cases[] = {{0, 128, 128, 128}, {4, 0, 0, 128}, {11, 255, 255, 255}, {20, 0, 0, 0}, {26, 128, 255, 128}, {31, 128, 128, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(palette[3 * c.n], c.r) << c.n;
    EXPECT_EQ(palette[3 * c.n + 1], c.g) << c.n;
    EXPECT_EQ(palette[3 * c.n + 2], c.b) << c.n;
  }
  for (int n = 0; n < 32; ++n) EXPECT_EQ(table[n], n);
}

}  // namespace
