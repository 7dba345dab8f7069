// Every image a user names goes through one check before the machine is
// built. Each listed system that takes an image is run under the harness
// with an image that is missing, a directory, a FIFO, empty, and where its
// format says what is wrong, one byte long, with a damaged header, of
// another format or too long: the run ends with status 1 before a frame,
// and prints exactly "Image load failed." and "<file>: <reason>". No ROM is
// needed: the check comes before the system's ROMs are looked up. The host
// floppy file of the Enterprise's EXDOS card, the names a system takes no
// image for, and the names and paths of the command line follow.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/driver.h"
#include "harness/system_run.h"
#include "machine/image_check.h"
#include "platform/host_floppy.h"

namespace {

std::string junk(size_t n, int seed = 1) {
  std::string s(n, '\0');
  uint32_t x = uint32_t(seed) * 2654435761u;
  for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

std::string zeros(size_t n) { return std::string(n, '\0'); }

// A .PAK header: length and load address, little-endian, then `data` bytes.
std::string pak(int length, int address, size_t data) {
  std::string p = {char(length & 0xff), char(length >> 8), char(address & 0xff), char(address >> 8)};
  return p + zeros(data);
}

// An A78 header of cartridge length `length`, then `data` bytes.
std::string a78(uint32_t length, size_t data) {
  std::string h = zeros(128);
  h.replace(1, 9, "ATARI7800");
  for (int i = 0; i < 4; ++i) h[size_t(49 + i)] = char(length >> (24 - 8 * i));
  return h + zeros(data);
}

// A 00 FE disk (a TRS-80 directory's start) whose drive table claims 256
// tracks.
std::string trs80_bad_table() {
  std::string d = zeros(10 * 10 * 256);
  d[1] = char(0xfe);
  d[512 + 3] = char(0xff), d[512 + 4] = 10;
  return d;
}

std::string two_img_prodos() {
  std::string h = zeros(64 + 143360);
  h.replace(0, 4, "2IMG");
  h[0x0c] = 1, h[0x18] = 64;
  return h;
}

// The image-format rows: what the image holds and the reason's start.
struct Fault {
  const char* row;  // "OneByte", "DamagedHeader", "WrongFormat", "TooLarge"
  std::string bytes;
  std::string says;
};

// One system with one kind of image it takes. The rows missing, directory,
// FIFO and empty apply to every one; a format row is left out where the
// format has nothing to tell (any file is a cartridge, a raw disk has no
// header): those images run.
struct Profile {
  const char* system;
  const char* image;  // the name given: its extension files it as a ROM, floppy or hard disk
  std::vector<Fault> faults;
};

const std::vector<Profile>& profiles() {
  static const std::vector<Profile> all = [] {
    const std::string not_sna = "not a 48K snapshot (49,179 bytes, not ";
    const std::string not_vz = "not a .vz snapshot (no \"VZF0\" or 20 20 00 00 at its start)";
    const std::string not_a78 = "not an A78 cartridge (no \"ATARI7800\" at offset 1)";
    const std::string not_cpc = "not a CPC snapshot (no \"MV - SNA\" at its start)";
    const std::string not_kim = "not a KIM-1 program (no \"KIM1\" at its start)";
    const std::string not_tap = "not an Oric tape (no 16 16 16 24 at its start)";
    const std::string sectors = "(whole blocks of 256 bytes, not ";
    const std::string not_cmd = "not a /CMD program (no load block or transfer record)";
    const std::string not_pc = "not a PC floppy (no floppy geometry of its size, ";
    const std::string cut_d64 = "not a C1551 disk (174,848 bytes or 175,531 bytes, not ";
    const std::string not_coleco = "not a Colecovision cartridge (no AA 55 or 55 AA at its start)";
    const std::string short_pak = "shorter than the 4-byte .PAK header";
    const std::vector<Fault> pak_faults = {{"OneByte", "P", short_pak},
                                           {"DamagedHeader", pak(0x100, 0x4000, 10), "shorter than its header's length"},
                                           {"WrongFormat", pak(0x8100, 0x8000, 0x8100),
                                            "the cartridge part 0x8000-0x100FF passes the end of the ROM area"}};
    const std::vector<Fault> apple = {
        {"OneByte", "A", "not a DOS-order disk (143,360 bytes, not 1 byte)"},
        {"DamagedHeader", two_img_prodos(), "a 2IMG image in ProDOS or nibble order"},
        {"WrongFormat", zeros(140000), "not a DOS-order disk (143,360 bytes, not 140,000 bytes)"}};
    const std::vector<Fault> pc_floppy = {{"OneByte", "P", not_pc + "1 byte, or of its boot sector)"},
                                          {"DamagedHeader", std::string(12, '\0') + "\xff" + junk(99987), not_pc},
                                          {"WrongFormat", zeros(901120), not_pc + "901,120 bytes"}};
    const std::vector<Fault> pc_hard = {{"OneByte", "H", "not a PC hard disk (whole blocks of 512 bytes, not 1 byte)"},
                                        {"WrongFormat", zeros(10000), "not a PC hard disk (whole blocks of 512"}};
    const std::vector<Fault> c16_disk = {{"OneByte", "D", cut_d64 + "1 byte)"},
                                         {"WrongFormat", zeros(174000), cut_d64 + "174,000 bytes)"}};
    const std::vector<Fault> prg = {{"OneByte", "P", "1 bytes: shorter than a .prg's 2-byte load address"},
                                    {"DamagedHeader", std::string("\xf0\xff", 2) + zeros(100),
                                     "0x64 bytes at 0xFFF0 pass the end of the 64 KB address space"}};
    const std::vector<Fault> cmd = {{"OneByte", "\x01", not_cmd}, {"WrongFormat", "ORVO ORVO ORVO", not_cmd}};
    const std::vector<Fault> raw_disk = {{"OneByte", "D", "not a "}, {"WrongFormat", junk(1000), "not a "}};
    const std::vector<Fault> a800_cart = {
        {"OneByte", "C", "not an Atari cartridge (2, 4, 8 or 16 KB, not 1 byte)"},
        {"WrongFormat", std::string("\xff\xff\x00\x20\xff\x20", 6) + zeros(256), "an Atari executable (FF FF"}};
    const std::vector<Fault> a800_atr = {
        {"OneByte", "A", "not an .atr disk (no 96 02 header, and 1 byte is no .xfd disk's size)"},
        {"DamagedHeader", std::string("\x96\x02", 2) + zeros(14), "not an .atr disk (its header gives no disk"},
        {"WrongFormat", junk(1000), "not an .atr disk (no 96 02 header"}};
    return std::vector<Profile>{
        {"coleco", "bad.rom",
         {{"OneByte", "C", not_coleco}, {"DamagedHeader", "\xaa\x56" + zeros(0x4000), not_coleco},
          {"WrongFormat", "NES\x1a" + zeros(0x4000), not_coleco}}},
        {"sms", "bad.sms", {{"TooLarge", zeros(0x400201), "larger than a Master System cartridge may be"}}},
        {"gamegear", "bad.gg", {{"TooLarge", zeros(0x400201), "larger than a Game Gear cartridge may be"}}},
        {"genesis", "bad.bin", {{"TooLarge", zeros(0x400201), "larger than a Genesis cartridge may be"}}},
        {"spectrum", "bad.sna",
         {{"OneByte", "S", not_sna + "1 byte)"}, {"DamagedHeader", zeros(49178), not_sna + "49,178 bytes)"},
          {"WrongFormat", zeros(131103), not_sna + "131,103 bytes)"}}},
        {"vz200", "bad.vz",
         {{"OneByte", "V", not_vz},
          {"DamagedHeader", "VZF0" + zeros(10), "not a .vz snapshot (at least 24 bytes, not 14 bytes)"},
          {"WrongFormat", "KIM1" + zeros(40), not_vz}}},
        {"vz300", "bad.vz", {{"OneByte", "V", not_vz}}},
        {"a7800", "bad.a78",
         {{"OneByte", "A", not_a78},
          {"DamagedHeader", a78(0x4000, 100), "100 bytes of cartridge data, shorter than the header's length 0x4000"},
          {"WrongFormat", zeros(0x4000), not_a78}}},
        {"a800", "bad.rom", a800_cart},
        {"a800", "bad.atr", a800_atr},
        {"a800", "bad.xfd", {{"WrongFormat", zeros(92161), "not an .xfd disk (92,161 bytes is no .xfd disk's size)"}}},
        {"a800xl", "bad.rom", a800_cart},
        {"a5200", "bad.bin", {}},  // any file up to 32 KB is a cartridge
        {"vectrex", "bad.bin", {}},  // any file is a cartridge
        {"pce", "bad.pce", {{"TooLarge", zeros(0x200201), "larger than a HuCard may be"}}},
        {"c16", "bad.d64", c16_disk},
        {"c16", "bad.prg", prg},
        {"plus4", "bad.d64", c16_disk},
        {"vic20", "bad.prg", prg},
        {"vc20", "bad.prg", prg},
        {"ti99", "bad.dsk", raw_disk},  // a raw disk: no header
        {"ti994a", "bad.dsk", raw_disk},
        {"ti994a", "bad.bin", {}},  // any file is a cartridge file, cut or padded to its slot
        {"pdp1", "bad.bin", {}},    // takes no image: a named one must be there, and is ignored
        {"dragon32", "bad.pak", pak_faults},
        {"dragon32", "bad.cas", {}},  // any file is a cassette
        {"coco", "bad.pak",
         {pak_faults[0], pak_faults[1],
          {"WrongFormat", pak(0x7f01, 0x8000, 0x7f01), "the cartridge part 0x8000-0xFF00 passes the end"}}},
        {"coco", "bad.dsk", raw_disk},
        {"coco3", "bad.pak", pak_faults},
        {"nes", "bad.nes",
         {{"OneByte", "N", "shorter than an iNES header"},
          {"DamagedHeader", std::string("NES\x1a\x01\x01", 6) + zeros(10), "shorter than the PRG"},
          {"WrongFormat", "SNE\x1a" + zeros(12), "not an iNES image"}}},
        {"apple2e", "bad.dsk", apple},
        {"apple2ee", "bad.dsk", apple},
        {"apple2ep", "bad.dsk", apple},
        {"apple2c", "bad.dsk", apple},
        {"apple2c0", "bad.dsk", apple},
        {"apple2cp", "bad.dsk", apple},
        {"cpc6128", "bad.sna",
         {{"OneByte", "M", not_cpc},
          {"DamagedHeader", "MV - SNA" + zeros(0x60), "a snapshot shorter than its header"},
          {"WrongFormat", zeros(49179), not_cpc}}},
        {"kccomp", "bad.sna", {{"OneByte", "M", not_cpc}}},
        {"trs80", "bad.cmd", cmd},
        {"trs80", "bad.dsk",
         {{"OneByte", "D", "not a TRS-80 disk " + sectors + "1 byte)"},
          {"DamagedHeader", trs80_bad_table(), "not a TRS-80 disk (a geometry of 256 tracks, 1 sides, 10 sectors)"},
          {"WrongFormat", junk(1000), "not a TRS-80 disk " + sectors + "1,000 bytes)"}}},
        {"cgenie", "bad.cmd", cmd},
        {"cgenie", "bad.dsk", raw_disk},
        {"amiga", "bad.dsk",
         {{"OneByte", "A", "not an Amiga disk (901,120 bytes, not 1 byte)"},
          {"WrongFormat", zeros(737280), "not an Amiga disk (901,120 bytes, not 737,280 bytes)"}}},
        {"pcmda", "bad.dsk", pc_floppy},
        {"pccga", "bad.dsk", pc_floppy},
        {"pccga", "bad.img", pc_hard},
        {"tandy1t", "bad.dsk", pc_floppy},
        {"astrocde", "bad.bin", {}},  // any file is a cartridge
        {"kim1", "bad.kim",
         {{"OneByte", "K", not_kim},
          {"DamagedHeader", std::string("KIM1\x00\x02\x10\x00\x00", 9) + zeros(5),
           "not a KIM-1 program (shorter than its header's byte count)"},
          {"WrongFormat", "KIM2" + zeros(20), not_kim}}},
        {"oric1", "bad.tap",
         {{"OneByte", "O", not_tap},
          {"DamagedHeader", std::string("\x16\x16\x16\x24\0\0\0\0\x06\x10\x06\x00\0NAME", 17),
           "not an Oric tape (the name of its first block runs to the end of the file)"},
          {"WrongFormat", std::string(64, '\x16'), not_tap}}},
        {"orica", "bad.tap", {{"OneByte", "O", not_tap}}},
        {"kaypro", "bad.dsk",
         {{"OneByte", "K", "not a KAY2 disk (409,600 bytes, not 1 byte)"},
          {"WrongFormat", zeros(143360), "not a KAY2 disk (409,600 bytes, not 143,360 bytes)"}}},
    };
  }();
  return all;
}

// The rows every image has: what the file is, and the file layer's word.
struct FileRow {
  const char* row;
  const char* says;
};
constexpr FileRow file_rows[] = {
    {"Missing", "no such file"},
    {"Directory", "is a directory"},
    {"Fifo", "is not a regular file"},
    {"Empty", "empty"},
};

struct Case {
  const Profile* profile;
  std::string row;
  const Fault* fault;  // null: a file row
  std::string says;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Profile& p : profiles()) {
    for (const FileRow& r : file_rows) all.push_back({&p, r.row, nullptr, r.says});
    for (const Fault& f : p.faults) all.push_back({&p, f.row, &f, f.says});
  }
  return all;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.profile->system << " " << c.profile->image << " " << c.row; }

std::string case_name(const testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  std::string ext = c.profile->image;
  ext = ext.substr(ext.find('.') + 1);
  return std::string(c.profile->system) + "_" + ext + "_" + c.row;
}

// A word of the form name_name (a C function's name) anywhere in the text.
bool names_a_function(const std::string& text) { return std::regex_search(text, std::regex("[a-z0-9]+_[a-z0-9_]+")); }

// The output of a refused run: the two lines and nothing else (but for the
// ROM loader's progress line, which ends in "\r" and is written over, where a
// loader refuses the image once the ROMs are in).
void expect_refused(const SystemRun& run, const std::string& file, const std::string& says) {
  EXPECT_EQ(run.status(), 1);
  EXPECT_EQ(run.frames_run(), 0);
  const size_t cr = run.output().rfind('\r');
  const std::string out = cr == std::string::npos ? run.output() : run.output().substr(cr + 1);
  const std::string head = "Image load failed.\n" + file + ": " + says;
  EXPECT_EQ(out.substr(0, head.size()), head) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_FALSE(names_a_function(out)) << out;
}

class NamedImage : public testing::TestWithParam<Case> {};

TEST_P(NamedImage, IsRefusedWithTheFileAndTheReason) {
  const Case& c = GetParam();
  SystemRun run(c.profile->system);
  const std::string at = "roms/" + std::string(c.profile->image);  // the first directory of the ROM path
  if (c.fault) {
    run.dir().write(at, c.fault->bytes);
  } else if (c.row == "Directory") {
    run.dir().mkdir(at);
  } else if (c.row == "Fifo") {
    run.dir().mkdir("roms");
    ASSERT_EQ(mkfifo((run.dir() / at).c_str(), 0600), 0);
  } else if (c.row == "Empty") {
    run.dir().write(at, std::string());
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(run.image(c.profile->image).run(5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "refused at once, not read";
  expect_refused(run, c.profile->image, c.says);
}

INSTANTIATE_TEST_SUITE_P(EverySystem, NamedImage, testing::ValuesIn(cases()), case_name);

// Every listed system but the PDP-1, which runs its one program file,
// declares the images it takes; a name it takes none of is refused.
TEST(ImageKinds, EveryListedSystemDeclaresItsImages) {
  for (const SystemDriver* const* d = drivers; *d; ++d)
    EXPECT_EQ((*d)->image_kinds != nullptr, std::string((*d)->name) != "pdp1") << (*d)->name;
}

TEST(ImageKinds, ANameTheSystemTakesNoImageForIsRefused) {
  const struct {
    const char* system;
    std::vector<std::string> images;
    const char* file;
    const char* says;
  } cases[] = {
      {"raaspec", {"game.bin"}, "game.bin", "not an image the raaspec takes (it takes: no image)"},
      {"ep128", {"disk.dsk"}, "disk.dsk", "not an image the ep128 takes (it takes: host floppy unit A"},
      {"apple2c", {"game.bin"}, "game.bin", "not an image the apple2c takes (it takes: DOS-order disk (up to 2))"},
      {"dragon32", {"disk.dsk"}, "disk.dsk", "not an image the dragon32 takes"},
      {"a5200", {"game.bin", "disk.atr"}, "disk.atr", "not an image the a5200 takes"},
      {"spectrum", {"a.sna", "b.sna"}, "b.sna", "one image more than the spectrum takes (it takes: 48K snapshot)"},
      {"c16", {"a.d64", "b.d64", "c.d64"}, "c.d64", "one C1551 disk more than the c16 takes (2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    SystemRun run(c.system);
    for (const std::string& image : c.images) {
      run.dir().write("roms/" + image, junk(174848));
      run.image(image);
    }
    EXPECT_FALSE(run.run(5));
    expect_refused(run, c.file, c.says);
  }
}

// The Enterprise's disks are the host's floppy unit A: its file is checked
// as every image is, and bounded by the largest disk a virtual drive holds.
TEST(HostFloppyFile, IsRefusedAtOnceWithTheFileAndTheReason) {
  std::string good;
  {
    TempDir dir;
    ASSERT_TRUE(vfd_save(dir / "good.vfd", vfd_blank(40, 1, 9, 1, 2, 2)));
    good = dir.read("good.vfd");
  }
  const struct {
    const char* row;
    std::string bytes;  // for a file row
    const char* says;
  } cases[] = {
      {"missing", "", "no such file"},
      {"directory", "", "is a directory"},
      {"fifo", "", "is not a regular file"},
      {"/dev/zero", "", "is not a regular file"},
      {"oversized", "", "larger than 12,681,616 bytes (12,681,617 bytes)"},
      {"empty", "", "empty"},
      {"one byte", "O", "is no virtual floppy (no ORVOVFD1 header)"},
      {"damaged header", good.substr(0, 8) + std::string(1, '\0') + good.substr(9), "has an impossible number"},
      {"wrong format", junk(92160), "is no virtual floppy (no ORVOVFD1 header)"},
      {"cut", good.substr(0, good.size() - 100), "ends inside sector data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    SystemRun run("ep128");
    const std::string at = run.dir() / "d.vfd";
    const std::string row = c.row;
    if (row == "directory") {
      run.dir().mkdir("d.vfd");
    } else if (row == "fifo") {
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
    } else if (row == "/dev/zero") {
      ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0);
    } else if (row == "oversized") {
      run.dir().write("d.vfd", std::string());
      ASSERT_EQ(truncate(at.c_str(), off_t(VFD_MAX_FILE_BYTES + 1)), 0);
    } else if (row != "missing") {
      run.dir().write("d.vfd", c.bytes);
    }
    run.option("-hostfloppya").option("d.vfd");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run.run(5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "refused at once, not read";
    expect_refused(run, "d.vfd", c.says);
  }
}

// The names of the command line: an image named by a path, or found as
// given, is that file whatever the ROM path holds; a name more than its
// list holds ends the run; a missing image is told before the system's own
// ROMs are looked up; "fd0.dsk" with host unit A configured is that unit,
// and the name in another case a file as the drives take it. The
// spectrum's ROM and the trs80's are never there: a run whose image passes
// ends at the ROM loader instead.
TEST(ImageNames, PathsNamesAndTheirOrder) {
  TempDir elsewhere;
  elsewhere.write("abs.sna", zeros(49179));
  ASSERT_TRUE(vfd_save(elsewhere / "unit.vfd", vfd_blank(40, 1, 10, 0, 1, 2)));
  const struct {
    const char* what;
    const char* system;
    std::vector<std::string> words;  // images and options
    const char* in_cwd;              // a good snapshot of that name in the current directory, or null
    const char* said;
    const char* not_said;
  } cases[] = {
      {"found in the current directory, outside the ROM path", "spectrum", {"here.sna"}, "here.sna",
       "spectrum.rom NOT FOUND", "Image load failed."},
      {"an absolute path while no ROM path entry exists", "spectrum",
       {elsewhere / "abs.sna", "-rompath", "/nonexistent"}, nullptr, "spectrum.rom NOT FOUND", "Image load failed."},
      {"four ROM names", "coleco", {"a", "b", "c", "d"}, nullptr, "Too many ROM image names specified!\n", "loading"},
      {"a missing image and a missing BIOS", "coleco", {"game.rom"}, nullptr,
       "Image load failed.\ngame.rom: no such file\n", "coleco.rom"},
      {"the host unit's name", "trs80", {"fd0.dsk", "-hostfloppya", elsewhere / "unit.vfd"}, nullptr,
       "NOT FOUND", "Image load failed."},
      {"the host unit's name in upper case, a missing file", "trs80",
       {"FD0.DSK", "-hostfloppya", elsewhere / "unit.vfd"}, nullptr, "Image load failed.\nFD0.DSK: no such file\n",
       "NOT FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SystemRun run(c.system);
    if (c.in_cwd) run.dir().write(c.in_cwd, zeros(49179));
    for (size_t i = 0; i < c.words.size(); ++i) {
      if (c.words[i][0] == '-') {
        run.option(c.words[i]).option(c.words[i + 1]);
        ++i;
      } else {
        run.image(c.words[i]);
      }
    }
    EXPECT_FALSE(run.run(5));
    EXPECT_EQ(run.status(), 1);
    EXPECT_EQ(run.frames_run(), 0);
    EXPECT_NE(run.output().find(c.said), std::string::npos) << run.output();
    EXPECT_EQ(run.output().find(c.not_said), std::string::npos) << run.output();
  }
}

}  // namespace
