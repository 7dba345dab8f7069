// Every reader of outside input run over damaged forms of a small valid file:
// each must give an error or a valid result, never crash, hang or overrun.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <tuple>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/romload.h"
#include "core/state.h"
#include "corruptions.h"
#include "formats/samples.h"
#include "formats/zipfile.h"
#include "input/input_fixture.h"
#include "temp_dir.h"

namespace {

// Appends the low 16 bits of v, low byte first as ZIP and RIFF store numbers, and drops the rest:
// 11025 (0x2b11) becomes the bytes 11 2b.
void put16(std::string& s, uint32_t v) {
  s += char(v & 0xff);
  s += char(v >> 8 & 0xff);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}

// The handle holds its own copy of the bytes, so the caller's string may change or go. It is
// heap-allocated: a test passes it to osd_frelease, or hands it to state_attach.
OsdFile* memory_handle(const std::string& bytes) {
  auto* f = new OsdFile;
  f->storage = FILESTORE_MEMORY;
  f->data.assign(bytes.begin(), bytes.end());
  f->length = uint32_t(bytes.size());
  return f;
}

// A stream handle over a copy of `bytes` (the copy lives as long as the test).
OsdFile* stream_handle(std::string& bytes) {
  auto* f = new OsdFile;
  // The stream reads the string in place, so the string must outlive the handle. A zero size may
  // be refused by fmemopen; an empty string is opened with size 1 over its terminating null, which
  // is then consumed.
  f->file = fmemopen(bytes.data(), bytes.size() ? bytes.size() : 1, "rb");
  if (bytes.empty()) std::fgetc(f->file);  // an empty buffer: at its end at once
  return f;
}

// Offsets of the length and position fields of a one-or-two-member archive.
std::vector<LengthField> zip_fields(const std::string& z) {
  // Compressed size, uncompressed size, name length and extra length. The offsets are absolute
  // because the first local header starts the file.
  std::vector<LengthField> fields = {{18, 4}, {22, 4}, {26, 2}, {28, 2}};  // first local header
  // One pass per central directory entry, found by its signature. Offsets 28, 30 and 32 are the
  // 2-byte name, extra and comment lengths; the sizes and the local header offset take 4 bytes.
  for (size_t at = z.find("PK\1\2"); at != std::string::npos; at = z.find("PK\1\2", at + 4))
    for (size_t off : {20, 24, 28, 30, 32, 42}) fields.push_back({at + off, off >= 28 && off <= 32 ? 2 : 4});
  // The end record is the last structure of the archive, hence the search from the back. Its entry
  // counts (8, 10) and comment length (20) are 2 bytes wide, the directory's size and offset 4.
  size_t end = z.rfind("PK\5\6");
  if (end != std::string::npos)
    for (size_t off : {8, 10, 12, 16, 20}) fields.push_back({end + off, off <= 10 || off == 20 ? 2 : 4});
  return fields;
}

// An archive of a deflated member and a stored one (their damage takes
// different paths through the reader).
bool write_mixed_zip(const std::string& path, const std::string& deflated, const std::string& stored) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  bool ok = true;
  for (const auto& [name, bytes, method] :
       {std::tuple{"GAME.ROM", &deflated, ZIP_CM_DEFLATE}, std::tuple{"b.bin", &stored, ZIP_CM_STORE}}) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so both
    // strings must live until then.
    zip_source_t* src = zip_source_buffer(z, bytes->data(), bytes->size(), 0);
    zip_int64_t i = src ? zip_file_add(z, name, src, 0) : -1;
    // zip_file_add takes over the source only when it succeeds; after a failure it still has to be
    // freed here.
    if (i < 0) {
      zip_source_free(src);
      ok = false;
    } else {
      ok = ok && zip_set_file_compression(z, zip_uint64_t(i), method, 0) == 0;
    }
  }
  if (!ok) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

TEST(Robustness, ZipArchives) {
  TempDir dir{in_memory_base()};
  std::string rom;
  // The values repeat every 13 bytes (0, 7, 1, 8, 2, ...), so the deflated member really shrinks.
  for (int i = 0; i < 300; i++) rom += char(i * 7 % 13);
  const std::string stored = "stored member bytes";
  ASSERT_TRUE(write_mixed_zip(dir / "set.zip", rom, stored));
  const std::string valid = dir.read("set.zip");
  // Finding the text verbatim proves that the second member was not compressed.
  ASSERT_NE(valid.find(stored), std::string::npos);
  int loaded = 0;
  for_each_corruption(valid, zip_fields(valid), [&](const std::string& bytes, const std::string& what) {
    dir.write("bad.zip", bytes);
    auto z = ZipArchive::open(dir / "bad.zip");
    if (!z) return;
    for (const char* member : {"game.rom", "b.bin"}) {
      // The index goes on unchecked, so checksum and load must also cope with the result for a
      // name that damage has made unfindable.
      int64_t i = z->find(member);
      uint32_t len = 0, crc = 0;
      if (z->checksum(i, &len, &crc)) {
        EXPECT_LE(len, ZIP_MAX_MEMBER) << what;
      }
      std::vector<uint8_t> data;
      if (!z->load(i, &data)) continue;
      loaded++;
      // A member that loads is the member that was stored.
      const std::string want = member[0] == 'g' ? rom : stored;
      EXPECT_EQ(std::string(data.begin(), data.end()), want) << what;
    }
  });
  EXPECT_GT(loaded, 0);  // damage in unused fields leaves members readable
}

// Builds a 72-byte mono PCM file. The LIST chunk has an odd length of 3 and a pad byte, which a
// reader must skip to reach "fmt " at offset 24; the rate lands at 36 and "data" at 48.
std::string valid_wav(int bits) {
  std::string body = "WAVE";
  body += "LIST";
  put32(body, 3);
  body += "abc";
  body += '\0';
  body += "fmt ";
  put32(body, 16);
  put16(body, 1);
  put16(body, 1);
  put32(body, 11025);
  put32(body, 11025 * uint32_t(bits) / 8);
  put16(body, uint32_t(bits) / 8);
  put16(body, uint32_t(bits));
  body += "data";
  put32(body, 16);
  for (int i = 0; i < 16; i++) body += char(i * 17);
  std::string out = "RIFF";
  put32(out, uint32_t(body.size()));
  return out + body;
}

// A null sample passes, since refusing a damaged file is a valid result. A returned one may not
// claim more data than the file has, nor end in half a 16-bit sample.
void check_sample(const Sample* s, size_t file_size, const std::string& what) {
  if (!s) return;
  EXPECT_TRUE(s->resolution == 8 || s->resolution == 16) << what;
  EXPECT_GT(s->frequency, 0) << what;
  EXPECT_GE(s->length, 0) << what;
  EXPECT_EQ(size_t(s->length), s->data.size()) << what;
  EXPECT_LE(size_t(s->length), file_size) << what;
  if (s->resolution == 16) {
    EXPECT_EQ(s->length % 2, 0) << what;
  }
}

TEST(Robustness, WaveFiles) {
  for (int bits : {8, 16}) {
    const std::string valid = valid_wav(bits);
    // RIFF length, LIST length, fmt length, rate, data length.
    std::vector<LengthField> fields = {{4, 4}, {16, 4}, {28, 4}, {36, 4}, {52, 4}};
    // Guards the fixed offsets above: if valid_wav changes its layout, this stops the test before
    // it damages the wrong bytes.
    ASSERT_EQ(valid.substr(48, 4), "data");
    for_each_corruption(valid, fields, [&](const std::string& bytes, const std::string& what) {
      OsdFile* m = memory_handle(bytes);
      std::unique_ptr<Sample> a(wave_load_sample(m));
      osd_frelease(m);
      check_sample(a.get(), bytes.size(), what + " (memory)");
      std::string copy = bytes;
      OsdFile* f = stream_handle(copy);
      std::unique_ptr<Sample> b(wave_load_sample(f));
      osd_frelease(f);
      check_sample(b.get(), bytes.size(), what + " (stream)");
    });
  }
}

TEST(Robustness, SampleRateMustBeUsable) {
  std::string wav = valid_wav(8);
  // Zero, and two values that do not fit a positive 32-bit int: 0x80000000 would turn negative.
  for (uint32_t rate : {0u, 0x80000000u, 0xffffffffu}) {
    std::string bad = wav;
    for (int k = 0; k < 4; k++) bad[36 + size_t(k)] = char(rate >> (8 * k));
    OsdFile* m = memory_handle(bad);
    std::unique_ptr<Sample> s(wave_load_sample(m));
    osd_frelease(m);
    EXPECT_EQ(s, nullptr) << rate;
  }
}

// A skipped chunk whose length runs to 4 GB fails cleanly: the position is
// never narrowed to an int that osd_fseek would take for another offset.
TEST(Robustness, HugeChunkLengthsFailCleanly) {
  std::string body = "WAVE";
  body += "JUNK";
  put32(body, 0xfffffff0u);  // position after it: 2^32 + 4
  std::string out = "RIFF";
  // The claimed RIFF end, 8 + 0xffffffff = 2^32 + 7, lies beyond the skipped chunk's end, so this
  // length does not itself exclude that position.
  put32(out, 0xffffffffu);
  out += body;
  // Intact chunks follow the JUNK header directly. A reader that ignored the huge length would
  // find them and return a sample, failing the test.
  out += valid_wav(8).substr(12);
  OsdFile* m = memory_handle(out);
  std::unique_ptr<Sample> s(wave_load_sample(m));
  osd_frelease(m);
  EXPECT_EQ(s, nullptr);
  std::string copy = out;
  OsdFile* f = stream_handle(copy);
  std::unique_ptr<Sample> t(wave_load_sample(f));
  osd_frelease(f);
  EXPECT_EQ(t, nullptr);
}

// The RAM item spans two lines whose suffix is the hex offset: 16 bytes at 0000 and 2 at 0010,
// hence the count of 18 in the test below.
const char* const kStateText =
    "[z80.0]\n"
    "AF=01B0\n"
    "; a comment\n"
    "R8=12 34\n"
    "R32=DEADBEEF 00000001\n"
    "RAM.0000=00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
    "RAM.0010=10 11\n"
    "\n"
    "[chip.1]\n"
    "W=0102 0304 0506\n";

template <class T, class F>
void load_exact(F load, StateFile* s, const char* module, int inst, const char* name, int count) {
  std::vector<T> dest(static_cast<size_t>(count));  // exactly `count`: an overrun shows under the sanitizers
  load(s, module, inst, name, dest.data(), count);
}

TEST(Robustness, SaveStates) {
  // Takes the messages that damaged text may cause. It must be detached before fclose, or the
  // error log would keep a closed stream.
  FILE* log = std::tmpfile();
  errorlog_attach(log);
  for_each_corruption(
      kStateText, {},
      [&](const std::string& bytes, const std::string&) {
        StateFile* s = state_attach(memory_handle(bytes), false);
        ASSERT_NE(s, nullptr);
        load_exact<uint16_t>(state_load_UINT16, s, "z80", 0, "AF", 1);
        load_exact<uint8_t>(state_load_UINT8, s, "z80", 0, "R8", 2);
        load_exact<uint32_t>(state_load_UINT32, s, "z80", 0, "R32", 2);
        load_exact<uint8_t>(state_load_UINT8, s, "z80", 0, "RAM", 18);
        load_exact<int16_t>(state_load_INT16, s, "chip", 1, "W", 3);
        // Asks for 8-bit values where the text holds 16-bit ones, so a width mismatch is covered
        // too.
        load_exact<int8_t>(state_load_INT8, s, "chip", 1, "W", 1);
        state_close(s);
      },
      "[]=.;# \r\n0Ff");
  errorlog_attach(nullptr);
  std::fclose(log);
}

TEST(Robustness, OversizedSaveStateIsRefused) {
  TempDir dir{in_memory_base()};
  fileio_reset();
  file_dirs.sta = dir.path();
  dir.write("big.sta", std::string("[z80.0]\nA=01\n"));
  std::filesystem::resize_file(dir / "big.sta", STATE_MAX_TEXT + 1);  // sparse: no disk used
  EXPECT_EQ(state_open("big"), nullptr);
  // Cuts the same file to its 13 bytes of text plus 51 zero bytes. That it now opens shows that
  // the size alone caused the refusal.
  std::filesystem::resize_file(dir / "big.sta", 64);
  StateFile* s = state_open("big");
  ASSERT_NE(s, nullptr);
  uint8_t a = 0;
  state_load_UINT8(s, "z80", 0, "A", &a, 1);
  EXPECT_EQ(a, 1);
  state_close(s);
  fileio_reset();
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the fixture needs a suite name other
// than Robustness.
class RobustPlayback : public InputFixture {};

TEST_F(RobustPlayback, InputPlaybackOfEveryLength) {
  // Two frames of 16 ports, cut at every length: the live input takes over.
  std::string inp;
  for (int i = 0; i < 64; i++) inp += char(0x5a ^ i);
  for (size_t n = 0; n <= inp.size(); n++) {
    std::string part = inp.substr(0, n);
    OsdFile* f = memory_handle(part);
    run_options.playback = f;
    inports_reset();
    inports_mark_analog_init();
    // One frame more than the recording holds, so that even the uncut 64 bytes (2 frames x 16
    // ports x 2 bytes) run out.
    for (int frame_no = 0; frame_no < 3; frame_no++) {
      frame();
      inport_read(1);
    }
    // Cleared before the release, so that the global option never points at a freed handle.
    run_options.playback = nullptr;
    osd_frelease(f);
  }
}

TEST(Robustness, RomFilesOfEveryLength) {
  TempDir dir{in_memory_base()};
  fileio_reset();
  decompose_rom_sample_path(dir.path().c_str(), "");
  // a.rom has to supply 0x20 + 0x10 = 0x30 bytes, the other two 0x10 each, so one common length
  // cannot suit them all.
  static constexpr RomModule roms[] = {
      rom_region(0x100, 0),
      rom_load("a.rom", 0x00, 0x20, 0x12345678),
      rom_continue(0x40, 0x10),
      rom_load("b.rom", 0x80, 0x10 | ROMLOAD_ALTERNATE, 0x1),
      rom_load("c.rom", 0xc0, 0x10 | ROMLOAD_NIBBLE, 0x2),
      rom_end(),
  };
  static_assert(rom_list_valid(roms));
  MachineInstance machine;
  MachineInstance* saved = Machine;
  // The global points at a local object until the end of the test. The checks in the loop are
  // EXPECTs, which do not return early, so the restore is reached.
  Machine = &machine;
  SystemDriver driver{};
  driver.name = "robust";
  std::string content(0x60, '\x5a');
  for (size_t n = 0; n <= content.size(); n += 3) {
    for (const char* name : {"a.rom", "b.rom", "c.rom"}) dir.write(std::string("robust/") + name, content.substr(0, n));
    fileio_reset();  // the stat cache would hide nothing here, but start clean
    decompose_rom_sample_path(dir.path().c_str(), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(readroms_for(roms, &driver), 0) << n;  // wrong lengths and CRCs only warn
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find("WRONG LENGTH"), std::string::npos) << n;  // no length fits all three
    // Frees this round's regions while Machine still points at the local instance, before the next
    // round loads again.
    region_free_all();
  }
  Machine = saved;
  fileio_reset();
}

}  // namespace
