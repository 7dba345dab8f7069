// `-listextensions` on the program's own systems. Each row below names, for
// one system, an image of every kind its loaders take (cartridges, snapshots,
// programs, tapes, disks; most are the names its own tests load); the
// listing's row for the system must hold exactly their extensions. A system
// that takes no image lists none. The listing must also agree with how the
// images reach the drivers: a disk extension (.dsk, .atr, .xfd go to the
// floppy drives, .img to the hard disks) only for a system with such drives,
// and for the systems whose identifier decides by the name, each listed
// extension must be one it accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/host/options.h"
#include "platform/frontend.h"
#include "temp_dir.h"

namespace {

struct SystemImages {
  const char* system;
  std::vector<std::string> images;
  bool identified_by_name = false;  // its id_rom accepts a file by its extension alone
};

const std::vector<SystemImages> kImages = {
    {"coleco", {"cart.rom"}},
    {"sms", {"test.sms"}},
    {"gamegear", {"test.gg"}},
    {"genesis", {"test.bin", "game.smd"}},
    {"spectrum", {"game.sna"}},
    {"vz200", {"test.vz"}},
    {"vz300", {"test.vz"}},
    {"a7800", {"test.a78"}},
    {"a800", {"basic.rom", "boot.atr", "boot.xfd", "boot.dsk"}},
    {"a800xl", {"basic.rom", "boot.atr", "boot.xfd", "boot.dsk"}},
    {"a5200", {"cart.bin"}},
    {"vectrex", {"mine3.bin"}},
    {"raaspec", {}},  // the cabinet's own ROMs only
    {"pce", {"test.pce"}},
    {"c16", {"test.prg", "cart.rom", "cart.bin", "cart.lo", "cart.hi", "disk.d64"}, true},
    {"plus4", {"test.prg", "cart.rom", "cart.bin", "cart.lo", "cart.hi", "disk.d64"}, true},
    {"vic20", {"game.a0", "game.20", "game.40", "game.60", "cart.bin", "cart.rom", "game.prg"}, true},
    {"vc20", {"game.a0", "game.20", "game.40", "game.60", "cart.bin", "cart.rom", "game.prg"}, true},
    {"ti99", {"testg.bin", "testc.bin", "testd.bin", "disk.dsk"}},
    {"ti994a", {"testg.bin", "testc.bin", "testd.bin", "disk.dsk"}},
    {"pdp1", {}},  // its one program file comes from the ROM path
    {"dragon32", {"test.pak", "test.cas"}},
    {"coco", {"test.pak", "test.cas", "disk.dsk"}},
    {"coco3", {"test.pak", "test.cas", "disk.dsk"}},
    {"nes", {"test.nes"}},
    {"apple2e", {"test.dsk"}},
    {"apple2ee", {"test.dsk"}},
    {"apple2ep", {"test.dsk"}},
    {"apple2c", {"test.dsk"}},
    {"apple2c0", {"test.dsk"}},
    {"apple2cp", {"test.dsk"}},
    {"cpc6128", {"test.sna"}},
    {"kccomp", {"test.sna"}},
    {"trs80", {"test.cmd", "disk.dsk"}},
    {"cgenie", {"test.cmd", "disk.dsk"}},
    {"ep128", {}},  // EXDOS reads the host floppy unit (-hostfloppya), not an image
    {"amiga", {"boot.dsk"}},
    {"pcmda", {"boot.dsk", "hd.img"}},
    {"pccga", {"boot.dsk", "hd.img"}},
    {"tandy1t", {"boot.dsk", "hd.img"}},
    {"astrocde", {"game.bin"}},
    {"kim1", {"test.kim"}},
    {"oric1", {"test.tap"}},
    {"orica", {"test.tap"}},
    {"kaypro", {"a.dsk"}},
};

std::string extension_of(const std::string& name) { return name.substr(name.rfind('.') + 1); }

// The listing's rows: system -> its extensions (without the dots), in order.
std::map<std::string, std::vector<std::string>> listed_extensions() {
  std::vector<std::string> words = {"orvo", "-listextensions"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(frontend_run_command(int(words.size()), argv.data()), 0);
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::map<std::string, std::vector<std::string>> rows;
  std::string line;
  for (int skip = 0; skip < 3 && std::getline(out, line); skip++) {  // blank line, title, rule
  }
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    std::string system, ext;
    fields >> system;
    auto& row = rows[system];
    while (fields >> ext) row.push_back(ext.substr(ext[0] == '.' ? 1 : 0));
  }
  return rows;
}

TEST(ExtensionListing, EverySystemListsTheExtensionsOfTheImagesItsLoadersTake) {
  const auto rows = listed_extensions();
  std::set<std::string> tabled;
  for (const SystemImages& s : kImages) {
    tabled.insert(s.system);
    const auto row = rows.find(s.system);
    ASSERT_NE(row, rows.end()) << s.system << " is not listed";
    std::set<std::string> want;
    for (const std::string& image : s.images) want.insert(extension_of(image));
    const std::set<std::string> got(row->second.begin(), row->second.end());
    EXPECT_EQ(got, want) << s.system;
    EXPECT_EQ(got.size(), row->second.size()) << s.system << " lists an extension twice";
  }
  for (int i = 0; drivers[i]; i++) EXPECT_TRUE(tabled.count(drivers[i]->name)) << drivers[i]->name << " has no row here";
}

TEST(ExtensionListing, DiskExtensionsOnlyForSystemsWithThoseDrives) {
  const std::set<std::string> floppy = {"dsk", "atr", "xfd"};
  for (int i = 0; drivers[i]; i++) {
    const SystemDriver* d = drivers[i];
    for (const char* const* e = d->file_extensions; e && *e; e++) {
      if (floppy.count(*e)) {
        EXPECT_GT(d->floppy_drives, 0) << d->name << " lists ." << *e;
      }
      if (std::string(*e) == "img") {
        EXPECT_GT(d->hard_disks, 0) << d->name << " lists .img";
      }
    }
  }
}

TEST(ExtensionListing, IdentifiersThatGoByTheNameAcceptEveryListedExtension) {
  TempDir dir;
  // The images are found in the ROM path, as on the command line.
  std::vector<std::string> words = {"orvo", "-ignorecfg", "-rompath", dir.path()};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  config_set_search_paths_for(int(argv.size()), argv.data(), nullptr);
  for (const SystemImages& s : kImages) {
    if (!s.identified_by_name) continue;
    const SystemDriver* d = nullptr;
    for (int i = 0; drivers[i]; i++)
      if (std::string(drivers[i]->name) == s.system) d = drivers[i];
    ASSERT_TRUE(d && d->id_rom) << s.system;
    // Sixteen zero bytes: no signature, so only the name can make it fit.
    for (const char* name : {"plain.txt", "image."}) {
      std::ofstream(dir / name, std::ios::binary) << std::string(16, '\0');
      EXPECT_EQ(d->id_rom(name, d->name), 0) << s.system << " accepts " << name;
    }
    for (const char* const* e = d->file_extensions; e && *e; e++) {
      if (std::string(*e) == "d64") continue;  // the drives', not the identifier's
      const std::string name = std::string("image.") + *e;
      std::ofstream(dir / name, std::ios::binary) << std::string(16, '\0');
      EXPECT_NE(d->id_rom(name.c_str(), d->name), 0) << s.system << " refuses ." << *e;
    }
  }
}

}  // namespace
