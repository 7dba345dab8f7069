// Writes the Amiga tests' disk image (amiga_disk.h) to the file it is given.
#include <cstdio>

#include "systems/amiga/amiga_disk.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  const std::string d = amiga_disk::image();
  const bool ok = std::fwrite(d.data(), 1, d.size(), f) == d.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}
