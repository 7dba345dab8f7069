// The CP/M disk formats the BIOS knows: geometry of the medium (density,
// cylinders, sides, sectors, sector IDs of each side), the order of the
// sectors in an image file and the disk parameter block handed to the BDOS.
#pragma once
#include <cstdint>

// Image files: side after side per cylinder (tracks in CP/M order), both
// sides alternating outward on side 0 and back inward on side 1 (eagle), or
// cylinder after cylinder with the sides alternating.
enum CpmOrder : int { ord_sides = 0, ord_cylinders = 1, ord_eagle = 2 };

// The disk parameter block as the BDOS reads it.
struct CpmDpb {
  uint16_t spt = 0;
  uint8_t bsh = 0, blm = 0, exm = 0;
  uint16_t dsm = 0, drm = 0;
  uint8_t al0 = 0, al1 = 0;
  uint16_t cks = 0, off = 0;
};

struct CpmDiskFormat {
  const char* id = nullptr;           // four characters or fewer, matched regardless of case
  const char* description = nullptr;
  const char* alias = nullptr;        // the id of the row that really describes this one, or null
  int density = 0;              // 1 single (FM), 2 double (MFM), 3 high
  int cylinders = 0;
  int sides = 0;                // 1 or 2
  int sectors = 0;              // per track, per side
  int length = 0;               // bytes per sector: 128, 256, 512 or 1024
  int head0 = 0;                // head number in the sector IDs of side 0
  uint8_t ids0[31] = {};         // sector IDs of side 0 by physical index
  int head1 = 0;
  uint8_t ids1[32] = {};
  int order = 0;                // CpmOrder; any other value behaves as ord_sides
  CpmDpb dpb = {};
  const char* source = nullptr;       // where the row's numbers come from
};

// The table, ended by a row whose id is null.
extern const CpmDiskFormat cpm_formats[];
// The bytes of a KAY2 disk (40 cylinders of two sides of ten 512-byte
// sectors), the table's KAY2 row.
inline constexpr uint32_t CPM_KAY2_BYTES = 40 * 2 * 10 * 512;
// The row of `id` (case-insensitive), or -1.
int cpm_format_find(const char* id);
