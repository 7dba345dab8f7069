// Direct access to the host's own floppy drives, for the WD179x's drives
// named "fd0.dsk" (host unit 0) and "fd1.dsk" (host unit 1). The platform
// layer implements it with one backend per unit, chosen by the options
// `hostfloppya` and `hostfloppyb`: none (the default: the unit is absent,
// every transfer answers not ready) or a virtual drive kept in a file.
//
// Transfers answer with WD179x status bits: 0 success, 0x04 lost data, 0x08
// CRC error, 0x10 record not found, 0x20 deleted data mark (reads), 0x40
// write protect, 0x80 not ready.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int PCFLOPPY_LOST_DATA = 0x04;
inline constexpr int PCFLOPPY_CRC_ERROR = 0x08;
inline constexpr int PCFLOPPY_NOT_FOUND = 0x10;
inline constexpr int PCFLOPPY_DELETED = 0x20;
inline constexpr int PCFLOPPY_PROTECTED = 0x40;
inline constexpr int PCFLOPPY_NOT_READY = 0x80;

inline constexpr int PCFLOPPY_UNITS = 2;
// Largest sector size code (1,024 bytes).
inline constexpr int PCFLOPPY_MAX_SIZE_CODE = 3;

// Starts the access; 1 when at least one unit is configured and answers,
// else 0. Calling it again while open is harmless.
int osd_pcfloppy_open();
// Ends the access; everything written has reached the backend's file.
void osd_pcfloppy_close();
// The unit a drive's image name stands for: 0 for "fd0.dsk", 1 for
// "fd1.dsk" (exactly so, in lower case), else -1; configured or not.
int osd_pcfloppy_unit_named(const std::string& name);
// 1 when an option configures `unit` (0 or 1) as a host drive, else 0.
int osd_pcfloppy_unit_configured(int unit);
// The file the options name for `unit`; "" when none.
std::string osd_pcfloppy_file(int unit);
// What keeps that file from serving as the unit's drive (read and checked
// whole, as the open does): "no such file", "is not a regular file", "is no
// virtual floppy (...)"...; "" when it can, or when no file is named.
std::string osd_pcfloppy_problem(int unit);

// Selects the unit for the following calls and switches its motor on.
void osd_pcfloppy_motor_on(int unit);
// Sets the unit's format for the following transfers: density 0 FM, 2 MFM;
// sectors are 128 << size_code bytes (size codes above 3 are refused).
void osd_pcfloppy_geometry(int unit, int density, int cylinders, int sectors, int last_sector_id,
                           int size_code);

// Head movement on the selected unit; each stores the cylinder reached
// through `track` and returns 0 or 0x80 (no unit) / 0x10 (seek failed).
int osd_pcfloppy_recalibrate(uint8_t* track);
int osd_pcfloppy_seek(int cylinder, uint8_t* track);
int osd_pcfloppy_step(int direction, uint8_t* track);

// One sector of the selected unit at the head's cylinder `track` on side
// `side`, found by the ID fields {track, head_id, sector_id, size code}. The
// buffer holds 128 << size_code bytes of the geometry.
int osd_pcfloppy_read_sector(int track, int side, int head_id, int sector_id, uint8_t* buffer);
int osd_pcfloppy_write_sector(int track, int side, int head_id, int sector_id, const uint8_t* data,
                              int deleted_mark);
// Formats one track with `count` IDs of 4 bytes {track, head, sector, size
// code}; the sectors' data becomes 0xE5.
int osd_pcfloppy_format_track(int track, int head, int count, const uint8_t* ids);
