/*
 * Runs the ROM loader against small files written to a temporary directory and checks what ends up
 * in memory and what is printed. The fixture makes that directory the ROM path, replaces the
 * loader's key functions with fakes and builds a three-level clone chain, all before a test body
 * runs. Tests write files, describe them in a row list, and call a helper that loads the list for
 * the lowest clone and captures the output. Results are then read from the global Machine's region
 * arrays, which teardown frees so that nothing carries over. Compile-time checks of row lists and
 * tests of the list printer and the coin counters need no fixture.
 */
#include "core/romload.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/driver.h"
#include "core/host/files.h"
#include "temp_dir.h"

namespace {

uint32_t crc_of(const std::string& s) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// Deterministic filler: the seed makes files differ, and the i >> 8 term keeps 256-byte pages from
// repeating. With seed 1, byte 0 is 13 and byte 256 is 14, so data loaded from the wrong page
// shows up in a comparison.
std::string bytes(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i++) s[i] = char((i * 7 + size_t(seed) * 13 + (i >> 8)) & 0xff);
  return s;
}

// Compile-time checks of ROM lists.
constexpr RomModule good_list[] = {
    rom_region(0x4000, 0),
    rom_load("a.rom", 0x0000, 0x1000, 0x12345678),
    rom_continue(0x2000, 0x1000),
    rom_reload(0x3000, 0x800),
    rom_region(0x100, REGION_SOUND_ONLY),
    rom_load("b.rom", 0x00, 0x80 | ROMLOAD_ALTERNATE, 0),
    rom_end(),
};
static_assert(rom_list_valid(good_list));
constexpr RomModule no_region[] = {rom_load("a", 0, 1, 0), rom_end()};
// A load needs a region before it, since its offset and length are measured against one.
static_assert(!rom_list_valid(no_region));
constexpr RomModule stray_continue[] = {rom_region(0x10, 0), rom_continue(0, 1), rom_end()};
static_assert(!rom_list_valid(stray_continue));
constexpr RomModule too_long[] = {rom_region(0x10, 0), rom_load("a", 8, 9, 0), rom_end()};
// Offset 8 plus 9 bytes ends at 17, one more than the 16 the region holds.
static_assert(!rom_list_valid(too_long));
constexpr RomModule alt_too_long[] = {rom_region(0x10, 0), rom_load("a", 1, 9 | ROMLOAD_ALTERNATE, 0), rom_end()};
// Alternate loading puts bytes two apart, so nine of them from offset 1 reach 17, although 1 + 9
// alone would fit in 16.
static_assert(!rom_list_valid(alt_too_long));
constexpr RomModule no_end[] = {rom_region(0x10, 0), rom_load("a", 0, 1, 0)};
// The check has to stop at the array bound. Reading past it would not be a constant expression,
// and this line would fail to compile.
static_assert(!rom_list_valid(no_end));
constexpr RomModule empty_list[] = {rom_end()};
static_assert(rom_list_valid(empty_list));

int keys_held = 0;  // 1: Control and C are held
int waits = 0;
// The key code is ignored: while keys_held is 1, whichever key the loader asks about reads as
// down.
int fake_is_down(int) { return keys_held; }
// Returns at once so that a test never blocks on the keyboard, and counts the calls so that tests
// can tell whether the loader paused.
int fake_wait() {
  waits++;
  return 0;
}

class RomLoadTest : public ::testing::Test {
 protected:
  // The real key functions are saved before the fakes go in, since TearDown puts them back. The
  // audio rate is set anew each time because one test zeroes it, and with no audio the sound-only
  // regions are skipped.
  void SetUp() override {
    fileio_reset();
    decompose_rom_sample_path(dir.path().c_str(), "");
    saved_keys = loader_keys;
    loader_keys = {fake_is_down, fake_wait};
    keys_held = 0;
    waits = 0;
    Machine->audio_rate = 22050;
    grand.name = "grand";
    parent.name = "parent";
    parent.cloneof = &grand;
    child.name = "child";
    child.cloneof = &parent;
  }
  void TearDown() override {
    region_free_all();
    loader_keys = saved_keys;
    fileio_reset();
  }
  // Loads for child, so parent and grand are searched too. The output is captured even when the
  // caller does not ask for it.
  int load(const RomModule* roms, std::string* out = nullptr) {
    testing::internal::CaptureStdout();
    int r = readroms_for(roms, &child);
    std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return r;
  }
  // Copies bytes out of a loaded region without checks: region n must exist and from + count must
  // lie within its size.
  std::string region(int n, size_t from, size_t count) {
    return std::string(reinterpret_cast<char*>(Machine->region_base[n]) + from, count);
  }
  TempDir dir;
  LoaderKeys saved_keys{};
  SystemDriver grand, parent, child;
};

TEST_F(RomLoadTest, LoadsAndVerifiesFromZip) {
  const std::string a = bytes(0x2000, 1), b = bytes(0x100, 2);
  // The archive entry is B.ROM while the list asks for b.rom, so the difference in case must not
  // prevent a match.
  ASSERT_TRUE(dir.zip("child.zip", {{"a.rom", a}, {"B.ROM", b}}));
  const RomModule roms[] = {
      rom_region(0x10000, 7),
      rom_load("a.rom", 0x0000, 0x2000, crc_of(a)),
      rom_region(0x200, 3 | REGION_FREE_AFTER_START),
      rom_load("b.rom", 0x100, 0x100, crc_of(b)),
      rom_end(),
  };
  std::string out;
  EXPECT_EQ(load(roms, &out), 0);
  EXPECT_EQ(out.find("WARNING"), std::string::npos);
  EXPECT_EQ(region(0, 0, 0x2000), a);
  EXPECT_EQ(region(0, 0x2000, 4), std::string(4, '\0'));  // cleared
  EXPECT_EQ(region(1, 0x100, 0x100), b);
  EXPECT_EQ(Machine->region_size[0], 0x10000);
  // The flag bits stay in the recorded type, next to the type number.
  EXPECT_EQ(Machine->region_type[1], 3 | REGION_FREE_AFTER_START);
  EXPECT_EQ(waits, 0);
}

// Each file sits in a different place: the parent's directory, the grandparent's archive, and the
// grandparent's directory under a name made of its checksum in eight hex digits.
TEST_F(RomLoadTest, ParentGrandparentAndCrcNames) {
  const std::string p = bytes(16, 3), g = bytes(16, 4), c = bytes(16, 5);
  dir.write("parent/p.rom", p);
  ASSERT_TRUE(dir.zip("grand.zip", {{"g.rom", g}}));
  char crcname[16];
  std::snprintf(crcname, sizeof crcname, "%08x", crc_of(c));
  dir.write(std::string("grand/") + crcname, c);
  const RomModule roms[] = {
      rom_region(0x30, 0),
      rom_load("p.rom", 0x00, 16, crc_of(p)),
      rom_load("g.rom", 0x10, 16, crc_of(g)),
      rom_load("renamed.rom", 0x20, 16, crc_of(c)),
      rom_end(),
  };
  std::string out;
  EXPECT_EQ(load(roms, &out), 0) << out;
  EXPECT_EQ(region(0, 0, 48), p + g + c);
}

TEST_F(RomLoadTest, ContinueReloadAndInterleavedLayouts) {
  const std::string f = bytes(0x20, 6);
  const std::string n = bytes(4, 7);
  for (const char* name : {"cont.rom", "alt.rom", "wide.rom", "keep.rom"}) dir.write(std::string("child/") + name, f);
  dir.write("child/lo.rom", n);
  dir.write("child/hi.rom", n);
  // The checksum of cont.rom covers all 0x20 bytes, though they are loaded in two pieces. lo.rom
  // and hi.rom share offset 0x1c0: one fills the low half of each byte, the other the high half.
  const RomModule roms[] = {
      rom_region(0x200, 0),
      rom_load("cont.rom", 0x000, 0x10, crc_of(f)),
      rom_continue(0x040, 0x10),
      rom_reload(0x080, 0x08),
      rom_load("alt.rom", 0x100, 0x20 | ROMLOAD_ALTERNATE, crc_of(f)),
      rom_load("wide.rom", 0x180, 0x20 | ROMLOAD_WIDE, crc_of(f)),
      rom_load("keep.rom", 0x1a0, 0x20 | ROMLOAD_WIDE | ROMLOAD_NO_SWAP, crc_of(f)),
      rom_load("lo.rom", 0x1c0, 4 | ROMLOAD_NIBBLE, crc_of(n)),
      rom_load("hi.rom", 0x1c0, 4 | ROMLOAD_NIBBLE | ROMLOAD_ALTERNATE, crc_of(n)),
      rom_end(),
  };
  std::string out;
  EXPECT_EQ(load(roms, &out), 0) << out;
  EXPECT_EQ(region(0, 0x000, 0x10), f.substr(0, 0x10));
  EXPECT_EQ(region(0, 0x040, 0x10), f.substr(0x10, 0x10));
  EXPECT_EQ(region(0, 0x080, 0x08), f.substr(0, 8));  // RELOAD starts the file again
  // For i = 0, the alternate file's byte 0 lands at 0x101 and 0x100 stays zero, while the wide
  // region holds file byte 1 at 0x180 and byte 0 at 0x181.
  for (int i = 0; i < 0x20; i++) {
    EXPECT_EQ(uint8_t(region(0, 0x101 + 2 * size_t(i), 1)[0]), uint8_t(f[size_t(i)]));  // offset ^ 1
    EXPECT_EQ(region(0, 0x100 + 2 * size_t(i), 1)[0], 0);
    EXPECT_EQ(region(0, 0x180 + size_t(i), 1)[0], f[size_t(i ^ 1)]);  // pairs exchanged
  }
  EXPECT_EQ(region(0, 0x1a0, 0x20), f);
  for (int i = 0; i < 4; i++) {
    uint8_t v = uint8_t(n[size_t(i)]);
    // Both files hold the same data, so the low half of each byte appears twice: the first byte,
    // 0x5b, gives 0xbb.
    EXPECT_EQ(uint8_t(region(0, 0x1c0 + size_t(i), 1)[0]), uint8_t((v << 4) | (v & 0x0f)));
  }
  // CONTINUE adds to the expected length, RELOAD does not: a file of 0x20
  // bytes is right for cont.rom.
  EXPECT_EQ(out.find("WRONG LENGTH"), std::string::npos);
}

TEST_F(RomLoadTest, ReportLinesAndVerdicts) {
  const std::string ok = bytes(0x10, 8), shorter = bytes(0x08, 9);
  dir.write("child/short.rom", shorter);
  dir.write("child/badcrc.rom", ok);
  dir.write("child/nodump.rom", ok);
  dir.write("child/baddump.rom", ok);
  // Every row causes a warning but none is fatal. An expected checksum of 0, or the complement of
  // the real one, marks a dump as not good, and with 0 even the absent gone.rom does not stop the
  // run.
  const RomModule warn_only[] = {
      rom_region(0x100, 0),
      rom_load("short.rom", 0x00, 0x10, crc_of(shorter)),
      rom_load("badcrc.rom", 0x10, 0x10, 0xdeadbeef),
      rom_load("nodump.rom", 0x20, 0x10, 0),
      rom_load("baddump.rom", 0x30, 0x10, ~crc_of(ok)),
      rom_load("gone.rom", 0x40, 0x10, 0),
      rom_end(),
  };
  std::string out;
  EXPECT_EQ(load(warn_only, &out), 0);
  // The report follows the progress line, which ends in a carriage return.
  EXPECT_EQ(out.substr(out.rfind('\r') + 1),
            "short.rom    WRONG LENGTH (expected: 00000010 found: 00000008)\n"
            "badcrc.rom   WRONG CRC (expected: deadbeef found: " + [&] {
              char h[16];
              std::snprintf(h, sizeof h, "%08x", crc_of(ok));
              return std::string(h);
            }() + ")\n"
            "nodump.rom   NO GOOD DUMP KNOWN\n"
            "baddump.rom  NO GOOD DUMP KNOWN\n"
            "gone.rom     NOT FOUND (NO GOOD DUMP KNOWN)\n"
            // Where it was looked for: the set's directory and zip archive
            // under each name of the clone family, in every ROM path entry.
            "searched: " + [&] {
              std::string line;
              for (const char* set : {"child", "parent", "grand"})
                line += (line.empty() ? "" : " ") + dir / set + "/ " + dir / set + ".zip";
              return line;
            }() + "\n"
            "WARNING: the game might not run correctly.\n"
            "Press any key to continue\n");
  EXPECT_EQ(waits, 1);
  region_free_all();

  // Ctrl+C held while the key is awaited: the run stops.
  keys_held = 1;
  const RomModule one[] = {rom_region(0x10, 0), rom_load("nodump.rom", 0, 0x10, 0), rom_end()};
  testing::internal::CaptureStdout();
  keys_held = 0;
  // The keys go down only once the loader waits, so the checks made during loading pass and the
  // stop comes from the one after the warning. The same kind of warning without the keys returned
  // 0 above.
  loader_keys.wait_code = [] {
    keys_held = 1;
    return 0;
  };
  EXPECT_EQ(readroms_for(one, &child), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(RomLoadTest, MissingRequiredRomStopsTheRun) {
  dir.write("child/x.rom", bytes(0x10, 1));
  const RomModule roms[] = {
      rom_region(0x100, 0),
      rom_load("nodump1.rom", 0x00, 0x40, 0),  // filled with noise
      rom_load("need.rom", 0x40, 0x10, 0x11111111),
      rom_load("nodump2.rom", 0x80, 0x40, 0),  // no longer filled
      rom_end(),
  };
  std::string out;
  EXPECT_EQ(load(roms, &out), 1);
  EXPECT_NE(out.find("need.rom     NOT FOUND\n"), std::string::npos);
  EXPECT_NE(out.find("ERROR: required files are missing, the game cannot be run.\n"), std::string::npos);
  EXPECT_EQ(out.find("Press any key"), std::string::npos);
  EXPECT_EQ(waits, 0);
  // The region can still be read after the failed load, unlike after a table error or an abort,
  // which leave null pointers.
  EXPECT_NE(region(0, 0, 0x40), std::string(0x40, '\0'));
  EXPECT_EQ(region(0, 0x40, 0x10), std::string(0x10, '\0'));
  EXPECT_EQ(region(0, 0x80, 0x40), std::string(0x40, '\0'));
}

TEST_F(RomLoadTest, TableErrorsFailAndFreeRegions) {
  dir.write("child/a.rom", bytes(0x10, 1));
  // The bounds cases show that missing.rom is rejected for its layout although no such file
  // exists, and that a continued piece is checked too: 0x8 + 0x10 exceeds 0x10, reported under the
  // name of the file being continued.
  struct Case {
    std::vector<RomModule> rows;
    const char* message;
  } cases[] = {
      {{rom_load("a.rom", 0, 0x10, 0), rom_end()}, "Error in RomModule definition: expecting ROM_REGION\n"},
      {{rom_region(0x10, 0), rom_continue(0, 0x10), rom_end()},
       "Error in RomModule definition: ROM_CONTINUE not preceded by ROM_LOAD\n"},
      {{rom_region(0x10, 0), rom_reload(0, 0x10), rom_end()},
       "Error in RomModule definition: ROM_RELOAD not preceded by ROM_LOAD\n"},
      {{rom_region(0x10, 0), rom_load("a.rom", 8, 0x10, 0), rom_end()},
       "Error in RomModule definition: a.rom out of memory region space\n"},
      {{rom_region(0x20, 0), rom_load("missing.rom", 2, 0x10 | ROMLOAD_ALTERNATE, 0), rom_end()},
       "Error in RomModule definition: missing.rom out of memory region space\n"},
      {{rom_region(0x10, 0), rom_load("a.rom", 0, 0x10, 0), rom_continue(0x8, 0x10), rom_end()},
       "Error in RomModule definition: a.rom out of memory region space\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(load(c.rows.data(), &out), 1);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    for (uint8_t* p : Machine->region_base) EXPECT_EQ(p, nullptr);
  }
}

TEST_F(RomLoadTest, CreatedRegionReplacesTheOldOneZeroFilled) {
  uint8_t* first = region_create(0, 0x100, 0);
  ASSERT_NE(first, nullptr);
  // Leaves a mark that would show up if the new region were not cleared.
  first[0x10] = 0x5a;
  uint8_t* second = region_create(0, 0x40000, 7);  // the first is freed, not leaked
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Machine->region_base[0], second);
  EXPECT_EQ(Machine->region_size[0], 0x40000);
  EXPECT_EQ(Machine->region_type[0], 7u);
  EXPECT_EQ(region(0, 0, 0x40000), std::string(0x40000, '\0'));
  // Valid region numbers run from 0 to MAX_REGIONS - 1, and either neighbour of that range yields
  // null.
  EXPECT_EQ(region_create(MAX_REGIONS, 0x10, 0), nullptr);
  EXPECT_EQ(region_create(-1, 0x10, 0), nullptr);
}

TEST_F(RomLoadTest, SoundOnlyRegionSkippedWithoutAudio) {
  Machine->audio_rate = 0;
  const RomModule roms[] = {
      rom_region(0x10, 0),
      rom_region(0x10, 5 | REGION_SOUND_ONLY),
      rom_load("snd.rom", 0, 0x10, 0x1234),
      rom_region(0x10, 6),
      rom_end(),
  };
  // snd.rom does not exist and has a nonzero checksum, so looking for it would have failed the
  // load. The skipped region still takes up its number and records its type, which is why the next
  // one is region 2.
  EXPECT_EQ(load(roms), 0);
  EXPECT_NE(Machine->region_base[0], nullptr);
  EXPECT_EQ(Machine->region_base[1], nullptr);
  EXPECT_EQ(Machine->region_type[1], 5 | REGION_SOUND_ONLY);
  EXPECT_NE(Machine->region_base[2], nullptr);
}

TEST_F(RomLoadTest, AbortDuringProgress) {
  // Held from the start, so the load is broken off and its region freed although the file is
  // correct.
  keys_held = 1;
  dir.write("child/a.rom", bytes(0x10, 1));
  const RomModule roms[] = {rom_region(0x10, 0), rom_load("a.rom", 0, 0x10, crc_of(bytes(0x10, 1))), rom_end()};
  EXPECT_EQ(load(roms), 1);
  EXPECT_EQ(Machine->region_base[0], nullptr);
}

TEST(RomPrintList, Format) {
  const RomModule roms[] = {
      rom_region(0x10000, 0),
      rom_load("bios.rom", 0, 0x1000, 0x3aa93ef3),
      rom_continue(0x2000, 0x1000),
      rom_load("x.rom", 0x4000, 0x800, 0),
      rom_reload(0x5000, 0x400),
      rom_end(),
  };
  testing::internal::CaptureStdout();
  rom_print_list(roms, "coleco");
  // No row belongs to a list for this driver name in the expected text: the second call prints
  // nothing. In the first, a continued piece adds to the size (0x1000 + 0x1000 = 8192), while a
  // reload starts the count again, giving 1024 for x.rom.
  rom_print_list(roms, "nes");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "This is the list of the ROMs required for driver \"coleco\".\n"
            "Name              Size       Checksum\n"
            "bios.rom         8192 bytes  3aa93ef3\n"
            "x.rom            1024 bytes  NO GOOD DUMP KNOWN\n");
}

TEST(Coins, CountOnRisingEdgesAndLock) {
  // Only a change from zero to nonzero counts: the repeated 1 adds nothing, and after the 0 a
  // value of 2 counts as one more coin, for a total of 2.
  coin_count_w(1, 1);
  coin_count_w(1, 1);
  coin_count_w(1, 0);
  coin_count_w(1, 2);
  coin_count_w(4, 1);  // ignored
  EXPECT_EQ(coin_count[1], 2u);
  coin_lock_w(2, 1);
  EXPECT_EQ(coin_lockedout[2], 1u);
  coin_lock_all_w(0, 0);
  EXPECT_EQ(coin_lockedout[2], 0u);
}

}  // namespace
