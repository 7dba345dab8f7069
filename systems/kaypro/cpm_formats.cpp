// The CP/M disk-format table. Each row names where its numbers come from.
//
// Only rows with a public, licence-compatible definition are kept. The other
// ids of the Kaypro BIOS's original list (ABC1, ABD1, ACT1 ... ZOR2, among
// them AMS1, FUJ2, DEC1, IBM2, SUP2 and MOR1, the targets of the aliases
// below) have no sourced geometry here yet and are left out: their lookup,
// and the lookup of an alias to them, answers "not supported". No geometry
// is made up.
#include "systems/kaypro/cpm_formats.h"

#include <cctype>
#include <string_view>

namespace {

constexpr const char* kBiosTable = "the Kaypro CP/M BIOS's own format list";

}  // namespace

// clang-format off
constexpr CpmDiskFormat cpm_formats[] = {
    {.id = "ATHD", .description = "IBM AT DSHD 3.5\"", .alias = nullptr,
     .density = 3, .cylinders = 80, .sides = 2, .sectors = 18, .length = 512,
     .head0 = 0, .ids0 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
     .head1 = 1, .ids1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
     .order = ord_sides,
     .dpb = {.spt = 72, .bsh = 4, .blm = 15, .exm = 0, .dsm = 719, .drm = 255, .al0 = 0xf0, .al1 = 0x00, .cks = 64, .off = 1},
     .source = kBiosTable},
    {.id = "A1", .description = "Generic CP/M - SSSD 8\"", .alias = nullptr,
     .density = 1, .cylinders = 77, .sides = 1, .sectors = 26, .length = 128,
     .head0 = 0, .ids0 = {1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9, 15, 21, 2, 8, 14, 20, 26, 6, 12, 18, 24, 4, 10, 16, 22},
     .head1 = 0, .ids1 = {},
     .order = ord_sides,
     .dpb = {.spt = 26, .bsh = 3, .blm = 7, .exm = 0, .dsm = 242, .drm = 63, .al0 = 0xc0, .al1 = 0x00, .cks = 16, .off = 2},
     .source = kBiosTable},
    {.id = "AMSD", .alias = "AMS1", .source = kBiosTable},
    {.id = "CAS2", .alias = "FUJ2", .source = kBiosTable},
    {.id = "DEC2", .alias = "DEC1", .source = kBiosTable},
    {.id = "FUJ1", .alias = "IBM2", .source = kBiosTable},
    {.id = "KAY2", .description = "Kaypro 2X/4/10 - DSDD 48 tpi 5.25\"", .alias = nullptr,
     .density = 2, .cylinders = 40, .sides = 2, .sectors = 10, .length = 512,
     .head0 = 0, .ids0 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     .head1 = 0, .ids1 = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
     .order = ord_sides,
     .dpb = {.spt = 40, .bsh = 4, .blm = 15, .exm = 1, .dsm = 196, .drm = 63, .al0 = 0xc0, .al1 = 0x00, .cks = 16, .off = 1},
     .source = kBiosTable},
    {.id = "SHL1", .alias = "SUP2", .source = kBiosTable},
    {.id = "TRSC", .alias = "MOR1", .source = kBiosTable},
    {},
};
// clang-format on

namespace {

// The bytes of the disk of the row `id`; 0 without such a row.
constexpr long disk_bytes(std::string_view id) {
  for (const CpmDiskFormat* f = cpm_formats; f->id; ++f)
    if (f->id == id) return long(f->cylinders) * f->sides * f->sectors * f->length;
  return 0;
}
static_assert(disk_bytes("KAY2") == CPM_KAY2_BYTES);

}  // namespace

int cpm_format_find(const char* id) {
  if (!id) return -1;
  for (int i = 0; cpm_formats[i].id; ++i) {
    const char* a = cpm_formats[i].id;
    const char* b = id;
    while (*a && *b && std::toupper(uint8_t(*a)) == std::toupper(uint8_t(*b))) ++a, ++b;
    if (!*a && !*b) return i;
  }
  return -1;
}
