// Western Digital WD179x floppy disk controller with four drives.
//
// The CPU sees four registers: status (read) / command (write), track,
// sector and data. Each drive is backed by a disk image file or by one of
// the host's floppy units (core/host/floppy.h). Commands complete inside the
// command write; the emulated program sees time pass only through the busy
// count, which runs down by one per status read.
//
//   command  0x0X RESTORE  0x1X SEEK  0x2X/0x3X STEP  0x4X/0x5X STEP_IN
//            0x6X/0x7X STEP_OUT (type I: bits 0-1 step rate, bit 2 verify,
//            bit 3 head load, bit 4 track update)
//            0x8X/0x9X READ_SEC  0xAX/0xBX WRITE_SEC  0xCX READ_DAM
//            0xDX FORCE_INT  0xEX READ_TRK  0xF0-0xFD WRITE_TRK
//            0xFE / 0xFF select single / double density (no command runs)
//   status   0x01 BUSY, 0x02 DRQ (index pulse after type I), 0x04 track 0
//            (type I) or lost data, 0x08 CRC error, 0x10 seek error or
//            record not found, 0x20 head loaded (type I) or deleted data
//            mark, 0x40 write protect, 0x80 not ready
//
// Images: plain (sectors in the order track, side, sector from offset 0) or
// sector-map images, whose first 8,704 bytes list 3-byte entries {track,
// sector, flags: bit 4 side, bit 5 deleted mark} up to a track byte of 0xFF;
// entry i's 256 bytes lie at 8,704 + 256 i.
//
// Quirks kept: after a type I command every status read toggles bit 1 (the
// index pulse); a data read clears bit 1 but the next status read sets it
// again while the request stands; sectors of the disk's directory range are
// read with a deleted data mark.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct OsdFile;

inline constexpr int WD179X_DRIVES = 4;
inline constexpr int WD179X_BUFFER_SIZE = 6144;  // one double-density track
inline constexpr int WD179X_TRACK_LENGTH_MFM = 6144;
inline constexpr int WD179X_TRACK_LENGTH_FM = 3172;
inline constexpr int WD179X_MAX_IDS = 256;
inline constexpr int WD179X_MAP_SIZE = 8704;
inline constexpr int WD179X_MAP_ENTRIES = WD179X_MAP_SIZE / 3;  // 2,901
static_assert(WD179X_MAP_ENTRIES == 2901);

// Events of the driver's callback.
inline constexpr int WD179X_EVENT_IRQ_CLEAR = 0;
inline constexpr int WD179X_EVENT_IRQ_SET = 1;
inline constexpr int WD179X_EVENT_DRQ_CLEAR = 2;
inline constexpr int WD179X_EVENT_DRQ_SET = 3;

inline constexpr int WD179X_DENSITY_FM = 0;
inline constexpr int WD179X_DENSITY_MFM = 2;

using Wd179xCallback = void (*)(int event);

struct Wd179xDrive {
  Wd179xCallback event_callback = nullptr;
  uint8_t host_unit = 0;
  uint8_t tracks = 40;
  uint8_t heads = 1;
  uint8_t density = WD179X_DENSITY_MFM;
  uint16_t data_offset = 0;
  uint8_t sec_per_track = 18;
  uint16_t sector_length = 256;
  int first_sector_id = 0;  // ID of the first sector: index = sector register - this
  uint8_t head = 0;
  uint8_t track = 0;
  uint8_t track_reg = 0;
  int8_t direction = 1;
  uint8_t sector_reg = 0;
  uint8_t id_counter = 0;
  uint8_t data_reg = 0;
  uint8_t command = 0;
  uint8_t read_command = 0, write_command = 0;
  uint8_t status = 0;
  uint8_t drq = 0;
  uint8_t index_toggle = 0;
  uint8_t busy_count = 0;
  uint8_t buffer[WD179X_BUFFER_SIZE] = {};
  uint8_t id_table[WD179X_MAX_IDS][4] = {};
  int id_data_offsets[WD179X_MAX_IDS] = {};
  int formatted_count = 0;
  int data_index = 0;
  int data_count = 0;
  std::string image_name;
  OsdFile* image = nullptr;  // an open file, WD179X_HOST_IMAGE, or null
  int image_writable = 0;
  int64_t image_size = 0;  // heads x tracks x sectors x sector length
  uint16_t deleted_first = 0, deleted_count = 0;
  std::unique_ptr<uint8_t[]> sector_map;  // WD179X_MAP_SIZE bytes, or null
  int map_entries = 0;                    // entries before the end mark
};

// The image of a drive backed by a host floppy unit (a marker, never opened).
extern OsdFile* const WD179X_HOST_IMAGE;

// Opens the host floppy access, then (re)makes the four drive records with
// their defaults, closing any image still open; status 0x04 when `active`.
void wd179x_setup(int active);
// Makes `drive` current with `head`; opens `image_name` if no image is open
// (keeping an open one while the same name is picked again). Returns the
// image, WD179X_HOST_IMAGE or null (empty name: status 0x80). "fd0.dsk" and
// "fd1.dsk" name host units 0 and 1 only when an option configures them.
OsdFile* wd179x_pick_drive(int drive, int head, Wd179xCallback callback, const char* image_name);
void wd179x_define_geometry(int drive, int tracks, int heads, int sec_per_track, int sector_length,
                            int dir_sector, int dir_length, int first_sector_id = 0);
// The highest track, side and sector (not the counts) of a sector map, of
// which `got` bytes are at `map`: its 3-byte entries (track, sector, side in
// bit 4 of the third byte) run up to the first whose track is 0xFF. The
// number of entries before it; `ended` tells whether the mark was found.
int wd179x_sector_map_extent(const uint8_t* map, int got, int* highest_track, int* highest_side, int* highest_sector,
                             bool* ended = nullptr);
// Reads the sector map of the drive's image; the out-arguments receive the
// highest track, side and sector found (not the counts).
void wd179x_read_sector_map(int drive, int* highest_track, int* highest_side, int* highest_sector);
// Density of a drive (WD179X_DENSITY_FM or _MFM).
void wd179x_set_density(int drive, int density);
// Closes the current drive's image (a host drive is only forgotten).
void wd179x_release_drive();
// Ends every transfer and closes every image.
void wd179x_stop();

// The drive record (tests and debugging); null before wd179x_setup.
const Wd179xDrive* wd179x_drive(int drive);

int wd179x_status_r(int offset);
int wd179x_track_r(int offset);
int wd179x_sector_r(int offset);
int wd179x_data_r(int offset);
void wd179x_command_w(int offset, int data);
void wd179x_track_w(int offset, int data);
void wd179x_sector_w(int offset, int data);
void wd179x_data_w(int offset, int data);

// CRC-16 of the address and data marks: polynomial 0x1021, preset `crc`,
// most significant bit first, no final inversion.
uint16_t wd179x_crc(const uint8_t* data, int length, uint16_t crc = 0xFFFF);
