// The CP/M BIOS: set-up of Z80 memory (page zero, jump table, disk tables,
// stubs, trap routine), the 18 BIOS functions on port 0x70, image drives and
// host drives with a one-sector buffer that every write goes through to the
// disk.
#include "systems/kaypro/cpm_bios.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/floppy.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "core/timer.h"
#include "cpu/z80/z80.h"
#include "systems/kaypro/cpm_formats.h"

namespace {

constexpr int kStatusPort = 0x6c, kKeyPort = 0x6d, kScreenPort = 0x6e;
constexpr int kTries = 10;
// The five status bits that log_status names. A transfer is repeated while one of them is set, up
// to kTries times, and has failed if one is still set after the last try.
constexpr int kRetryBits = 0xbc;
constexpr int kRecord = 128;

// One CP/M drive. It is backed by a host unit (host >= 0), by an image file, or by neither when no
// disk was named or it did not open; open_image sets at most one of the two. cpm_shutdown releases
// image before it resets the entry.
struct Drive {
  int format = -1;
  OsdFile* image = nullptr;
  bool writable = false;
  int host = -1;  // host unit, -1 none
  // As CP/M gave them: track counts both sides of the disk, sector counts 128-byte records from 0.
  // They are stored unchecked and tested in ready() before a transfer.
  int track = 0, sector = 0;
  // Host drives: the sector in the buffer.
  uint8_t buffer[4096] = {};
  // While this is true, the buffer matches the sector addressed by the four fields below.
  // access_sector clears it before a read and bios_write after a failed write, so a doubtful
  // buffer is not taken for the disk's content.
  bool held = false;
  int cylinder = 0, side = 0, head = 0, id = 0;
  bool told_empty = false;  // its missing disk was named
};

Drive drives[CPM_MAX_DRIVES];
int drive_count = 0;
// The number from the last select call, kept even when no such drive exists, so it has to pass
// format_of or a range check before it indexes drives.
int current = 0;
int dma = 0x80;
OsdFile* list_file = nullptr;
bool host_open = false;

uint8_t* ram() { return Machine->region_base[0]; }
void poke(int a, int v) { ram()[a & 0xffff] = uint8_t(v); }
void poke16(int a, int v) { poke(a, v), poke(a + 1, v >> 8); }
int peek(int a) { return ram()[a & 0xffff]; }

// Null for a number outside the configured drives and for a drive without a format, which makes it
// the test for whether a drive exists. After cpm_shutdown it is null for all numbers.
const CpmDiskFormat* format_of(int d) {
  return d >= 0 && d < drive_count && drives[d].format >= 0 ? &cpm_formats[drives[d].format] : nullptr;
}

void console_puts(const char* s) {
  while (*s) io_port_write(kScreenPort, uint8_t(*s++));
}

// Address 0 gets a jump into the BIOS jump table: boot 0 is the cold boot entry, 3 the warm boot
// entry behind it. cpm_setup passes 0, so the Z80 starting at address 0 cold boots; warm_boot
// passes 3, so a program's later jump to 0 returns to the CCP.
void page_zero(int boot) {
  poke(0x0000, 0xc3), poke16(0x0001, CPM_BIOS + boot);
  poke(0x0003, 0x80);
  poke(0x0004, current);
  poke(0x0005, 0xc3), poke16(0x0006, CPM_BDOS);
}

// RST 38, the NMI entry, the jump table, the stubs and the trap routine.
void build_vectors() {
  poke(0x0038, 0xc9);
  poke(0x0066, 0xed), poke(0x0067, 0x5d);
  // Each entry jumps to a four-byte stub, LD A,n and a JR to the shared trap routine, so the
  // function number reaches the port in A. The table's 54 bytes end where CPM_DPH begins and the
  // stubs' 72 bytes end at CPM_TRAP; there is no room for a nineteenth function.
  for (int n = 0; n < 18; ++n) {
    poke(CPM_BIOS + 3 * n, 0xc3), poke16(CPM_BIOS + 3 * n + 1, CPM_STUBS + 4 * n);
    const int stub = CPM_STUBS + 4 * n;
    poke(stub, 0x3e), poke(stub + 1, n);
    poke(stub + 2, 0x18), poke(stub + 3, CPM_TRAP - (stub + 4));
  }
  // OUT (0x70),A and RET. The handler runs during the OUT, so the RET takes its results back to
  // the caller in the registers.
  poke(CPM_TRAP, 0xd3), poke(CPM_TRAP + 1, CPM_TRAP_PORT), poke(CPM_TRAP + 2, 0xc9);
}

void log_sector(const uint8_t* data) {
  if (!errorlog) return;
  for (int row = 0; row < 8; ++row) {
    char line[80];
    int n = std::snprintf(line, sizeof line, "%02X: ", row * 16);
    for (int i = 0; i < 16; ++i) n += std::snprintf(line + n, sizeof line - size_t(n), "%02X ", data[row * 16 + i]);
    for (int i = 0; i < 16; ++i) {
      const int c = data[row * 16 + i];
      line[n++] = c >= 0x20 && c < 0x7f ? char(c) : '.';
    }
    line[n] = 0;
    logerror("%s\n", line);
  }
}

// --- host drives ---

int size_code(int length) { return length >= 1024 ? 3 : length >= 512 ? 2 : length >= 256 ? 1 : 0; }

// Gives the host layer the drive's geometry. last is the highest sector ID on either side, not a
// count: 19 for KAY2 with its 10 sectors per track. The drive must have a format and a host unit,
// as the select call checks.
void select_drive(int d) {
  const CpmDiskFormat& f = *format_of(d);
  int last = 0;
  for (int i = 0; i < f.sectors; ++i) {
    if (f.ids0[i] > last) last = f.ids0[i];
    if (f.sides == 2 && f.ids1[i] > last) last = f.ids1[i];
  }
  logerror("DISK #%d select den:%d cyl:%d spt:%d eot:%d secl:%d\n", d, f.density, f.cylinders, f.sectors, last,
           f.length);
  // The host layer knows FM (0) and MFM (2); high density is MFM too.
  osd_pcfloppy_geometry(drives[d].host, f.density == 1 ? 0 : 2, f.cylinders, f.sectors, last, size_code(f.length));
}

// Homes the drive. The buffered sector stays valid, because it is identified by its own cylinder,
// side, head and ID and not by the track.
void seek_track(int d) {
  if (d < 0 || d >= drive_count) return;
  drives[d].track = 0;
  if (drives[d].host < 0) return;
  logerror("DISK #%d settrk %d\n", d, 0);
  osd_pcfloppy_motor_on(drives[d].host);
  uint8_t t = 0;
  osd_pcfloppy_recalibrate(&t);
}

// The seek and sector calls carry no unit number; in this sequence dr.host goes to motor_on alone,
// so that call comes first. Cylinder 0 is reached by recalibrating, the others by a seek.
void position(const Drive& dr, const CpmDiskFormat& f) {
  osd_pcfloppy_motor_on(dr.host);
  uint8_t t = 0;
  if (dr.cylinder == 0)
    osd_pcfloppy_recalibrate(&t);
  else if (dr.cylinder < f.cylinders)
    osd_pcfloppy_seek(dr.cylinder, &t);
}

void log_status(const char* what, int status, int attempt) {
  logerror("cpm_access_sector: (%s) status 0x%02x:%s%s%s%s%s (try #%d)\n", what, status,
           status & 0x04 ? " LOST_DAT" : "", status & 0x08 ? " CRC_ERR" : "", status & 0x10 ? " REC_N_FND" : "",
           status & 0x20 ? "REC_TYPE" : "", status & 0x80 ? " NOT_READY" : "", attempt);
}

// Writes the sector in the buffer to the disk; the status.
int flush(Drive& dr, int d) {
  const CpmDiskFormat& f = cpm_formats[dr.format];
  position(dr, f);
  int status = 0;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    status = osd_pcfloppy_write_sector(dr.cylinder, dr.side, dr.head, dr.id, dr.buffer, 0);
    if (!(status & kRetryBits)) break;
    log_status("put", status, attempt);
  }
  logerror("DISK %d flush  CYL:%d SIDE:%d HEAD:%d SEC:%d -> 0x%02X\n", d, dr.cylinder, dr.side, dr.head, dr.id,
           status);
  return status;
}

// Brings the sector of the disk's track and record into the buffer; the
// record's offset in it, or -1 when the sector could not be read.
int access_sector(int d) {
  Drive& dr = drives[d];
  const CpmDiskFormat& f = cpm_formats[dr.format];
  // The record's byte position on the disk is split into offset, sector index, side and cylinder,
  // in that order. KAY2, track 3, record 13: byte 133 * 128 = 17024 is sector 33, offset 128; 33
  // gives index 3 on side 1 of cylinder 1, so the ID is ids1[3] = 13.
  const long byte = (long(f.dpb.spt) * dr.track + dr.sector) * kRecord;
  long q = byte / f.length;
  const int offset = int(byte % f.length);
  const int index = int(q % f.sectors);
  q /= f.sectors;
  const int side = int(q % f.sides);
  q /= f.sides;
  const int cylinder = int(q % f.cylinders);
  // The sector skew lies in the ID tables: index is the position in CP/M order, and on A1 index 1
  // asks the disk for ID 7.
  const int id = side ? f.ids1[index] : f.ids0[index];
  const int head = side ? f.head1 : f.head0;
  logerror("DISK #%d access CYL:%d SIDE:%d HEAD:%d SEC:%d RECOFS:0x%04x\n", d, cylinder, side, head, id, offset);
  if (dr.held && dr.cylinder == cylinder && dr.side == side && dr.head == head && dr.id == id) return offset;
  // Cleared before the address changes: if all tries fail, the buffer's content is unknown and the
  // next call has to read again.
  dr.held = false;
  dr.cylinder = cylinder, dr.side = side, dr.head = head, dr.id = id;
  position(dr, f);
  int status = 0;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    status = osd_pcfloppy_read_sector(cylinder, side, head, id, dr.buffer);
    if (!(status & kRetryBits)) break;
    log_status("get", status, attempt);
  }
  logerror("DISK #%d read   CYL:%d SIDE:%d HEAD:%d SEC:%d -> 0x%02X\n", d, cylinder, side, head, id, status);
  if (status & kRetryBits) return -1;
  dr.held = true;
  return offset;
}

// --- reads and writes ---

// The current disk with its format, when the track is on the disk and the
// record on the track.
const CpmDiskFormat* ready() {
  // Null sends bios_read and bios_write to their error path. The track limit counts sides: 0 to 79
  // for KAY2 with its 40 cylinders.
  const CpmDiskFormat* f = format_of(current);
  if (!f) return nullptr;
  const Drive& dr = drives[current];
  if (dr.track < 0 || dr.track >= f->cylinders * f->sides) return nullptr;
  if (dr.sector < 0 || dr.sector >= f->dpb.spt) return nullptr;
  if (dr.host < 0 && !dr.image) return nullptr;
  return f;
}

// A drive of a known format without a disk is named once, on the terminal
// before the BDOS's own "Bdos Err" and on the console, so that the user
// learns which drive wants an image.
void tell_empty(int d) {
  if (!format_of(d)) return;  // no such drive (selecting one fails too)
  Drive& dr = drives[d];
  if (dr.told_empty || dr.image || dr.host >= 0) return;
  dr.told_empty = true;
  char line[48];
  std::snprintf(line, sizeof line, "\r\nDrive %c: holds no disk\r\n", 'A' + d);
  console_puts(line);
  // The names fill the drives in order: drive B's image is the second.
  std::string names;
  for (int i = 0; i <= d; ++i) names += std::string(" ") + char('a' + i) + ".dsk";
  std::printf("%s: drive %c: holds no disk (name its image: orvo %s%s)\n", Machine->game->name, 'A' + d,
              Machine->game->name, names.c_str());
  std::fflush(stdout);
}

// Leaves the file at the record's first byte. A record that would reach past the end of the file
// is refused, so a short image fails instead of growing on a write.
bool seek_image(Drive& dr) {
  const long offset = cpm_image_offset(dr.format, dr.track, dr.sector);
  if (offset < 0 || offset + kRecord > osd_flength(dr.image)) return false;
  return osd_fseek(dr.image, int(offset), SEEK_SET) == 0;
}

int bios_read() {
  uint8_t record[kRecord];
  bool ok = false;
  // The record is collected in a local array and copied to Z80 memory only after success, so a
  // failed read leaves the DMA area untouched.
  if (ready()) {
    Drive& dr = drives[current];
    if (dr.host >= 0) {
      const int at = access_sector(current);
      if ((ok = at >= 0)) std::memcpy(record, dr.buffer + at, kRecord);
    } else {
      ok = seek_image(dr) && osd_fgetbytes(dr.image, record, kRecord) == kRecord;
    }
  }
  if (!ok) {
    logerror("BDOS Err on %c: Select\n", 'A' + current);
    tell_empty(current);
    return CPM_ERROR;
  }
  for (int i = 0; i < kRecord; ++i) poke(dma + i, record[i]);
  log_sector(record);
  return 0;
}

int bios_write() {
  uint8_t record[kRecord];
  for (int i = 0; i < kRecord; ++i) record[i] = uint8_t(peek(dma + i));
  bool ok = false;
  if (ready()) {
    Drive& dr = drives[current];
    if (dr.host >= 0) {
      // The sector is read even for a write, since the record is only part of it: with 512-byte
      // sectors, three other records must go back unchanged.
      const int at = access_sector(current);
      // A record equal to what the buffer already holds counts as written without a disk access.
      if ((ok = at >= 0) && std::memcmp(dr.buffer + at, record, kRecord) != 0) {
        std::memcpy(dr.buffer + at, record, kRecord);
        // The sector goes to the disk at once: CP/M counts the record as
        // written when the call returns, and a run that ends unexpectedly
        // must not take it along. A sector that could not be written is
        // read again before it is used.
        if (flush(dr, current) & kRetryBits) {
          dr.held = false;
          ok = false;
        }
      }
    } else {
      ok = dr.writable && seek_image(dr) && osd_fputbytes(dr.image, record, kRecord) == kRecord;
    }
  }
  if (!ok) {
    logerror("BDOS Err on %c: Select\n", 'A' + current);
    tell_empty(current);
    return CPM_ERROR;
  }
  return 0;
}

void cold_boot_banner() {
  console_puts("ORVO CP/M 2.2 Emulator\r\n\n");
  for (int d = 0; d < drive_count; ++d) {
    const CpmDiskFormat* f = format_of(d);
    if (!f) continue;
    char line[128];
    const int kb = f->cylinders * f->sides * f->sectors * f->length / 1024;
    std::snprintf(line, sizeof line, "Drive %c: '%s' %5dK (%d %s%s %2d,%4d) %d %dK blocks\r\n", 'A' + d, f->id, kb,
                  f->cylinders, f->sides == 2 ? "DS" : "SS", f->density > 1 ? "DD" : "SD", f->sectors, f->length,
                  f->dpb.dsm + 1, (128 << f->dpb.bsh) / 1024);
    console_puts(line);
  }
}

// Reloads CCP and BDOS from region 2, because a program may have overwritten them; the copy ends
// at 0xf400, where the rebuilt jump table starts. bc is a reference to the trap handler's copy,
// which is written back when the call ends. SP and PC are not written back there, so they are set
// in the CPU directly.
void warm_boot(unsigned& bc) {
  page_zero(3);
  std::memcpy(ram() + CPM_CCP, Machine->region_base[2], CPM_SYSTEM_SIZE);
  build_vectors();
  cpu_write_register(Z80_REG_SP, 0x0080);
  cpu_write_register(Z80_REG_PC, 0xde03);
  bc = unsigned(current);
}

void open_image(int d) {
  std::string& name = run_options.floppy_names[d];
  if (name.empty()) return;
  if (const int unit = osd_pcfloppy_unit_named(name); unit >= 0 && osd_pcfloppy_unit_configured(unit)) {
    drives[d].host = unit;
    return;
  }
  const char* system = Machine->game->name;
  if ((drives[d].image = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 1))) {
    drives[d].writable = true;
  } else if ((drives[d].image = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 0))) {
    drives[d].writable = false;
  } else {
    logerror("CPM image #%d '%s' cannot be opened\n", d, name.c_str());
    name.clear();
  }
}

}  // namespace

// Follows one alias step and refuses an alias that leads to another. The row stored is the
// target's, because alias rows carry no geometry. AMSD names AMS1, which has no row, so the result
// is 1.
int cpm_format_lookup(int drive, const char* id) {
  if (!id) return 1;
  logerror("CPM search format '%s'\n", id);
  int row = cpm_format_find(id);
  if (row < 0) {
    logerror("CPM format '%s' not supported\n", id);
    return 1;
  }
  if (const char* alias = cpm_formats[row].alias) {
    logerror("CPM search format '%s' for '%s'\n", alias, id);
    row = cpm_format_find(alias);
    if (row < 0 || cpm_formats[row].alias) {
      logerror("CPM format '%s' not supported\n", alias);
      return 1;
    }
  }
  const CpmDiskFormat& f = cpm_formats[row];
  if (drive >= 0 && drive < CPM_MAX_DRIVES) drives[drive].format = row;
  logerror("CPM '%s' is '%s'\n", id, f.description);
  logerror("CPM #%d %dK (%d cylinders, %d sides, %d %d bytes sectors/track)\n", drive,
           f.cylinders * f.sides * f.sectors * f.length / 1024, f.cylinders, f.sides, f.sectors, f.length);
  return 0;
}

// Works from the table alone, without the file. KAY2, track 3, record 13: s = 1664 / 512 = 3 and
// rec = 1, so part = 512 * 3 + 128 = 1664, and the result is 5120 * 3 + 1664 = 17024.
long cpm_image_offset(int format, int track, int record) {
  if (format < 0) return -1;
  const CpmDiskFormat& f = cpm_formats[format];
  if (record < 0 || record >= f.dpb.spt || track < 0 || track >= f.cylinders * f.sides) return -1;
  const int s = kRecord * record / f.length;
  const int rec = kRecord * record % f.length / kRecord;
  int head, id;
  if (s < f.sectors) {
    head = f.head0, id = f.ids0[s];
  } else {
    if (s - f.sectors >= int(sizeof f.ids1)) return -1;
    head = f.head1, id = f.ids1[s - f.sectors];
  }
  // An image holds a track's sectors in order of their IDs, counted from ids0[0], not in CP/M
  // order. On A1, record 1 has ID 7 and lies at 128 * (7 - 1) = 768.
  const long part = long(f.length) * (f.sectors * head + id - f.ids0[0]) + kRecord * rec;
  long slot = track;
  const char* name = "ord_sides    ";
  const int c = track % f.cylinders;
  if (f.order == ord_eagle) {
    // With 40 cylinders, tracks 0, 1 and 39 take slots 0, 2 and 78; track 40 takes slot 79 and
    // track 79 comes back to slot 1.
    slot = track < f.cylinders ? 2 * c : 2 * f.cylinders - (2 * c + 1);
    name = "ord_eagle    ";
  } else if (f.order == ord_cylinders) {
    // Both sides alternate cylinder by cylinder: side 0 on the even slots,
    // side 1 on the odd ones.
    slot = 2 * c + (track >= f.cylinders);
    name = "ord_cylinders";
  }
  const long offset = kRecord * long(f.dpb.spt) * slot + part;
  logerror("CPM image #%d %s C:%2d H:%d S:%2d REC:%d -> 0x%08X\n", current, name, c, head, id, rec,
           unsigned(offset));
  return offset;
}

int cpm_setup(int count, const char* const* ids) {
  cpm_shutdown();
  host_open = osd_pcfloppy_open() != 0;  // without host drives the images still work
  drive_count = count < 0 ? 0 : count > CPM_MAX_DRIVES ? CPM_MAX_DRIVES : count;
  current = 0;
  dma = 0x80;
  for (Drive& d : drives) d = Drive{};
  // 0x76 is HALT, so a jump into memory that nothing has filled stops the Z80. The fill must come
  // before the tables and build_vectors, which write into the same range.
  std::memset(ram() + 0x100, 0x76, 0x10000 - 0x100);
  page_zero(0);
  logerror("CPM CCP     %04X\n", CPM_CCP);
  logerror("CPM BDOS    %04X\n", CPM_BDOS);
  logerror("CPM BIOS    %04X\n", CPM_BIOS);
  int vectors = CPM_VECTORS;
  for (int d = 0; d < drive_count; ++d) {
    uint8_t dph[16] = {};
    if (ids && ids[d]) {
      if (cpm_format_lookup(d, ids[d])) {
        logerror("Error drive #%d id '%s' is unknown\n", d, ids[d]);
        return 1;
      }
      const CpmDpb& p = cpm_formats[drives[d].format].dpb;
      const int dpb = CPM_DPB + 15 * d;
      const uint8_t bytes[15] = {uint8_t(p.spt), uint8_t(p.spt >> 8), p.bsh, p.blm, p.exm,
                                 uint8_t(p.dsm), uint8_t(p.dsm >> 8), uint8_t(p.drm), uint8_t(p.drm >> 8),
                                 p.al0, p.al1, uint8_t(p.cks), uint8_t(p.cks >> 8), uint8_t(p.off),
                                 uint8_t(p.off >> 8)};
      for (int i = 0; i < 15; ++i) poke(dpb + i, bytes[i]);
      const int dirbuf = CPM_DIRBUF + 128 * d;
      const int csv = vectors, alv = csv + p.cks;
      // One bit for each block from 0 to dsm, rounded up to bytes: dsm 196 takes 204 / 8 = 25.
      // With 16 check bytes, a KAY2 drive uses 41.
      vectors = alv + (p.dsm + 8) / 8;
      if (vectors > CPM_VECTORS_END + 1) {
        logerror("Error configuring BIOS tables: out of memory!\n");
        return 1;
      }
      // The first word is the address of a sector translation table. It is 0 because the ID tables
      // already apply the skew, so function 0x10 hands the record number back unchanged. The next
      // three are scratch words for the BDOS.
      const int words[8] = {0, 0, 0, 0, dirbuf, dpb, csv, alv};
      for (int i = 0; i < 8; ++i) dph[2 * i] = uint8_t(words[i]), dph[2 * i + 1] = uint8_t(words[i] >> 8);
      logerror("CPM DPB%d    %04X\n", d, dpb);
      logerror("CPM XLAT%d   %04X\n", d, 0);
      logerror("CPM DIRBUF%d %04X\n", d, dirbuf);
      logerror("CPM CSV%d    %04X\n", d, csv);
      logerror("CPM ALV%d    %04X\n", d, alv);
    }
    logerror("CPM DPH%d    %04X\n", d, CPM_DPH + 16 * d);
    for (int i = 0; i < 16; ++i) poke(CPM_DPH + 16 * d + i, dph[i]);
    if (drives[d].format >= 0) open_image(d);
  }
  list_file = osd_fopen(Machine->game->name, "cpm.lst", FILEKIND_IMAGE_UPDATE, 1);
  build_vectors();
  return 0;
}

// Can be called repeatedly, since pointers are cleared after release. No sector is left to write,
// because bios_write has already sent changed ones to the disk.
void cpm_shutdown() {
  if (list_file) osd_frelease(list_file);
  list_file = nullptr;
  for (Drive& dr : drives) {
    if (dr.image) osd_frelease(dr.image);
    dr = Drive{};
  }
  drive_count = 0;
  osd_pcfloppy_close();
  host_open = false;
}

int cpm_bios_trap_r(int) { return 0xff; }

// data is the function number from the stub. The cases change local copies of the registers, which
// go back to the Z80 after the switch; a case that wrote AF, BC, DE or HL directly would have it
// overwritten there.
void cpm_bios_trap_w(int, int data) {
  unsigned af = cpu_read_register(Z80_REG_AF), bc = cpu_read_register(Z80_REG_BC);
  unsigned de = cpu_read_register(Z80_REG_DE), hl = cpu_read_register(Z80_REG_HL);
  const int c = int(bc & 0xff);
  const auto set_a = [&](int a) { af = (af & 0x00ff) | unsigned(a & 0xff) << 8; };
  switch (data) {
    case 0x00:
      logerror("BIOS 00 cold boot\n");
      cold_boot_banner();
      logerror("BIOS 01 warm boot\n");
      warm_boot(bc);
      break;
    case 0x01:
      logerror("BIOS 01 warm boot\n");
      warm_boot(bc);
      break;
    case 0x02:
      set_a(io_port_read(kStatusPort));
      logerror("BIOS 02 console status      A:%02X\n", af >> 8);
      break;
    case 0x03:
      // With no key waiting, the port handler suspends the CPU and returns 0. kaypro_key_w later
      // puts the key into A and lets the Z80 go on to the trap's RET.
      set_a(io_port_read(kKeyPort));
      if (timer_cpu_is_sleeping(cpu_current()))
        logerror("BIOS 03 console input       CPU suspended\n");
      else
        logerror("BIOS 03 console input       A:%02X\n", af >> 8);
      break;
    case 0x04:
      io_port_write(kScreenPort, c);
      logerror("BIOS 04 console output      C:%02X\n", c);
      break;
    case 0x05:
      logerror("BIOS 05 list output         C:%02X\n", c);
      if (list_file) {
        const uint8_t b = uint8_t(c);
        osd_fputbytes(list_file, &b, 1);
      }
      break;
    case 0x06: logerror("BIOS 06 punch output        C:%02X\n", c); break;
    case 0x07:
      set_a(0);
      logerror("BIOS 07 reader input        A:%02X\n", 0);
      break;
    case 0x08:
      logerror("BIOS 08 home\n");
      seek_track(current);
      break;
    case 0x09:
      // Stored even for a missing drive: HL = 0 tells the BDOS of the error, and transfers then
      // fail in ready(). Drive 1 returns 0xf436 + 16 = 0xf446.
      current = c;
      hl = format_of(c) ? unsigned(CPM_DPH + 16 * c) : 0;
      if (format_of(c) && drives[c].host >= 0) select_drive(c);
      logerror("BIOS 09 select disk         C:%02X\n", c);
      break;
    case 0x0a:
      if (format_of(current)) drives[current].track = int(bc);
      logerror("BIOS 0A set bdos_trk        BC:%04X\n", bc);
      break;
    case 0x0b:
      if (format_of(current)) drives[current].sector = c;
      logerror("BIOS 0B set bdos_sec        C:%02X\n", c);
      break;
    case 0x0c:
      dma = int(bc);
      logerror("BIOS 0C set DMA             BC:%04X\n", bc);
      break;
    case 0x0d:
      set_a(bios_read());
      logerror("BIOS 0D read sector         A:%02X\n", af >> 8);
      break;
    case 0x0e:
      set_a(bios_write());
      logerror("BIOS 0E write sector        A:%02X\n", af >> 8);
      break;
    case 0x0f:
      set_a(0xff);
      logerror("BIOS 0F list status         A:%02X\n", 0xff);
      break;
    case 0x10:
      // Only C counts as the record number, so B is cleared before the sum with DE and before the
      // copy to HL.
      bc &= 0x00ff;
      if (de == 0) {
        hl = bc;
      } else {
        const int v = peek(int(de + bc));
        set_a(v);
        hl = unsigned(v);  // the translated sector, H cleared
      }
      if (format_of(current)) drives[current].sector = int(hl & 0xff);
      logerror("BIOS 10 sector trans        BC:%04X DE:%04X HL:%04X A:%02X\n", bc, de, hl, af >> 8);
      break;
    case 0x11: {
      const char* regs = cpu_register_text();
      console_puts("Program traps in BIOS:\r\n");
      console_puts(regs);
      console_puts("\r\n");
      logerror("BIOS 11 trap\n");
      logerror("%s\n", regs);
      break;
    }
    default: break;
  }
  // Console input may have suspended the CPU: the key arrives in A later.
  cpu_write_register(Z80_REG_AF, af);
  cpu_write_register(Z80_REG_BC, bc);
  cpu_write_register(Z80_REG_DE, de);
  cpu_write_register(Z80_REG_HL, hl);
}
