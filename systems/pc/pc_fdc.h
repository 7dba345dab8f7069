// PC disk images and the uPD765 floppy controller at 0x3F0-0x3F7.
//
// Images are plain sector files in the order cylinder, head, sector; the
// floppy geometry comes from the file's size (160 KB to 2.88 MB) or, for any
// other size, from the boot sector's bytes-per-sector high byte (12), sectors
// per track (24) and heads (26). Hard-disk images are opened here too and
// used by the hard-disk controllers (pc_hdc.h).
//
// The controller: the digital output register (drive select, not-reset,
// DMA/interrupt enable, motors), the main status register, a command phase
// of 1-9 bytes, an execution phase on a core timer and a result phase of
// ST0-ST2 C H R N (or ST3, or ST0 and the cylinder). Data moves at once over
// DMA channel 2; every command ends with interrupt line 6.
#pragma once
#include <cstdint>
#include <string>

#include "chips/chip_timer.h"
#include "core/image_kind.h"

struct OsdFile;

inline constexpr int PC_FLOPPIES = 4;
inline constexpr int PC_HARD_DISKS = 2;
inline constexpr int PC_SECTOR_BUFFER = 8192;

struct PcDrive {
  int heads = 2, sectors = 9, gap = 42, filler = 246, n = 2;
  int cylinder = 0, head = 0, sector = 0;
  int64_t offset = 0;
  int status = 0;  // what sense drive status reports: 0x20 ready, 0x80 fault
};

struct PcDisks {
  OsdFile* floppy[PC_FLOPPIES] = {};
  OsdFile* hard_disk[PC_HARD_DISKS] = {};
  int64_t floppy_size[PC_FLOPPIES] = {};
  int64_t hard_disk_size[PC_HARD_DISKS] = {};
};
extern PcDisks pc_disks;

struct PcFdc {
  PcDrive drive[PC_FLOPPIES] = {{.status = 0x20}, {.status = 0x80}, {.status = 0x80}, {.status = 0x80}};
  int selected = 0, not_reset = 0, dma_enable = 0, motors = 0;
  uint8_t msr = 0;
  uint8_t command[16] = {};
  int write_pointer = 0, expected = 0;
  uint8_t results[8] = {};  // ST0 ST1 ST2 C H R N ST3
  int result_pointer = 0, result_count = 0;
  ChipTimer timer;
  double delay = 0;
  uint8_t buffer[PC_SECTOR_BUFFER] = {};
};
extern PcFdc pc_fdc;

enum : int { FDC_ST0, FDC_ST1, FDC_ST2, FDC_C, FDC_H, FDC_R, FDC_N, FDC_ST3 };

// One row of the command table (command byte AND 0x1F).
struct PcFdcCommand {
  const char* name;
  int bytes;    // including the command byte
  int results;
  double delay;  // seconds to the execution phase; 0: none
};
// clang-format off
inline constexpr PcFdcCommand pc_fdc_commands[32] = {
    {"invalid",                1, 1, 0.0000001}, {"invalid",                1, 1, 0.0000001},
    {"read track",             3, 7, 0.0005},    {"specify",                3, 0, 0},
    {"sense drive status",     2, 1, 0.0000001}, {"write data",             9, 7, 0.000001},
    {"read data",              9, 7, 0.000001},  {"recalibrate",            2, 0, 0.000001},
    {"sense interrupt status", 1, 2, 0.0000001}, {"write deleted data",     9, 7, 0.000001},
    {"read ID",                2, 7, 0.000001},  {"invalid",                1, 1, 0.0000001},
    {"read deleted data",      9, 7, 0.000001},  {"format track",           6, 7, 0.001},
    {"invalid",                1, 1, 0.0000001}, {"seek",                   3, 0, 0.00001},
    {"invalid",                1, 1, 0.0000001}, {"scan equal",             9, 7, 0.000001},
    {"invalid",                1, 1, 0.0000001}, {"invalid",                1, 1, 0.0000001},
    {"invalid",                1, 1, 0.0000001}, {"invalid",                1, 1, 0.0000001},
    {"verify",                 9, 7, 0.000001},  {"invalid",                1, 1, 0.0000001},
    {"invalid",                1, 1, 0.0000001}, {"scan low or equal",      9, 7, 0.000001},
    {"invalid",                1, 1, 0.0000001}, {"invalid",                1, 1, 0.0000001},
    {"invalid",                1, 1, 0.0000001}, {"scan high or equal",     9, 7, 0.000001},
    {"invalid",                1, 1, 0.0000001}, {"invalid",                1, 1, 0.0000001},
};
// clang-format on

// Floppy geometry from an image's size: sectors per track and heads, or
// false for a size the table does not know.
bool pc_floppy_geometry_by_size(int64_t size, int* sectors, int* heads);
// The boot-sector fields of an image of another size are taken only when
// they describe a floppy the controller can read: N 0-6, 1-63 sectors, 1-2 heads.
bool pc_floppy_geometry_usable(int n, int sectors, int heads);
// What is wrong with a floppy image as the drive opens it (its size in the
// table, else usable boot-sector fields at bytes 12, 24 and 26): "" or why.
std::string pc_floppy_problem(const ImageStart& image);
inline constexpr int PC_BOOT_FIELDS = 27;  // the boot-sector bytes it reads

void pc_disk_image_open();
void pc_disk_image_close();

void pc_fdc_port_w(int offset, int data);
int pc_fdc_port_r(int offset);

// The image byte range [offset, offset + length) read into `to`, bytes past
// the file's end as 0; and written from `from`, never past the file's end.
void pc_image_read(OsdFile* f, int64_t size, int64_t offset, uint8_t* to, int length);
void pc_image_write(OsdFile* f, int64_t size, int64_t offset, const uint8_t* from, int length);
