/*
 * Decides whether a file is an image a loader takes and whether a .prg can be placed. Both the
 * identifier and the image check go through cbm_image_fits, so they agree on what counts as an
 * image. The texts of refusals come from cbm_text, whether returned or recorded.
 */
#include "systems/commodore/cbm_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/image_problem.h"

std::string cbm_text(const char* fmt, unsigned a, unsigned b) {
  char reason[160];
  std::snprintf(reason, sizeof reason, fmt, a, b);
  return reason;
}

int cbm_refuse(const std::string& name, const char* fmt, unsigned a, unsigned b) {
  image_problem_set(name, cbm_text(fmt, a, b));
  return 1;
}

bool cbm_image_fits(const CbmImages& images, const char* file_name, const uint8_t* head, size_t got) {
  const ImageMark& m = images.mark;
  // The count is tested first, so memcmp never compares bytes beyond the `got` that were read.
  bool fits = got >= size_t(m.offset + m.length) && std::memcmp(head + m.offset, m.bytes, m.length) == 0;
  const std::string e = image_extension(file_name);
  for (const char* const* known = images.extensions; *known; ++known) fits |= e == *known;
  return fits;
}

int cbm_rom_id(const CbmImages& images, const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("rom %s not found\n", file_name);
    return 0;
  }
  std::vector<uint8_t> head(size_t(images.mark.offset + images.mark.length));
  const int got = osd_fgetbytes(f, head.data(), int(head.size()));
  osd_frelease(f);
  // A negative read count becomes 0; cast to size_t directly, it would pass the length test.
  const bool fits = cbm_image_fits(images, file_name, head.data(), size_t(std::max(got, 0)));
  logerror(fits ? "rom %s recognized\n" : "rom %s not recognized\n", file_name);
  return fits ? 1 : 0;
}

std::string cbm_image_problem(const CbmImages& images, const ImageStart& image) {
  if (!cbm_image_fits(images, image.name, image.bytes, image.count)) return images.not_an_image;
  if (image_extension(image.name) != "prg") return "";
  if (image.length < 2 || image.count < 2) return cbm_text(CBM_SHORT_PRG, unsigned(image.length), 2);
  const unsigned address = image.bytes[0] | image.bytes[1] << 8;
  if (images.prg_at_zero_placed && address == 0) return "";
  // The two address bytes are not placed: 3 bytes at 0xFFFF give 0xFFFF + 3 - 2 = 0x10000, which
  // still fits.
  if (address + image.length - 2 > 0x10000) return cbm_text(CBM_PAST_THE_END, unsigned(image.length - 2), address);
  return "";
}
