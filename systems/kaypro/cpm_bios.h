// A CP/M 2.2 BIOS provided by the emulator: its jump table in Z80 memory
// leads every call to a write of port 0x70, and the port handler performs
// the call on the host with the Z80's registers. Disks are image files of a
// format from the format table, or the host's own floppy drives ("fd0.dsk",
// "fd1.dsk" when configured). The console is the machine's ports 0x6C
// (status), 0x6D (key) and 0x6E (screen).
#pragma once
#include <cstdint>

inline constexpr int CPM_MAX_DRIVES = 4;
inline constexpr int CPM_CCP = 0xde00, CPM_BDOS = 0xe606, CPM_BIOS = 0xf400;
inline constexpr int CPM_DPH = 0xf436, CPM_DPB = 0xf476, CPM_DIRBUF = 0xf4b2, CPM_VECTORS = 0xf6b2;
inline constexpr int CPM_VECTORS_END = 0xffaf, CPM_STUBS = 0xffb0, CPM_TRAP = 0xfff8;
inline constexpr int CPM_SYSTEM_SIZE = 0x1600;  // CCP + BDOS
inline constexpr int CPM_TRAP_PORT = 0x70;
inline constexpr int CPM_ERROR = 0xff;

// Builds Z80 memory and opens the drives' images: 0 success, 1 failure (an
// unknown format id, vectors out of memory). `ids[d]` null: no drive d.
int cpm_setup(int drives, const char* const* ids);
// Flushes and closes the host-drive sectors, the images and the list file.
void cpm_shutdown();
void cpm_bios_trap_w(int offset, int data);
int cpm_bios_trap_r(int offset);

// The table row of drive `drive` for `id` (aliases followed): 0, or 1 with
// "not supported" logged.
int cpm_format_lookup(int drive, const char* id);
// The byte offset in an image of `format` (a table row) of BIOS track `track`
// and 128-byte record `record`; -1 when the record lies outside the track.
long cpm_image_offset(int format, int track, int record);
