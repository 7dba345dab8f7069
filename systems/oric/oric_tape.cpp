// Oric tape images: the whole file in memory, its blocks copied into RAM one
// at a time, for the autoload and for the ROM's patched tape-load routine
// (the trap at 0x03FA). Images and guest RAM are not trusted: a block's
// header and name must lie inside the file, data never reaches the ROM, and
// a name asked for by the guest must be a plain file name.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "systems/oric/oric.h"

namespace {

constexpr int BLOCK_HEADER = ORIC_TAPE_HEADER + 1;  // up to the name's first byte, inclusive
constexpr int ROM_START = 0xc000;
constexpr int BASIC_START = 0x0501, BASIC_RUN = 0xc96b;

uint8_t* tape = nullptr;
int tape_length = 0, tape_capacity = 0, tape_position = 0;
char tape_name[ORIC_TAPE_NAME_SIZE] = {};
char block_name[ORIC_TAPE_NAME_SIZE] = {};
int block_start = 0;
bool trap = false;
const char* version = "1.0";

void tell(const std::string& text) {
  logerror("%s", text.c_str());
  std::printf("%s", text.c_str());
  std::fflush(stdout);
}

}  // namespace

bool oric_tape_name_safe(const char* name) {
  if (!name[0] || std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

std::string oric_tape_problem(const ImageStart& image) {
  if (image.count > size_t(ORIC_TAPE_HEADER) &&
      std::memchr(image.bytes + ORIC_TAPE_HEADER, 0, image.count - ORIC_TAPE_HEADER))
    return "";
  if (image.count < image.length) return "";  // the name goes on past what was read
  return "not an Oric tape (the name of its first block runs to the end of the file)";
}

OricTapeState oric_tape_state() {
  return {.buffer = tape, .length = tape_length, .position = tape_position, .start = block_start, .trap = trap,
          .name = tape_name};
}
const char* oric_rom_version() { return version; }

int oric_tape_next_block() {
  const int len = tape_length, p = tape_position;
  if (!tape || p + BLOCK_HEADER > len) return 0;
  const int end = tape[p + 8] << 8 | tape[p + 9];
  const int start = tape[p + 10] << 8 | tape[p + 11];
  int q = p + 13, n = 0;
  for (; q < len && tape[q]; ++q)
    if (n < ORIC_TAPE_NAME_SIZE - 1) block_name[n++] = char(tape[q]);
  block_name[n] = '\0';
  if (q >= len) return 0;  // the name runs off the end of the file
  ++q;
  block_start = start;
  logerror("oric tape: block \"%s\" $%04X-$%04X\n", block_name, start, end);
  uint8_t* ram = Machine->region_base[0];
  int a = start;
  while (q < len && a < ROM_START) {
    ram[a++] = tape[q++];
    if (a >= end) break;
  }
  tape_position = q + 1 < len ? q + 1 : len;
  const int e = a + 2;
  for (int at : {0x9c, 0x9e, 0xa0}) ram[at] = uint8_t(e), ram[at + 1] = uint8_t(e >> 8);
  ram[0x5f] = uint8_t(start), ram[0x60] = uint8_t(start >> 8);
  ram[0x61] = uint8_t(e), ram[0x62] = uint8_t(e >> 8);
  ram[0x63] = 0xff;
  ram[0x64] = 0xff;
  if (start == BASIC_START) {
    ram[0x64] = 0;
    block_start = BASIC_RUN;
  }
  return 1;
}

int oric_tape_open() {
  const char* name = trap ? tape_name : run_options.rom_names[0].c_str();
  if (!name[0]) return 1;
  OsdFile* f = osd_fopen(Machine->game->name, name, FILEKIND_IMAGE_READ, 0);
  if (!f) {
    if (!trap) tell(std::string(name) + ": cannot be opened\n");
    return 1;
  }
  const int length = osd_flength(f);
  if (length <= 0) {
    osd_frelease(f);
    return 1;
  }
  if (length > tape_capacity) {
    auto* grown = static_cast<uint8_t*>(std::malloc(size_t(length)));
    if (!grown) {
      osd_frelease(f);
      return 1;
    }
    std::free(tape);
    tape = grown;
    tape_capacity = length;
  }
  tape_length = osd_fgetbytes(f, tape, length);
  osd_frelease(f);
  tape_position = 0;
  tape_name[0] = '\0';
  oric_tape_next_block();
  return 0;
}

void oric_tape_trap() {
  const uint8_t* ram = Machine->region_base[0];
  const int from = std::strcmp(version, "1.1") == 0 ? 0x027f : 0x0035;
  int n = 0;
  while (n < ORIC_TAPE_NAME_SIZE - 1 && ram[from + n]) {
    tape_name[n] = char(ram[from + n]);
    ++n;
  }
  tape_name[n] = '\0';
  block_start = 0;
  trap = true;
  if (oric_tape_next_block()) {
    trap = false;
    return;
  }
  if (!oric_tape_name_safe(tape_name)) {
    tell(std::string("oric tape: the name \"") + tape_name + "\" is not a plain file name; not loaded\n");
  } else if (oric_tape_open() != 0) {
    const std::string with_tap = std::string(tape_name) + ".tap";
    if (with_tap.size() < sizeof tape_name) {
      std::memcpy(tape_name, with_tap.c_str(), with_tap.size() + 1);
      oric_tape_open();
    }
  }
  trap = false;
}

void oric_tape_reset() {
  oric_tape_release();
  trap = false;
  block_start = 0;
  const uint8_t* rom = Machine->region_base[0] + 0xedaa;
  version = std::memcmp(rom, "F1.1\r\n", 6) == 0 ? "1.1" : "1.0";
}

void oric_tape_release() {
  std::free(tape);
  tape = nullptr;
  tape_length = tape_capacity = tape_position = 0;
}
