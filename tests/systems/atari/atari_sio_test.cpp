// The Atari SIO drives: command and data frames, answer bytes and their
// pacing, XFD/ATR/DSK geometry, write-through of written sectors, and
// hostile images refused or bounded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/host/files.h"
#include "core/host/options.h"
#include "log_capture.h"
#include "systems/atari/atari_sio.h"
#include "temp_dir.h"

namespace {

// Plays the computer's side of the serial line against the emulated drives. A fixture writes disk
// images to a temporary directory, names them in run_options, sends frames byte by byte and drains
// the answers. A drive opens its image when a command first needs it, so the file must be in place
// before the command, and a test that swaps images closes the drives first. The serial-in callback
// is replaced by one that only notes its delay in this vector, so no emulated time has to pass;
// SetUp empties it for each test.
std::vector<int> scheduled;
void record_ticks(int ticks) { scheduled.push_back(ticks); }

// The i >> 8 term makes 256-byte pages differ, since i * 7 alone repeats every 256 bytes. Byte 128
// is 128 and byte 384 is 2688 + 1 = 2689, stored as 129, so a read from the wrong offset shows up.
std::vector<uint8_t> numbered(size_t size) {
  std::vector<uint8_t> b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 7 + (i >> 8));
  return b;
}

class AtariSio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options, the callback and the drives are globals shared with the other tests, so they
    // are saved here and put back in TearDown.
    saved_options_ = run_options;
    fileio_reset();
    decompose_rom_sample_path(dir_.path().c_str(), "");
    saved_ready_ = atari_sio_serial_in_ready;
    atari_sio_serial_in_ready = record_ticks;
    atari_disk_close_all();
    scheduled.clear();
  }
  void TearDown() override {
    // The drives let go of their files before the options are restored and before dir_ is
    // destroyed with the fixture.
    atari_disk_close_all();
    atari_sio_serial_in_ready = saved_ready_;
    fileio_reset();
    run_options = saved_options_;
  }
  std::string image(int drive, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a drive can open it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    run_options.floppy_names[drive] = name;  // found along the image path
    return path;
  }
  static std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void send(const std::vector<int>& bytes) {
    for (int b : bytes) atari_sio_serial_out_w(0, b);
  }
  // A whole command frame, its checksum computed.
  void command(int device, int cmd, int sector, int bad_sum = 0) {
    const uint8_t f[4] = {uint8_t(device), uint8_t(cmd), uint8_t(sector & 0xff), uint8_t(sector >> 8)};
    atari_sio_command_line(1);
    // The fifth byte is the sum of the first four. A nonzero bad_sum shifts it, and the mask keeps
    // it within a byte. Dropping the command line afterwards is what gets the frame carried out.
    send({f[0], f[1], f[2], f[3], (atari_sio_checksum(f, 4) + bad_sum) & 0xff});
    atari_sio_command_line(0);
  }
  void data_frame(const std::vector<uint8_t>& data) {
    for (uint8_t b : data) atari_sio_serial_out_w(0, b);
    atari_sio_serial_out_w(0, atari_sio_checksum(data.data(), int(data.size())));
  }
  // Every answer byte as the CPU reads them.
  std::vector<int> answer() {
    // Each read also schedules the byte after it, so draining an answer adds to scheduled.
    std::vector<int> out;
    while (atari_sio.answer_count) out.push_back(atari_sio_serial_in_r(0));
    return out;
  }

  TempDir dir_;
  RunOptions saved_options_;
  void (*saved_ready_)(int) = nullptr;
  LogCapture log_;
};

TEST_F(AtariSio, StatusAnswerAndItsPacing) {
  image(0, "disk.xfd", std::vector<uint8_t>(92160));
  command('1', 'S', 0);
  EXPECT_EQ(scheduled, std::vector<int>{400});
  // Acknowledge 'A', complete 'C', four status bytes and their sum. Carries are added back in:
  // 0x04 + 0xff gives 0x103, folded to 0x04, and adding 0xe0 gives 0xe4.
  EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x43, 0x04, 0xff, 0xe0, 0x00, 0xe4}));
  // The command schedules the first byte and each of the first six reads schedules the next one.
  // The seventh read has nothing left to schedule, hence seven delays for seven bytes.
  EXPECT_EQ(scheduled, (std::vector<int>{400, 8000, 8000, 160, 80, 80, 80}));
  EXPECT_EQ(atari_sio_serial_in_r(0), 0);  // nothing more
}

TEST_F(AtariSio, ReadSectorsByGeometry) {
  // Double density with three short boot sectors: 3 * 128 + 717 * 256 = 183,936 bytes. Sector 4 is
  // therefore the first full one, at offset 384.
  const auto dd = numbered(183936);
  image(0, "dd.xfd", dd);
  command('1', 'R', 4);
  std::vector<int> want = {0x41, 0x43};
  want.insert(want.end(), dd.begin() + 384, dd.begin() + 384 + 256);
  want.push_back(atari_sio_checksum(dd.data() + 384, 256));
  EXPECT_EQ(answer(), want);
  command('1', 'R', 2);  // a boot sector: 128 bytes at 128
  const auto boot = answer();
  ASSERT_EQ(boot.size(), 2u + 128 + 1);
  EXPECT_EQ(boot[2], dd[128]);
  // Sectors count from 1 to 720, so these are the two nearest numbers outside the disk.
  for (int sector : {0, 721}) {
    command('1', 'R', sector);
    EXPECT_EQ(answer(), std::vector<int>{0x45}) << sector;
  }
}

TEST_F(AtariSio, ImageGeometry) {
  // Only the two mark bytes are set in the header, so the expected sector count has to come from
  // the file's length.
  std::vector<uint8_t> atr(16 + 720 * 128);
  atr[0] = 0x96;
  atr[1] = 0x02;
  std::vector<uint8_t> atr58 = atr;
  atr58.resize(16 + 1040 * 128);
  std::vector<uint8_t> dsk(80 + 2 * 40 * 9 * 256);
  // 40 tracks of 9 sectors, two sides, and a sector size stored high byte first: 0x01, 0x00 is
  // 256.
  dsk[1] = 40, dsk[4] = 9, dsk[5] = 1, dsk[7] = 1, dsk[8] = 0;
  std::vector<uint8_t> unmarked(16 + 720 * 128);  // no mark: raw sectors, which no size matches
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // The same 1,040 sectors give 58 tracks as an ATR (18 a track, rounded up) but 40 as a raw
    // image (26 a track). The names also cover upper and mixed case and no extension at all.
    int kind, sectors, tracks, sides, sector_size, header;
  } cases[] = {
      {"a.atr", atr, ATARI_ATR, 720, 40, 1, 128, 16},
      {"b.ATR", atr58, ATARI_ATR, 1040, 58, 1, 128, 16},
      {"c.dsk", dsk, ATARI_DSK, 720, 40, 2, 256, 80},
      {"d", std::vector<uint8_t>(133120), ATARI_XFD, 1040, 40, 1, 128, 0},
      {"e.Xfd", std::vector<uint8_t>(736896), ATARI_XFD, 2880, 80, 2, 256, 0},
  };
  for (const auto& c : cases) {
    atari_disk_close_all();
    image(0, c.name, c.bytes);
    atari_disk_open(0);
    const AtariDriveState& d = atari_drives[0];
    ASSERT_NE(d.image, nullptr) << c.name;
    EXPECT_EQ(d.kind, c.kind) << c.name;
    EXPECT_EQ(d.sectors, c.sectors) << c.name;
    EXPECT_EQ(d.tracks, c.tracks) << c.name;
    EXPECT_EQ(d.sides, c.sides) << c.name;
    EXPECT_EQ(d.sector_size, c.sector_size) << c.name;
    EXPECT_EQ(d.header_size, c.header) << c.name;
  }
  atari_disk_close_all();
  image(0, "f.atr", unmarked);
  atari_disk_open(0);
  EXPECT_EQ(atari_drives[0].image, nullptr);
  image(0, "g.txt", atr);  // another extension: the drive stays closed
  atari_disk_open(0);
  EXPECT_EQ(atari_drives[0].image, nullptr);
}

// Images whose headers claim more than they hold are refused, or their
// sectors answered 'E', never read or written outside the image.
TEST_F(AtariSio, HostileImages) {
  std::vector<uint8_t> big_sectors(80 + 4 * 4096);
  big_sectors[1] = 1, big_sectors[4] = 4, big_sectors[7] = 0x10;  // 4,096-byte sectors
  std::vector<uint8_t> short_dsk(80 + 10 * 128);
  short_dsk[1] = 40, short_dsk[4] = 18, short_dsk[8] = 128;  // 720 sectors claimed, 10 held
  // 200 bytes hold one whole 128-byte sector and 72 bytes of a second, which must not count.
  std::vector<uint8_t> tiny_atr(16 + 200);
  tiny_atr[0] = 0x96, tiny_atr[1] = 0x02;
  std::vector<uint8_t> header_only(10);
  header_only[0] = 0x96, header_only[1] = 0x02;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int sector;
    std::vector<int> answer;
  } cases[] = {
      {"big.dsk", big_sectors, 1, {}},                // refused: no answer
      {"short.dsk", short_dsk, 11, {0x45}},           // past the bytes held
      {"tiny.atr", tiny_atr, 2, {0x45}},              // one sector held
      {"header.atr", header_only, 1, {}},             // nothing but a header
      {"odd.xfd", std::vector<uint8_t>(1000), 1, {}}, // no geometry of that size
  };
  for (const auto& c : cases) {
    atari_disk_close_all();
    image(0, c.name, c.bytes);
    command('1', 'R', c.sector);
    EXPECT_EQ(answer(), c.answer) << c.name;
    command('1', 'W', c.sector);
    // An empty expected answer means the image was refused, so there is no write to follow up.
    if (!c.answer.empty()) {
      // Unlike a read, a write to a bad sector is acknowledged first; the error comes only after
      // the data frame.
      EXPECT_EQ(answer(), std::vector<int>{0x41}) << c.name;
      data_frame(std::vector<uint8_t>(128, 0x55));
      EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x45})) << c.name;
    }
  }
}

TEST_F(AtariSio, WrittenSectorsReachTheFile) {
  // Drive index 1 answers to device '2'.
  const std::string path = image(1, "disk.atr", [] {
    std::vector<uint8_t> b(16 + 720 * 128);
    b[0] = 0x96, b[1] = 0x02;
    return b;
  }());
  const auto data = numbered(128);
  command('2', 'W', 5);
  EXPECT_EQ(answer(), std::vector<int>{0x41});
  data_frame(data);
  EXPECT_EQ(scheduled.back(), 3200);
  EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x43}));
  // Read while the drive still has the image open, so the write must already have reached the
  // file.
  const auto file = file_bytes(path);
  const size_t at = 16 + 4 * 128;
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + at, file.begin() + at + 128), data);
  EXPECT_EQ(file.size(), 16u + 720 * 128);
  // After a reset the drive reads the sector back from the file.
  atari_disk_close_all();
  command('2', 'R', 5);
  const auto back = answer();
  ASSERT_EQ(back.size(), 2u + 128 + 1);
  // Skips 'A' and 'C' in front and leaves off the checksum at the end.
  EXPECT_EQ(std::vector<int>(back.begin() + 2, back.begin() + 130), std::vector<int>(data.begin(), data.end()));
  // A bad data-frame checksum stores nothing.
  command('2', 'P', 6);
  answer();
  for (uint8_t b : data) atari_sio_serial_out_w(0, b);
  atari_sio_serial_out_w(0, atari_sio_checksum(data.data(), 128) ^ 1);
  EXPECT_EQ(answer(), std::vector<int>{0x45});
  EXPECT_EQ(file_bytes(path)[16 + 5 * 128], 0);
}

TEST_F(AtariSio, ReadOnlyImage) {
  const std::string path = image(0, "ro.xfd", std::vector<uint8_t>(92160));
  chmod(path.c_str(), 0444);
  // File modes do not bind a privileged user, so the test tries a writable open and skips if it
  // succeeds.
  if (FILE* f = std::fopen(path.c_str(), "r+b")) {
    std::fclose(f);
    GTEST_SKIP() << "the file system lets this user write a read-only file";
  }
  command('1', 'S', 0);
  const auto status = answer();
  ASSERT_EQ(status.size(), 7u);
  EXPECT_EQ(status[2], 0x08);  // write-protected
  command('1', 'W', 4);
  // Drains the command's acknowledgement, so that the next answer holds only the reply to the data
  // frame.
  answer();
  data_frame(std::vector<uint8_t>(128, 0x77));
  EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x45}));
  command('1', 'R', 4);
  EXPECT_EQ(answer()[2], 0);  // unchanged
}

// The same answers for an image the drive holds read-only, whoever runs.
TEST_F(AtariSio, WriteProtectedDrive) {
  image(0, "wp.xfd", std::vector<uint8_t>(92160));
  atari_disk_open(0);
  // The drive must be open already: the commands below keep using the open image and so see the
  // cleared flag.
  atari_drives[0].writable = 0;  // as when the file opened read-only
  command('1', 'S', 0);
  EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x43, 0x08, 0xff, 0xe0, 0x00, 0xe8}));
  command('1', 'W', 4);
  answer();
  data_frame(std::vector<uint8_t>(128, 0x77));
  EXPECT_EQ(answer(), (std::vector<int>{0x41, 0x45}));
  command('1', 'R', 4);
  EXPECT_EQ(answer()[2], 0);
}

TEST_F(AtariSio, FramesWithoutAnAnswer) {
  image(0, "disk.xfd", std::vector<uint8_t>(92160));
  command('5', 'S', 0);  // no such drive
  EXPECT_EQ(atari_sio.answer_count, 0);
  command('3', 'S', 0);  // a drive without an image is not there
  EXPECT_EQ(atari_sio.answer_count, 0);
  // A frame cut short is never executed, whatever its partial sum.
  atari_sio_command_line(1);
  send({'1', 'S', 0});
  atari_sio_command_line(0);
  EXPECT_EQ(atari_sio.answer_count, 0);
  // Covers all three frames above: none of them may schedule a byte.
  EXPECT_TRUE(scheduled.empty());
  command('1', 'S', 0, 1);  // bad checksum
  // An existing drive does reply to a damaged frame, with 'E' alone and no acknowledgement; an
  // unknown command gets 'N'.
  EXPECT_EQ(answer(), std::vector<int>{0x45});
  command('1', 'X', 0);
  EXPECT_EQ(answer(), std::vector<int>{0x4e});
  command('1', 0x21, 0);
  const auto format = answer();
  EXPECT_EQ(format.size(), 2u + 128 + 1);
  // With carries folded back in, a sum can be zero only if all 128 data bytes are zero.
  EXPECT_EQ(format.back(), 0);
}

}  // namespace
