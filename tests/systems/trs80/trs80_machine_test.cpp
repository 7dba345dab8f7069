// The TRS-80's machine pieces inside a running machine: /CMD records into
// RAM (table), hostile /CMD bytes, the interrupt latch, drive geometry and
// tape names, and the 7-bit video table.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/driver.h"
#include "systems/trs80/trs80.h"
#include "systems/trs80/trs80_fixture.h"

namespace {

using namespace trs80_fixture;

// Runs `body` once inside a running machine (frame 2).
template <typename Body>
void inside(Body body) {
  // Each call builds its own Trs80Run, so one case's writes to memory cannot reach the next.
  Trs80Run t;
  bool ran = false;
  t.run.each_frame([&](int n) {
    // The body gets the base of memory region 0, which it indexes by CPU address: ram[0x5000] is
    // the byte at 0x5000.
    if (n == 2) body(Machine->region_base[0]), ran = true;
  });
  ASSERT_TRUE(t.run.run(3)) << t.run.output();
  // Without this flag a callback that missed frame 2 would pass with nothing tested. An ASSERT
  // here returns from this helper only, and the calling test goes on.
  ASSERT_TRUE(ran);
}

// Builds the string byte by byte, so zero bytes stay in it; a plain literal turned into a string
// would end at the first one.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(b);
  return s;
}

TEST(Trs80Cmd, RecordsLoadIntoRamAndSetTheTransferAddress) {
  struct Case {
    const char* what;
    std::string file;
    int address;         // first byte expected
    std::string expect;  // bytes from `address`
    int untouched;       // an address that keeps its old value (-1: none)
  };
  const std::string b256(256, char(0x77));
  // The length byte counts the two address bytes too: 3 leaves one data byte, and 2 leaves 0,
  // which stands for 256. The record at 0x3B80 covers 0x3B80-0x3C7F; its first 128 bytes fall
  // below 0x3C00 and are dropped, so b256.substr(128) is expected from 0x3C00. The record at
  // 0xFFFE stores two of its three bytes. A transfer address lands at 0x0003, low byte first.
  const Case cases[] = {
      {"length 2 carries 256 bytes", bytes({0x01, 0x02, 0x00, 0x50}) + b256 + bytes({0, 0, 0, 0}), 0x5000, b256, 0x5100},
      {"length 3 carries one", bytes({0x01, 0x03, 0x00, 0x50, 0x42, 0, 0, 0, 0}), 0x5000, "\x42", 0x5001},
      {"type 7 as type 1", bytes({0x07, 0x04, 0x10, 0x50, 0x01, 0x02, 0, 0, 0, 0}), 0x5010, "\x01\x02", 0x5012},
      {"ROM and I/O skipped", bytes({0x01, 0x02, 0x80, 0x3b}) + b256 + bytes({0, 0, 0, 0}), 0x3c00, b256.substr(128),
       0x3bff},
      {"0x3C count 0 loads nothing and skips its checksum",
       bytes({0x3c, 0x00, 0x00, 0x52, 0x99, 0x01, 0x03, 0x00, 0x51, 0xaa, 0, 0, 0, 0}), 0x5100, "\xaa", 0x5200},
      {"0x3C block", bytes({0x3c, 0x02, 0x00, 0x53, 0x12, 0x34, 0x99, 0, 0, 0, 0}), 0x5300, "\x12\x34", 0x5302},
      {"nothing wraps past FFFF", bytes({0x01, 0x05, 0xfe, 0xff, 0x61, 0x62, 0x63, 0, 0, 0, 0}), 0xfffe, "\x61\x62",
       -1},
      {"0x02 transfer", bytes({0x02, 0x02, 0x34, 0x12, 0, 0}), 0x0003, "\x34\x12", -1},
      {"0x78 transfer", bytes({0x78, 0xcd, 0xab, 0, 0}), 0x0003, "\xcd\xab", -1},
      {"other bytes skipped", bytes({0x55, 0x66, 0x01, 0x03, 0x00, 0x54, 0x5a, 0, 0, 0, 0}), 0x5400, "\x5a", 0x5401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    inside([&](uint8_t* ram) {
      ram[0] = 0xf3;
      // 0xEE occurs in none of the files above, so a load that runs one byte too far changes this
      // guard.
      if (c.untouched >= 0) ram[c.untouched] = 0xee;
      EXPECT_EQ(trs80_cmd_load(reinterpret_cast<const uint8_t*>(c.file.data()), int(c.file.size())), 0);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(ram + c.address), c.expect.size()), c.expect);
      if (c.untouched >= 0) {
        EXPECT_EQ(ram[c.untouched], 0xee);
      }
      EXPECT_EQ(ram[0], 0xf3) << "ROM unchanged";
      EXPECT_EQ(ram[0x4152], 0xc3) << "RAM prepared as after a cold start";
    });
  }
}

// Truncated and random files stay inside their buffer (AddressSanitizer) and
// never write below 0x3C00.
TEST(Trs80Cmd, HostileFilesStayInsideTheirBuffer) {
  inside([](uint8_t* ram) {
    std::vector<uint8_t> rom(ram, ram + 0x3c00);
    // The non-empty cuts end inside a record: data shorter than its count, a block with no data, a
    // transfer without its address, a lone type byte. Each must still return 0.
    const std::vector<std::vector<uint8_t>> cuts = {
        {0x01, 0x00, 0x00, 0x50, 1, 2, 3}, {0x3c, 0xff, 0x00, 0x50}, {0x02, 0x02}, {0x01}, {}};
    for (const auto& f : cuts) EXPECT_EQ(trs80_cmd_load(f.data(), int(f.size())), 0);
    // The fixed seed gives the same 200 files on every run, so a failure can be repeated.
    std::mt19937 random(53);
    for (int i = 0; i < 200; ++i) {
      std::vector<uint8_t> f(size_t(random() % 600));
      for (uint8_t& b : f) b = uint8_t(random());
      // Every odd round starts with a 0x3C block, which a random first byte would give only once
      // in 256 files.
      if (!f.empty() && i % 2) f[0] = 0x3c;
      const size_t size = f.size();
      // The heap block is exactly as long as the file, so reading one byte too many leaves the
      // allocation. An empty file still gets a real pointer, with size 0.
      std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
      if (size) std::memcpy(exact.get(), f.data(), size);
      trs80_cmd_load(exact.get(), int(size));
    }
    // Copying the two current bytes into the snapshot takes them out of the comparison below; the
    // rest of 0x0000-0x3BFF must match.
    rom[3] = ram[3], rom[4] = ram[4];  // the transfer address may change
    EXPECT_EQ(std::memcmp(rom.data(), ram, 0x3c00), 0);
  });
}

TEST(Trs80Machine, InterruptLatchClearsOnRead) {
  inside([](uint8_t*) {
    // The first read throws away whatever the two frames already run have latched.
    trs80_irq_status_r(0);
    trs80_periodic_callback();
    EXPECT_EQ(trs80_irq_status_r(0) & TRS80_IRQ_TIMER, TRS80_IRQ_TIMER);
    EXPECT_EQ(trs80_irq_status_r(0), 0);
    trs80_fdc_callback(1);
    // Looked at through trs80_irq_latch, because a status read clears the latch itself and the 0
    // expected after callback 0 would then prove nothing.
    EXPECT_EQ(trs80_irq_latch(), TRS80_IRQ_FDC);
    trs80_fdc_callback(0);
    EXPECT_EQ(trs80_irq_latch(), 0);
  });
}

// The pairs sit on both sides of each limit: 255 tracks pass and 256 fail, 2 sides pass and 3
// fail, 24 sectors pass and 25 fail, and a zero in any field fails.
TEST(Trs80Machine, GeometryFromTheProbeIsChecked) {
  struct {
    Trs80Geometry g;
    bool ok;
  } cases[] = {
      {{40, 1, 10}, true},  {{1, 1, 1}, true},    {{255, 2, 24}, true}, {{0, 1, 10}, false},
      {{256, 1, 10}, false}, {{40, 0, 10}, false}, {{40, 3, 10}, false}, {{40, 1, 0}, false},
      {{40, 2, 25}, false}, {{40, 2, 127}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trs80_geometry_ok(c.g), c.ok) << c.g.tracks << " " << c.g.sides << " " << c.g.sectors;
}

// Spaces that pad a short name to six characters are allowed. Path separators of either kind, a
// leading dot, control characters, 0x7F and an empty name are not.
TEST(Trs80Machine, TapeNamesFromTheGuestStayPlain) {
  struct {
    const char* name;
    bool ok;
  } cases[] = {{"TRSTAP.cas", true}, {"basicA.cas", true}, {"AB    .cas", true}, {"../x.cas", false},
               {"a/b.cas", false},   {"a\\b.cas", false},   {"..cas", false},     {"a\x01.cas", false},
               {"a\x7f.cas", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(tape_name_allowed(c.name), c.ok) << c.name;
}

// In the seven-bit samples, codes below 0x20 gain 0x40 (0x01 to 0x41), 0x61 loses 0x20, and codes
// from 0xC0 up lose 0x40 (0xC1 to 0x81); 0x20-0x5F and 0x80-0xBF stay. With the flag false, each
// byte comes back unchanged.
TEST(Trs80Video, SevenBitTable) {
  struct {
    int byte, seven, eight;
  } cases[] = {{0x61, 0x41, 0x61}, {0x01, 0x41, 0x01}, {0x1f, 0x5f, 0x1f}, {0x20, 0x20, 0x20},
               {0x5f, 0x5f, 0x5f}, {0x80, 0x80, 0x80}, {0xbf, 0xbf, 0xbf}, {0xc1, 0x81, 0xc1}, {0xff, 0xbf, 0xff}};
  for (const auto& c : cases) {
    EXPECT_EQ(trs80_translate(c.byte, true), c.seven) << std::hex << c.byte;
    EXPECT_EQ(trs80_translate(c.byte, false), c.eight) << std::hex << c.byte;
  }
}

}  // namespace
