// The TRS-80's test material, made from the assembled stand-in ROM and /CMD
// program: the ROM file, a character ROM, /CMD files and disk images (the
// tests, the build-time writer for sysrun and the benchmark).
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace trs80_images {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool write_file(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), std::streamsize(data.size()));
  return bool(out);
}

// 12 KB: the assembled ROM, the rest 0xFF.
inline std::string rom(const std::string& assembled) {
  std::string r = assembled.substr(0, 0x3000);
  r.resize(0x3000, char(0xff));
  return r;
}

// 128 characters of 8 rows of 5 pixels (bits 4-0); character 0x20 blank.
inline std::string font() {
  std::string f(0x400, '\0');
  for (int c = 0; c < 128; ++c)
    for (int r = 0; r < 8; ++r)
      f[size_t(8 * c + r)] = c == 0x20 || r == 7 ? 0 : char(((c * 7) ^ (r * 9) ^ (c >> 3)) & 0x1f);
  return f;
}

// A /CMD file: load records of at most 250 bytes, then the transfer record.
inline std::string cmd(const std::string& program, int origin, int entry) {
  std::string c;
  for (size_t p = 0; p < program.size(); p += 250) {
    const std::string chunk = program.substr(p, 250);
    const int address = origin + int(p);
    c += char(0x01);
    c += char(chunk.size() + 2);
    c += char(address & 0xff);
    c += char(address >> 8);
    c += chunk;
  }
  c += std::string{char(0x02), char(0x02), char(entry & 0xff), char(entry >> 8)};
  return c;
}

// Byte k of sector s (counted over the whole image).
inline uint8_t sector_byte(int s, int k) { return uint8_t(s * 7 + k); }

// A plain image of `tracks` x 10 sectors of 256 bytes, one side, starting
// 00 FE, with drive table entry 0 at offset 512 (`entry` overrides it).
inline std::string disk(std::string entry = "") {
  constexpr int tracks = 10, sectors = 10;
  std::string d(size_t(tracks * sectors * 256), '\0');
  for (int s = 0; s < tracks * sectors; ++s)
    for (int k = 0; k < 256; ++k) d[size_t(256 * s + k)] = char(sector_byte(s, k));
  d[0] = 0x00, d[1] = char(0xfe);
  if (entry.empty()) {
    // 2 x 2 x 5: the directory from sector 20; 9 + 1 tracks; 10 sectors.
    entry = std::string(16, '\0');
    entry[0] = 2, entry[3] = 9, entry[4] = 10, entry[5] = 2, entry[9] = 1;
  }
  d.replace(512, 16, entry);
  return d;
}

}  // namespace trs80_images
