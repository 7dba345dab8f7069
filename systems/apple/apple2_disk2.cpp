// Disk II: the nibble images built from the drives' .dsk files, the stepper,
// the motor and drive switches with their LEDs, and the nibble reads.
#include "systems/apple/apple2_disk2.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/input.h"
#include "core/host/options.h"

Disk2Controller apple2_disk2;

const uint8_t disk2_interleave[DISK2_SECTORS] = {0, 7, 14, 6, 13, 5, 12, 4, 11, 3, 10, 2, 9, 1, 8, 15};

// clang-format off
const uint8_t disk2_translate[64] = {
    0x96, 0x97, 0x9a, 0x9b, 0x9d, 0x9e, 0x9f, 0xa6, 0xa7, 0xab, 0xac, 0xad, 0xae, 0xaf, 0xb2, 0xb3,
    0xb4, 0xb5, 0xb6, 0xb7, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, 0xcb, 0xcd, 0xce, 0xcf, 0xd3,
    0xd6, 0xd7, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf, 0xe5, 0xe6, 0xe7, 0xe9, 0xea, 0xeb, 0xec,
    0xed, 0xee, 0xef, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff,
};
// clang-format on

namespace {

Disk2Controller& d = apple2_disk2;

// --- building a nibble image ---

// 4-and-4: the odd bits, then the even bits, each filled up with ones.
uint8_t* put_44(uint8_t* p, int v) {
  *p++ = uint8_t((v >> 1) | 0xaa);
  *p++ = uint8_t(v | 0xaa);
  return p;
}

// The two low bits exchanged.
int two(int x) { return (x & 1) << 1 | (x >> 1 & 1); }

// 342 data nibbles and the checksum: the 86 groups of the low bit pairs,
// then the high six bits of each byte, each nibble the XOR of its value with
// the one before.
void encode_62(const uint8_t* b, uint8_t* out) {
  int prev = 0;
  for (int i = 0; i < 342; ++i) {
    int v;
    if (i < 86) {
      v = two(b[i]) | two(b[i + 86]) << 2 | (i + 172 < 256 ? two(b[i + 172]) : 0) << 4;
    } else {
      v = b[i - 86] >> 2;
    }
    out[i] = disk2_translate[(prev ^ v) & 0x3f];
    prev = v;
  }
  out[342] = disk2_translate[prev & 0x3f];
}

void put_sector(uint8_t* p, int track, int sector, const uint8_t* bytes) {
  std::memset(p, 0xff, 7);
  p += 7;
  *p++ = 0xd5, *p++ = 0xaa, *p++ = 0x96;
  p = put_44(p, DISK2_VOLUME);
  p = put_44(p, track);
  p = put_44(p, sector);
  p = put_44(p, DISK2_VOLUME ^ track ^ sector);
  *p++ = 0xde, *p++ = 0xaa, *p++ = 0xeb;
  std::memset(p, 0xff, 4);
  p += 4;
  *p++ = 0xd5, *p++ = 0xaa, *p++ = 0xad;
  encode_62(bytes, p);
  p += 343;
  *p++ = 0xde, *p++ = 0xaa, *p++ = 0xeb;
}

// Far beyond any header; keeps every file position of the sectors in range.
constexpr uint32_t MAX_DATA_OFFSET = 0x1000000;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A problem with a drive's image, in the log and on the console.
void tell(const std::string& name, const std::string& why) {
  const std::string line = name + ": " + (why.empty() ? "cannot be opened" : why) + "\n";
  logerror("%s", line.c_str());
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

constexpr int TWO_IMG_HEADER = 0x20;

bool is_two_img(const uint8_t* header, size_t got) { return got >= 4 && std::memcmp(header, "2IMG", 4) == 0; }

// What is wrong with the header of a "2IMG" file (`got` bytes of it); null
// for one in DOS order, whose sectors start at *offset.
const char* two_img_problem(const uint8_t* header, size_t got, uint32_t* offset) {
  if (got < size_t(TWO_IMG_HEADER)) return "its 2IMG header is cut short";
  const uint32_t format = le32(header + 0x0c);
  *offset = le32(header + 0x18);
  if (format != 0) return "a 2IMG image in ProDOS or nibble order (only DOS order is read)";
  if (*offset < uint32_t(TWO_IMG_HEADER) || *offset > MAX_DATA_OFFSET)
    return "its 2IMG data offset lies inside the header or past 16 MB";
  return nullptr;
}

// Where the sectors start: 0 for a plain image, the data offset of a "2IMG"
// file in DOS order; -1 for any other 2IMG file, which is refused.
int data_start(OsdFile* f, const std::string& name) {
  uint8_t header[TWO_IMG_HEADER] = {};
  const int got = std::max(osd_fgetbytes(f, header, int(sizeof header)), 0);
  if (!is_two_img(header, size_t(got))) return 0;
  uint32_t offset = 0;
  const char* why = two_img_problem(header, size_t(got), &offset);
  if (!why) return int(offset);
  tell(name, why);
  return -1;
}

void convert(OsdFile* f, Disk2Drive& drive, int base) {
  uint8_t sector[DISK2_SECTOR_BYTES];
  for (int t = 0; t < DISK2_TRACKS; ++t) {
    if (osd_fseek(f, base + t * DISK2_TRACK_BYTES, SEEK_SET) != 0) {
      logerror("Couldn't find track %d.\n", t);
      return;
    }
    for (int s = 0; s < DISK2_SECTORS; ++s) {
      const int pos = base + t * DISK2_TRACK_BYTES + disk2_interleave[s] * DISK2_SECTOR_BYTES;
      if (osd_fseek(f, pos, SEEK_SET) != 0) {
        logerror("Couldn't find sector %d.\n", s);
        return;
      }
      if (osd_fgetbytes(f, sector, DISK2_SECTOR_BYTES) < DISK2_SECTOR_BYTES) {
        logerror("Couldn't read track %d sector %d (pos: %d).\n", t, s, pos);
        return;
      }
      put_sector(drive.nibbles.data() + t * DISK2_TRACK_NIBBLES + s * DISK2_SECTOR_NIBBLES, t, s, sector);
    }
  }
}

// --- the stepper ---

// Phase n on pulls the head a half-track towards it when n is next to the
// phase under the head; the head stays on the disk's 70 half-tracks.
void phase_on(int n) {
  Disk2Drive& drive = d.drives[d.selected];
  const int r = drive.head % 4, step = (n - r + 4) % 4;
  if (step == 1) ++drive.head;
  if (step == 3) --drive.head;
  if (drive.head < 0) drive.head = 0;
  if (drive.head > DISK2_LAST_HALF_TRACK) drive.head = DISK2_LAST_HALF_TRACK;
  const int track = drive.head / 2;
  drive.track_offset = track * DISK2_TRACK_NIBBLES;
  logerror("new track: %02x\n", track);
}

int protect_bit() { return d.drives[d.selected].write_protect ? 0x80 : 0; }

}  // namespace

std::string apple2_disk_problem(const ImageStart& image) {
  constexpr uint64_t sectors = uint64_t(DISK2_TRACKS) * DISK2_TRACK_BYTES;
  if (!is_two_img(image.bytes, image.count)) {
    if (image.length == sectors) return "";
    return "not a DOS-order disk (" + image_bytes_text(sectors) + ", not " + image_bytes_text(image.length) + ")";
  }
  uint32_t offset = 0;
  if (const char* why = two_img_problem(image.bytes, image.count, &offset)) return why;
  if (image.length < offset + sectors)
    return "its 2IMG data (" + image_bytes_text(sectors) + " from offset " + std::to_string(offset) +
           ") runs past the end of the file";
  return "";
}

void apple2_disk2_load_track(int n) {
  Disk2Drive& drive = d.drives[n];
  drive.nibbles.assign(DISK2_IMAGE_NIBBLES, 0xff);
  drive.write_protect = 1;
  drive.head = 35;
  drive.track_offset = 0;
  drive.position = 0;
  const std::string& name = run_options.floppy_names[n];
  const char* system = Machine && Machine->game ? Machine->game->name : "";
  OsdFile* f = name.empty() ? nullptr : osd_fopen(system, name.c_str(), FILEKIND_IMAGE_UPDATE, 0);
  if (!f) {
    logerror("Couldn't open image.\n");
    // A disk named on the command line that is not there is told on the
    // console too; the drive stays empty and the machine runs on.
    if (!name.empty()) tell(name, osd_image_problem(system, name.c_str()));
    return;
  }
  const int base = data_start(f, name);
  if (base >= 0) convert(f, drive, base);
  osd_frelease(f);
}

void apple2_disk2_init() {
  osd_keyboard_led(0, 0);
  osd_keyboard_led(2, 0);
  d.read_mode = 1;
  d.latch = 0;
  apple2_disk2_load_track(0);
  apple2_disk2_load_track(1);
}

int apple2_slot6_r(int offset) {
  Disk2Drive& drive = d.drives[d.selected];
  switch (offset & 0xf) {
    case 0x1: case 0x3: case 0x5: case 0x7: phase_on((offset >> 1) & 3); return 0;
    case 0x8:
      drive.motor = 0;
      osd_keyboard_led(0, 0);
      osd_keyboard_led(2, 0);
      return 0;
    case 0x9:
      drive.motor = 1;
      osd_keyboard_led(2 * d.selected, 1);
      return 0;
    case 0xa:
    case 0xb: {
      const int was = d.selected;
      d.selected = offset & 1;
      if (d.drives[was].motor) {
        osd_keyboard_led(0, d.selected == 0);
        osd_keyboard_led(2, d.selected == 1);
      }
      return 0;
    }
    case 0xc: {
      if (!d.read_mode) return 0;
      const int nibble = drive.nibbles.empty() ? 0xff : drive.nibbles[size_t(drive.track_offset + drive.position)];
      if (++drive.position == DISK2_TRACK_NIBBLES) drive.position = 0;
      return nibble;
    }
    case 0xd: return protect_bit();
    case 0xe:
      d.read_mode = 1;
      return protect_bit();
    case 0xf: d.read_mode = 0; return 0;
    default: return 0;  // a phase off
  }
}

void slot6_w(int offset, int data) {
  if ((offset & 0xf) == 0xd) {
    d.latch = data;
    return;
  }
  logerror("slot6_w\n");
  apple2_slot6_r(offset);
}
