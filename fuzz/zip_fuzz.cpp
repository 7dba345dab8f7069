// Zip reader over arbitrary bytes, written to a scratch file (the reader
// opens archives by path).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "formats/zipfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/orvo-zip-fuzz-" + std::to_string(getpid()) + ".zip";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (auto z = ZipArchive::open(path)) {
    for (int64_t i = 0; i < z->count() && i < 16; i++) {
      uint32_t length = 0, crc = 0;
      z->checksum(i, &length, &crc);
      std::vector<uint8_t> member;
      z->load(i, &member);
    }
    z->find("game.rom");
  }
  return 0;
}
