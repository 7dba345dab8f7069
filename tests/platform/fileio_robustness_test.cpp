// The file layer against hostile names and odd directory entries: nothing is
// read or written outside the kind's directory, a name that is no regular
// file gives no handle (and never blocks), and a write that fails leaves the
// old file as it was.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "core/host/files.h"
#include "corruptions.h"
#include "file_size_limit.h"
#include "formats/zipfile.h"
#include "platform/config_file.h"
#include "temp_dir.h"

namespace {

constexpr int kAllKinds[] = {FILEKIND_ROM,      FILEKIND_SAMPLE,   FILEKIND_HISCORE,   FILEKIND_MACHINE_CFG,
                             FILEKIND_INPUT_LOG, FILEKIND_SAVESTATE, FILEKIND_ARTWORK,  FILEKIND_MEMCARD,
                             FILEKIND_SNAPSHOT,  FILEKIND_IMAGE_READ, FILEKIND_IMAGE_UPDATE};

class FileIoRobustness : public ::testing::Test {
 protected:
  void SetUp() override {
    fileio_reset();
    // Every directory of the layer lies in `inside`; `dir` itself holds the
    // files that no name may reach.
    for (const char* d : {"ROMS", "SAMPLES", "HI", "CFG", "STA", "INP", "SNAP", "MEMCARD", "ARTWORK", "CRC"})
      dir.mkdir(std::string("inside/") + d);
    file_dirs.hi = inside("HI");
    file_dirs.cfg = inside("CFG");
    file_dirs.sta = inside("STA");
    file_dirs.inp = inside("INP");
    file_dirs.snap = inside("SNAP");
    file_dirs.memcard = inside("MEMCARD");
    file_dirs.artwork = inside("ARTWORK");
    file_dirs.crc = inside("CRC");
    decompose_rom_sample_path(inside("ROMS").c_str(), inside("SAMPLES").c_str());
  }
  void TearDown() override { fileio_reset(); }
  std::string inside(const std::string& rel) const { return dir / ("inside/" + rel); }
  std::set<std::string> outside_entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename());
    return names;
  }
  TempDir dir{in_memory_base()};
};

TEST_F(FileIoRobustness, NamesNeverReachOutsideTheirDirectory) {
  const std::string secret = "SECRET";
  for (const char* f : {"x", "x.hi", "x.cfg", "x.sta", "x.inp", "x.png", "x.zip", "x.rom"}) dir.write(f, secret);
  dir.write("s/x.rom", secret);
  const std::set<std::string> before = outside_entries();
  // Names from pieces that climb, separate or stand for "here".
  const char* pieces[] = {"", "x", ".", "..", "/", "\\", "../", "..\\", "x/..", "/x", "...", " "};
  std::vector<std::string> names;
  for (const char* a : pieces)
    for (const char* b : pieces)
      for (const char* c : {"", "x", "/x", "\\x"}) names.push_back(std::string(a) + b + c);
  for (const std::string& n : names)
    for (int kind : kAllKinds)
      for (int write : {0, 1}) {
        // Image names are the user's own paths; only the system name is confined for them.
        bool image = kind == FILEKIND_IMAGE_READ || kind == FILEKIND_IMAGE_UPDATE;
        using Names = std::pair<const char*, const char*>;
        for (auto [sys, file] : {Names{n.c_str(), "x"}, Names{"x", n.c_str()}, Names{nullptr, n.c_str()}}) {
          if (image && file == n.c_str()) continue;
          SCOPED_TRACE("kind " + std::to_string(kind) + " write " + std::to_string(write) + " sys '" +
                       (sys ? sys : "(none)") + "' file '" + file + "'");
          OsdFile* h = osd_fopen(sys, file, kind, write);
          if (h && !write) {
            char buf[16] = {};
            EXPECT_NE(std::string(buf, size_t(osd_fgetbytes(h, buf, sizeof buf))), secret);
          }
          osd_frelease(h);
        }
        osd_fexists(n.c_str(), kind);
      }
  EXPECT_EQ(outside_entries(), before);
  EXPECT_EQ(dir.read("x"), secret);
  EXPECT_EQ(dir.read("s/x.rom"), secret);
}

TEST_F(FileIoRobustness, OnlyRegularFilesOpenForReading) {
  dir.mkdir("inside/ROMS/sys/dir.rom");
  dir.mkdir("inside/SAMPLES/sys/dir.wav");
  dir.mkdir("inside/CFG/sys.cfg");
  ASSERT_EQ(mkfifo(inside("ROMS/sys/fifo.rom").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(inside("SAMPLES/sys/fifo.wav").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(inside("STA/sys.sta").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(inside("ROMS/fifo.img").c_str(), 0600), 0);
  // A FIFO would block the opening read for ever; a directory reads as
  // nothing (or as a huge length).
  EXPECT_EQ(osd_fopen("sys", "dir.rom", FILEKIND_ROM, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "fifo.rom", FILEKIND_ROM, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "dir.wav", FILEKIND_SAMPLE, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "fifo.wav", FILEKIND_SAMPLE, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", nullptr, FILEKIND_MACHINE_CFG, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", nullptr, FILEKIND_SAVESTATE, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "fifo.img", FILEKIND_IMAGE_READ, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "fifo.img", FILEKIND_IMAGE_UPDATE, 0), nullptr);
  EXPECT_EQ(osd_fopen("sys", "fifo.img", FILEKIND_IMAGE_UPDATE, 1), nullptr);
  int len = 0;
  uint32_t crc = 0;
  EXPECT_EQ(osd_fprobe("sys", "fifo.rom", &len, &crc), -1);
  EXPECT_EQ(osd_fprobe("sys", "dir.rom", &len, &crc), -1);
  EXPECT_EQ(fileio_load_whole(inside("ROMS/sys/fifo.rom").c_str(), nullptr, nullptr, nullptr), -1);
  // Nor is a FIFO taken for an archive.
  ASSERT_EQ(mkfifo(inside("ROMS/arc.zip").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(inside("INP/arc.zip").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(inside("ARTWORK/arc.zip").c_str(), 0600), 0);
  EXPECT_EQ(osd_fopen("arc", "a.rom", FILEKIND_ROM, 0), nullptr);
  EXPECT_EQ(osd_fopen("arc", "a.rom", FILEKIND_IMAGE_READ, 0), nullptr);
  EXPECT_EQ(osd_fopen("arc", nullptr, FILEKIND_INPUT_LOG, 0), nullptr);
  EXPECT_EQ(osd_fopen(nullptr, "arc.png", FILEKIND_ARTWORK, 0), nullptr);
  EXPECT_EQ(osd_fprobe("arc", "a.rom", &len, &crc), -1);
  std::vector<uint8_t> data;
  EXPECT_EQ(load_zipped_file(inside("ROMS/arc.zip").c_str(), "a.rom", &data), -1);
}

TEST_F(FileIoRobustness, SnapshotNamesSkipAnythingInTheWay) {
  dir.mkdir("inside/SNAP/shot.png");
  ASSERT_EQ(mkfifo(inside("SNAP/fifo.png").c_str(), 0600), 0);
  EXPECT_EQ(osd_fexists("shot", FILEKIND_SNAPSHOT), 1);
  EXPECT_EQ(osd_fexists("fifo", FILEKIND_SNAPSHOT), 1);
  EXPECT_EQ(osd_fexists("free", FILEKIND_SNAPSHOT), 0);
  // A snapshot made during the run is seen at once.
  OsdFile* h = osd_fopen(nullptr, "free", FILEKIND_SNAPSHOT, 1);
  ASSERT_NE(h, nullptr);
  osd_fputbytes(h, "png", 3);
  EXPECT_EQ(osd_frelease(h), 0);
  EXPECT_EQ(osd_fexists("free", FILEKIND_SNAPSHOT), 1);
}

TEST_F(FileIoRobustness, FailedWriteKeepsThePreviousFile) {
  dir.write("inside/CFG/sys.cfg", std::string("old settings"));
  const std::string big(100000, 'n');
  {
    FileSizeLimit limit(4096);
    OsdFile* h = osd_fopen("sys", nullptr, FILEKIND_MACHINE_CFG, 1);
    ASSERT_NE(h, nullptr);
    osd_fputbytes(h, big.data(), int(big.size()));
    EXPECT_EQ(osd_frelease(h), -1);
  }
  EXPECT_EQ(dir.read("inside/CFG/sys.cfg"), "old settings");
  // Nothing is left beside it.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(inside("CFG"))) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);

  // A complete write replaces the file, keeping its permissions.
  chmod(inside("CFG/sys.cfg").c_str(), 0640);
  OsdFile* h = osd_fopen("sys", nullptr, FILEKIND_MACHINE_CFG, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dir.read("inside/CFG/sys.cfg"), "old settings");  // untouched until the release
  osd_fputbytes(h, "new", 3);
  EXPECT_EQ(osd_frelease(h), 0);
  EXPECT_EQ(dir.read("inside/CFG/sys.cfg"), "new");
  struct stat st;
  ASSERT_EQ(stat(inside("CFG/sys.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// orvo.cfg is replaced whole or not at all: a write cut by a full disk (the
// file size limit stands in for one) keeps the old file and says so.
TEST_F(FileIoRobustness, ConfigFileCutShortKeepsThePreviousFile) {
  const std::string cfg = dir / "orvo.cfg";
  const std::string old = "# the user's note\n[config]\nsamplerate = 11025\n";
  dir.write("orvo.cfg", old);
  ASSERT_TRUE(config_file_select(cfg.c_str()));
  for (int i = 0; i < 400; i++) config_set_string("config", ("key" + std::to_string(i)).c_str(), "some value");
  testing::internal::CaptureStderr();
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(config_file_flush());
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
  EXPECT_EQ(dir.read("orvo.cfg"), old);
  // Room again: the whole file is written, the note kept.
  EXPECT_TRUE(config_file_release());
  const std::string now = dir.read("orvo.cfg");
  EXPECT_NE(now.find("# the user's note"), std::string::npos);
  EXPECT_NE(now.find("key399 = some value"), std::string::npos);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);  // no working copy or temporary file left
}

// A run killed while it writes orvo.cfg leaves the old or the new file,
// whole, and the next run removes the temporary files of killed runs (and
// only those: a running process's file stays).
TEST_F(FileIoRobustness, ConfigFileSurvivesAKilledWriter) {
  const std::string cfg = dir / "orvo.cfg";
  const std::string old = "[config]\nsamplerate = 11025\n";
  dir.write("orvo.cfg", old);
  for (int round = 0; round < 20; round++) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      config_file_select(cfg.c_str());
      for (int i = 0;; i++) {
        config_set_string("config", ("key" + std::to_string(i % 2000)).c_str(), "a value of some length");
        config_file_flush();
      }
    }
    usleep(useconds_t(2000 + round * 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = dir.read("orvo.cfg");
    ASSERT_EQ(now.rfind("[config]\n", 0), 0u) << "round " << round << ": " << now.size() << " bytes";
    ASSERT_NE(now.find("samplerate = 11025"), std::string::npos) << "round " << round;
    ASSERT_EQ(now.back(), '\n') << "round " << round;
  }
  // The killed writers' working copies and temporary files go at the next start.
  dir.write("orvo.cfg.tmp." + std::to_string(getppid()) + ".abcdef", std::string("a live process's"));
  ASSERT_TRUE(config_file_select(cfg.c_str()));
  EXPECT_TRUE(config_file_release());
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename() != "orvo.cfg" && e.path().filename() != "inside") left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"orvo.cfg.tmp." + std::to_string(getppid()) + ".abcdef"});
}

TEST_F(FileIoRobustness, WritesThatFopenWouldRefuseStillFail) {
  dir.mkdir("inside/CFG/dir.cfg");
  EXPECT_EQ(osd_fopen("dir", nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
  ASSERT_EQ(mkfifo(inside("CFG/fifo.cfg").c_str(), 0600), 0);
  EXPECT_EQ(osd_fopen("fifo", nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
  ASSERT_EQ(mkfifo(inside("INP/fifo.inp").c_str(), 0600), 0);
  EXPECT_EQ(osd_fopen("fifo", nullptr, FILEKIND_INPUT_LOG, 1), nullptr);
  if (geteuid() != 0) {  // root may write anything
    dir.write("inside/CFG/ro.cfg", std::string("kept"));
    chmod(inside("CFG/ro.cfg").c_str(), 0444);
    EXPECT_EQ(osd_fopen("ro", nullptr, FILEKIND_MACHINE_CFG, 1), nullptr);
    EXPECT_EQ(dir.read("inside/CFG/ro.cfg"), "kept");
  }
  // A symbolic link in a written directory is replaced by the new file; the
  // file it named (here outside every directory) keeps its bytes.
  struct LinkCase {
    const char* dir;
    int kind;
    const char* system;
    const char* file;
    const char* written;
  };
  const LinkCase links[] = {
      {"CFG", FILEKIND_MACHINE_CFG, "link", nullptr, "link.cfg"},
      {"STA", FILEKIND_SAVESTATE, "link", nullptr, "link.sta"},
      {"INP", FILEKIND_INPUT_LOG, "link", nullptr, "link.inp"},
      {"SNAP", FILEKIND_SNAPSHOT, nullptr, "link", "link.png"},
  };
  for (const LinkCase& c : links) {
    SCOPED_TRACE(c.dir);
    const std::string target = std::string("target_") + c.dir;
    dir.write(target, std::string("outside"));
    const std::string link = inside(std::string(c.dir) + "/" + c.written);
    std::filesystem::create_symlink(dir / target, link);
    OsdFile* h = osd_fopen(c.system, c.file, c.kind, 1);
    ASSERT_NE(h, nullptr);
    osd_fputbytes(h, "new", 3);
    EXPECT_EQ(osd_frelease(h), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(dir.read(std::string("inside/") + c.dir + "/" + c.written), "new");
    EXPECT_EQ(dir.read(target), "outside");
  }
  // An input recording is written in place: what it holds survives a crash.
  OsdFile* rec = osd_fopen("run", nullptr, FILEKIND_INPUT_LOG, 1);
  ASSERT_NE(rec, nullptr);
  osd_fputbytes(rec, "ab", 2);
  std::fflush(rec->file);
  EXPECT_EQ(dir.read("inside/INP/run.inp"), "ab");
  EXPECT_EQ(osd_frelease(rec), 0);
}

// The ROM loader's limit (its region's size) reaches the zip reader: a
// larger member gives no handle, and the limit ends with the open.
TEST_F(FileIoRobustness, ZippedMemberOverTheLimitGivesNoHandle) {
  ASSERT_TRUE(dir.zip("inside/ROMS/sys.zip", {{"big.rom", std::string(0x10000, 'x')}}));
  decompose_rom_sample_path(inside("ROMS").c_str(), inside("SAMPLES").c_str());
  testing::internal::CaptureStdout();
  osd_set_member_limit(0x2000);
  EXPECT_EQ(osd_fopen("sys", "big.rom", FILEKIND_ROM, 0), nullptr);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("larger than the 8192 bytes"), std::string::npos) << said;
  osd_set_member_limit(0);
  OsdFile* f = osd_fopen("sys", "big.rom", FILEKIND_ROM, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(osd_flength(f), 0x10000);
  osd_frelease(f);
}

// The image probe tells what is in the way in the file layer's words, reads
// only an image's start (a member over its bound is not inflated, a huge
// file not read through) and leaves the image information record alone.
TEST_F(FileIoRobustness, ImageProbeTellsWhatIsInTheWay) {
  dir.mkdir("inside/ROMS/sys/dir.img");
  ASSERT_EQ(mkfifo(inside("ROMS/sys/fifo.img").c_str(), 0600), 0);
  ASSERT_EQ(symlink("loop2.img", inside("ROMS/sys/loop1.img").c_str()), 0);
  ASSERT_EQ(symlink("loop1.img", inside("ROMS/sys/loop2.img").c_str()), 0);
  ASSERT_EQ(symlink("gone.img", inside("ROMS/sys/dangling.img").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", inside("ROMS/sys/zero.img").c_str()), 0);
  dir.write("inside/ROMS/sys/empty.img", std::string());
  dir.write("inside/ROMS/sys/good.img", std::string("GOOD image"));
  dir.write("inside/ROMS/sys/huge.img", std::string());
  ASSERT_EQ(truncate(inside("ROMS/sys/huge.img").c_str(), off_t(3) << 30), 0);
  ASSERT_TRUE(dir.zip("inside/ROMS/sys.zip", {{"big.img", std::string(0x3000, 'x')}}));
  // A member whose directory entries (local header, central directory)
  // claim 300 MB, more than any member is ever loaded with.
  ASSERT_TRUE(dir.zip("inside/ROMS/sys/vast.zip", {{"vast.img", std::string(1000, '\0')}}));
  std::string vast = dir.read("inside/ROMS/sys/vast.zip");
  for (const auto& [signature, at] : {std::pair{"PK\x03\x04", 22}, std::pair{"PK\x01\x02", 24}})
    for (int k = 0; k < 4; k++) vast[vast.find(signature) + size_t(at + k)] = char((300u << 20) >> (8 * k));
  dir.write("inside/ROMS/sys/vast.zip", vast);
  const struct {
    const char* file;
    const char* problem;
    uint64_t length;
    std::string head;
  } cases[] = {
      {"absent.img", "no such file", 0, ""},
      {"dir.img", "is a directory", 0, ""},
      {"fifo.img", "is not a regular file", 0, ""},
      {"loop1.img", "a symbolic link loop", 0, ""},
      {"dangling.img", "a symbolic link to a missing file", 0, ""},
      {"zero.img", "is not a regular file", 0, ""},
      {"empty.img", "", 0, ""},
      {"good.img", "", 10, "GOOD"},
      {"huge.img", "", uint64_t(3) << 30, std::string(4, '\0')},
      {"big.img", "", 0x3000, ""},  // refused by its bound: its declared length
      {"vast.img", "", uint64_t(300) << 20, ""},
  };
  image_crc_info = ImageCrcInfo{.crc = 7, .length = 7, .description = "kept"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStdout();
    const ImageProbe p = osd_image_probe("sys", c.file, FILEKIND_IMAGE_READ, 0, 0x2000, 4);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(p.problem, c.problem);
    EXPECT_EQ(p.length, c.length);
    EXPECT_EQ(std::string(p.head.begin(), p.head.end()), c.head);
  }
  EXPECT_EQ(image_crc_info.description, "kept");
  EXPECT_EQ(osd_image_probe("sys", "good.img", FILEKIND_IMAGE_UPDATE, 1, 100, 0).problem, "");
  ASSERT_EQ(chmod(inside("ROMS/sys/good.img").c_str(), 0400), 0);
  if (geteuid() != 0) {  // root writes a read-only file too
    EXPECT_EQ(osd_image_probe("sys", "good.img", FILEKIND_IMAGE_UPDATE, 1, 100, 0).problem.rfind("cannot be written", 0),
              0u);
  }
}

// A name the user gave that exists from the current directory is that file,
// whatever the ROM path holds; a name an emulated program asks for (a tape
// it loads) is looked up in the ROM path only, so that it reads nothing the
// ROM path leaves out.
TEST_F(FileIoRobustness, OnlyTheUsersNamesAreTakenAsGiven) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  dir.write("here.img", std::string("here"));
  for (int kind : {FILEKIND_IMAGE_READ, FILEKIND_IMAGE_UPDATE}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(osd_fopen("sys", "here.img", kind, 0), nullptr);
    fileio_note_user_image("here.img");
    OsdFile* f = osd_fopen("sys", "here.img", kind, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(osd_flength(f), 4);
    osd_frelease(f);
    EXPECT_EQ(osd_image_problem("sys", "here.img"), "");
    fileio_forget_user_images();
  }
  std::filesystem::current_path(cwd);
}

// A file named by a path of its own (a host floppy's) is read whole only when
// it is a regular file within its bound; nothing of a longer one is read.
TEST_F(FileIoRobustness, FileReadWholeOnlyWithinItsBound) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  dir.write("huge", std::string());
  ASSERT_EQ(truncate((dir / "huge").c_str(), off_t(3) << 30), 0);
  dir.write("good", std::string("12345"));
  dir.write("empty", std::string());
  const struct {
    std::string path;
    const char* problem;
  } cases[] = {
      {dir / "absent", "no such file"},   {dir / "fifo", "is not a regular file"},
      {"/dev/zero", "is not a regular file"}, {dir.path(), "is a directory"},
      {dir / "empty", "empty"},           {dir / "huge", "larger than 5 bytes (3,221,225,472 bytes)"},
      {dir / "good", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<uint8_t> data = {1};
    EXPECT_EQ(fileio_read_file(c.path.c_str(), 5, &data), c.problem);
    EXPECT_EQ(data.size(), *c.problem ? 0u : 5u);
  }
}

TEST_F(FileIoRobustness, DamagedCrcDatabase) {
  std::string db = "[sys]\nbeef=Good Game\n1234abcd=Another\n";
  for_each_corruption(
      db, {},
      [&](const std::string& bytes, const std::string&) {
        dir.write("inside/CRC/sys.crc", bytes);
        file_dirs.crc = inside("CRC");  // a fresh database read each time
        fileio_reset();
        file_dirs = FileDirectories{};
        file_dirs.crc = inside("CRC");
        fileio_describe_image_crc(0xbeef, 10, "sys");
        EXPECT_FALSE(image_crc_info.description.empty());
      },
      "[]=;#\n\r ");
}

}  // namespace
