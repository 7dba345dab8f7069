// Writes the C16 sysrun tests' disk (test.d64, c16_d64.h) and big.prg (a
// load address of 0xF000 and 0x1001 bytes, which pass 0xFFFF) into the
// directory given.
#include <cstdio>
#include <string>
#include <vector>

#include "systems/commodore/c16_d64.h"

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: c16_make_d64 DIRECTORY\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<uint8_t> big(2 + 0x1001, 0x78);
  big[0] = 0x00, big[1] = 0xf0;
  if (!write(dir + "/test.d64", c16_test::test_disk().bytes) || !write(dir + "/big.prg", big)) {
    std::fprintf(stderr, "c16_make_d64: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
