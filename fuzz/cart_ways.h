// The ways the cartridge fuzzer hands an input to a system: one row a kind
// of image a system takes (cartridge, disk, tape, snapshot, program, host
// floppy unit, a file it finds by name), with the stand-in images it runs
// beside and the frames it runs for. An input's first byte picks the row,
// the rest is the image. Shared by the fuzzer (cart_fuzz.cpp) and the
// build-time writer of its ROM folder and seeds (cart_folder.cpp); every
// system of the driver list has at least one row (the fuzzer checks it at
// its start, tests/fuzz at every test run).
#pragma once
#include <array>
#include <cstddef>

namespace cart_ways {

enum class Place {
  Command,     // named on the command line, after the images
  HostFloppy,  // the host's floppy unit A (-hostfloppya), the word naming it on the command line
  Found,       // found by the system itself: in the ROM path or the artwork directory
};

struct Way {
  const char* system;
  // The input's file in the run's directory: its extension picks the slot
  // (.dsk/.atr/.xfd floppies, .img hard disks, else cartridges and programs)
  // and the loader; a folder in front of it is made ("raaspec/spectrum.bin").
  const char* file;
  Place place;
  int frames;
  // Stand-in images named before the input (paths in the folder's images/),
  // copied fresh into the run's directory each time, so that what a run
  // writes into them never reaches the next.
  std::array<const char*, 3> images = {};
  const char* word = nullptr;  // a plain word after the images (Place::HostFloppy: the unit's name)
  std::array<const char*, 4> seeds = {};  // valid stand-in images of this way (images/ paths)
};

using enum Place;

// Frames: enough for the stand-in ROM or program to read the image (a few
// frames for a disk, 24 for the Amiga's disk read, 4 s for the Oric 1's
// autoload, GLaBIOS's start-up for the PC's boot floppy), else 4. The
// Atmos shares the Oric 1's tape loader and runs only its machine, short;
// the PC's hard disk is opened and sized only, its reader being the boot
// floppy's program, 800 frames in.
// clang-format off
inline constexpr Way ways[] = {
    {"coleco",   "cart.rom",             Command,    4, {},                                  nullptr,   {"coleco/test.rom"}},
    {"sms",      "cart.sms",             Command,    4, {},                                  nullptr,   {"sms/test.sms"}},
    {"gamegear", "cart.gg",              Command,    4, {},                                  nullptr,   {"gamegear/test.gg"}},
    {"genesis",  "cart.bin",             Command,    4, {},                                  nullptr,   {"genesis/test.bin"}},
    {"spectrum", "snap.sna",             Command,    4, {},                                  nullptr,   {"spectrum/test.sna"}},
    {"vz200",    "prog.vz",              Command,    4, {},                                  nullptr,   {"vz200/test.vz"}},
    {"vz300",    "prog.vz",              Command,    4, {},                                  nullptr,   {"vz200/test.vz"}},
    {"a7800",    "cart.a78",             Command,    4, {},                                  nullptr,   {"a7800/test.a78", "a7800/noend.a78"}},
    {"a800",     "cart.rom",             Command,    4, {},                                  nullptr,   {"a800/cart.rom"}},
    {"a800",     "disk.atr",             Command,    8, {},                                  nullptr,   {"a800/boot.atr"}},
    {"a800",     "disk.dsk",             Command,    8},
    {"a800xl",   "cart.rom",             Command,    4, {},                                  nullptr,   {"a800/cart.rom"}},
    {"a5200",    "cart.bin",             Command,    4, {},                                  nullptr,   {"a5200/cart.bin"}},
    {"vectrex",  "cart.bin",             Command,    4, {},                                  nullptr,   {"vectrex/test.bin"}},
    {"vectrex",  "ARTWORK/test.png",     Found,      2, {"vectrex/test.bin"},                nullptr,   {"vectrex/overlay.png"}},
    {"raaspec",  "raaspec/spectrum.bin", Found,      4, {},                                  nullptr,   {"raaspec/spectrum.bin"}},
    {"pce",      "card.pce",             Command,    4, {},                                  nullptr,   {"pce/test.pce"}},
    {"c16",      "cart.bin",             Command,    4, {},                                  nullptr,   {"c16/test.bin"}},
    {"c16",      "prog.prg",             Command,    4, {},                                  nullptr,   {"c16/test.prg"}},
    {"c16",      "disk.d64",             Command,    4, {"c16/test.prg"},                    nullptr,   {"c16/test.d64"}},
    {"plus4",    "cart.bin",             Command,    4, {},                                  nullptr,   {"c16/test.bin"}},
    {"plus4",    "disk.d64",             Command,    4, {"c16/test.prg"},                    nullptr,   {"c16/test.d64"}},
    {"vic20",    "cart.a0",              Command,    4, {},                                  nullptr,   {"vic20/test.a0"}},
    {"vic20",    "prog.prg",             Command,    4, {},                                  nullptr,   {"vic20/test.prg"}},
    {"vc20",     "cart.a0",              Command,    4, {},                                  nullptr,   {"vic20/test.a0"}},
    {"ti99",     "g.bin",                Command,    4, {},                                  nullptr,   {"ti994a/testg.bin"}},
    {"ti994a",   "g.bin",                Command,    4, {},                                  nullptr,   {"ti994a/testg.bin"}},
    {"ti994a",   "c.bin",                Command,    4, {"ti994a/testg.bin"},                nullptr,   {"ti994a/testc.bin"}},
    {"ti994a",   "d.bin",                Command,    4, {"ti994a/testg.bin", "ti994a/testc.bin"}, nullptr, {"ti994a/testd.bin"}},
    {"ti994a",   "disk.dsk",             Command,    6, {"ti994a/testg.bin", "ti994a/testc.bin", "ti994a/testd.bin"},
                                                                                             nullptr,   {"ti994a/test.dsk"}},
    {"pdp1",     "spacewar.bin",         Found,      2, {},                                  nullptr,   {"pdp1/spacewar.bin"}},
    {"dragon32", "cart.pak",             Command,    4, {},                                  nullptr,   {"dragon32/dragon.pak"}},
    {"dragon32", "tape.cas",             Command,    4, {},                                  nullptr,   {"coco/test.cas"}},
    {"coco",     "cart.pak",             Command,    4, {},                                  nullptr,   {"coco/test.pak"}},
    {"coco",     "tape.cas",             Command,    4, {},                                  nullptr,   {"coco/test.cas"}},
    {"coco",     "disk.dsk",             Command,    4, {"coco/test.pak"},                   nullptr,   {"coco/disk.dsk"}},
    {"coco3",    "cart.pak",             Command,    4, {},                                  nullptr,   {"coco/test.pak"}},
    {"nes",      "cart.nes",             Command,    4, {},                                  nullptr,
                                                         {"nes/test.nes", "nes/mmc1.nes", "nes/mmc3.nes", "nes/unrom.nes"}},
    {"apple2e",  "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"apple2ee", "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"apple2ep", "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"apple2c",  "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"apple2c0", "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"apple2cp", "disk.dsk",             Command,    6, {},                                  nullptr,   {"apple2c/test.dsk"}},
    {"cpc6128",  "snap.sna",             Command,    4, {},                                  nullptr,   {"cpc6128/own.sna", "cpc6128/own128.sna"}},
    {"kccomp",   "snap.sna",             Command,    4, {},                                  nullptr,   {"cpc6128/own128.sna"}},
    {"trs80",    "prog.cmd",             Command,    4, {},                                  nullptr,   {"trs80/prog.cmd"}},
    {"trs80",    "disk.dsk",             Command,    6, {},                                  nullptr,   {"trs80/test.dsk"}},
    {"trs80",    "unit.vfd",             HostFloppy, 6, {},                                  "fd0.dsk", {"ep128/test.vfd"}},
    {"cgenie",   "prog.cmd",             Command,    4, {},                                  nullptr,   {"cgenie/prog.cmd"}},
    {"cgenie",   "disk.dsk",             Command,    8, {},                                  nullptr,   {"cgenie/test.dsk"}},
    {"ep128",    "unit.vfd",             HostFloppy, 6, {},                                  nullptr,   {"ep128/test.vfd"}},
    {"amiga",    "disk.dsk",             Command,   24, {},                                  nullptr,   {"amiga/disk.dsk"}},
    {"pcmda",    "disk.dsk",             Command,    4, {},                                  nullptr,   {"pc/boot.dsk"}},
    {"pccga",    "disk.dsk",             Command,  780, {},                                  nullptr,   {"pc/boot.dsk", "pc/mouse.dsk"}},
    {"pccga",    "disk.img",             Command,    4, {"pc/boot.dsk"},                     nullptr,   {"pc/hd.img"}},
    {"tandy1t",  "disk.dsk",             Command,    4, {},                                  nullptr,   {"pc/boot.dsk"}},
    {"astrocde", "cart.bin",             Command,    4, {},                                  nullptr,   {"astrocde/test.bin"}},
    {"kim1",     "prog.kim",             Command,    4, {},                                  nullptr,   {"kim1/test.kim"}},
    {"oric1",    "tape.tap",             Command,  204, {},                                  nullptr,   {"oric1/test.tap"}},
    {"orica",    "tape.tap",             Command,    4, {},                                  nullptr,   {"oric1/test.tap"}},
    {"kaypro",   "a.dsk",                Command,    6, {},                                  nullptr,   {"kaypro/a.dsk"}},
};
// clang-format on
inline constexpr size_t way_count = std::size(ways);
static_assert(way_count <= 256, "the input's first byte picks the way");

consteval bool ways_valid() {
  for (const Way& w : ways)
    if (!w.system || !w.file || !*w.file || w.file[0] == '/' || w.frames < 1) return false;
  return true;
}
static_assert(ways_valid(), "every way names its system, a file inside the run's directory and a frame");

}  // namespace cart_ways
