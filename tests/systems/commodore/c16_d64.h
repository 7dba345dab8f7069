// Test .d64 images built in memory: a formatted disk (the map on track 18
// sector 0, the directory from sector 1) with files laid out from track 1
// on, and the means to break one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace c16_test {

inline int sectors_of(int track) { return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17; }
inline size_t offset_of(int track, int sector) {
  size_t n = 0;
  for (int t = 1; t < track; ++t) n += size_t(sectors_of(t));
  return (n + size_t(sector)) * 256;
}

struct D64 {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(174848, 0);
  int next_track = 1, next_sector = 0;  // where the next file sector goes
  int entries = 0;

  uint8_t* sector(int track, int s) { return bytes.data() + offset_of(track, s); }

  // A formatted disk named `name` with `id`, the directory at 18/1.
  explicit D64(const std::string& name = "ORVO TEST DISK", const std::string& id = "OT") {
    uint8_t* bam = sector(18, 0);
    bam[0] = 18, bam[1] = 1, bam[2] = 0x41;
    for (int t = 1; t <= 35; ++t) bam[4 * t] = uint8_t(sectors_of(t) - (t == 18 ? 2 : 0));
    for (int i = 0; i < 16; ++i) bam[144 + i] = i < int(name.size()) ? uint8_t(name[size_t(i)]) : 0xa0;
    bam[160] = bam[161] = 0xa0;
    bam[162] = uint8_t(id[0]), bam[163] = uint8_t(id[1]);
    bam[164] = 0xa0, bam[165] = '2', bam[166] = 'A';
    uint8_t* dir = sector(18, 1);
    dir[0] = 0, dir[1] = 0xff;
  }

  // Adds a closed file of `type` (2 PRG) holding `data`; returns its first track and sector.
  std::pair<int, int> add(const std::string& name, const std::vector<uint8_t>& data, int type = 2) {
    const int count = int(data.size() + 253) / 254;
    const std::pair<int, int> first{next_track, next_sector};
    for (int n = 0; n < count; ++n) {
      uint8_t* sec = sector(next_track, next_sector);
      const size_t from = size_t(n) * 254, left = data.size() - from, take = left < 254 ? left : 254;
      for (size_t i = 0; i < take; ++i) sec[2 + i] = data[from + i];
      sector(18, 0)[4 * next_track] -= 1;
      if (++next_sector == sectors_of(next_track)) next_sector = 0, ++next_track;
      if (n + 1 < count) {
        sec[0] = uint8_t(next_track), sec[1] = uint8_t(next_sector);
      } else {
        sec[0] = 0, sec[1] = uint8_t(take + 1);
      }
    }
    uint8_t* e = sector(18, 1) + 2 + 32 * entries++;
    e[0] = uint8_t(0x80 | type);
    e[1] = uint8_t(first.first), e[2] = uint8_t(first.second);
    for (int i = 0; i < 16; ++i) e[3 + i] = i < int(name.size()) ? uint8_t(name[size_t(i)]) : 0xa0;
    e[28] = uint8_t(count), e[29] = uint8_t(count >> 8);
    return first;
  }
};

// The bytes of a test file: n bytes counting from `seed`.
inline std::vector<uint8_t> counting(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i);
  return v;
}

// The test disk of the sysrun runs: two programs.
inline D64 test_disk() {
  D64 d;
  d.add("HELLO", counting(300, 0x01));
  d.add("SIXTEEN CHARS NM", counting(10, 0x40));
  return d;
}

}  // namespace c16_test
