// The host floppy units: each is absent (backend "none") or a virtual drive
// over a file (host_floppy.h describes the file). A real PC floppy controller
// is not driven: the units stand in for it with the same answers, so the
// emulated controllers' host paths (motor, recalibrate, seek, step, sector
// transfers with retries, track formatting) run and are tested without one.
#include "platform/host_floppy.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/floppy.h"
#include "core/host/options.h"
#include "platform/files/safe_file.h"

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'O', 'V', 'F', 'D', '1'};
constexpr int kHeaderSize = 16;
constexpr int kSectorHeaderSize = 8;
// What VFD_MAX_FILE_BYTES counts: the header, and every track (its 2-byte
// header) full of the largest sectors with their headers.
static_assert(VFD_MAX_FILE_BYTES ==
              kHeaderSize + uint64_t(VFD_MAX_CYLINDERS) * VFD_MAX_HEADS *
                                (2 + VFD_MAX_SECTORS * (kSectorHeaderSize + (128 << PCFLOPPY_MAX_SIZE_CODE))));

struct Unit {
  std::string backend;  // "" none, else the virtual drive file
  bool present = false;  // opened and answering
  bool read_only = false;
  VirtualFloppy disk;
  int cylinder = 0;  // head position
  int density = 2, size_code = 1;
};

Unit units[PCFLOPPY_UNITS];
int selected = 0;
bool access_open = false;
PcFloppyCounts counts;

Unit* selected_unit() { return units[selected].present ? &units[selected] : nullptr; }

bool save_unit(Unit& u) {
  if (vfd_save(u.backend, u.disk)) return true;
  logerror("host floppy %s could not be written\n", u.backend.c_str());
  return false;
}

// The sector whose ID matches on the track under the head, or null.
VfdSector* find_sector(Unit& u, int track, int side, int head_id, int sector_id) {
  if (u.cylinder >= u.disk.cylinders || side < 0 || side >= u.disk.heads) return nullptr;
  VfdTrack& t = u.disk.track(u.cylinder, side);
  if (t.density != u.density) return nullptr;  // no ID readable in the other density
  for (VfdSector& s : t.sectors)
    if (s.c == track && s.h == head_id && s.r == sector_id && s.n == u.size_code) return &s;
  return nullptr;
}

int move_head(Unit& u, int target, uint8_t* track) {
  counts.seeks++;
  int status = 0;
  if (target < 0 || target >= VFD_MAX_CYLINDERS) status = PCFLOPPY_NOT_FOUND;
  u.cylinder = std::clamp(target, 0, VFD_MAX_CYLINDERS - 1);
  if (track) *track = uint8_t(u.cylinder);
  return status;
}

}  // namespace

VirtualFloppy vfd_blank(int cylinders, int heads, int sectors, int first_id, int n, int density, uint8_t fill) {
  VirtualFloppy d;
  d.cylinders = cylinders;
  d.heads = heads;
  d.tracks.resize(size_t(cylinders * heads));
  for (int c = 0; c < cylinders; c++)
    for (int h = 0; h < heads; h++) {
      VfdTrack& t = d.track(c, h);
      t.density = uint8_t(density);
      for (int r = 0; r < sectors; r++) {
        VfdSector s{.c = uint8_t(c), .h = uint8_t(h), .r = uint8_t(first_id + r), .n = uint8_t(n), .data = {}};
        s.data.assign(size_t(128) << n, fill);
        t.sectors.push_back(std::move(s));
      }
    }
  return d;
}

namespace {

// Reads and parses a virtual drive file; "" or what is wrong with it.
std::string vfd_read(const std::string& path, VirtualFloppy* disk) {
  auto fail = [](const char* why) { return std::string(why); };
  // Opened as every image is: a FIFO, a device or a directory is refused
  // before a byte is read, and no file longer than the largest disk.
  std::vector<uint8_t> bytes;
  if (std::string problem = fileio_read_file(path.c_str(), VFD_MAX_FILE_BYTES, &bytes); !problem.empty())
    return problem;
  if (bytes.size() < size_t(kHeaderSize) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("is no virtual floppy (no ORVOVFD1 header)");
  VirtualFloppy d;
  d.cylinders = bytes[8];
  d.heads = bytes[9];
  if (d.cylinders < 1 || d.cylinders > VFD_MAX_CYLINDERS || d.heads < 1 || d.heads > VFD_MAX_HEADS)
    return fail("has an impossible number of cylinders or heads");
  size_t at = kHeaderSize;
  d.tracks.resize(size_t(d.cylinders * d.heads));
  for (VfdTrack& t : d.tracks) {
    if (bytes.size() - at < 2) return fail("ends inside a track header");
    t.density = bytes[at];
    int count = bytes[at + 1];
    at += 2;
    if ((t.density != 0 && t.density != 2) || count > VFD_MAX_SECTORS) return fail("has a malformed track header");
    for (int i = 0; i < count; i++) {
      if (bytes.size() - at < size_t(kSectorHeaderSize)) return fail("ends inside a sector header");
      const uint8_t* p = bytes.data() + at;
      VfdSector s{.c = p[0], .h = p[1], .r = p[2], .n = p[3], .deleted = (p[4] & 1) != 0,
                  .error_status = p[5], .error_count = p[6], .data = {}};
      if (s.n > PCFLOPPY_MAX_SIZE_CODE) return fail("has a sector size code above 3");
      at += kSectorHeaderSize;
      const size_t length = size_t(128) << s.n;
      if (bytes.size() - at < length) return fail("ends inside sector data");
      s.data.assign(bytes.begin() + long(at), bytes.begin() + long(at + length));
      at += length;
      t.sectors.push_back(std::move(s));
    }
  }
  if (at != bytes.size()) return fail("has bytes after its last track");
  *disk = std::move(d);
  return "";
}

}  // namespace

bool vfd_load(const std::string& path, VirtualFloppy* disk, std::string* error) {
  const std::string problem = vfd_read(path, disk);
  if (!problem.empty() && error) *error = path + ": " + problem;
  return problem.empty();
}

bool vfd_save(const std::string& path, const VirtualFloppy& disk) {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  out.push_back(uint8_t(disk.cylinders));
  out.push_back(uint8_t(disk.heads));
  out.resize(kHeaderSize, 0);
  for (const VfdTrack& t : disk.tracks) {
    out.push_back(t.density);
    out.push_back(uint8_t(t.sectors.size()));
    for (const VfdSector& s : t.sectors) {
      const uint8_t head[kSectorHeaderSize] = {s.c, s.h, s.r, s.n, uint8_t(s.deleted ? 1 : 0), s.error_status,
                                               s.error_count, 0};
      out.insert(out.end(), head, head + kSectorHeaderSize);
      out.insert(out.end(), s.data.begin(), s.data.end());
    }
  }
  // A new temporary file of its own (never one a link stands in for), not
  // synced: the file is rewritten at every sector written.
  return safe_replace_file(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), nullptr,
                           false);
}

void pcfloppy_configure(int unit, const std::string& backend) {
  if (unit < 0 || unit >= PCFLOPPY_UNITS) return;
  units[unit].backend = backend == "none" ? "" : backend;
}

void pcfloppy_read_options() {
  pcfloppy_configure(0, config_read_text("config", "hostfloppya", nullptr, "none"));
  pcfloppy_configure(1, config_read_text("config", "hostfloppyb", nullptr, "none"));
}

PcFloppyCounts pcfloppy_counts() { return counts; }

int osd_pcfloppy_open() {
  if (access_open) return units[0].present || units[1].present ? 1 : 0;
  access_open = true;
  counts = {};
  selected = 0;
  int any = 0;
  for (int i = 0; i < PCFLOPPY_UNITS; i++) {
    Unit& u = units[i];
    u.present = false;
    u.cylinder = 0;
    if (u.backend.empty()) continue;
    safe_temp_remove_stale(u.backend);  // left by a run killed while it wrote the drive
    std::string error;
    if (!vfd_load(u.backend, &u.disk, &error)) {
      logerror("host floppy %c: %s\n", 'A' + i, error.c_str());
      continue;
    }
    u.read_only = access(u.backend.c_str(), W_OK) != 0;
    u.present = true;
    any = 1;
    logerror("host floppy %c: virtual drive %s, %d cylinders, %d heads%s\n", 'A' + i, u.backend.c_str(),
             u.disk.cylinders, u.disk.heads, u.read_only ? ", write protected" : "");
  }
  return any;
}

void osd_pcfloppy_close() {
  // Every write was saved when it was made; only the units are let go.
  for (Unit& u : units) {
    u.present = false;
    u.disk = {};
  }
  access_open = false;
}

std::string osd_pcfloppy_file(int unit) {
  return unit >= 0 && unit < PCFLOPPY_UNITS ? units[unit].backend : "";
}

std::string osd_pcfloppy_problem(int unit) {
  if (unit < 0 || unit >= PCFLOPPY_UNITS || units[unit].backend.empty()) return "";
  VirtualFloppy disk;
  return vfd_read(units[unit].backend, &disk);
}

int osd_pcfloppy_unit_named(const std::string& name) {
  for (int unit = 0; unit < PCFLOPPY_UNITS; ++unit)
    if (name == "fd" + std::to_string(unit) + ".dsk") return unit;
  return -1;
}

int osd_pcfloppy_unit_configured(int unit) {
  return unit >= 0 && unit < PCFLOPPY_UNITS && !units[unit].backend.empty() ? 1 : 0;
}

void osd_pcfloppy_motor_on(int unit) {
  if (unit >= 0 && unit < PCFLOPPY_UNITS) selected = unit;
}

void osd_pcfloppy_geometry(int unit, int density, int /*cylinders*/, int /*sectors*/, int /*last_sector_id*/,
                           int size_code) {
  if (unit < 0 || unit >= PCFLOPPY_UNITS) return;
  selected = unit;
  if (size_code < 0 || size_code > PCFLOPPY_MAX_SIZE_CODE) {
    logerror("host floppy %c: sector size code %d refused\n", 'A' + unit, size_code);
    return;
  }
  units[unit].density = density == 0 ? 0 : 2;
  units[unit].size_code = size_code;
}

int osd_pcfloppy_recalibrate(uint8_t* track) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  return move_head(*u, 0, track);
}

int osd_pcfloppy_seek(int cylinder, uint8_t* track) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  return move_head(*u, cylinder, track);
}

int osd_pcfloppy_step(int direction, uint8_t* track) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  // Stepping out at cylinder 0 stays there, as the drive's stop does.
  return move_head(*u, std::max(0, u->cylinder + (direction < 0 ? -1 : 1)), track);
}

int osd_pcfloppy_read_sector(int track, int side, int head_id, int sector_id, uint8_t* buffer) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  counts.reads++;
  VfdSector* s = find_sector(*u, track, side, head_id, sector_id);
  if (!s) return PCFLOPPY_NOT_FOUND;
  if (s->error_count) {
    if (s->error_count != VFD_ERROR_ALWAYS) s->error_count--;
    return s->error_status;
  }
  std::memcpy(buffer, s->data.data(), s->data.size());
  return s->deleted ? PCFLOPPY_DELETED : 0;
}

int osd_pcfloppy_write_sector(int track, int side, int head_id, int sector_id, const uint8_t* data,
                              int deleted_mark) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  counts.writes++;
  if (u->read_only) return PCFLOPPY_PROTECTED;
  VfdSector* s = find_sector(*u, track, side, head_id, sector_id);
  if (!s) return PCFLOPPY_NOT_FOUND;
  if (s->error_count) {
    if (s->error_count != VFD_ERROR_ALWAYS) s->error_count--;
    return s->error_status;
  }
  std::memcpy(s->data.data(), data, s->data.size());
  s->deleted = deleted_mark != 0;
  return save_unit(*u) ? 0 : PCFLOPPY_LOST_DATA;
}

int osd_pcfloppy_format_track(int /*track*/, int head, int count, const uint8_t* ids) {
  Unit* u = selected_unit();
  if (!u) return PCFLOPPY_NOT_READY;
  counts.formats++;
  if (u->read_only) return PCFLOPPY_PROTECTED;
  if (u->cylinder >= u->disk.cylinders || head < 0 || head >= u->disk.heads || count < 0 ||
      count > VFD_MAX_SECTORS)
    return PCFLOPPY_NOT_FOUND;
  VfdTrack fresh{.density = uint8_t(u->density), .sectors = {}};
  for (int i = 0; i < count; i++) {
    const uint8_t* id = ids + 4 * i;
    if (id[3] > PCFLOPPY_MAX_SIZE_CODE) return PCFLOPPY_NOT_FOUND;
    VfdSector s{.c = id[0], .h = id[1], .r = id[2], .n = id[3], .data = {}};
    s.data.assign(size_t(128) << s.n, 0xE5);
    fresh.sectors.push_back(std::move(s));
  }
  u->disk.track(u->cylinder, head) = std::move(fresh);
  return save_unit(*u) ? 0 : PCFLOPPY_LOST_DATA;
}
