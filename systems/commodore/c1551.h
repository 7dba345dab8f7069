// The C16's parallel floppy drives, devices 8 (0xFEE0-0xFEFF) and 9
// (0xFEC0-0xFEDF), at the level of the KERNAL's commands. Each interface
// has three ports (A data, B status, C handshake in bit 6 out and bit 7 in)
// and their direction registers. The computer sends a command byte by byte
// (each one taken on a fall of its handshake line; 0x60 ends it); the drive
// answers with the whole file or a "$" directory listing, read byte by byte
// through port A with the end status 3 in port B. A drive holds a .d64 image
// whole in memory or, without one, serves host files named NAME.prg.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int D64_TRACKS = 35, D64_SECTORS = 683, D64_SIZE = 174848, D64_SIZE_WITH_ERRORS = 175531;
inline constexpr int C1551_COMMAND_MAX = 32;
inline constexpr int C1551_STATUS_END = 3;

struct C1551Drive {
  int mode = 1;  // 0 disk image, 1 host files
  int computer_line = 0;  // last level of the computer's handshake line
  int drive_line = 0;     // to the computer: 1 byte taken / data ready
  uint8_t data = 0;       // from the computer
  uint8_t status = 0;
  uint8_t command[C1551_COMMAND_MAX] = {};
  int command_length = 0;
  bool overflow = false;  // the command passed 32 bytes
  bool data_available = false;
  size_t position = 0;
  std::vector<uint8_t> answer;
  std::vector<uint8_t> image;
  uint8_t port[3] = {}, ddr[3] = {};
};
extern C1551Drive c1551_drive[2];  // device 8, device 9

// Track t's (1-35) first byte in a .d64, and the sectors it holds.
int d64_track_offset(int track);
int d64_sectors(int track);

// Whether `name`'s extension is "d64" (any case).
bool c1551_is_d64(const std::string& name);
// Checks a .d64 file's size: empty when fine, else the reason.
std::string c1551_check_image(size_t size);
// Loads the image list's .d64 files into the drives (device 8 first); a
// drive left without one serves host files (a disk that cannot be used is
// told on the console).
void c16_floppy_images_open(const char* system);
void c16_floppy_images_close();

// The drive's answer to the bytes in its command buffer.
void c1551_run_command(C1551Drive& d);
// The directory listing of drive d's image, as LOAD "$" expects it.
std::vector<uint8_t> c1551_listing(const C1551Drive& d);

int c16_drive8_port_r(int offset);
void c16_drive8_port_w(int offset, int data);
int c16_drive9_port_r(int offset);
void c16_drive9_port_w(int offset, int data);
