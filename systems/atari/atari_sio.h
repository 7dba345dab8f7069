// The Atari 800/800XL's four SIO floppy drives, emulated at the level of the
// serial bus. The computer asserts the bus's command line, sends a five-byte
// command frame (device '1'-'4', command, sector low and high, checksum)
// through POKEY's serial output and releases the line; the drive answers
// through POKEY's serial input: 'A' (acknowledge), 'C' (complete), 'E'
// (error) or 'N' (not acknowledged), then for a read or status the data
// frame and its checksum, each byte paced by POKEY's serial-input-ready
// interrupt. A write ('W', 'P') is acknowledged, takes a data frame, and is
// answered 'A' and then 'C' or 'E'.
//
// Images: XFD (raw sectors, geometry by size), ATR (16-byte header starting
// 0x96 0x02) and DSK (80-byte header with the geometry), read whole at the
// first command for the drive. Written sectors go to the file at once when
// it could be opened for update; every access is checked against the bytes
// the image holds.
#pragma once
#include <cstdint>
#include <string>

#include "core/image_kind.h"

inline constexpr int ATARI_DRIVES = 4;
inline constexpr int ATARI_SIO_BUFFER = 512;
inline constexpr int ATARI_DISK_MAX = 737360;  // 720 KB and an 80-byte header

enum AtariDiskKind : int { ATARI_XFD = 0, ATARI_ATR = 1, ATARI_DSK = 2 };
enum AtariDensity : int { ATARI_SD = 0, ATARI_MD = 1, ATARI_DD = 2 };

struct AtariDriveState {
  uint8_t* image = nullptr;  // null: closed
  int32_t size = 0;          // bytes of the image in memory
  int32_t kind = 0;
  int32_t writable = 0;
  int32_t density = 0;
  int32_t header_size = 0;
  int32_t tracks = 0, sides = 0, sectors_per_track = 0;
  int32_t sector_size = 0, boot_sector_size = 0, sectors = 0;
};

struct AtariSioState {
  int32_t expected = 0;
  int32_t received = 0;
  uint8_t receive_buffer[ATARI_SIO_BUFFER] = {};
  int32_t receive_sum = 0;
  int32_t answer_count = 0;
  int32_t answer_index = 0;
  uint8_t answer_buffer[ATARI_SIO_BUFFER] = {};
  int32_t answer_sum = 0;
  int32_t command_line = 0;  // 1 while the computer asserts it
};

extern AtariDriveState atari_drives[ATARI_DRIVES];
extern AtariSioState atari_sio;
// Where answers are paced: POKEY 0's serial-input-ready event after `ticks`.
extern void (*atari_sio_serial_in_ready)(int ticks);

// POKEY's serial handlers (the offset is not used).
void atari_sio_serial_out_w(int offset, int data);
int atari_sio_serial_in_r(int offset);
// The command line: asserting starts a command frame, releasing executes it.
void atari_sio_command_line(int asserted);
void atari_sio_command();
void atari_sio_data_frame();
void atari_disk_open(int drive);
// What is wrong with a disk image (.atr, .xfd or .dsk by its name) as its
// drive opens it: "" when it has a disk geometry.
inline constexpr int ATARI_DISK_HEADER_MAX = 80;  // the header bytes it reads
std::string atari_disk_problem(const ImageStart& image);
// Closes every drive and frees its image (machine reset and stop).
void atari_disk_close_all();
// The 8-bit sum with end-around carry of the frame checksums.
int atari_sio_checksum(const uint8_t* bytes, int count);
