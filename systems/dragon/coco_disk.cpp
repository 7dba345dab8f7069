// The Color Computer floppy controller: drive latch, commands, the sector
// transfer through the data register and the end-of-sector NMI.
//
// A written sector is kept here and goes to the file in one write after its
// last byte. Images are untrusted: a sector outside 1-18 or a transfer that
// would pass the end of the image answers "not ready" (0x80) instead of
// reading short or growing the file, and an image that cannot be opened for
// writing can still be read.
#include "systems/dragon/coco_disk.h"

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "cpu/m6809/m6809.h"

CocoDisk coco_disk;

namespace {

CocoDisk& d = coco_disk;

// The commands the controller knows; other values are logged.
enum : int {
  CMD_RESTORE = 0x03,
  CMD_SEEK = 0x14,
  CMD_SEEK_VERIFY = 0x17,
  CMD_READ_SECTOR = 0x80,
  CMD_WRITE_SECTOR = 0xa0,
};
constexpr int accepted_commands[] = {0x23, 0x43, 0x53, 0xc0, 0xd0, 0xe4, 0xf4};

// Puts the first `count` bytes of the sector being written in the file, in
// one write at the sector's start.
bool write_sector(int count) {
  return osd_fseek(d.image, int(d.offset), 0) == 0 && osd_fputbytes(d.image, d.sector, count) == count;
}

void stop_transfer() {
  // A write abandoned mid-sector leaves the bytes moved so far in the file.
  if (d.writing && d.bytes_left > 0 && d.bytes_left < COCO_SECTOR) write_sector(COCO_SECTOR - d.bytes_left);
  if (d.image) osd_frelease(d.image);
  d.image = nullptr;
  d.reading = d.writing = false;
}

void end_transfer() {
  if (d.nmi_enable) {
    m6809_drive_nmi(1);
    m6809_drive_nmi(0);
  }
  stop_transfer();
}

void drive_control_w(int data) {
  const int before = coco_disk_current_drive();
  constexpr int select_bits[COCO_DRIVES] = {0x01, 0x02, 0x04, 0x40};
  for (int n = 0; n < COCO_DRIVES; ++n)
    if (data & select_bits[n]) d.drives[n].active = (data >> 3) & 1;
  // A change of drive abandons the sector in progress (no NMI).
  if (coco_disk_current_drive() != before) stop_transfer();
  d.nmi_enable = (data >> 7) & 1;
}

void command_w(int data) {
  const int drive = coco_disk_current_drive();
  const bool known = data == CMD_RESTORE || data == CMD_SEEK || data == CMD_SEEK_VERIFY ||
                     data == CMD_READ_SECTOR || data == CMD_WRITE_SECTOR;
  if (known && drive < 0) {
    d.status = COCO_DISK_NOT_READY;
    return;
  }
  switch (data) {
    case CMD_RESTORE:
      d.drives[drive].track = 0;
      d.status = COCO_DISK_TRACK0;
      return;
    case CMD_SEEK:
    case CMD_SEEK_VERIFY:
      d.drives[drive].track = d.data_latch;
      d.status = d.data_latch == 0 ? COCO_DISK_TRACK0 : 0x00;
      return;
    case CMD_READ_SECTOR:
    case CMD_WRITE_SECTOR: {
      const bool write = data == CMD_WRITE_SECTOR;
      if (coco_disk_seek(drive, d.drives[drive].track, d.drives[drive].sector, write)) {
        d.status = COCO_DISK_NOT_READY;
        return;
      }
      d.status = COCO_DISK_DATA_REQUEST;
      d.reading = !write;
      d.writing = write;
      return;
    }
    default: break;
  }
  for (int c : accepted_commands)
    if (data == c) return;
  logerror("Bad disk command: command=%i\n", data);
}

// One byte moved: count down, end the sector after its last byte.
void byte_moved() {
  if (--d.bytes_left <= 0) {
    d.status = 0x00;
    end_transfer();
  } else {
    d.status = COCO_DISK_DATA_REQUEST;
  }
}

int data_r() {
  if (!d.reading) return 0;
  uint8_t byte = 0;
  if (!d.image || osd_fgetbytes(d.image, &byte, 1) != 1) {
    logerror("Couldn't read data from disk\n");
    d.status = COCO_DISK_NOT_READY;
    return 0;
  }
  byte_moved();
  return byte;
}

void data_w(int data) {
  if (!d.writing) {
    d.data_latch = data;
    return;
  }
  d.sector[COCO_SECTOR - d.bytes_left] = uint8_t(data);
  if (d.bytes_left == 1 && !write_sector(COCO_SECTOR)) {
    logerror("Couldn't write data to disk\n");
    d.status = COCO_DISK_NOT_READY;
    return;
  }
  byte_moved();
}

}  // namespace

int coco_disk_current_drive() {
  for (int n = 0; n < COCO_DRIVES; ++n)
    if (d.drives[n].active) return n;
  return -1;
}

int coco_disk_seek(int drive, int track, int sector, bool for_write) {
  stop_transfer();
  if (drive < 0 || drive >= COCO_DRIVES || drive >= IMAGE_FLOPPY_MAX) return 1;
  const std::string& name = run_options.floppy_names[drive];
  if (sector < 1 || sector > COCO_SECTORS_PER_TRACK || track < 0) {
    logerror("Couldn't find track/sector %d/%d.\n", track, sector);
    return 1;
  }
  const char* system = Machine && Machine->game ? Machine->game->name : "";
  OsdFile* f = name.empty() ? nullptr : osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 1);
  // A read-only image still serves reads.
  if (!f && !for_write && !name.empty()) f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 0);
  if (!f) {
    logerror("Couldn't open image.\n");
    return 1;
  }
  const long offset = long(track) * COCO_TRACK_BYTES + long(sector - 1) * COCO_SECTOR;
  // The whole sector must lie inside the image: a write never grows it.
  if (offset + COCO_SECTOR > osd_flength(f) || osd_fseek(f, int(offset), 0) != 0) {
    logerror("Couldn't find track/sector %d/%d.\n", track, sector);
    osd_frelease(f);
    return 1;
  }
  d.image = f;
  d.offset = offset;
  d.bytes_left = COCO_SECTOR;
  return 0;
}

int coco_disk_r(int offset) {
  const int drive = coco_disk_current_drive();
  switch (offset) {
    case 8: return d.status;
    case 9: return drive < 0 ? 0 : d.drives[drive].track & 0xff;
    case 10: return drive < 0 ? 0 : d.drives[drive].sector & 0xff;
    case 11: return data_r();
    default: logerror("Bad disk register read\n"); return 0;
  }
}

void coco_disk_w(int offset, int data) {
  data &= 0xff;
  switch (offset) {
    case 0: drive_control_w(data); return;
    case 8: command_w(data); return;
    case 9: return;  // the track register: the track comes from seeks
    case 10: {
      const int drive = coco_disk_current_drive();
      if (drive < 0)
        d.status = COCO_DISK_NOT_READY;
      else
        d.drives[drive].sector = data;
      return;
    }
    case 11: data_w(data); return;
    default: logerror("Bad disk register write\n"); return;
  }
}

void coco_disk_close() { stop_transfer(); }

void coco_disk_clear() {
  stop_transfer();
  d = CocoDisk{};
}
