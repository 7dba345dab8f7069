// The Atari SIO disk drives: command and data frames, the answers, and the
// XFD, ATR and DSK images.
#include "systems/atari/atari_sio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "sound/pokey.h"

// Plays the part of the disk drives on the serial bus, with the frame state in atari_sio and one
// in-memory image per entry of atari_drives. atari_sio_serial_out_w collects bytes into
// receive_buffer; releasing the command line makes atari_sio_command check the frame, open the
// image if needed and queue an answer. For a write the command only sets how many more bytes to
// expect, and the last of them calls atari_sio_data_frame, which stores the sector.
// atari_sio_serial_in_r hands out the queued bytes and sets a new ready event after each one but
// the last.
AtariDriveState atari_drives[ATARI_DRIVES];
AtariSioState atari_sio;
void (*atari_sio_serial_in_ready)(int ticks) = pokey_0_serial_in_ready;

namespace {

AtariSioState& sio = atari_sio;

// Raw-sector images by size: density, tracks, sectors per track, sides,
// bytes per sector. DD sizes count the three boot sectors as 128 bytes.
struct AtariDiskGeometry {
  int32_t size;
  uint8_t density, tracks, sectors_per_track, sides;
  int16_t sector_size;
  const char* name;
};
constexpr AtariDiskGeometry kXfdSizes[] = {
    {80640, ATARI_SD, 35, 18, 1, 128, "xfd 35 SS SD"},  {116480, ATARI_MD, 35, 26, 1, 128, "xfd 35 SS MD"},
    {160896, ATARI_DD, 35, 18, 1, 256, "xfd 35 SS DD"}, {92160, ATARI_SD, 40, 18, 1, 128, "xfd 40 SS SD"},
    {133120, ATARI_MD, 40, 26, 1, 128, "xfd 40 SS MD"}, {183936, ATARI_DD, 40, 18, 1, 256, "xfd 40 SS DD"},
    {184320, ATARI_SD, 40, 18, 2, 128, "xfd 40 DS SD"}, {266240, ATARI_MD, 40, 26, 2, 128, "xfd 40 DS MD"},
    {368256, ATARI_DD, 40, 18, 2, 256, "xfd 40 DS DD"}, {177408, ATARI_SD, 77, 18, 1, 128, "xfd 77 SS SD"},
    {256256, ATARI_MD, 77, 26, 1, 128, "xfd 77 SS MD"}, {354432, ATARI_DD, 77, 18, 1, 256, "xfd 77 SS DD"},
    {354816, ATARI_SD, 77, 18, 2, 128, "xfd 77 DS SD"}, {512512, ATARI_MD, 77, 26, 2, 128, "xfd 77 DS MD"},
    {709248, ATARI_DD, 77, 18, 2, 256, "xfd 77 DS DD"}, {368640, ATARI_SD, 80, 18, 2, 128, "xfd 80 DS SD"},
    {532480, ATARI_MD, 80, 26, 2, 128, "xfd 80 DS MD"}, {736896, ATARI_DD, 80, 18, 2, 256, "xfd 80 DS DD"},
};
// Stops the build when a size does not follow from its geometry. A 256-byte format is 3 x 128 =
// 384 bytes short of the full product: 35 x 18 x 256 = 161280, less 384 is 160896.
consteval bool sizes_match_geometry() {
  for (const auto& g : kXfdSizes) {
    const int raw = g.sides * g.tracks * g.sectors_per_track * g.sector_size;
    if (g.size != (g.sector_size == 256 ? raw - 384 : raw)) return false;
  }
  return true;
}
static_assert(sizes_match_geometry());

constexpr int kAck = 'A', kComplete = 'C', kError = 'E', kNak = 'N';

// Folds the carry out of bit 7 back into bit 0: 0xff + 0x02 = 0x101 gives 0x01 + 1 = 0x02. With
// both inputs in 0-255 the result stays in 0-255.
int add_with_carry(int sum, int byte) {
  sum += byte;
  return (sum & 0xff) + (sum >> 8);
}

void clear_answer() { sio.answer_sum = sio.answer_index = sio.answer_count = 0; }
// Appends at answer_count, which atari_sio_serial_in_r counts down as it reads, so an answer must
// be complete before its first byte is taken. The longest one, a 256-byte read, needs 2 + 256 + 1
// = 259 bytes.
void answer(int byte) {
  if (sio.answer_count < ATARI_SIO_BUFFER) sio.answer_buffer[sio.answer_count++] = uint8_t(byte);
}
// The checksum covers these bytes alone, not the 'A' and 'C' queued before them. It starts from
// whatever answer_sum holds, so clear_answer must have run.
void answer_data(const uint8_t* data, int count) {
  for (int i = 0; i < count; ++i) {
    answer(data[i]);
    sio.answer_sum = add_with_carry(sio.answer_sum, data[i]);
  }
  answer(sio.answer_sum);
}

// Where a sector lies in the image and how long it is; false when it does
// not lie wholly inside the bytes the image holds.
bool locate(const AtariDriveState& d, int sector, long* offset, int* length) {
  if (!d.image || sector < 1 || sector > d.sectors) return false;
  // The first three sectors are spaced by boot_sector_size and the rest follow at sector_size. In
  // a DD .xfd, sector 4 starts at 3 x 128 = 384 and sector 5 at 640; an .atr adds its 16 header
  // bytes.
  if (sector <= 3) {
    *offset = d.header_size + long(sector - 1) * d.boot_sector_size;
    *length = 128;
  } else {
    *offset = d.header_size + 3L * d.boot_sector_size + long(sector - 4) * d.sector_size;
    *length = d.sector_size;
  }
  // The sector count may come from a header that promises more than was read, so the sector's end
  // is checked against d.size too.
  return *length > 0 && *length <= 256 && *offset >= 0 && *offset + *length <= d.size;
}

const char* density_name(int density) { return density == ATARI_DD ? "DD" : density == ATARI_MD ? "MD" : "SD"; }

// By the name's extension, as the image check reads it; a name without one
// is an XFD.
int kind_of(const std::string& name) {
  const std::string e = image_extension(name);
  if (e.empty() || e == "xfd") return ATARI_XFD;
  if (e == "atr") return ATARI_ATR;
  if (e == "dsk") return ATARI_DSK;
  return -1;
}

// Resets every field, so that image is null again, the sign of a closed drive. The image must come
// from new[]: the temporary drive in atari_disk_problem points at a local array and must not be
// passed here.
void close_drive(AtariDriveState& d) {
  delete[] d.image;
  d = AtariDriveState{};
}

// The geometry from the image as read; false for an image that has none.
bool set_geometry(AtariDriveState& d) {
  if (d.kind == ATARI_XFD) {
    for (const auto& g : kXfdSizes)
      if (g.size == d.size) {
        d.density = g.density;
        d.tracks = g.tracks;
        d.sectors_per_track = g.sectors_per_track;
        d.sides = g.sides;
        d.sector_size = g.sector_size;
        d.boot_sector_size = 128;
        d.sectors = d.sides * d.tracks * d.sectors_per_track;
        return true;
      }
    return false;
  }
  if (d.kind == ATARI_ATR) {
    const int n = (d.size - 16) / 128;
    d.boot_sector_size = 128;
    d.sectors_per_track = 18;
    // 128-byte sectors are assumed when header byte 4 is 0x80 or when the 128-byte units fill
    // whole tracks of 18 or 26. A 40-track DD image has (183952 - 16) / 128 = 1437 units, a
    // multiple of neither, so without that 0x80 it gets 256-byte sectors.
    if (d.image[4] == 0x80 || n % 18 == 0 || n % 26 == 0) {
      d.density = ATARI_SD;
      d.sector_size = 128;
      d.sectors = n;
    } else {
      d.density = ATARI_DD;
      d.sector_size = 256;
      // Three units are boot sectors and each later sector takes two: (1437 - 3) / 2 + 3 = 720.
      d.sectors = n < 3 ? n : (n - 3) / 2 + 3;
    }
    d.sides = 1;
    // Rounds up to whole tracks. An even count above 80 is read as two sides: 2880 sectors give
    // 160 tracks, kept as 2 sides of 80.
    d.tracks = (d.sectors + 17) / 18;
    if (d.tracks % 2 == 0 && d.tracks > 80) {
      d.sides = 2;
      d.tracks /= 2;
    }
    return d.sectors > 0;
  }
  // DSK: only sectors of 128 or 256 bytes fit the frames.
  const uint8_t* h = d.image;
  d.tracks = h[1];
  d.sectors_per_track = h[4];
  d.sides = h[5] ? 2 : 1;
  d.sector_size = h[7] << 8 | h[8];
  d.boot_sector_size = d.sector_size;
  d.sectors = d.sides * d.tracks * d.sectors_per_track;
  return d.sector_size == 128 || d.sector_size == 256;
}

// The header and geometry of an image of `kind` (by its extension) whose
// d.size bytes are at d.image: an ATR without its mark is read as an XFD.
// False for an image that has no geometry.
bool open_geometry(AtariDriveState& d, int kind) {
  d.kind = kind;
  const int header = kind == ATARI_ATR ? 16 : kind == ATARI_DSK ? 80 : 0;
  // The size is tested before the mark, so a shorter file's bytes are not looked at. Without the
  // mark, the whole size has to match an .xfd size.
  if (kind == ATARI_ATR && (d.size < 16 || d.image[0] != 0x96 || d.image[1] != 0x02)) d.kind = ATARI_XFD;
  d.header_size = d.kind == ATARI_XFD ? 0 : header;
  // The size test has to come first: set_geometry reads header bytes that a shorter image does not
  // have.
  return d.size > d.header_size && set_geometry(d);
}

}  // namespace

std::string atari_disk_problem(const ImageStart& image) {
  const int kind = kind_of(image.name);
  uint8_t header[ATARI_DISK_HEADER_MAX] = {};
  std::memcpy(header, image.bytes, std::min(image.count, sizeof header));
  AtariDriveState d;
  d.image = header;  // the geometry reads the header's bytes only
  // Capped as atari_disk_open caps its read, so both judge the same size: a file of 1000000 bytes
  // counts as 737360.
  d.size = int32_t(std::min<uint64_t>(image.length, ATARI_DISK_MAX));
  const bool found = open_geometry(d, kind);
  const int read_as = d.kind;
  if (found) return "";
  if (kind == ATARI_ATR && read_as == ATARI_XFD)
    return "not an .atr disk (no 96 02 header, and " + image_bytes_text(image.length) + " is no .xfd disk's size)";
  if (kind == ATARI_XFD) return "not an .xfd disk (" + image_bytes_text(image.length) + " is no .xfd disk's size)";
  if (kind == ATARI_DSK) return "not an Atari .dsk disk (its 80-byte header gives no disk of 128- or 256-byte sectors)";
  return "not an .atr disk (its header gives no disk geometry)";
}

int atari_sio_checksum(const uint8_t* bytes, int count) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum = add_with_carry(sum, bytes[i]);
  return sum;
}

void atari_disk_open(int drive) {
  AtariDriveState& d = atari_drives[drive];
  std::string& name = run_options.floppy_names[drive];
  if (d.image || name.empty()) return;
  const int kind = kind_of(name);
  if (kind < 0) return;
  d = AtariDriveState{};  // no geometry of an earlier image stays
  const char* system = Machine && Machine->game ? Machine->game->name : "";
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 1);
  // Opening for update is tried first. When it fails the image is still read, but with writable at
  // 0 atari_sio_data_frame answers writes with 'E'.
  d.writable = f != nullptr;
  if (!f) f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 0);
  if (!f) {
    logerror("atari image #%d '%s' cannot be opened\n", drive + 1, name.c_str());
    name.clear();  // not tried again
    return;
  }
  d.image = new (std::nothrow) uint8_t[ATARI_DISK_MAX];
  if (!d.image) {
    osd_frelease(f);
    return;
  }
  d.size = osd_fgetbytes(f, d.image, ATARI_DISK_MAX);
  if (!open_geometry(d, kind)) {
    logerror("atari image #%d '%s' has no disk geometry\n", drive + 1, name.c_str());
    osd_frelease(f);
    close_drive(d);
    return;
  }
  osd_frelease(f);
  logerror("atari opened image #%d '%s', %d sectors (%d %s%s) %d bytes/sector\n", drive + 1, name.c_str(),
           d.sectors, d.tracks, d.sides == 1 ? "SS" : "DS", density_name(d.density), d.sector_size);
}

void atari_disk_close_all() {
  for (AtariDriveState& d : atari_drives) close_drive(d);
  atari_sio = AtariSioState{};
}

void atari_sio_command_line(int asserted) {
  if (asserted && !sio.command_line) {
    sio.expected = 5;
    sio.received = 0;
    sio.receive_sum = 0;
  }
  const bool released = sio.command_line && !asserted;
  sio.command_line = asserted ? 1 : 0;
  if (released) atari_sio_command();
}

void atari_sio_serial_out_w(int, int data) {
  if (sio.expected == 0) return;
  data &= 0xff;
  if (sio.received >= ATARI_SIO_BUFFER) {  // never past the buffer
    sio.expected = 0;
    return;
  }
  sio.receive_buffer[sio.received] = uint8_t(data);
  logerror("atari serout[$%04x] <- $%02x; count %d\n", unsigned(sio.received), unsigned(data), sio.expected);
  ++sio.received;
  if (--sio.expected == 0) {
    // A matching checksum leaves 0: for '1', 'S', 0, 0 the sum is 0x31 + 0x53 = 0x84, and 0x84 ^
    // 0x84 = 0. A command frame then waits for the line to be released, while a data frame, sent
    // with the line released, is handled at once.
    sio.receive_sum ^= data;
    if (!sio.command_line) atari_sio_data_frame();
  } else {
    sio.receive_sum = add_with_carry(sio.receive_sum, data);
  }
}

void atari_sio_command() {
  // Only a whole frame is a command: one cut short is dropped.
  if (sio.received < 5 || sio.expected != 0) {
    logerror("atari serout command of %d bytes ignored\n", sio.received);
    return;
  }
  clear_answer();
  const uint8_t* f = sio.receive_buffer;
  logerror("atari serout command %d: %02X %02X %02X %02X %02X : %02X ", sio.received, f[0], f[1], f[2], f[3], f[4],
           unsigned(sio.receive_sum));
  if (sio.receive_sum != 0) {
    logerror("BAD\n");
    answer(kError);
  } else {
    logerror("OK\n");
    const int drive = f[0] - '1';
    if (drive < 0 || drive >= ATARI_DRIVES) {
      logerror("atari unsupported drive #%d\n", drive + 1);
      return;
    }
    atari_disk_open(drive);
    const AtariDriveState& d = atari_drives[drive];
    // A drive without an image is not there: no answer.
    if (!d.image) {
      logerror("atari drive #%d has no image\n", drive + 1);
      return;
    }
    const int sector = f[2] + 256 * f[3];
    long offset;
    int length;
    switch (f[1]) {
      case 'S': {
        logerror("atari status\n");
        answer(kAck);
        answer(kComplete);
        // 26 sectors a track is tested first because those disks can also have 128-byte sectors
        // and would then report 0x00. A read-only 18-sector DD disk reports 0x20 | 0x08 = 0x28.
        const int kind = d.sectors_per_track == 26 ? 0x80 : d.sector_size == 128 ? 0x00 : 0x20;
        const uint8_t status[4] = {uint8_t(kind | (d.writable ? 0x04 : 0x08)), 0xff, 0xe0, 0x00};
        answer_data(status, 4);
        break;
      }
      case 'R':
        logerror("atari read sector #%d\n", sector);
        if (!locate(d, sector, &offset, &length)) {
          logerror("atari bad sector #\n");
          answer(kError);
          break;
        }
        // 'A' and 'C' must be the first two bytes, since atari_sio_serial_in_r gives the long
        // delays by position.
        answer(kAck);
        answer(kComplete);
        answer_data(d.image + offset, length);
        break;
      case 'W':
      case 'P':
        logerror(f[1] == 'W' ? "atari write sector #%d\n" : "atari put sector #%d\n", sector);
        answer(kAck);
        // received is not reset, so the data lands after the five command bytes, which
        // atari_sio_data_frame reads again for the drive and sector. A 128-byte sector expects 129
        // bytes with its checksum and ends at 134.
        sio.expected = (sector >= 1 && sector <= 3 ? d.boot_sector_size : d.sector_size) + 1;
        if (sio.expected + sio.received > ATARI_SIO_BUFFER) sio.expected = ATARI_SIO_BUFFER - sio.received;
        sio.receive_sum = 0;
        break;
      case 0x21:
      case 0x22: {
        logerror(f[1] == 0x21 ? "atari format SD drive #%d\n" : "atari format DD drive #%d\n", drive + 1);
        answer(kAck);
        answer(kComplete);
        static const uint8_t zeros[256] = {};
        answer_data(zeros, f[1] == 0x21 ? 128 : 256);
        break;
      }
      default:
        logerror("atari unknown command #%c\n", f[1]);
        answer(kNak);
        break;
    }
  }
  logerror("atari %d bytes to read\n", sio.answer_count);
  if (sio.answer_count) atari_sio_serial_in_ready(400);
}

void atari_sio_data_frame() {
  logerror("atari serout %d bytes written : %02X ", sio.received, unsigned(sio.receive_sum));
  clear_answer();
  // Can be set before the answer is built because every path below queues at least one byte for
  // it.
  atari_sio_serial_in_ready(3200);
  if (sio.receive_sum != 0) {
    logerror("BAD\n");
    answer(kError);
    return;
  }
  logerror("OK\n");
  // The data frame is acknowledged as the command was; the OS's serial
  // routine waits for that 'A' before it waits for 'C' or 'E'.
  answer(kAck);
  const uint8_t* f = sio.receive_buffer;
  const int drive = f[0] - '1';
  const int sector = f[2] + 256 * f[3];
  long offset;
  int length;
  // The drive number is checked before it indexes atari_drives, and locate sets length before the
  // last test uses it. That test wants data and checksum: 134 received bytes less 5 are the 129 a
  // 128-byte sector needs.
  if (drive < 0 || drive >= ATARI_DRIVES || !atari_drives[drive].writable ||
      !locate(atari_drives[drive], sector, &offset, &length) || sio.received - 5 < length + 1) {
    answer(kError);
    return;
  }
  AtariDriveState& d = atari_drives[drive];
  logerror("atari storing %d byte sector %d at offset 0x%08X", length, sector, unsigned(offset));
  std::memcpy(d.image + offset, f + 5, size_t(length));
  // The sector reaches the file at once, so that nothing is lost.
  const char* system = Machine && Machine->game ? Machine->game->name : "";
  OsdFile* file = osd_fopen(system, run_options.floppy_names[drive].c_str(), FILEKIND_IMAGE_UPDATE, 1);
  bool stored = file && osd_fseek(file, int(offset), SEEK_SET) == 0 && osd_fputbytes(file, f + 5, length) == length;
  // osd_frelease stands first so that the file is closed even after a failed write; a failed close
  // also counts as not stored.
  if (file) stored = osd_frelease(file) == 0 && stored;
  if (!stored) logerror("atari sector %d of drive #%d not written to its file\n", sector, drive + 1);
  answer(stored ? kComplete : kError);
}

int atari_sio_serial_in_r(int) {
  if (sio.answer_count == 0) return 0;
  const int byte = sio.answer_buffer[sio.answer_index];
  // The delay is for the byte after this one: 8000 after 'A' and after 'C', 160 after the first
  // data byte, 80 after the others.
  const int delay = sio.answer_index < 2 ? 8000 : sio.answer_index == 2 ? 160 : 80;
  ++sio.answer_index;
  logerror("atari serin[$%04x] -> $%02x; delay %d\n", unsigned(sio.answer_index), unsigned(byte), delay);
  if (--sio.answer_count == 0)
    sio.answer_index = 0;
  else
    atari_sio_serial_in_ready(delay);
  return byte;
}
