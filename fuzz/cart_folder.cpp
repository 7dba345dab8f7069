// Writes the cartridge fuzzer's folder at build time from the system tests'
// own stand-in material (and the free ROMs of the shared test data that the
// tests read in place):
//   DIR/roms/<system>/...   every system's ROM set, as the file layer searches it
//   DIR/images/<system>/... the stand-in images: the seeds and the fixed images
//                           a way runs beside (cart_ways.h)
//   DIR/seeds/NN-<system>-<file>  way NN's first byte, then a stand-in image
// Material the tests make at run time (the VZ, Vectrex, PDP-1 and Kaypro
// files, the Spectrum snapshot) is made here by the tests' own functions;
// some clones' ROM sets are cut or doubled from their parent's stand-in.
// A missing source is reported and left out: that system then runs without
// it (the fuzzer lists such systems when it starts).
// Usage: fuzz_cart_folder DIR TESTS_BUILD_DIR TESTDATA_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cart_ways.h"
#include "systems/kaypro/kaypro_fixture.h"
#include "systems/pdp1/pdp1_fixture.h"
#include "systems/sinclair/spectrum_sna.h"
#include "systems/vectrex/vectrex_roms.h"
#include "systems/vtech/vz_fixture.h"
#include "video/png_maker.h"

namespace fs = std::filesystem;

namespace {

// Selects the root that a Copy's source path is relative to: TESTS is the second command line
// argument, TESTDATA the third. write_copy treats every value other than TESTS as the test data.
enum From { TESTS, TESTDATA };

// One file of the folder cut from a file of the tests' build or of the test
// data: `length` bytes from `offset` (-1: to the end), `times` over.
struct Copy {
  // Relative to DIR. What lies below images/ is looked up again by write_seeds and by the fuzzer,
  // so a renamed image must be renamed in the ways that name it too.
  const char* to;
  From from;
  // Relative to the root chosen by `from`; it may climb out of that root, as the ../carts entries
  // do.
  const char* path;
  // The defaults copy the whole file once, so most rows of the table leave all three out.
  int offset = 0, length = -1, times = 1;
};

// clang-format off
constexpr Copy copies[] = {
    {"roms/coleco/coleco.rom",      TESTS,    "coleco_roms/coleco/coleco.rom"},
    {"roms/spectrum/spectrum.rom",  TESTDATA, "roms/opense-basic/opense.rom"},
    {"roms/a7800/7800.rom",         TESTS,    "a7800_roms/a7800/7800.rom"},
    {"roms/a800/atariosb.rom",      TESTS,    "atari_roms/a800/atariosb.rom"},
    {"roms/a800xl/atarixl.rom",     TESTS,    "atari_roms/a800xl/atarixl.rom"},
    {"roms/a5200/5200.rom",         TESTS,    "atari_roms/a5200/5200.rom"},
    {"roms/c16/basic.80",           TESTS,    "c16_roms/c16/basic.80"},
    {"roms/c16/kernel2.c0",         TESTS,    "c16_roms/c16/kernel2.c0"},
    {"roms/plus4/kernelv4.nts",     TESTS,    "c16_roms/plus4/kernelv4.nts"},
    {"roms/plus4/3plus1lo.rom",     TESTS,    "c16_roms/plus4/3plus1lo.rom"},
    {"roms/plus4/3plus1hi.rom",     TESTS,    "c16_roms/plus4/3plus1hi.rom"},
    {"roms/vic20/kernal",           TESTS,    "vic20_roms/vic20/kernal"},
    {"roms/vic20/basic",            TESTS,    "vic20_roms/vic20/basic"},
    {"roms/vic20/chargen",          TESTS,    "vic20_roms/vic20/chargen"},
    {"roms/vc20/kernal.pal",        TESTS,    "vic20_roms/vc20/kernal.pal"},
    // The TI-99/4 runs the 4A's stand-ins under its own names.
    {"roms/ti99/994rom.bin",        TESTS,    "ti99_roms/ti994a/994arom.bin"},
    {"roms/ti99/994grom.bin",       TESTS,    "ti99_roms/ti994a/994agrom.bin"},
    {"roms/ti99/disk.bin",          TESTS,    "ti99_roms/ti994a/disk.bin"},
    {"roms/ti99/spchrom.bin",       TESTS,    "ti99_roms/ti994a/spchrom.bin"},
    {"roms/ti994a/994arom.bin",     TESTS,    "ti99_roms/ti994a/994arom.bin"},
    {"roms/ti994a/994agrom.bin",    TESTS,    "ti99_roms/ti994a/994agrom.bin"},
    {"roms/ti994a/disk.bin",        TESTS,    "ti99_roms/ti994a/disk.bin"},
    {"roms/ti994a/spchrom.bin",     TESTS,    "ti99_roms/ti994a/spchrom.bin"},
    {"roms/dragon32/d32.rom",       TESTS,    "dragon_roms/dragon32/d32.rom"},
    {"roms/coco/coco.rom",          TESTS,    "dragon_roms/coco/coco.rom"},
    {"roms/coco3/coco.rom",         TESTS,    "dragon_roms/coco/coco.rom"},
    // The Apple IIc's 16 KB stand-in: cut in two 8 KB halves for the IIe's
    // sets, doubled for the 32 KB ones; its video ROM under every name.
    {"roms/apple2e/a2e.cd",         TESTS,    "apple2_roms/apple2c/a2c.128", 0x0000, 0x2000},
    {"roms/apple2e/a2e.ef",         TESTS,    "apple2_roms/apple2c/a2c.128", 0x2000, 0x2000},
    {"roms/apple2e/a2e.vid",        TESTS,    "apple2_roms/apple2c/a2c.vid"},
    {"roms/apple2ee/a2ee.cd",       TESTS,    "apple2_roms/apple2c/a2c.128", 0x0000, 0x2000},
    {"roms/apple2ee/a2ee.ef",       TESTS,    "apple2_roms/apple2c/a2c.128", 0x2000, 0x2000},
    {"roms/apple2ee/a2ee.vid",      TESTS,    "apple2_roms/apple2c/a2c.vid"},
    {"roms/apple2ep/a2ept.cf",      TESTS,    "apple2_roms/apple2c/a2c.128"},
    {"roms/apple2ep/a2ept.vid",     TESTS,    "apple2_roms/apple2c/a2c.vid"},
    {"roms/apple2c/a2c.128",        TESTS,    "apple2_roms/apple2c/a2c.128"},
    {"roms/apple2c/a2c.vid",        TESTS,    "apple2_roms/apple2c/a2c.vid"},
    {"roms/apple2c0/a2c.256",       TESTS,    "apple2_roms/apple2c/a2c.128", 0, -1, 2},
    {"roms/apple2cp/a2cplus.mon",   TESTS,    "apple2_roms/apple2c/a2c.128", 0, -1, 2},
    {"roms/apple2cp/a2cplus.vid",   TESTS,    "apple2_roms/apple2c/a2c.vid"},
    {"roms/cpc6128/cpc6128.rom",    TESTS,    "cpc_roms/cpc6128/cpc6128.rom"},
    {"roms/cpc6128/cpcados.rom",    TESTS,    "cpc_roms/cpc6128/cpcados.rom"},
    {"roms/kccomp/kccos.rom",       TESTS,    "cpc_roms/kccomp/kccos.rom"},
    {"roms/kccomp/kccbas.rom",      TESTS,    "cpc_roms/kccomp/kccbas.rom"},
    {"roms/trs80/trs80.rom",        TESTS,    "trs80_roms/trs80/trs80.rom"},
    {"roms/trs80/trs80m1.chr",      TESTS,    "trs80_roms/trs80/trs80m1.chr"},
    {"roms/cgenie/cgenie.rom",      TESTS,    "cgenie_roms/cgenie/cgenie.rom"},
    {"roms/cgenie/cgdos.rom",       TESTS,    "cgenie_roms/cgenie/cgdos.rom"},
    {"roms/cgenie/cgenie1.fnt",     TESTS,    "cgenie_roms/cgenie/cgenie1.fnt"},
    {"roms/ep128/exos.rom",         TESTS,    "enterp_roms/ep128/exos.rom"},
    {"roms/ep128/exbas.rom",        TESTS,    "enterp_roms/ep128/exbas.rom"},
    {"roms/ep128/exdos.rom",        TESTS,    "enterp_roms/ep128/exdos.rom"},
    {"roms/amiga/kick13.rom",       TESTS,    "amiga_roms/amiga/kick13.rom"},
    {"roms/pc/pcxt.rom",            TESTDATA, "roms/pcxt-glabios/GLABIOS.ROM"},
    {"roms/pc/wdbios.rom",          TESTS,    "pc_roms/pc/wdbios.rom"},
    {"roms/pc/cga.chr",             TESTS,    "pc_roms/pc/cga.chr"},
    {"roms/pc/mda.chr",             TESTS,    "pc_roms/pc/mda.chr"},
    {"roms/tandy1t/tandy1t.rom",    TESTS,    "pc_roms/tandy1t/tandy1t.rom"},
    {"roms/astrocde/astro.bin",     TESTS,    "astrocde_roms/astrocde/astro.bin"},
    {"roms/kim1/6530-002.bin",      TESTS,    "kim1_roms/kim1/6530-002.bin"},
    {"roms/kim1/6530-003.bin",      TESTS,    "kim1_roms/kim1/6530-003.bin"},
    {"roms/oric1/oric1.rom",        TESTS,    "oric_roms/oric1/oric1.rom"},
    {"roms/oric1/GAME.tap",         TESTS,    "oric_roms/oric1/GAME.tap"},  // what test.tap asks for by name
    {"roms/orica/orica.rom",        TESTS,    "oric_roms/orica/orica.rom"},
    {"roms/kaypro/cpm62k.sys",      TESTDATA, "programs/cpm22/cpm62k.sys"},

    {"images/coleco/test.rom",      TESTS,    "coleco_roms/coleco/test.rom"},
    {"images/sms/test.sms",         TESTS,    "../carts/test.sms"},
    {"images/gamegear/test.gg",     TESTS,    "../carts/test.gg"},
    {"images/genesis/test.bin",     TESTS,    "genesis_carts/test.bin"},
    {"images/a7800/test.a78",       TESTS,    "a7800_roms/a7800/test.a78"},
    {"images/a7800/noend.a78",      TESTS,    "a7800_roms/a7800/noend.a78"},
    {"images/a800/cart.rom",        TESTS,    "atari_roms/a800/cart.rom"},
    {"images/a800/boot.atr",        TESTS,    "atari_roms/a800/boot.atr"},
    {"images/a5200/cart.bin",       TESTS,    "atari_roms/a5200/cart.bin"},
    {"images/pce/test.pce",         TESTS,    "pce_cards/test.pce"},
    {"images/c16/test.bin",         TESTS,    "c16_roms/c16/test.bin"},
    {"images/c16/test.prg",         TESTS,    "c16_roms/c16/test.prg"},
    {"images/c16/test.d64",         TESTS,    "c16_roms/c16/test.d64"},
    {"images/vic20/test.a0",        TESTS,    "vic20_roms/vic20/test.a0"},
    {"images/ti994a/testg.bin",     TESTS,    "ti99_roms/ti994a/testg.bin"},
    {"images/ti994a/testc.bin",     TESTS,    "ti99_roms/ti994a/testc.bin"},
    {"images/ti994a/testd.bin",     TESTS,    "ti99_roms/ti994a/testd.bin"},
    {"images/ti994a/test.dsk",      TESTS,    "ti99_roms/ti994a/test.dsk"},
    {"images/dragon32/dragon.pak",  TESTS,    "dragon_roms/dragon.pak"},
    {"images/coco/test.pak",        TESTS,    "dragon_roms/test.pak"},
    {"images/coco/test.cas",        TESTS,    "dragon_roms/test.cas"},
    {"images/coco/disk.dsk",        TESTS,    "dragon_roms/disk.dsk"},
    {"images/nes/test.nes",         TESTS,    "nes_carts/test.nes"},
    {"images/nes/mmc1.nes",         TESTS,    "nes_carts/mmc1.nes"},
    {"images/nes/mmc3.nes",         TESTS,    "nes_carts/mmc3.nes"},
    {"images/nes/unrom.nes",        TESTS,    "nes_carts/unrom.nes"},
    {"images/apple2c/test.dsk",     TESTS,    "apple2_roms/apple2c/test.dsk"},
    {"images/cpc6128/own.sna",      TESTS,    "cpc_roms/own.sna"},
    {"images/cpc6128/own128.sna",   TESTS,    "cpc_roms/own128.sna"},
    {"images/trs80/prog.cmd",       TESTS,    "trs80_roms/trs80/prog.cmd"},
    {"images/trs80/test.dsk",       TESTS,    "trs80_roms/trs80/test.dsk"},
    {"images/cgenie/prog.cmd",      TESTS,    "cgenie_roms/cgenie/prog.cmd"},
    {"images/cgenie/test.dsk",      TESTS,    "cgenie_roms/cgenie/test.dsk"},
    {"images/ep128/test.vfd",       TESTS,    "enterp_roms/ep128/test.vfd"},
    {"images/amiga/disk.dsk",       TESTS,    "amiga_roms/disk.dsk"},
    {"images/pc/boot.dsk",          TESTS,    "pc_roms/boot.dsk"},
    {"images/pc/mouse.dsk",         TESTS,    "pc_roms/mouse.dsk"},
    {"images/pc/hd.img",            TESTS,    "pc_roms/hd.img"},
    {"images/astrocde/test.bin",    TESTS,    "astrocde_roms/astrocde/test.bin"},
    {"images/kim1/test.kim",        TESTS,    "kim1_roms/kim1/test.kim"},
    {"images/oric1/test.tap",       TESTS,    "oric_roms/oric1/test.tap"},
};
// clang-format on

fs::path out_dir, tests_dir, testdata_dir;

// A file that cannot be opened reads as an empty string, the same as a file of no bytes. The
// callers that care test for empty and need no separate check that the file exists.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the missing parent directories first, then replaces any file already there. An error in
// making the directories is not looked at by itself: the file then fails to open, the output does
// nothing and the stream tests false.
bool write_file(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

// Turns a fixture's byte vector into the string that write_file takes. Going by iterators keeps
// zero bytes, which a conversion through a C string would stop at.
std::string bytes_of(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The files the tests make at run time, made by the tests' own functions.
bool write_made() {
  // Both programs are needed below and come from the tests' build, so they are fetched before
  // anything is written. If either is empty, none of the files of this function are made and main
  // ends with status 1, though it still goes through the copies and the seeds.
  const std::string vz_program = vz_fixture::program(0);
  const std::string sna_program = read_file(tests_dir / "spectrum/sna_program.bin");
  if (vz_program.empty() || sna_program.empty()) {
    std::fprintf(stderr, "fuzz_cart_folder: no assembled VZ or Spectrum test program in %s\n", tests_dir.c_str());
    return false;
  }
  const std::string vz_rom = vz_fixture::rom_stub();
  // The Vectrex test cartridge brought to exactly 32 KB, the part after its own bytes filled with
  // 0x01. The same bytes serve below as a ROM of raaspec and as its image.
  std::string raaspec_program = bytes_of(vectrex_test_cart());
  raaspec_program.resize(0x8000, char(0x01));
  // A .prg file starts with its load address, low byte first: 00 a0 is 0xA000, where the
  // cartridge's bytes are to go. The length 2 must be given, since the string would otherwise end
  // at the leading zero byte.
  std::string vic20_program = std::string("\x00\xa0", 2) + read_file(tests_dir / "vic20_roms/vic20/test.a0");
  // A 16 x 16 overlay of four colours in bands.
  PngMaker overlay;
  overlay.width = overlay.height = 16;
  // Four RGB triples: black, red, green and blue, numbered 0 to 3.
  overlay.palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  // The 256 pixels are 16 x 16, and each colour takes 64 of them, which is four rows of 16: pixels
  // 0 to 63 get 0, pixel 64 starts colour 1 and pixel 255 gets 3.
  for (int i = 0; i < 256; ++i) overlay.pixels.push_back(uint8_t(i / 64));
  // The counterpart of the copies table for contents that exist only once the program runs. `to`
  // is relative to DIR here as well, and all the contents are built before the first file is
  // written.
  const struct {
    const char* to;
    std::string bytes;
  } made[] = {
      {"roms/vz200/vzrom.lo", vz_rom.substr(0, 0x2000)},
      {"roms/vz200/vzrom.hi", vz_rom.substr(0x2000)},
      {"roms/vz200/vzrom.v20", vz_rom},
      {"roms/vz200/vz200.fnt", vz_fixture::font()},
      {"roms/vectrex/system.img", bytes_of(vectrex_test_bios())},
      {"roms/raaspec/system.img", bytes_of(vectrex_test_bios())},
      {"roms/raaspec/spectrum.bin", raaspec_program},
      {"roms/kaypro/kaypro2x.fnt", kaypro_fixture::font()},
      {"images/spectrum/test.sna", spectrum_sna::snapshot(sna_program)},
      {"images/vz200/test.vz", vz_fixture::snapshot(vz_program)},
      {"images/vectrex/test.bin", bytes_of(vectrex_test_cart())},
      {"images/vectrex/overlay.png", overlay.bytes()},
      {"images/raaspec/spectrum.bin", raaspec_program},
      {"images/vic20/test.prg", vic20_program},
      {"images/pdp1/spacewar.bin", pdp1_fixture::image(pdp1_fixture::memory(pdp1_fixture::figure_program))},
      {"images/kaypro/a.dsk", kaypro_fixture::kay2_image("HELLO   TXT", "hi")},
  };
  bool ok = true;
  // The write stands before `ok` so that it is done even after an earlier one failed; with the
  // operands swapped, the first failure would stop all later files. The loops in write_seeds and
  // main are written the same way.
  for (const auto& m : made) ok = write_file(out_dir / m.to, m.bytes) && ok;
  return ok;
}

// Carries out one row of the table: reads the source, cuts the wanted piece, repeats it and writes
// the result below DIR. False means that the output could not be written.
bool write_copy(const Copy& c) {
  const fs::path from = (c.from == TESTS ? tests_dir : testdata_dir) / c.path;
  std::string bytes = read_file(from);
  if (bytes.empty()) {
    std::fprintf(stderr, "fuzz_cart_folder: no %s: %s left out\n", from.c_str(), c.to);
    // A missing or empty source counts as success, so that a build without some of the material
    // still gets its folder and exits with 0.
    return true;
  }
  // A length of -1 becomes the largest size_t, which substr takes as "to the end". The Apple IIc
  // rows show the cut: offset 0 and length 0x2000 give bytes 0 to 0x1fff, offset 0x2000 with the
  // same length the 8 KB after them. The offset must not lie beyond the end of the source, or
  // substr throws; a piece that runs past the end just comes out shorter.
  if (c.offset > 0 || c.length >= 0) bytes = bytes.substr(size_t(c.offset), size_t(c.length));
  std::string whole;
  // The repeat applies to the piece already cut, not to the whole source: with times 2 and no cut,
  // a 16 KB file fills a 32 KB ROM.
  for (int i = 0; i < c.times; ++i) whole += bytes;
  return write_file(out_dir / c.to, whole);
}

// Way NN's seeds: its first byte, then each stand-in image it names.
bool write_seeds() {
  // Reads the images back from DIR rather than from their sources, so it must run after both
  // write_made and the copies.
  bool ok = true;
  for (size_t n = 0; n < cart_ways::way_count; ++n) {
    const cart_ways::Way& w = cart_ways::ways[n];
    for (const char* seed : w.seeds) {
      // A null entry is an unused place in the way's list of seeds.
      if (!seed) continue;
      const std::string bytes = read_file(out_dir / "images" / seed);
      if (bytes.empty()) continue;  // reported with its source
      char name[96];
      // The number in front keeps apart the seeds of two ways that share a system and an image. A
      // way 7 for coleco with the seed coleco/test.rom would give 07-coleco-test.rom. Within one
      // way the directory part is dropped, so its seeds need different file names or the later one
      // replaces the earlier.
      std::snprintf(name, sizeof name, "%02zu-%s-%s", n, w.system, fs::path(seed).filename().c_str());
      // The fuzzer takes the first byte modulo way_count to pick the way and treats the rest as
      // the image, so n must be stored as it is. One byte holds 0 to 255, which allows for at most
      // 256 ways.
      ok = write_file(out_dir / "seeds" / name, std::string(1, char(n)) + bytes) && ok;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Status 2 marks a wrong call, apart from status 1 for a folder that could not be made in full.
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_cart_folder DIR TESTS_BUILD_DIR TESTDATA_DIR\n");
    return 2;
  }
  // The three directories are globals that the functions above read, so they must be set before
  // any of those is called.
  out_dir = argv[1];
  tests_dir = argv[2];
  testdata_dir = argv[3];
  std::error_code ec;
  // A folder that does not exist yet is no error here. Seed names carry the way's number, so after
  // a change in the order of the ways the old files would otherwise remain beside the new ones,
  // with first bytes that now pick other ways.
  fs::remove_all(out_dir / "seeds", ec);  // no seed of an earlier table stays
  // The made files and the copies do not depend on each other, as both read only from the tests'
  // build, the test data or the fixtures. The seeds need the results of both and come last.
  bool ok = write_made();
  for (const Copy& c : copies) ok = write_copy(c) && ok;
  ok = write_seeds() && ok;
  if (!ok) std::fprintf(stderr, "fuzz_cart_folder: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
