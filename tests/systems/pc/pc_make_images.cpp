// Writes the PC tests' material into a directory (the first argument), from
// the assembled boot sector (the second), and one more floppy for each
// further NAME=SECTOR[@BYTE]:
//   pc/cga.chr, pc/mda.chr  a made-up 8 x 8 font (for the MDA, its second
//                           2 KB holds rows 8-15), 4 KB each;
//   pc/wdbios.rom           8 KB of filler without an option-ROM signature;
//   boot.dsk                a 360 KB floppy: the boot sector, then sector 2
//                           holding the bytes 0x20 + n;
//   NAME                    the same floppy with the boot sector SECTOR
//                           (and BYTE, a decimal number, as the first byte
//                           of sector 2);
//   hd.img                  two cylinders of the default hard disk (4 heads
//                           of 17 sectors): sector n starts with "HD" and n.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc_images.h"

namespace {

bool read_sector(const std::string& path, std::vector<unsigned char>* boot) {
  boot->assign(512, 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = std::fread(boot->data(), 1, boot->size(), f) == boot->size();
  std::fclose(f);
  return ok;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pc_make_images DIR BOOT_SECTOR [NAME=SECTOR]...\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<unsigned char> boot;
  if (!read_sector(argv[2], &boot)) {
    std::fprintf(stderr, "pc_make_images: cannot read %s\n", argv[2]);
    return 1;
  }
  bool ok = write_file(dir + "/pc/cga.chr", pc_test_font()) && write_file(dir + "/pc/mda.chr", pc_test_font()) &&
            write_file(dir + "/pc/wdbios.rom", std::vector<unsigned char>(8192, 0)) &&
            write_file(dir + "/boot.dsk", pc_test_floppy(boot)) && write_file(dir + "/hd.img", pc_test_hard_disk());
  for (int i = 3; ok && i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('='), at = arg.find('@', eq);
    std::vector<unsigned char> sector;
    const std::string path = arg.substr(eq + 1, at == std::string::npos ? std::string::npos : at - eq - 1);
    char* end = nullptr;
    const long byte = at == std::string::npos ? -1 : std::strtol(arg.c_str() + at + 1, &end, 10);
    if (eq == std::string::npos || eq == 0 || arg.find('/') < eq || (end && (*end || byte < 0 || byte > 255)) ||
        !read_sector(path, &sector)) {
      std::fprintf(stderr, "pc_make_images: cannot read %s\n", argv[i]);
      return 1;
    }
    std::vector<unsigned char> disk = pc_test_floppy(sector);
    if (byte >= 0) disk[512] = (unsigned char)byte;
    ok = write_file(dir + "/" + arg.substr(0, eq), disk);
  }
  if (!ok) std::fprintf(stderr, "pc_make_images: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
