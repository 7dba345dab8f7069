// What the C16 and VIC-20 image loaders share: an image is taken by its
// name's extension or by a mark in its first bytes, and a .prg starts with
// its two-byte load address and must end within the 64 KB address space.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/image_kind.h"

struct CbmImages {
  const char* const* extensions;  // the names taken by extension, null-ended
  ImageMark mark;                 // or an image holding this mark
  bool prg_at_zero_placed;        // a .prg at address 0 is placed by the loader, not held to the end
  const char* not_an_image;       // the reason for an image that is neither
};

inline constexpr const char* CBM_SHORT_PRG = "%u bytes: shorter than a .prg's %u-byte load address";
inline constexpr const char* CBM_PAST_THE_END = "0x%X bytes at 0x%04X pass the end of the 64 KB address space";

// A reason from `fmt` and its two numbers.
std::string cbm_text(const char* fmt, unsigned a, unsigned b);
// Records that reason for `name`; 1, the loader's failure result.
int cbm_refuse(const std::string& name, const char* fmt, unsigned a, unsigned b);

// Whether the image of `file_name`, whose first `got` bytes are `head`, is one of `images`.
bool cbm_image_fits(const CbmImages& images, const char* file_name, const uint8_t* head, size_t got);
// The identifier: 1 when the file can be opened and fits, else 0.
int cbm_rom_id(const CbmImages& images, const char* file_name, const char* system_name);
// The image check's rule: one that does not fit, a .prg without its load
// address or running past 0xFFFF; "" otherwise.
std::string cbm_image_problem(const CbmImages& images, const ImageStart& image);
