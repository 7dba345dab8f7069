// Golden-frame helpers for the video and system tests: FNV-1a hashes of a
// frame (its RGB bytes, or the colour numbers of a 256 x 192 picture) and a
// binary PPM writer for looking at a frame that failed its hash.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// 64-bit FNV-1a of a byte string.
inline uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// 32-bit FNV-1a over the colour numbers of a 256 x 192 picture, row by row;
// `colour_at(x, y)` gives each.
template <typename ColourAt>
uint32_t colour_frame_hash(ColourAt colour_at) {
  uint32_t h = 2166136261u;
  for (int y = 0; y < 192; y++)
    for (int x = 0; x < 256; x++) h = (h ^ uint32_t(colour_at(x, y))) * 16777619u;
  return h;
}

inline void write_ppm(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}
