// Stand-in TI-99/4A ROMs of our own for the tests, the sysrun test and the
// benchmark (no TMS9900 assembler is packaged, so the programs are word
// arrays with their mnemonics in comments, in ti99_stub_fixture.cpp): a
// console ROM, the disk card's DSR ROM, the console GROM, a speech ROM, and a
// cartridge of three files (GROM, ROM bank 0, ROM bank 1) with a 92,160-byte
// disk image.
//
// The console program sets up the VDP and draws a screen, starts a tone,
// runs the TMS9901 timer, reads four GROM bytes across the 8 KB wrap, talks
// to the speech chip, calls into both cartridge banks, reads a sector of the
// disk through the card's inverted window, then scans keyboard column 3
// for ever while its interrupt routine counts video and timer interrupts.
// What it finds lands in the scratch pad:
//
//   0x8340 video interrupts (word)     0x834C bank 0's first word
//   0x8342 timer interrupts (word)     0x834E bank 1's first word
//   0x8344 GROM 0x7FFE, 0x7FFF, then   0x8350 0x4000 with the card off
//          0x6000, 0x6001 (wrapped)    0x8352 0x4000 with the card on
//   0x8348 GROM address read-back      0x8354 sector 1 bytes 0-3
//   0x8349 speech status               0x8358 sector 1 byte 255
//   0x834A keyboard column 3           0x8359 controller status after it
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t TI99_RESULTS = 0x8340;
inline constexpr int TI99_RESULTS_LENGTH = 26;
inline constexpr int TI99_TONE_PERIOD = 0x0fe;  // SN76496 tone 0: 3,579,545 / (32 x 254) Hz
inline constexpr int TI99_TIMER_COUNTS = 9375;  // the TMS9901 clock register: 0.2 s
inline constexpr int TI99_DISK_SIZE = 92160;    // 40 tracks x 9 sectors x 256 bytes

// Words from a big-endian address on.
struct Ti99StubWords {
  uint16_t at;
  std::vector<uint16_t> words;
};

// One file: its bytes cover [base, base + size) of its address space.
struct Ti99StubImage {
  std::string name;
  int base;
  int size;
  std::vector<Ti99StubWords> blocks;
};

// The four ROM files of ti994a, then the cartridge files testg.bin,
// testc.bin and testd.bin.
const std::vector<Ti99StubImage>& ti99_stub_images();
// The file's bytes.
std::vector<uint8_t> ti99_stub_bytes(const Ti99StubImage& image);
// The disk image: byte i is (i & 0xFF) ^ (i >> 8) (low 8 bits).
std::vector<uint8_t> ti99_stub_disk();
inline uint8_t ti99_disk_byte(int i) { return uint8_t((i & 0xff) ^ (i >> 8)); }
// Writes every file and test.dsk into `dir`/ti994a; false when one cannot be written.
bool ti99_write_stub_files(const std::string& dir);
