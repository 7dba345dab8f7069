// The host floppy units behind core/host/floppy.h, and the virtual drive: a
// floppy disk kept in a file, track by track with every sector's ID, data
// mark and data, and with injected errors for testing the retries of the
// emulated controllers.
//
// Virtual drive file ("ORVOVFD1"), all fields bytes:
//   header   "ORVOVFD1", cylinders, heads, 6 bytes 0          (16 bytes)
//   then cylinders x heads tracks in the order cylinder, head:
//   track    density (0 FM, 2 MFM), sector count
//   sector   C, H, R, N (N 0-3), flags (bit 0 deleted data mark),
//            error status, error count, 0, then 128 << N data bytes
// A sector with a nonzero error count answers its error status instead of
// its data that many times (255: always); the count is not written back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int VFD_MAX_CYLINDERS = 96;
inline constexpr int VFD_MAX_HEADS = 2;
inline constexpr int VFD_MAX_SECTORS = 64;  // per track
inline constexpr uint8_t VFD_ERROR_ALWAYS = 255;
// The longest file a virtual drive can be: every track full of sectors of
// the largest size (code 3, 1,024 bytes), each with its 8-byte header.
inline constexpr uint64_t VFD_MAX_FILE_BYTES =
    16 + uint64_t(VFD_MAX_CYLINDERS) * VFD_MAX_HEADS * (2 + VFD_MAX_SECTORS * (8 + (128 << 3)));

struct VfdSector {
  uint8_t c = 0, h = 0, r = 0, n = 1;
  bool deleted = false;
  uint8_t error_status = 0, error_count = 0;
  std::vector<uint8_t> data;  // 128 << n bytes
};

struct VfdTrack {
  uint8_t density = 2;
  std::vector<VfdSector> sectors;
};

struct VirtualFloppy {
  int cylinders = 0, heads = 0;
  std::vector<VfdTrack> tracks;  // cylinders x heads, cylinder-major

  VfdTrack& track(int cylinder, int head) { return tracks[size_t(cylinder * heads + head)]; }
};

// A blank formatted disk: every track of `density` with sectors numbered
// first_id.., size code n, data filled with `fill`.
VirtualFloppy vfd_blank(int cylinders, int heads, int sectors, int first_id, int n, int density,
                        uint8_t fill = 0xE5);
// Reads a virtual drive file; false with a message for a missing, short or
// malformed file (nothing of it is kept then). It is opened as every image
// is: only a regular file, and none longer than VFD_MAX_FILE_BYTES.
bool vfd_load(const std::string& path, VirtualFloppy* disk, std::string* error);
// Writes the file whole through a temporary file beside it, which replaces it
// only when complete; false when it could not be written.
bool vfd_save(const std::string& path, const VirtualFloppy& disk);

// Configures host unit 0 or 1: "none" (or "") leaves it absent, anything else
// names a virtual drive file. Takes effect at the next osd_pcfloppy_open.
void pcfloppy_configure(int unit, const std::string& backend);
// Reads the options `hostfloppya` and `hostfloppyb` (front end start).
void pcfloppy_read_options();
// Calls that reached the units since the last open (tests: retries, head
// movement): reads, writes, formats.
struct PcFloppyCounts {
  int reads = 0, writes = 0, formats = 0, seeks = 0;
};
PcFloppyCounts pcfloppy_counts();
