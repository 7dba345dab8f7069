// The Color Computer's floppy controller at 0xFF40-0xFF5F, at the level of
// whole-sector transfers on plain disk images: a drive-control latch at
// 0xFF40 (bits 0, 1, 2, 6 select drives 0-3, bit 3 motor on, bit 7 NMI
// enable) and the command/status, track, sector and data registers at
// 0xFF48-0xFF4B. A read or write command opens the current drive's image at
// the sector and moves one byte per data-register access; after the 256th
// the transfer ends (a written sector is then in the file) and, when
// enabled, the 6809's NMI is pulsed, which tells the disk ROM that the
// sector is complete. No timing, no index pulse.
//
// Images: headerless, single-sided tracks of 18 sectors of 256 bytes; track
// t, sector s (1-18) lies at t * 4608 + (s - 1) * 256. Drive n uses the n-th
// floppy image name of the command line.
#pragma once
#include <cstdint>

struct OsdFile;

inline constexpr int COCO_SECTOR = 256;
inline constexpr int COCO_SECTORS_PER_TRACK = 18;
inline constexpr int COCO_TRACK_BYTES = COCO_SECTOR * COCO_SECTORS_PER_TRACK;
inline constexpr int COCO_DRIVES = 4;

// Status values.
inline constexpr int COCO_DISK_NOT_READY = 0x80;
inline constexpr int COCO_DISK_TRACK0 = 0x04;
inline constexpr int COCO_DISK_DATA_REQUEST = 0x02;

struct CocoDiskDrive {
  int active = 0;  // motor on
  int track = 0;
  int sector = 0;
};

struct CocoDisk {
  CocoDiskDrive drives[COCO_DRIVES];
  int status = 0;
  int nmi_enable = 0;
  int data_latch = 0;
  OsdFile* image = nullptr;
  bool reading = false, writing = false;
  int bytes_left = 0;
  long offset = 0;                   // the sector's place in the image
  uint8_t sector[COCO_SECTOR] = {};  // the bytes of a sector being written
};
extern CocoDisk coco_disk;

int coco_disk_r(int offset);
void coco_disk_w(int offset, int data);
// Starts a transfer of (track, sector) on `drive`; 0 success, 1 failure.
// `for_write`: the image must be writable.
int coco_disk_seek(int drive, int track, int sector, bool for_write);
// The lowest-numbered active drive, or -1.
int coco_disk_current_drive();
// Closes any open image and forgets the transfer (end of a run).
void coco_disk_close();
// Back to the state at the start of a run.
void coco_disk_clear();
