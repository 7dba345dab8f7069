// What a system takes as software images, as data in its driver record: one
// row per kind of image (a cartridge, a snapshot, a disk in a drive, a host
// floppy unit). Before a machine starts, the lifecycle checks every image
// the user named against the rows of its system (machine/image_check.h): a
// name no row takes, or an image that breaks its row's rules, ends the run
// with the file and the reason before the system's own ROMs are looked up.
#pragma once
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

// The run's list a name was filed into (a .dsk, .atr or .xfd name is a
// floppy, an .img name a hard disk, any other name goes to the ROM list),
// and the host's floppy units (-hostfloppya, -hostfloppyb).
enum ImageList : uint8_t {
  IMAGE_LIST_ROM,
  IMAGE_LIST_FLOPPY,
  IMAGE_LIST_HARD_DISK,
  IMAGE_LIST_CASSETTE,
  IMAGE_LIST_HOST_FLOPPY,
  IMAGE_LIST_END,  // ends a system's rows
};

// No image of any kind is longer (a zip member may not be either).
inline constexpr uint64_t IMAGE_MAX_LENGTH = 256u << 20;

// The extension of a name's last path step, in lower case; "" when none.
inline std::string image_extension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot <= start) return "";
  std::string e = name.substr(dot + 1);
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

// Bytes at a fixed offset from an image's start.
struct ImageMark {
  uint16_t offset = 0;
  uint8_t length = 0;  // 0: no mark
  const char* bytes = nullptr;
};

// What a kind's own check is shown of an image.
struct ImageStart {
  const uint8_t* bytes = nullptr;  // the start of the image
  size_t count = 0;                // ImageKind::head bytes, fewer in a shorter image
  uint64_t length = 0;             // the whole image's
  int position = 0;                // where the name stands in its list (a floppy's drive)
  const char* name = "";           // the name as the user gave it
};

struct ImageKind {
  ImageList list = IMAGE_LIST_END;
  // The names this row takes by their extension, separated by spaces and
  // compared without regard to case ("d64", "atr xfd dsk"); null: any name
  // an earlier row of the list does not take.
  const char* extensions = nullptr;
  int count = 1;   // how many images of the kind the system takes
  int slots = 0;   // the list positions 0 .. slots-1 it may stand at; 0: count
  const char* what = "image";  // the kind in the reasons: "48K snapshot"
  // How the driver opens it: an update open (FILEKIND_IMAGE_UPDATE) rather
  // than a plain read; `write`: only ever for writing; `parent_folder`: a
  // clone's driver also looks in its parent's folder.
  bool update = false, write = false, parent_folder = false;
  uint64_t min_length = 1, max_length = IMAGE_MAX_LENGTH;
  uint32_t sizes[3] = {};  // its only lengths (0-ended; none: min to max)
  uint32_t multiple = 0;   // a whole number of blocks of this many bytes
  ImageMark marks[2] = {};  // it starts with one of them
  // The driver's own rule, given `head` bytes of the image: "" or the reason.
  uint32_t head = 0;
  std::string (*check)(const ImageStart& image) = nullptr;

  constexpr int positions() const { return slots ? slots : count; }
};

// A system's rows, checked at compile time: ended by one row of
// IMAGE_LIST_END, every kind taking one image or more at positions its list
// has, lengths that can be met, a second mark only after a first.
template <size_t N>
constexpr bool image_kinds_valid(const ImageKind (&rows)[N]) {
  constexpr int list_size[IMAGE_LIST_END] = {3, 4, 2, 2, 2};  // the run's lists, the host's units
  if (rows[N - 1].list != IMAGE_LIST_END) return false;
  for (size_t i = 0; i + 1 < N; ++i) {
    const ImageKind& k = rows[i];
    if (k.list == IMAGE_LIST_END || k.count < 1 || k.positions() < 1 || k.positions() > list_size[k.list])
      return false;
    if (k.min_length < 1 || k.min_length > k.max_length || k.max_length > IMAGE_MAX_LENGTH) return false;
    if (!k.marks[0].length && k.marks[1].length) return false;
    // head first: under the sanitizers a function's address compared with
    // null is no constant expression
    if (!k.head && k.check) return false;
  }
  return true;
}

// "1 byte", "49,179 bytes": a length as the reasons give it.
inline std::string image_bytes_text(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text + (n == 1 ? " byte" : " bytes");
}
