// The Kaypro's test material: an own 8 x 16 font, KAY2 images built here
// (a directory entry and a file in CP/M's own layout), and a run with the
// font and the CP/M 2.2 system image in its ROM path.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/system_run.h"

namespace kaypro_fixture {

// 256 glyphs of 16 rows; a space is blank, every other glyph a pattern of
// its character and row.
inline std::string font() {
  std::string f(0x1000, '\0');
  for (int c = 0; c < 256; ++c)
    for (int r = 2; r < 14 && c != 0x20; ++r) f[size_t(c * 16 + r)] = char((c ^ (r * 0x11)) | 0x81);
  return f;
}

inline constexpr int KAY2_SIZE = 40 * 2 * 10 * 512;
inline constexpr int KAY2_DIRECTORY = 40 * 128;  // one system track
inline constexpr int KAY2_BLOCK = 2048;

// A blank KAY2 disk with one file of one record in block 2.
inline std::string kay2_image(const char* name11, const std::string& text) {
  std::string disk(KAY2_SIZE, char(0xe5));
  std::string entry(32, '\0');
  entry.replace(1, 11, name11);
  entry[15] = 1;  // one record
  entry[16] = 2;  // block 2
  disk.replace(KAY2_DIRECTORY, 32, entry);
  std::string record = text;
  record.resize(128, char(0x1a));
  disk.replace(KAY2_DIRECTORY + 2 * KAY2_BLOCK, 128, record);
  return disk;
}

inline bool have_cpm() { return std::ifstream(KAYPRO_CPM_SYS).good(); }

// Puts the font into `dir` and links the system image there (it is read
// where it lies).
inline void write_roms(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "kaypro2x.fnt", std::ios::binary) << font();
  std::error_code ignored;
  std::filesystem::remove(dir / "cpm62k.sys", ignored);
  std::filesystem::create_symlink(KAYPRO_CPM_SYS, dir / "cpm62k.sys", ignored);
}

// A run of the Kaypro with the font and the system image in its ROM folder.
struct KayproRun {
  KayproRun() : run("kaypro") { write_roms(std::filesystem::path(run.rom_dir()) / "kaypro"); }
  // Drive A gets a KAY2 disk with one file.
  SystemRun& with_disk(const char* name11 = "HELLO   TXT", const std::string& text = "hi") {
    run.dir().write("roms/a.dsk", kay2_image(name11, text));
    return run.image("a.dsk");
  }
  SystemRun run;
};

}  // namespace kaypro_fixture
