// The test disks of the Apple II tests, built in memory and written out at
// build time for sysrun (apple2_make_images.cpp): DOS-order images of 16
// sectors of 256 bytes a track. Track 0, sector 0 holds a line of text in the
// screen's normal characters and then the characters $A0-$DF in turn; every
// other sector a pattern of its track, sector and offset.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace apple2_images {

inline constexpr int SECTOR = 256;
inline constexpr int TRACK = 16 * SECTOR;
inline constexpr char TITLE[] = "ORVO APPLE II DISK TEST - TRACK 0 SECT 0";  // 40 characters

inline uint8_t byte_of(int track, int sector, int i) {
  if (track == 0 && sector == 0) {
    if (i < int(sizeof TITLE) - 1) return uint8_t(TITLE[i] | 0x80);
    return uint8_t(0xa0 + i % 64);
  }
  return uint8_t(track * 37 + sector * 11 + i * 7 + (i >> 5));
}

// `tracks` tracks of DOS sectors 0-15.
inline std::vector<uint8_t> disk(int tracks = 35) {
  std::vector<uint8_t> d(size_t(tracks) * TRACK);
  for (int t = 0; t < tracks; ++t)
    for (int s = 0; s < 16; ++s)
      for (int i = 0; i < SECTOR; ++i) d[size_t(t * TRACK + s * SECTOR + i)] = byte_of(t, s, i);
  return d;
}

// The same disk behind a 64-byte "2IMG" header of `format` (0 DOS order).
inline std::vector<uint8_t> two_img(uint32_t format) {
  std::vector<uint8_t> d = disk();
  std::vector<uint8_t> h(64 + d.size(), 0);
  std::memcpy(h.data(), "2IMG", 4);
  std::memcpy(h.data() + 4, "ORVO", 4);
  h[8] = 64;
  h[10] = 1;
  auto put32 = [&](int at, uint32_t v) {
    for (int k = 0; k < 4; ++k) h[size_t(at + k)] = uint8_t(v >> (8 * k));
  };
  put32(0x0c, format);
  put32(0x14, 280);
  put32(0x18, 64);
  put32(0x1c, uint32_t(d.size()));
  std::copy(d.begin(), d.end(), h.begin() + 64);
  return h;
}

}  // namespace apple2_images
