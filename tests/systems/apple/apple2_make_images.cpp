// Writes the Apple II test disks into DIR/apple2c/ for sysrun and the
// benchmark: test.dsk (35 tracks) and short.dsk (34 tracks).
#include <cstdio>
#include <string>
#include <vector>

#include "systems/apple/apple2_images.h"

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: apple2_make_images DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/apple2c/";
  if (!write(dir + "test.dsk", apple2_images::disk()) || !write(dir + "short.dsk", apple2_images::disk(34))) {
    std::fprintf(stderr, "apple2_make_images: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
