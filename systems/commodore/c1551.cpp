// The C16's parallel drives: the interface ports and handshake, the command
// parser, the .d64 directory lookup, file chains and "$" listing, and the
// host-file mode.
#include "systems/commodore/c1551.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/image_kind.h"
#include "core/host/options.h"

// Emulates two disk drives by whole commands, not by their own processors. Port writes gather
// bytes in a drive's command buffer through the handshake; the closing 0x60 runs the command,
// which builds the complete answer in memory, and port reads then hand it out byte by byte. The
// answer comes from a walk over the image's sectors or, in host mode, from a file named after the
// request. All state lives in this array, so closing the images also drops pending commands and
// unread answers.
C1551Drive c1551_drive[2];

namespace {

// Sector 0 of this track is the BAM, whose first two bytes link to the first directory sector.
constexpr int kBamTrack = 18;
constexpr uint8_t kPad = 0xa0, kLast = 0x60, kListen = 0x20, kOpen = 0xf0;
constexpr int kNameLength = 16;

// A sector of an image; null when the track or sector is out of range.
const uint8_t* sector(const C1551Drive& d, int track, int s) {
  // The sector test matters by itself: sector 21 of track 1 would otherwise address sector 0 of
  // track 2.
  if (track < 1 || track > D64_TRACKS || s < 0 || s >= d64_sectors(track)) return nullptr;
  const size_t at = size_t(d64_track_offset(track)) + size_t(s) * 256;
  return at + 256 <= d.image.size() ? d.image.data() + at : nullptr;
}

// Follows a sector chain from (track, s): calls `each` with every sector;
// false when a link is out of range or the chain passes the disk's 683
// sectors (a loop).
template <typename Each>
bool follow(const C1551Drive& d, int track, int s, Each each) {
  // A chain without a loop cannot exceed 683 sectors. By the time a loop is noticed `each` has
  // seen sectors repeatedly, so callers must drop what they gathered on false.
  for (int n = 0; n < D64_SECTORS; ++n) {
    const uint8_t* sec = sector(d, track, s);
    if (!sec) return false;
    // A next track of 0 marks the last sector; its byte 1 is then the index of the last used byte,
    // not a sector number.
    const bool last = sec[0] == 0;
    each(sec, last);
    if (last) return true;
    track = sec[0];
    s = sec[1];
  }
  return false;
}

// The directory's closed entries (bit 7 of the type set), in order; false
// when the chain is broken. The directory ends at a track outside 1-35.
template <typename Each>
bool each_entry(const C1551Drive& d, Each each) {
  const uint8_t* bam = sector(d, kBamTrack, 0);
  if (!bam) return false;
  int track = bam[0], s = bam[1];
  for (int n = 0; n < D64_SECTORS && track >= 1 && track <= D64_TRACKS; ++n) {
    const uint8_t* sec = sector(d, track, s);
    if (!sec) return false;
    for (int e = 0; e < 8; ++e) {
      // The pointer starts at the type byte: entry[1] and [2] are the file's first track and
      // sector, [3] to [18] its name, [28] and [29] its blocks.
      const uint8_t* entry = sec + 2 + 32 * e;
      if (entry[0] & 0x80) {
        // Stopping early counts as success, so a match found before a broken link is still used.
        if (!each(entry)) return true;
      }
    }
    track = sec[0];
    s = sec[1];
  }
  return true;
}

// With "AB" asked for, an entry starting 41 42 A0 matches and one starting 41 42 43 does not. A
// longer name is judged by its first 16 bytes.
bool name_matches(const std::vector<uint8_t>& name, const uint8_t* entry) {
  for (int i = 0; i < kNameLength; ++i) {
    const uint8_t e = entry[3 + i];
    if (size_t(i) >= name.size()) return e == kPad;
    if (name[size_t(i)] != e) return name[size_t(i)] == kPad && e == 0;
  }
  return true;
}

// To the computer an error is an answer already over: the end status, and 0xFF from the drive on
// port A.
void fail(C1551Drive& d) {
  d.status = C1551_STATUS_END;
  d.data_available = false;
  d.answer.clear();
}

// The file's data: bytes 2-255 of every sector but the last, 2 to byte 1 of the last.
bool file_data(const C1551Drive& d, const uint8_t* entry, std::vector<uint8_t>& out) {
  out.clear();
  bool short_end = false;
  const bool whole = follow(d, entry[1], entry[2], [&](const uint8_t* sec, bool last) {
    if (!last) {
      out.insert(out.end(), sec + 2, sec + 256);
      return;
    }
    // A last sector with 0x10 in byte 1 gives bytes 2 to 16, 15 in all; below 2 it holds no data
    // and the file is refused.
    if (sec[1] < 2) {
      short_end = true;
      return;
    }
    out.insert(out.end(), sec + 2, sec + sec[1] + 1);
  });
  logerror("size %d\n", int(out.size()));
  return whole && !short_end;
}

int digits(int n) { return n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void put_word(std::vector<uint8_t>& out, int w) {
  out.push_back(uint8_t(w));
  out.push_back(uint8_t(w >> 8));
}

// A name sent by the computer is fit for a host file name when it has no
// path separator, no "..", no control byte.
bool host_name_ok(const std::vector<uint8_t>& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const uint8_t c = name[i];
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') return false;
  }
  return true;
}

void host_file(C1551Drive& d, const std::vector<uint8_t>& name) {
  if (!host_name_ok(name)) {
    logerror("file name refused\n");
    fail(d);
    return;
  }
  const std::string file = std::string(name.begin(), name.end()) + ".prg";
  OsdFile* f = osd_fopen(Machine->game->name, file.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("file %s not found\n", file.c_str());
    fail(d);
    return;
  }
  logerror("loading file %s\n", file.c_str());
  const int size = osd_flength(f);
  // An empty or negative length leaves the buffer empty and is refused below, because next_byte
  // needs at least one byte once data_available is set.
  d.answer.assign(size_t(size > 0 ? size : 0), 0);
  const int got = size > 0 ? osd_fgetbytes(f, d.answer.data(), size) : 0;
  osd_frelease(f);
  if (size <= 0 || got != size) {
    fail(d);
    return;
  }
  d.data_available = true;
  d.position = 0;
}

C1551Drive& drive(int n) { return c1551_drive[n]; }

// Acts only on changes, so rewriting the same level takes no byte twice. While an answer waits, a
// fall is acknowledged but its byte is not stored.
void handshake(C1551Drive& d, int level) {
  if (level == d.computer_line) return;
  d.computer_line = level;
  if (level) {
    d.drive_line = 0;
    return;
  }
  if (!d.data_available) {
    if (d.command_length < C1551_COMMAND_MAX)
      d.command[d.command_length++] = d.data;
    else
      d.overflow = true;
    // Runs before drive_line rises, so answer and status are ready when the computer sees the
    // acknowledgment. An overlong command also ends here and is refused whole.
    if (d.data == kLast) c1551_run_command(d);
  }
  d.drive_line = 1;
}

// Taking the last byte frees the buffer and clears data_available, which lets handshake collect
// commands again.
int next_byte(C1551Drive& d) {
  if (!d.data_available) return 0xff;
  const int b = d.answer[d.position++];
  if (d.position >= d.answer.size()) {
    d.answer.clear();
    d.answer.shrink_to_fit();
    d.data_available = false;
  }
  return b;
}

// Output bits read back the port latch, input bits show the drive. Reads have side effects: port A
// uses up a byte, port B clears the status.
int port_r(C1551Drive& d, int offset) {
  switch (offset & 7) {
    case 0: return (next_byte(d) & ~d.ddr[0]) | (d.port[0] & d.ddr[0]);
    case 1: {
      // The end is announced with one byte still unread: in a 5-byte answer, port B gives 3 after
      // four bytes have been read.
      if (d.data_available && d.position + 1 == d.answer.size()) d.status = C1551_STATUS_END;
      const int st = d.status;
      d.status = 0;
      return ((st & ~d.ddr[1]) | (d.port[1] & d.ddr[1])) & 0xff;
    }
    case 2: return ((d.ddr[2] & d.port[2]) | (~d.ddr[2] & (d.drive_line ? 0x80 : 0))) & 0xff;
    case 3: case 4: case 5: return d.ddr[(offset & 7) - 3];
    default: return 0;
  }
}

void port_w(C1551Drive& d, int offset, int v) {
  v &= 0xff;
  switch (offset & 7) {
    case 0: d.port[0] = uint8_t(v); d.data = uint8_t(v | ~d.ddr[0]); break;
    case 1: d.port[1] = uint8_t(v); break;
    // The line is high only when bit 6 is both 1 and an output, so a direction write can make an
    // edge as well.
    case 2: d.port[2] = uint8_t(v); handshake(d, (v & 0x40) && (d.ddr[2] & 0x40)); break;
    case 3: d.ddr[0] = uint8_t(v); d.data = uint8_t(v & d.port[0]); break;
    case 4: d.ddr[1] = uint8_t(v); break;
    case 5: d.ddr[2] = uint8_t(v); handshake(d, (v & d.port[2] & 0x40) != 0); break;
    default: break;
  }
}

}  // namespace

int d64_sectors(int track) { return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17; }

// Track 18 follows 17 tracks of 21 sectors, 357 in all, and so starts at 357 * 256 = 91392.
int d64_track_offset(int track) {
  int sectors = 0;
  for (int t = 1; t < track && t <= D64_TRACKS; ++t) sectors += d64_sectors(t);
  return 256 * sectors;
}

bool c1551_is_d64(const std::string& name) { return image_extension(name) == "d64"; }

std::string c1551_check_image(size_t size) {
  if (size == size_t(D64_SIZE) || size == size_t(D64_SIZE_WITH_ERRORS)) return "";
  char reason[120];
  std::snprintf(reason, sizeof reason, "%zu bytes: a .d64 holds %d (or %d with error bytes)", size, D64_SIZE,
                D64_SIZE_WITH_ERRORS);
  return reason;
}

void c16_floppy_images_open(const char* system) {
  c16_floppy_images_close();
  // Moves on only once a disk is accepted, so a refused image leaves its drive to the next one in
  // the list.
  int next = 0;
  for (const std::string& name : run_options.rom_names) {
    if (name.empty() || !c1551_is_d64(name)) continue;
    if (next >= 2) {
      std::fprintf(stderr, "%s: both drives hold a disk already\n", name.c_str());
      continue;
    }
    OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) {
      logerror(" image %s not found\n", name.c_str());
      std::fprintf(stderr, "%s: cannot be opened; drive %d serves host files\n", name.c_str(), 8 + next);
      continue;
    }
    const int size = osd_flength(f);
    std::vector<uint8_t> image(size_t(size > 0 ? size : 0));
    const int got = size > 0 ? osd_fgetbytes(f, image.data(), size) : 0;
    osd_frelease(f);
    std::string reason = got == size ? c1551_check_image(image.size()) : "cannot be read whole";
    if (!reason.empty()) {
      std::fprintf(stderr, "%s: %s; drive %d serves host files\n", name.c_str(), reason.c_str(), 8 + next);
      continue;
    }
    image.resize(size_t(D64_SIZE));  // the error bytes are not used
    logerror(" image %s loaded\n", name.c_str());
    drive(next).image = std::move(image);
    drive(next).mode = 0;
    ++next;
  }
}

void c16_floppy_images_close() {
  for (C1551Drive& d : c1551_drive) d = C1551Drive{};
}

void c1551_run_command(C1551Drive& d) {
  logerror("floppycommand:");
  for (int i = 0; i < d.command_length; ++i) logerror("%.2x", unsigned(d.command[i]));
  logerror("\n");
  // Length and overflow are taken and reset first, so each early return leaves the buffer ready
  // for a new command.
  const int length = d.command_length;
  const bool overflow = d.overflow;
  d.command_length = 0;
  d.overflow = false;
  int from = -1;
  for (int i = 0; i + 1 < length; ++i)
    if (d.command[i] == kListen && d.command[i + 1] == kOpen) {
      from = i;
      break;
    }
  if (overflow || from < 0) {
    fail(d);
    return;
  }
  const uint8_t* kept = d.command + from;
  const int len = length - from;
  // A ':' here follows a one-character drive number, as in "0:", which is left out of the name.
  const int first = len > 3 && kept[3] == ':' ? 4 : 2;
  // Drops the three closing bytes: 20 F0 41 42 x y 60 has len 7, so last is 3 and the name is 41
  // 42.
  const int last = len - 4;
  if (last < first) {
    fail(d);
    return;
  }
  const std::vector<uint8_t> name(kept + first, kept + last + 1);
  d.position = 0;
  if (d.mode == 1) {
    host_file(d, name);
    return;
  }
  if (name.size() == 1 && name[0] == '$') {
    d.answer = c1551_listing(d);
  } else {
    const uint8_t* found = nullptr;
    const bool whole = each_entry(d, [&](const uint8_t* entry) {
      if ((name.size() == 1 && name[0] == '*') || name_matches(name, entry)) {
        found = entry;
        return false;
      }
      return true;
    });
    if (!whole || !found || !file_data(d, found, d.answer)) {
      fail(d);
      return;
    }
  }
  if (d.answer.empty()) {
    fail(d);
    return;
  }
  d.data_available = true;
}

std::vector<uint8_t> c1551_listing(const C1551Drive& d) {
  std::vector<uint8_t> out;
  const uint8_t* bam = sector(d, kBamTrack, 0);
  if (!bam) return out;
  put_word(out, 0x0000);  // load address
  // The link words count the line's bytes after the link: here 2 + 1 + 16 + 1 + 1 + 2 + 1 + 2 + 1
  // = 27 = 0x1b.
  put_word(out, 0x001b);  // link
  put_word(out, 0);       // line 0
  out.push_back(0x22);
  out.insert(out.end(), bam + 144, bam + 160);
  out.push_back(0x22);
  out.push_back(0x20);
  out.insert(out.end(), bam + 162, bam + 164);
  out.push_back(0x20);
  out.insert(out.end(), bam + 165, bam + 167);
  out.push_back(0x00);
  constexpr const char* kTypes[] = {"DEL", "SEQ", "PRG", "USR", "REL"};
  each_entry(d, [&](const uint8_t* entry) {
    const int blocks = entry[28] | entry[29] << 8;
    // For 12 blocks the link is 29 - 2 = 27 and two spaces follow, so the names line up behind
    // numbers of different width.
    out.push_back(uint8_t(29 - digits(blocks)));
    out.push_back(0x00);
    put_word(out, blocks);
    for (int i = digits(blocks); i < 4; ++i) out.push_back(0x20);
    out.push_back(0x22);
    out.insert(out.end(), entry + 3, entry + 3 + kNameLength);
    out.push_back(0x22);
    out.push_back(0x20);
    const int type = entry[0] & 0x3f;
    if (type <= 4) out.insert(out.end(), kTypes[type], kTypes[type] + 3);
    out.push_back(0x00);
    return true;
  });
  int free_blocks = 0;
  // Byte 4t of the BAM opens track t's 4-byte record and counts its free sectors.
  for (int t = 1; t <= D64_TRACKS; ++t) free_blocks += bam[4 * t];
  put_word(out, 0x000e);
  put_word(out, free_blocks);
  const char* text = "BLOCKS FREE";
  out.insert(out.end(), text, text + std::strlen(text));
  out.push_back(0x00);
  return out;
}

int c16_drive8_port_r(int offset) { return port_r(drive(0), offset); }
void c16_drive8_port_w(int offset, int data) { port_w(drive(0), offset, data); }
int c16_drive9_port_r(int offset) { return port_r(drive(1), offset); }
void c16_drive9_port_w(int offset, int data) { port_w(drive(1), offset, data); }
