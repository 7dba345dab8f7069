// The Disk II controller in slot 6 of the Apple II, with two drives. At every
// machine start each drive's DOS-order image (35 tracks of 16 sectors of 256
// bytes) is converted whole into the nibble stream a drive would deliver:
// per sector a self-sync gap, the address field (volume, track, sector and
// checksum in 4-and-4 code) and the data field in 6-and-2 group code. The
// slot's switches at $C0E0-$C0EF step the head with the four stepper phases,
// switch the motor and the drive and hand over one nibble per read of $C0EC.
// The drives are write-protected: nothing is written back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/image_kind.h"

inline constexpr int DISK2_TRACKS = 35;
inline constexpr int DISK2_SECTORS = 16;
inline constexpr int DISK2_SECTOR_BYTES = 256;
inline constexpr int DISK2_TRACK_BYTES = DISK2_SECTORS * DISK2_SECTOR_BYTES;  // in the image file
inline constexpr int DISK2_SECTOR_NIBBLES = 374;
inline constexpr int DISK2_TRACK_NIBBLES = DISK2_SECTORS * DISK2_SECTOR_NIBBLES;  // 5,984
inline constexpr int DISK2_IMAGE_NIBBLES = DISK2_TRACKS * DISK2_TRACK_NIBBLES;    // 209,440
inline constexpr int DISK2_LAST_HALF_TRACK = 2 * DISK2_TRACKS - 1;
inline constexpr int DISK2_VOLUME = 254;

struct Disk2Drive {
  std::vector<uint8_t> nibbles;
  int head = 0;          // half-tracks, 0 to DISK2_LAST_HALF_TRACK
  int track_offset = 0;  // start of the current track in `nibbles`
  int position = 0;      // within the track
  int write_protect = 0;
  int motor = 0;
};

struct Disk2Controller {
  Disk2Drive drives[2];
  int selected = 0;  // survives a machine start
  int read_mode = 1;
  int latch = 0;     // the byte written to $C0ED (kept, not used)
};
extern Disk2Controller apple2_disk2;

// Physical sector s holds DOS sector interleave[s]; the 6-and-2 translate table.
extern const uint8_t disk2_interleave[DISK2_SECTORS];
extern const uint8_t disk2_translate[64];

void apple2_disk2_init();
void apple2_disk2_load_track(int drive);
// What is wrong with a disk image as the loader reads it: "" for one of 35
// DOS-order tracks, plain or behind a DOS-order "2IMG" header.
std::string apple2_disk_problem(const ImageStart& image);
int apple2_slot6_r(int offset);
void slot6_w(int offset, int data);
