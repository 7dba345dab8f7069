// Western Digital WD179x floppy disk controller (see wd179x.h).
//
// Image and program input is untrusted: a sector map is read only as far as
// the file goes and at most 2,901 entries; a sector is found only when all
// of it lies inside the image; sector lengths above one track buffer are
// refused; a formatted track keeps at most 256 IDs and never copies past its
// buffer; the busy count stops at 255. Each refusal is a status bit for the
// emulated program and a line in the error log.
#include "chips/wd179x.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/floppy.h"

namespace {

constexpr uint8_t ST_BUSY = 0x01;
constexpr uint8_t ST_DRQ = 0x02;
constexpr uint8_t ST_TRACK0 = 0x04;  // type I
constexpr uint8_t ST_LOST_DATA = 0x04;
constexpr uint8_t ST_CRC = 0x08;
constexpr uint8_t ST_NOT_FOUND = 0x10;
constexpr uint8_t ST_HEAD_LOADED = 0x20;  // type I
constexpr uint8_t ST_DELETED = 0x20;
constexpr uint8_t ST_PROTECTED = 0x40;
constexpr uint8_t ST_NOT_READY = 0x80;
// Host results that make a read worth trying again, and those that fail it.
constexpr int HOST_RETRY = 0x1C;
// HOST_RETRY is lost data, CRC and not found (0x04 + 0x08 + 0x10); this adds not ready (0x80),
// which fails at once because trying again is pointless without a disk. A result of 0x20 or 0x40
// alone counts as a good read.
constexpr int HOST_FAILED = 0x9C;
constexpr int HOST_TRIES = 3;

// Track layouts that READ_TRK produces: rows {count, byte}, count 0 ends.
// 0xF5 is written as 0xA1 and presets the CRC; 0xFE and 0xFB preset it after
// being written; 0x80 stands for the ID's four bytes, 0x81 for the sector's
// data, 0xF7 for the two CRC bytes.
struct TrackRow {
  int count;
  uint8_t byte;
};
constexpr TrackRow mfm_track[] = {
    {16, 0x4E}, {8, 0x00}, {3, 0xF5}, {1, 0xFE}, {1, 0x80}, {1, 0xF7}, {22, 0x4E}, {12, 0x00},
    {3, 0xF5},  {1, 0xFB}, {1, 0x81}, {1, 0xF7}, {16, 0x4E}, {8, 0x00}, {0, 0},
};
constexpr int mfm_restart = 3;  // each further sector starts at the 0xFE row
constexpr TrackRow fm_track[] = {
    {16, 0xFF}, {8, 0x00}, {1, 0xFC}, {11, 0xFF}, {6, 0x00}, {1, 0xFE}, {1, 0x80}, {1, 0xF7},
    {10, 0xFF}, {4, 0x00}, {1, 0xFB}, {1, 0x81}, {1, 0xF7}, {0, 0},
};
constexpr int fm_restart = 3;  // the row of 11 x 0xFF
// The restart values are plain row indexes, so inserting or removing a row above them would start
// later sectors at the wrong place; this stops the build instead.
static_assert(mfm_track[mfm_restart].byte == 0xFE && fm_track[fm_restart].count == 11);

consteval int template_length(const TrackRow* rows) {
  int n = 0;
  for (; rows->count; rows++) n++;
  return n;
}
static_assert(template_length(mfm_track) == 14 && template_length(fm_track) == 13);

OsdFile host_marker;  // stands for a host unit, never opened
std::unique_ptr<Wd179xDrive> drives[WD179X_DRIVES];
// Points into drives and owns nothing. wd179x_setup and wd179x_pick_drive set it; while it is null
// the register reads return 0 and the register writes do nothing.
Wd179xDrive* cur = nullptr;
int cur_index = 0;

void send(const Wd179xDrive& d, int event) {
  if (d.event_callback) d.event_callback(event);
}
// Compares the pointer only. Test this before any osd_f* call on d.image, because the marker is
// not an open file.
bool is_host(const Wd179xDrive& d) { return d.image == WD179X_HOST_IMAGE; }
int track_length(const Wd179xDrive& d) {
  return d.density == WD179X_DENSITY_FM ? WD179X_TRACK_LENGTH_FM : WD179X_TRACK_LENGTH_MFM;
}
// The size code of an ID field for a sector length: 0 128, 1 256, 2 512, 3 1,024.
int size_code(int length) {
  // Rounds up to the next code and stops at 3: 256 gives 1, 300 gives 2, and anything above 512
  // gives 3.
  int code = 0;
  while (code < 3 && (128 << code) < length) code++;
  return code;
}
// Track numbers, geometry and busy counts are kept in 8 bits; clamping stops a value such as 320
// from wrapping to 64, or a step out from track 0 from wrapping to 255.
uint8_t saturate(int n) { return uint8_t(std::clamp(n, 0, 255)); }

const char* system_name() { return Machine && Machine->game && Machine->game->name ? Machine->game->name : ""; }

void set_host_geometry(const Wd179xDrive& d) {
  osd_pcfloppy_geometry(d.host_unit, d.density, d.tracks, d.sec_per_track, d.sec_per_track,
                        size_code(d.sector_length));
}

// Puts the drive back to having no image. Geometry, density and image_name stay, so picking the
// same name again reopens the file with the old geometry, except that a geometry derived from a
// sector map is no longer backed by that map.
void close_image(Wd179xDrive& d) {
  if (d.image && !is_host(d)) osd_frelease(d.image);
  d.image = nullptr;
  d.image_writable = 0;
  // The map described that image only.
  d.sector_map.reset();
  d.map_entries = 0;
  d.data_offset = 0;
}

// The geometry calls store any length up to 65,535, zero included; the check is made here, before
// a command uses the length to fill the buffer.
bool sector_length_ok(const Wd179xDrive& d) {
  if (d.sector_length >= 1 && d.sector_length <= WD179X_BUFFER_SIZE) return true;
  logerror("WD179X sector length %d refused (1..%d)\n", d.sector_length, WD179X_BUFFER_SIZE);
  return false;
}

// A map entry is three bytes: track, sector, then flags with the head in bit 4. The search is
// linear and the first match wins if an entry is repeated. The index returned also gives the
// position of the sector's data in the file.
int find_map_entry(const Wd179xDrive& d, int track, int head, int sector) {
  for (int i = 0; i < d.map_entries; i++) {
    const uint8_t* e = &d.sector_map[size_t(3 * i)];
    if (e[0] == track && e[1] == sector && ((e[2] >> 4) & 1) == head) return i;
  }
  return -1;
}

// 0 with the image positioned at the sector, or ST_NOT_FOUND.
int locate_sector(Wd179xDrive& d, int track, int head, int sector) {
  // Checked ahead of the host and map branches, so a refused length fails for every kind of drive.
  if (!sector_length_ok(d)) return ST_NOT_FOUND;
  long offset;
  if (d.sector_map) {
    const int i = find_map_entry(d, track, head, sector);
    if (i < 0) {
      logerror("WD179X seek #%d track:%d head:%d sector:%d : seek err\n", cur_index, track, head, sector);
      return ST_NOT_FOUND;
    }
    // Sector data follows the map in the order of its entries, 256 bytes apiece, so entry 3 starts
    // 768 bytes after the map.
    offset = WD179X_MAP_SIZE + 256L * i;
  } else {
    // Two tracks beyond the geometry pass this test, but that matters to host units alone: for an
    // image file, track d.tracks already starts at image_size and fails the range check below.
    if (track >= d.tracks + 2) {
      logerror("WD179X track %d >= %d\n", track, d.tracks + 2);
      return ST_NOT_FOUND;
    }
    // A host unit has no file position. Its head and sector are left for the host's own read or
    // write call to judge.
    if (is_host(d)) return 0;
    if (head >= d.heads) {
      logerror("WD179X head %d >= %d\n", head, d.heads);
      return ST_NOT_FOUND;
    }
    const int index = sector - d.first_sector_id;
    if (index < 0 || index >= d.sec_per_track) {
      logerror("WD179X sector %d >= %d\n", index, d.sec_per_track);
      return ST_NOT_FOUND;
    }
    // With 2 heads, 10 sectors of 256 bytes and IDs from 1, track 2, head 1, sector 3 has index 2
    // and linear number (2 * 2 + 1) * 10 + 2 = 52, so the offset is 13,312.
    offset = ((long(track) * d.heads + head) * d.sec_per_track + index) * d.sector_length;
    logerror("WD179X seek #%d track:%d head:%d sector:%d-> offset #0x%08lX\n", cur_index, track, head, sector,
             static_cast<unsigned long>(offset));
    // All of the sector must lie inside the image.
    if (offset + d.sector_length > d.image_size) {
      logerror("WD179X seek offset %ld >= %ld\n", offset, static_cast<long>(d.image_size));
      return ST_NOT_FOUND;
    }
  }
  // The arithmetic above needs only the geometry, so a drive with no open image can get this far
  // and has to be caught here.
  if (!d.image || is_host(d) || osd_fseek(d.image, int(offset), SEEK_SET) != 0) {
    logerror("WD179X seek failed\n");
    return ST_NOT_FOUND;
  }
  return 0;
}

// Tells whether the current sector carries a deleted data mark. With a map the answer is bit 0x20
// of the entry's flags; without one it is the range given to wd179x_define_geometry, in linear
// sector numbers. With one head, 10 sectors per track, and a range starting at 170 with length 8,
// the first eight sectors of track 17 are deleted and linear sector 178 is not.
int check_dam(const Wd179xDrive& d) {
  if (d.sector_map) {
    const int i = find_map_entry(d, d.track, d.head, d.sector_reg);
    return i < 0 ? ST_NOT_FOUND : d.sector_map[size_t(3 * i + 2)] & ST_DELETED;
  }
  const int linear = (d.track * d.heads + d.head) * d.sec_per_track + d.sector_reg - d.first_sector_id;
  if (linear >= d.deleted_first && linear < d.deleted_first + d.deleted_count) {
    logerror("WD179X deleted DAM at sector #%d\n", linear);
    return ST_DELETED;
  }
  return 0;
}

// Opens a transfer whose data_index and data_count the command sets itself. d.drq holds the DRQ
// bit that wd179x_status_r ORs back in on every read until the last byte clears it. busy_count
// must be 0, or a seek's leftover countdown would drop BUSY in the middle of the transfer.
void request_data(Wd179xDrive& d) {
  d.drq = 2;
  send(d, WD179X_EVENT_DRQ_SET);
  d.status = ST_BUSY | ST_DRQ;
  d.busy_count = 0;
}

// Expects locate_sector to have succeeded just before, since the image read starts at the current
// file position. The whole sector goes into d.buffer here; wd179x_data_r then hands it out byte by
// byte.
void read_sector(Wd179xDrive& d) {
  d.data_index = 0;
  d.data_count = d.sector_length;
  if (d.formatted_count) {
    for (int i = 0; i < d.formatted_count; i++) {
      const uint8_t* id = d.id_table[i];
      if (id[0] != d.track || id[1] != d.head || id[2] != d.sector_reg) continue;
      logerror("WD179X reading formatted sector %d, track %d, head %d\n", d.sector_reg, d.track, d.head);
      d.data_index = d.id_data_offsets[i];
      // Keeps data_index + data_count within the buffer, as a sector found in the raw track can
      // start close to its end.
      d.data_count = std::min(d.data_count, WD179X_BUFFER_SIZE - d.data_index);
      return;
    }
    // A sector missing from the table ends the use of the formatted track; this read and later
    // ones go to the disk or image.
    d.formatted_count = 0;
  }
  if (is_host(d)) {
    int result = 0;
    for (int tries = 0; tries < HOST_TRIES; tries++) {
      result = osd_pcfloppy_read_sector(d.track, d.head, d.head, d.sector_reg, d.buffer);
      if (!(result & HOST_RETRY)) break;
    }
    d.status = uint8_t(result);
    if (!(result & HOST_FAILED)) {
      d.drq = 2;
      send(d, WD179X_EVENT_DRQ_SET);
      d.status |= ST_BUSY | ST_DRQ;
    }
    return;
  }
  if (osd_fgetbytes(d.image, d.buffer, d.sector_length) == d.sector_length)
    request_data(d);
  else
    d.status = ST_LOST_DATA;
}

// Answers with an ID field of four bytes plus CRC. id_counter moves on with every call, as if the
// disk were turning: with 3 sectors and first ID 1, successive commands return sectors 1, 2, 3, 1.
void read_dam(Wd179xDrive& d) {
  uint8_t* b = d.buffer;
  b[0] = d.track;
  b[1] = d.head;
  b[2] = uint8_t(d.first_sector_id + d.id_counter);
  b[3] = uint8_t(size_code(d.sector_length));
  const uint16_t crc = wd179x_crc(b, 4);
  b[4] = uint8_t(crc);
  b[5] = uint8_t(crc >> 8);
  if (++d.id_counter >= d.sec_per_track) d.id_counter = 0;
  d.data_index = 0;
  d.data_count = 6;
  request_data(d);
}

// Reads the data of ID `id` into `out` (128 << size code bytes); 0 or a status.
int read_id_data(Wd179xDrive& d, const uint8_t* id, uint8_t* out, int length) {
  if (is_host(d)) {
    const int result = osd_pcfloppy_read_sector(d.track, d.head, id[1], id[2], out);
    // Status bits outside HOST_FAILED, such as a deleted mark, do not stop the track from being
    // built.
    return result & HOST_FAILED ? result : 0;
  }
  if (locate_sector(d, d.track, d.head, id[2])) return ST_NOT_FOUND;
  return osd_fgetbytes(d.image, out, length) == length ? 0 : ST_CRC;
}

// Builds a raw track in d.buffer by walking the row template: once through for the first sector,
// then again from the restart row for every further one. The result is cut off at the track length
// of the current density. If one sector cannot be read, the command ends with that error and no
// transfer is started.
void read_track(Wd179xDrive& d) {
  const int ids = std::min<int>(d.sec_per_track, WD179X_MAX_IDS);
  for (int i = 0; i < ids; i++) {
    uint8_t* id = d.id_table[i];
    id[0] = d.track;
    id[1] = d.head;
    id[2] = uint8_t(d.first_sector_id + i);
    id[3] = uint8_t(size_code(d.sector_length));
  }
  const bool fm = d.density == WD179X_DENSITY_FM;
  const TrackRow* rows = fm ? fm_track : mfm_track;
  const int restart = fm ? fm_restart : mfm_restart;
  const int length = track_length(d);
  int pos = 0, next = 0;
  uint16_t crc = 0xFFFF;
  // Bytes past the end of the track are dropped rather than stored, so the row loops need no
  // bounds check of their own. feed is true for ID and data bytes; marks and gaps stay out of the
  // CRC.
  auto put = [&](uint8_t v, bool feed) {
    if (pos < length) d.buffer[pos++] = v;
    if (feed) crc = wd179x_crc(&v, 1, crc);
  };
  for (int r = 0; pos < length;) {
    const TrackRow& row = rows[r++];
    // The end row closes one sector. If IDs remain, the walk resumes at the restart row; otherwise
    // the rest of the track is filled with 0xFF.
    if (row.count == 0) {
      if (next >= ids) break;
      r = restart;
      continue;
    }
    if (row.byte == 0x80) {
      // Reached when there are no sectors at all; without it the ID and data rows would use an
      // unfilled table entry.
      if (next >= ids) break;
      for (int k = 0; k < 4; k++) put(d.id_table[next][k], true);
    } else if (row.byte == 0x81) {
      // Holds the largest sector, size code 3 or 1,024 bytes. A local array is needed because
      // d.buffer already contains the part of the track built so far.
      uint8_t data[128 << 3];
      const int n = 128 << (d.id_table[next][3] & 3);
      if (const int st = read_id_data(d, d.id_table[next], data, n)) {
        d.status = uint8_t(st);
        return;
      }
      for (int k = 0; k < n; k++) put(data[k], true);
      next++;
    } else if (row.byte == 0xF7) {
      const uint16_t c = crc;
      put(uint8_t(c), false);
      put(uint8_t(c >> 8), false);
    } else {
      for (int k = 0; k < row.count; k++) {
        if (row.byte == 0xF5) {
          put(0xA1, false);
          crc = 0xFFFF;
        } else {
          put(row.byte, false);
          if (row.byte == 0xFE || row.byte == 0xFB) crc = 0xFFFF;
        }
      }
    }
  }
  std::fill(d.buffer + pos, d.buffer + length, uint8_t(0xFF));
  d.data_index = 0;
  d.data_count = length;
  d.drq = 2;
  send(d, WD179X_EVENT_DRQ_SET);
  d.status |= ST_BUSY | ST_DRQ;
  d.busy_count = 0;
}

// Called when the last byte of a WRITE_TRK has arrived. It scans the raw bytes for ID fields that
// are followed by a data mark and a full sector, notes them in id_table and id_data_offsets, and
// then formats the host track or copies the sectors into the image. A track without usable IDs
// changes nothing in an image file.
void write_track(Wd179xDrive& d) {
  d.formatted_count = 0;
  if (!is_host(d) && !d.image_writable) {
    logerror("WD179X write_track write protected image\n");
    d.status = ST_PROTECTED;
    return;
  }
  std::memset(d.id_table, 0xFF, sizeof d.id_table);
  std::fill(std::begin(d.id_data_offsets), std::end(d.id_data_offsets), 0);
  logerror("WD179X write_track %s_LOW\n", d.density == WD179X_DENSITY_FM ? "FM" : "MFM");
  const int length = track_length(d);
  const uint8_t* b = d.buffer;
  bool dropped = false;
  for (int i = 0; i < length;) {
    // The mark needs its four ID bytes inside the track, so one in the last four positions is
    // skipped.
    if (b[i] != 0xFE || length - i <= 4) {
      i++;
      continue;
    }
    const uint8_t* id = b + i + 1;
    logerror("WD179X write_track FE @%5d T:%02X H:%02X S:%02X L:%02X\n", i, id[0], id[1], id[2], id[3]);
    int mark = i + 5;
    while (mark < length && b[mark] != 0xFB && b[mark] != 0xF9 && b[mark] != 0xFA) mark++;
    const int data = mark + 1;
    const int size = 128 << (id[3] & 3);
    // An ID with no data mark after it, or with too little room for its data, is passed over. The
    // scan goes on right behind the ID, so a later complete sector is still found.
    if (mark >= length || length - data < size) {
      i += 5;
      continue;
    }
    if (d.formatted_count == WD179X_MAX_IDS) {
      if (!dropped) logerror("WD179X write_track more than %d IDs, the rest dropped\n", WD179X_MAX_IDS);
      dropped = true;
    } else {
      logerror("WD179X write_track %02X @%5d data: %02X %02X %02X %02X ... %02X %02X %02X %02X\n", b[mark], data,
               b[data], b[data + 1], b[data + 2], b[data + 3], b[data + size - 4], b[data + size - 3],
               b[data + size - 2], b[data + size - 1]);
      // The offset is kept with the ID because read_sector can later take the data straight out of
      // d.buffer.
      std::memcpy(d.id_table[d.formatted_count], id, 4);
      d.id_data_offsets[d.formatted_count] = data;
      d.formatted_count++;
    }
    // Jumps over the data so that a 0xFE inside it is not taken for another ID. With 0xFE at 100,
    // the data mark at 140 and size code 1, the data starts at 141 and the scan resumes at 397.
    i = data + size;
  }
  if (is_host(d)) {
    d.status = uint8_t(osd_pcfloppy_format_track(d.track, d.head, d.formatted_count, &d.id_table[0][0]));
  } else {
    d.status = 0;
    for (int i = 0; i < d.formatted_count; i++) {
      const int offset = d.id_data_offsets[i];
      // The scan tested the size named in the ID, but the copy uses the drive's sector_length,
      // which may be larger; hence a second test against the end of the track.
      if (offset + d.sector_length > length) {
        logerror("WD179X write_track sector %d data passes the track's end\n", d.id_table[i][2]);
        d.status |= ST_LOST_DATA;
        continue;
      }
      if (locate_sector(d, d.track, d.head, d.id_table[i][2])) {
        d.status |= ST_NOT_FOUND;
        // An ID that the geometry or map does not have is reported and the remaining sectors are
        // still written; a failed write below ends the loop.
        continue;
      }
      if (osd_fputbytes(d.image, b + offset, d.sector_length) != d.sector_length) {
        d.status |= ST_LOST_DATA;
        break;
      }
    }
  }
  if (dropped) d.status |= ST_LOST_DATA;
}

// The host reports the new track through the pointer and returns status bits; for an image the
// track is just counted, stopping at 0 and 255.
void step(Wd179xDrive& d, int direction, int* host_status) {
  if (is_host(d))
    *host_status |= osd_pcfloppy_step(direction, &d.track);
  else
    d.track = saturate(d.track + direction);
}

// Head movement is done at once, and busy_count stands in for the time it would take:
// wd179x_status_r lowers it by one per read and clears BUSY at zero. The low two command bits give
// k, 1 to 4 reads per track. SEEK $12 from track 10 to 20 has k = 3 and shows BUSY for 30 reads.
void command_type1(Wd179xDrive& d, int c) {
  const int k = (c & 3) + 1;
  int host_status = 0;
  if (c < 0x10) {
    logerror("wd179x_command_w $%02X RESTORE\n", c);
    d.busy_count = saturate(d.track * k);
    if (is_host(d))
      host_status = osd_pcfloppy_recalibrate(&d.track);
    else
      d.track = 0;
    d.track_reg = d.track;
  } else if ((c & 0xF0) == 0x10) {
    logerror("wd179x_command_w $%02X SEEK (data_reg is $%02X)\n", c, d.data_reg);
    d.busy_count = saturate(k * std::abs(d.data_reg - d.track));
    if (is_host(d))
      host_status = osd_pcfloppy_seek(d.data_reg, &d.track);
    else
      d.track = d.data_reg;
    d.track_reg = d.track;
  } else if ((c & 0xE0) == 0x20) {
    logerror("wd179x_command_w $%02X STEP dir %+d\n", c, d.direction);
    step(d, d.direction, &host_status);
    d.busy_count = uint8_t(k);
  } else if ((c & 0xE0) == 0x40) {
    logerror("wd179x_command_w $%02X STEP_IN\n", c);
    d.direction = 1;
    step(d, 1, &host_status);
    d.busy_count = uint8_t(k);
  } else {
    logerror("wd179x_command_w $%02X STEP_OUT\n", c);
    d.direction = -1;
    step(d, -1, &host_status);
    d.busy_count = uint8_t(k);
  }
  // BUSY stands while the count runs; a command that takes no time ends one
  // still running, or BUSY would never clear.
  if (d.busy_count)
    d.status = ST_BUSY;
  else
    d.status &= uint8_t(~ST_BUSY);
  // Makes bit 0x02 alternate between status reads, for programs that wait for index pulses. Type
  // II and III commands set it to 0 because there the bit is DRQ.
  d.index_toggle = 2;
  if (d.track >= d.tracks) d.status |= ST_NOT_FOUND;
  if (d.track == 0) d.status |= ST_TRACK0;
  if (!d.image_writable || is_host(d)) d.status |= ST_PROTECTED;
  // For the step commands bit 0x10 asks for the track register to follow the head. SEEK has that
  // bit set as well, but has already made the two equal.
  if (c & 0x10) d.track_reg = d.track;
  if (c & 0x08) d.status |= ST_HEAD_LOADED;
  // Verify can fail only after a step that left the register behind: $24 with direction +1 from
  // track 5 puts the head on 6 with the register still at 5, so not found is set.
  if ((c & 0x04) && d.track != d.track_reg) d.status |= ST_NOT_FOUND;
  d.status |= uint8_t(host_status);
}

// READ_SEC, READ_TRK and READ_DAM locate the sector first and fill the buffer before the program
// reads a byte. The two write commands just open a transfer; the disk work happens in
// wd179x_data_w when the last byte comes in. d.command tells that function which write it is
// finishing.
void command_type23(Wd179xDrive& d, int c) {
  d.index_toggle = 0;
  if ((c & 0xE0) == 0x80) {
    logerror("wd179x_command_w $%02X READ_SEC\n", c);
    d.read_command = uint8_t(c);
    d.command = 0x80;
    d.status = uint8_t(locate_sector(d, d.track, d.head, d.sector_reg));
    if (!d.status) read_sector(d);
  } else if ((c & 0xE0) == 0xA0) {
    logerror("wd179x_command_w $%02X WRITE_SEC\n", c);
    d.write_command = uint8_t(c);
    d.command = 0xA0;
    if (!sector_length_ok(d)) {
      d.status = ST_NOT_FOUND;
      // Refusing here keeps data_count from being set to a length the buffer cannot hold; the
      // position on the disk is not checked until the data is complete.
      return;
    }
    d.data_count = d.sector_length;
    d.data_index = 0;
    request_data(d);
  } else if ((c & 0xF0) == 0xE0) {
    logerror("wd179x_command_w $%02X READ_TRK\n", c);
    d.command = 0xE0;
    d.status = uint8_t(locate_sector(d, d.track, d.head, d.sector_reg));
    if (!d.status) read_track(d);
  } else if ((c & 0xF0) == 0xF0) {
    logerror("wd179x_command_w $%02X WRITE_TRK\n", c);
    d.command = 0xF0;
    d.data_index = 0;
    d.data_count = track_length(d);
    request_data(d);
  } else {
    logerror("wd179x_command_w $%02X READ_DAM\n", c);
    d.status = uint8_t(locate_sector(d, d.track, d.head, d.sector_reg));
    if (!d.status) read_dam(d);
  }
}

Wd179xDrive* drive_or_log(int drive) {
  if (drive >= 0 && drive < WD179X_DRIVES && drives[drive]) return drives[drive].get();
  logerror("WD179X drive #%d not supported!\n", drive);
  return nullptr;
}

void close_logged(Wd179xDrive& d, int index) {
  if (!d.image) return;
  logerror("WD179X drive #%d image %s closed\n", index, d.image_name.c_str());
  close_image(d);
}

}  // namespace

// Callers of wd179x_pick_drive receive this as the result for a host unit, so non-null means ready
// for both kinds of drive.
OsdFile* const WD179X_HOST_IMAGE = &host_marker;

// CRC-CCITT, polynomial 0x1021, high bit first. The value returned can be passed back in as crc to
// continue, which is how read_track feeds it one byte at a time.
uint16_t wd179x_crc(const uint8_t* data, int length, uint16_t crc) {
  for (int i = 0; i < length; i++) {
    crc ^= uint16_t(data[i] << 8);
    for (int b = 0; b < 8; b++) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

void wd179x_setup(int active) {
  osd_pcfloppy_open();
  for (int i = 0; i < WD179X_DRIVES; i++) {
    // Images are closed before their records are destroyed, so that close_logged can still use the
    // pointer and the name.
    if (drives[i]) close_logged(*drives[i], i);
    drives[i].reset();
  }
  cur = nullptr;
  cur_index = 0;
  for (auto& slot : drives) {
    slot.reset(new (std::nothrow) Wd179xDrive());
    if (!slot) {
      logerror("WD179X out of memory for the drive records\n");
      // All drives or none: cur is still null at this point, so after a failure the register
      // functions do nothing.
      for (auto& d : drives) d.reset();
      return;
    }
    slot->status = active ? ST_TRACK0 : 0;
  }
  cur = drives[0].get();
}

const Wd179xDrive* wd179x_drive(int drive) {
  return drive >= 0 && drive < WD179X_DRIVES ? drives[drive].get() : nullptr;
}

// Makes the drive current and returns its image, or null when there is none. An image already open
// under the same name is kept along with its head position; a different or empty name closes it
// first. The callback is replaced on every call, so a null one silences the drive's events.
OsdFile* wd179x_pick_drive(int drive, int head, Wd179xCallback callback, const char* image_name) {
  if (drive < 0 || drive >= WD179X_DRIVES || !drives[drive]) return nullptr;
  Wd179xDrive& d = *drives[drive];
  logerror("WD179X select #%d head %d\n", drive, head);
  cur = &d;
  cur_index = drive;
  d.index_toggle = 2;
  d.head = uint8_t(head);
  d.event_callback = callback;
  const std::string name = image_name ? image_name : "";
  if (!d.image_name.empty() && d.image_name != name && d.image) {
    logerror("WD179X close image #%d %s\n", drive, d.image_name.c_str());
    close_image(d);
  }
  if (name.empty()) {
    d.status = ST_NOT_READY;
    return nullptr;
  }
  d.image_name = name;
  if (d.image) {
    if (is_host(d)) osd_pcfloppy_motor_on(d.host_unit);
    return d.image;
  }
  const int unit = osd_pcfloppy_unit_named(name);
  if (unit >= 0 && osd_pcfloppy_unit_configured(unit)) {
    logerror("WD179X open [fd%d] #%d '%s'\n", unit, drive, name.c_str());
    d.host_unit = uint8_t(unit);
    d.image = WD179X_HOST_IMAGE;
    osd_pcfloppy_motor_on(unit);
  } else {
    if (unit >= 0) logerror("WD179X %s: no host floppy is configured, opened as an image file\n", name.c_str());
    logerror("WD179X open image #%d '%s'\n", drive, name.c_str());
    d.image = osd_fopen(system_name(), name.c_str(), FILEKIND_IMAGE_UPDATE, 1);
    // Opening for writing is tried first. If that fails the file is opened read-only, and
    // image_writable at 0 makes later writes end with the protected status.
    d.image_writable = d.image ? 1 : 0;
    if (!d.image) d.image = osd_fopen(system_name(), name.c_str(), FILEKIND_IMAGE_UPDATE, 0);
    if (!d.image) {
      logerror("WD179X image #%d '%s' cannot be opened\n", drive, name.c_str());
      d.status = ST_NOT_READY;
      return nullptr;
    }
  }
  // A fresh disk: the head (as the controller knows it) at track 0.
  d.track = d.track_reg = d.sector_reg = 0;
  return d.image;
}

void wd179x_define_geometry(int drive, int tracks, int heads, int sec_per_track, int sector_length,
                            int dir_sector, int dir_length, int first_sector_id) {
  Wd179xDrive* d = drive_or_log(drive);
  if (!d) return;
  logerror("WD179X geometry for drive #%d is %d tracks, %d heads, %d sec/track\n", drive, tracks, heads,
           sec_per_track);
  if (dir_length) logerror("WD179X directory at sector # %d, %d sectors\n", dir_sector, dir_length);
  // Every geometry call returns the drive to MFM, so FM has to be selected afterwards.
  d->density = WD179X_DENSITY_MFM;
  d->tracks = saturate(tracks);
  d->heads = saturate(heads);
  d->sec_per_track = saturate(sec_per_track);
  d->sector_length = uint16_t(std::clamp(sector_length, 0, 0xFFFF));
  d->first_sector_id = first_sector_id;
  d->deleted_first = uint16_t(std::clamp(dir_sector, 0, 0xFFFF));
  d->deleted_count = uint16_t(std::clamp(dir_length, 0, 0xFFFF));
  // Computed from the geometry, not from the file's real length; a file shorter than this shows up
  // later as a short read. 40 tracks, 1 head and 10 sectors of 256 bytes give 102,400. The 64-bit
  // start matters because the largest values multiply to more than 32 bits hold.
  d->image_size = int64_t(d->heads) * d->tracks * d->sec_per_track * d->sector_length;
  if (is_host(*d)) set_host_geometry(*d);
}

// Counts the entries before the end mark, a track byte of 0xFF, using whole entries within the got
// bytes. Entries {0, 1, 0x00} and {0, 2, 0x10} followed by 0xFF return 2 with highest track 0,
// side 1 and sector 2. ended may be null; the other three pointers may not.
int wd179x_sector_map_extent(const uint8_t* map, int got, int* highest_track, int* highest_side, int* highest_sector,
                             bool* ended) {
  const int limit = std::clamp(got, 0, WD179X_MAP_SIZE) / 3;
  int top_track = 0, top_side = 0, top_sector = 0, i = 0;
  for (; i < limit && map[3 * i] != 0xFF; i++) {
    const uint8_t* e = map + 3 * i;
    top_track = std::max<int>(top_track, e[0]);
    top_sector = std::max<int>(top_sector, e[1]);
    top_side = std::max((e[2] >> 4) & 1, top_side);
  }
  *highest_track = top_track, *highest_side = top_side, *highest_sector = top_sector;
  if (ended) *ended = i < limit;
  return i;
}

// Loads the map at the start of the image and derives the geometry from it. From then on
// locate_sector and check_dam use the map instead of the linear layout, even if it has no entries,
// in which case no sector is found. Without an image the results are 0; with an unknown drive or
// no memory they are left untouched.
void wd179x_read_sector_map(int drive, int* highest_track, int* highest_side, int* highest_sector) {
  Wd179xDrive* d = drive_or_log(drive);
  if (!d) return;
  int top_track = 0, top_side = 0, top_sector = 0;
  if (!d->image || is_host(*d)) {
    logerror("WD179X drive #%d has no image to read a sector map from\n", drive);
  } else {
    if (!d->sector_map) d->sector_map.reset(new (std::nothrow) uint8_t[WD179X_MAP_SIZE]);
    if (!d->sector_map) {
      logerror("WD179X out of memory for the sector map\n");
      return;
    }
    uint8_t* map = d->sector_map.get();
    // The buffer may be a reused one, so old entries must not show through behind a short read.
    std::memset(map, 0, WD179X_MAP_SIZE);
    const int got = osd_fseek(d->image, 0, SEEK_SET) == 0 ? osd_fgetbytes(d->image, map, WD179X_MAP_SIZE) : 0;
    if (got < WD179X_MAP_SIZE) logerror("WD179X sector map of drive #%d is short (%d bytes)\n", drive, got);
    d->data_offset = WD179X_MAP_SIZE;
    bool ended = false;
    const int i = wd179x_sector_map_extent(map, got, &top_track, &top_side, &top_sector, &ended);
    if (!ended) logerror("WD179X sector map of drive #%d has no end mark in %d entries\n", drive, i);
    d->map_entries = i;
    // Highest numbers become counts, hence the + 1; sectors numbered 0 to 9 give 10 per track.
    d->tracks = saturate(top_track + 1);
    d->heads = saturate(top_side + 1);
    d->sec_per_track = saturate(top_sector + 1);
    d->image_size = int64_t(d->heads) * d->tracks * d->sec_per_track * d->sector_length;
  }
  if (highest_track) *highest_track = top_track;
  if (highest_side) *highest_side = top_side;
  if (highest_sector) *highest_sector = top_sector;
  logerror("WD179X geometry for drive #%d is %d tracks, %d heads, %d sec/track\n", drive, d->tracks, d->heads,
           d->sec_per_track);
}

void wd179x_set_density(int drive, int density) {
  Wd179xDrive* d = drive_or_log(drive);
  if (!d) return;
  d->density = density == WD179X_DENSITY_FM ? WD179X_DENSITY_FM : WD179X_DENSITY_MFM;
  if (is_host(*d)) set_host_geometry(*d);
}

void wd179x_release_drive() {
  if (cur) close_logged(*cur, cur_index);
}

// Closes the images but keeps the drive records, so cur stays valid and a later wd179x_pick_drive
// can open an image again.
void wd179x_stop() {
  for (int i = 0; i < WD179X_DRIVES; i++) {
    if (!drives[i]) continue;
    Wd179xDrive& d = *drives[i];
    d.status = d.busy_count = d.drq = 0;
    send(d, WD179X_EVENT_DRQ_CLEAR);
    d.index_toggle = 0;
    close_logged(d, i);
  }
}

// Returns the status as it stood and then prepares the next one, so changes show one read later.
// With busy_count 1, index_toggle 2 and status 0x01, successive reads give 0x01, 0x02, 0x00, 0x02.
// Reading also withdraws the interrupt request.
int wd179x_status_r(int) {
  if (!cur) return 0;
  Wd179xDrive& d = *cur;
  const uint8_t result = d.status;
  send(d, WD179X_EVENT_IRQ_CLEAR);
  if (d.busy_count && --d.busy_count == 0) d.status &= uint8_t(~ST_BUSY);
  d.status = uint8_t((d.status ^ d.index_toggle) | d.drq);
  if (d.data_count <= 3) logerror("wd179x_status_r: $%02X (data_count %d)\n", result, d.data_count);
  return result;
}

int wd179x_track_r(int) {
  if (!cur) return 0;
  logerror("wd179x_track_r: $%02X\n", cur->track_reg);
  return cur->track_reg;
}

int wd179x_sector_r(int) {
  if (!cur) return 0;
  logerror("wd179x_sector_r: %02X\n", cur->sector_reg);
  return cur->sector_reg;
}

// Hands out the buffer filled by the command. Taking a byte clears DRQ in the status, so the next
// status read shows it clear once, after which wd179x_status_r sets it again from d.drq. With no
// transfer running this is a plain read of the data register.
int wd179x_data_r(int) {
  if (!cur) return 0;
  Wd179xDrive& d = *cur;
  if (d.data_count == 0) {
    logerror("wd179x_data_r: $%02X (data_count 0)\n", d.data_reg);
    return d.data_reg;
  }
  d.status &= uint8_t(~ST_DRQ);
  if (--d.data_count == 0) {
    // Drops BUSY and DRQ and keeps the error bits. d.drq has to go to 0 too, or the next status
    // read would bring DRQ back. The deleted mark is added before the interrupt is raised, so a
    // handler sees the final status.
    d.status &= 0xFC;
    d.drq = 0;
    send(d, WD179X_EVENT_DRQ_CLEAR);
    if (!is_host(d)) d.status |= uint8_t(check_dam(d));
    send(d, WD179X_EVENT_IRQ_SET);
  }
  if (d.data_index < WD179X_BUFFER_SIZE) d.data_reg = d.buffer[d.data_index++];
  return d.data_reg;
}

void wd179x_command_w(int, int data) {
  if (!cur) return;
  Wd179xDrive& d = *cur;
  const int c = data & 0xFF;
  // These two codes select the density and have to be tested first, since the decoding further
  // down would take them for WRITE_TRK.
  if (c == 0xFE || c == 0xFF) {
    d.density = c == 0xFE ? WD179X_DENSITY_FM : WD179X_DENSITY_MFM;
    if (is_host(d)) set_host_geometry(d);
    return;
  }
  if ((c & 0xF0) == 0xD0) {
    logerror("wd179x_command_w $%02X FORCE_INT (data_count %d)\n", c, d.data_count);
    // Abandons the transfer: bytes collected for a write are never stored, and data reads return
    // the data register again. Error bits in the status survive.
    d.data_count = d.data_index = 0;
    d.status &= 0xFC;
    d.drq = 0;
    send(d, WD179X_EVENT_DRQ_CLEAR);
    d.index_toggle = 0;
    send(d, WD179X_EVENT_IRQ_CLEAR);
    d.busy_count = 0;
    return;
  }
  if (c & 0x80)
    command_type23(d, c);
  else
    command_type1(d, c);
}

void wd179x_track_w(int, int data) {
  if (!cur) return;
  logerror("wd179x_track_w $%02X\n", data & 0xFF);
  // Sets the head position as well as the register, so the next sector is looked up on this track
  // without a seek.
  cur->track_reg = cur->track = uint8_t(data);
}

void wd179x_sector_w(int, int data) {
  if (!cur) return;
  logerror("wd179x_sector_w $%02X\n", data & 0xFF);
  cur->sector_reg = uint8_t(data);
}

// Collects bytes until data_count reaches 0, then does the write in one go. The outcome replaces
// the whole status, which ends BUSY, and the interrupt is raised once that status is in place.
// Outside a transfer the value goes to the data register alone, where SEEK finds its target track.
void wd179x_data_w(int, int data) {
  if (!cur) return;
  Wd179xDrive& d = *cur;
  const uint8_t v = uint8_t(data);
  if (d.data_count == 0) {
    logerror("wd179x_data_w $%02X\n", v);
  } else {
    if (d.data_index < WD179X_BUFFER_SIZE) d.buffer[d.data_index++] = v;
    if (--d.data_count == 0) {
      logerror("WD179X buffered %d byte\n", d.data_index);
      d.drq = 0;
      send(d, WD179X_EVENT_DRQ_CLEAR);
      if (d.command == 0xF0) {
        write_track(d);
      } else if (is_host(d)) {
        d.status = uint8_t(osd_pcfloppy_write_sector(d.track, d.head, d.head, d.sector_reg, d.buffer,
                                                     d.write_command & 1));
      } else if (d.image_writable) {
        // The sector is looked up now, not when the command was given, so the track, head and
        // sector register in force at the last byte decide where the data goes.
        d.status = uint8_t(locate_sector(d, d.track, d.head, d.sector_reg));
        if (!d.status && osd_fputbytes(d.image, d.buffer, d.data_index) < d.data_index) d.status = ST_LOST_DATA;
      } else {
        d.status = ST_PROTECTED;
      }
      d.data_index = 0;
      send(d, WD179X_EVENT_IRQ_SET);
    }
  }
  d.data_reg = v;
}
