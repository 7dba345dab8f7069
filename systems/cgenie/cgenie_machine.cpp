// Colour Genie machine: start-up (host floppies, AY, colour and font RAM,
// the DOS and extension ROM copies), the loaders, the control port, the
// virtual cassette, the drive select with its directory-signature probe,
// the interrupt latch and the AY's joystick and keypad ports.
#include <cstdio>
#include <cstring>
#include <string>

#include "chips/wd179x.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/floppy.h"
#include "core/host/options.h"
#include "core/interrupts.h"
#include "input/inptport.h"
#include "sound/ay8910.h"
#include "sound/dac.h"
#include "systems/cgenie/cgenie.h"
#include "systems/trs80/cmd_file.h"
#include "systems/trs80/trs80.h"
#include "video/generic.h"
#include "video/palette.h"

namespace {

// Counted down once a frame, so at 60 frames a second a drive is released 5 seconds after the last
// select.
constexpr int kMotorFrames = 300;
// In CPU cycles, about 2.3 ms at 1773440 Hz. A gap of this length in tape writes or polls ends the
// current file.
constexpr int kPause = 4000;
constexpr int kLeader = 32;  // 0xAA bytes played before a tape file
// Drive n has its record at 0x5A71 + 10 * n, so drive 3 starts at 0x5A8F.
constexpr int kDriveRecords = 0x5a71;  // the DOS's 10-byte drive records in RAM
constexpr char kTapeMagic[] = "Colour Genie - Virtual Tape File";

// The DOS formats the probe knows: b0 sectors per granule, b3 tracks, b4
// sectors per track, b5 granules per track, b8 and b9 the directory's.
constexpr uint8_t kFormats[12][10] = {
    {20, 40, 7, 40, 10, 2, 0, 0, 5, 2},   {20, 40, 7, 40, 20, 4, 0, 64, 5, 4},
    {24, 48, 83, 40, 18, 3, 0, 3, 5, 3},  {24, 48, 83, 40, 36, 6, 0, 67, 5, 6},
    {20, 40, 7, 40, 10, 2, 0, 4, 5, 2},   {20, 40, 7, 40, 20, 4, 0, 68, 5, 4},
    {24, 48, 83, 40, 18, 3, 0, 7, 5, 3},  {24, 48, 83, 40, 36, 6, 0, 71, 5, 6},
    {40, 80, 7, 80, 10, 2, 0, 0, 5, 2},   {40, 80, 7, 80, 20, 4, 0, 64, 5, 4},
    {48, 96, 83, 80, 18, 3, 0, 3, 5, 3},  {48, 96, 83, 80, 36, 6, 0, 67, 5, 6},
};

// The probe flags are set at machine start and cleared when an image's geometry has been probed.
// The records hold what the DOS last had in RAM for a host drive, so that an unchanged record is
// not applied again.
struct Floppy {
  int side[WD179X_DRIVES] = {};
  int motor_timeout = 0;
  bool probe[WD179X_DRIVES] = {};
  uint8_t record[WD179X_DRIVES][10] = {};
};

// Reading and writing have their own files, bit counts and timestamps but share count and shift.
// While writing, count is the number of bytes received; while reading, it is the number delivered,
// leader included.
struct Tape {
  OsdFile* out = nullptr;
  OsdFile* in = nullptr;
  int count = 0;
  int out_bits = 0, in_bits = 0;
  uint32_t shift = 0;
  int in_timer = 0;
  int sync = 0;  // 0 leader, 1 leader seen, 2 after the sync byte
  int64_t last_change = 0, last_poll = 0;
  uint8_t header[9] = {};
};

// Bit 7 is the periodic tick and bit 6 the disk controller; cgenie_int_status_r clears both.
int irq_latch = 0;
int control = 0;      // the control port latch
// The bit is 0 or 0x10, so -1 makes the first frame count as a change and set the background.
int tv_seen = -1;     // the accuracy bit the frame last saw
int psg_index = 0;
int port_a = 0, port_b = 0;
uint32_t background = 0;
Floppy floppy;
Tape tape;

// The settings; before the first frame has read the inputs (the first
// start-up) they are the rows' values, told by the four bits that always
// read 1.
int settings() {
  const int value = inport_read(0);
  if ((value & 0x0f) || !Machine->ports) return value;
  int rows = 0;
  const InputPort* p = Machine->ports;
  // Starts past the port's own start row and stops at the next port. DIP setting rows are skipped
  // because they list the choices of a switch, whose default is already in its name row.
  for (++p; p->type != IPT_ROWS_END && p->type != PORT_START; ++p)
    if ((p->type & IPT_TYPE_MASK) != IPT_DIP_SETTING) rows |= p->default_value & p->mask;
  return rows;
}
uint8_t* ram() { return Machine->region_base[0]; }

void tape_put_close() {
  // A byte cut short is filled up with zero cells to 16, so its bits still reach the file before
  // it is closed.
  if (tape.out && tape.out_bits > 0) {
    while (tape.out_bits < 16) tape.shift <<= 1, ++tape.out_bits;
    const uint8_t b = uint8_t(tape_cells_byte(tape.shift));
    osd_fputbytes(tape.out, &b, 1);
  }
  if (tape.out && osd_frelease(tape.out) != 0) logerror("cgenie tape could not be written\n");
  tape.out = nullptr;
  tape.count = 0;
}

void tape_get_close() {
  if (tape.in) osd_frelease(tape.in);
  tape.in = nullptr;
}

// The file cannot be opened until nine bytes are in, because its name comes from them; they are
// held in the header and written in one go. If the name is refused or the open fails, out stays
// null and later bytes are counted but dropped.
void tape_put_byte(int b) {
  if (tape.count < 9) {
    tape.header[tape.count++] = uint8_t(b);
    if (tape.count < 9) return;
    char name[32];
    // With 0x55 and 0x3C in these places, bytes 2-7 are the name, padded to six characters;
    // otherwise byte 1 alone is, so an 'A' there gives basicA.cas.
    if (tape.header[1] == 0x55 && tape.header[8] == 0x3c)
      std::snprintf(name, sizeof name, "%-6.6s.cas", reinterpret_cast<const char*>(tape.header + 2));
    else
      std::snprintf(name, sizeof name, "basic%c.cas", tape.header[1]);
    if (!tape_name_allowed(name)) {
      logerror("cgenie tape name '%s' refused\n", name);
      return;
    }
    tape.out = osd_fopen(Machine->game->name, name, FILEKIND_IMAGE_CREATE, 1);
    if (tape.out) osd_fputbytes(tape.out, tape.header, 9);
    return;
  }
  ++tape.count;
  const uint8_t byte = uint8_t(b);
  if (tape.out) osd_fputbytes(tape.out, &byte, 1);
}

// Runs at each change of the output bit and decodes the time since the previous change. A narrow
// gap adds one cell of 1, a wide gap two cells of 0, and 16 cells make a byte.
void tape_put_bit() {
  const int64_t t = cpu_total_cycles();
  const int64_t g = t - tape.last_change;
  // The limit between narrow and wide follows two timing bytes in RAM: if they add up to 40, gaps
  // of 480 cycles or more are wide.
  const int h = (ram()[0x4310] + ram()[0x4311]) * 12;
  if (g > kPause) {
    tape_put_close();
    tape.sync = 0, tape.shift = 0, tape.out_bits = 0;
  } else {
    const bool wide = g >= h;
    tape.shift = wide ? tape.shift << 2 : tape.shift << 1 | 1;
    const int low = int(tape.shift & 0xffff);
    // 0xCCCC is the leader byte 0xAA with each bit doubled, and 0x3C3C is 0x66 doubled. Matching
    // them in a sliding window finds the byte boundary.
    if (tape.sync == 0 && low == 0xcccc) {
      tape.sync = 1;
    } else if (tape.sync == 1 && low == 0x3c3c) {
      // Setting the count to 16 makes the code below deliver the sync byte at once, so it becomes
      // byte 0 of the header.
      tape.sync = 2, tape.out_bits = 16;
    } else if (tape.sync == 2) {
      tape.out_bits += wide ? 2 : 1;
    }
    logerror("%4d %4d %d bits %04X\n", int(g), h, tape.sync, low);
    if (tape.out_bits > 15) {
      tape_put_byte(tape_cells_byte(tape.shift));
      tape.out_bits -= 16;
      tape.shift = 0;
    }
  }
  tape.last_change = t;
}

void tape_get_open() {
  if (tape.in) return;
  char stem[7] = {};
  std::memcpy(stem, ram() + 0x41e8, 6);
  char name[32];
  std::snprintf(name, sizeof name, "%-6.6s.cas", stem);
  logerror("tape_get_open filename %s\n", name);
  // Reset even when the open then fails, so with no file a program hears an endless leader. After
  // the end of a file the next fetch opens it again and starts with a new leader.
  tape.count = 0;
  if (!tape_name_allowed(name)) return;
  tape.in = osd_fopen(Machine->game->name, name, FILEKIND_IMAGE_UPDATE, 0);
  if (!tape.in) return;
  char head[33] = {};
  const int got = osd_fgetbytes(tape.in, head, 33);
  // A file without the 32-character signature is played from its first byte. With it, a text that
  // runs up to a zero byte is skipped as well.
  if (got < 32 || std::memcmp(head, kTapeMagic, 32) != 0) {
    osd_fseek(tape.in, 0, SEEK_SET);
  } else if (got == 33 && head[32] != 0) {
    for (uint8_t c = 1; c != 0 && osd_fgetbytes(tape.in, &c, 1) == 1;) {
    }
  }
}

void tape_get_byte() {
  uint8_t b = 0xaa;
  // The first 32 fetches give the leader byte and leave the file untouched. At the end of the file
  // one zero byte is delivered and the file is closed.
  if (tape.count >= kLeader) {
    b = 0;
    if (tape.in && osd_fgetbytes(tape.in, &b, 1) != 1) b = 0, tape_get_close();
  }
  tape.shift = tape_spread_byte(tape.shift, b);
  tape.in_bits = 16;
  ++tape.count;
}

OsdFile* pick(int drive) {
  return wd179x_pick_drive(drive, floppy.side[drive], cgenie_fdc_callback, run_options.floppy_names[drive].c_str());
}

// The host drive marker is not a real file and must not reach the file calls. A short read counts
// as a failure.
bool read_at(OsdFile* f, int offset, uint8_t* buffer, int length) {
  return f && f != WD179X_HOST_IMAGE && osd_fseek(f, offset, SEEK_SET) == 0 && osd_fgetbytes(f, buffer, length) == length;
}

// The geometry of a DOS drive record; refused (with a console line) when
// the controller cannot hold it.
void define_from_record(int drive, const uint8_t* rec) {
  // More than 18 sectors a track means two sides: 36 becomes 2 x 18, while 18 stays 1 x 18.
  Trs80Geometry g{rec[3], rec[4] > 18 ? 2 : 1, 0};
  g.sectors = rec[4] / g.sides;
  if (!trs80_geometry_ok(g)) {
    std::printf("cgenie: drive %d: a geometry of %d tracks, %d sides, %d sectors is refused\n", drive, g.tracks,
                g.sides, g.sectors);
    std::fflush(stdout);
    return;
  }
  // For the first row of kFormats this is 20 * 2 * 5 + 10 = 210, with a directory of 2 * 5 = 10
  // sectors.
  const int dir_sector = rec[0] * rec[5] * rec[8] + rec[4];
  wd179x_define_geometry(drive, g.tracks, g.sides, g.sectors, 256, dir_sector, rec[9] * rec[8],
                         (rec[4] % g.sides) * 256 + g.sectors);
}

// Finds an image's format by trying the table's rows in order; the first match wins. A row must
// fit a three-byte signature at sector b4 and then a known name in directory entry 16 or 24. If
// none fits, geometry and drive record stay as they were.
void probe_drive(int drive, OsdFile* image) {
  for (const uint8_t* row : kFormats) {
    uint8_t head[16];
    if (!read_at(image, row[4] * 256, head, 16) || head[0] != 0x00 || head[1] != 0xfe || head[2] != row[0]) continue;
    const int dir_sector = row[0] * row[5] * row[8] + row[4];
    for (int entry : {16, 24}) {
      uint8_t e[16];
      if (!read_at(image, dir_sector * 256 + entry * 32, e, 16)) break;
      if (std::memcmp(e + 5, "DIR     SYS", 11) == 0 || std::memcmp(e + 5, "NCW1983 JHL", 11) == 0) {
        define_from_record(drive, row);
        // The DOS reads its own record, so it has to describe the same format as the controller.
        std::memcpy(ram() + kDriveRecords + 10 * drive, row, 10);
        return;
      }
    }
  }
}

void set_background() {
  int r = 0, g = 0, b = 0;
  // Bit 2 overrides the accuracy setting, which in turn overrides the colour in bits 6-7. With
  // neither, 0x40 gives RGB 702820 and 0x00 gives black.
  if (control & 0x04) {
    r = 0x70, b = 0x70;
  } else if (settings() & CGENIE_SET_TV) {
    r = g = b = 0x0f;
  } else {
    switch (control & 0xc0) {
      case 0x40: r = 0x70, g = 0x28, b = 0x20; break;
      case 0x80: r = 0x28, g = 0x70, b = 0x20; break;
      case 0xc0: r = g = b = 0x48; break;
      default: break;
    }
  }
  background = uint32_t(r << 16 | g << 8 | b);
  palette_change_color(0, r, g, b);
}

}  // namespace

// --- machine ---

void cgenie_init_machine() {
  osd_pcfloppy_open();
  for (int r = 0; r <= 6; ++r) ay8910_write_indexed(0, r, 0);
  // In the AY's mixer register a 1 in bits 0-5 silences a tone or noise channel, and zeros in bits
  // 6-7 make both I/O ports inputs.
  ay8910_write_indexed(0, 7, 0x3f);
  for (int r = 8; r <= 10; ++r) ay8910_write_indexed(0, r, 0);
  uint8_t* m = ram();
  std::memset(m + 0xf000, 0x00, 0x400);
  std::memset(m + 0xf400, 0xff, 0x400);
  std::memset(Machine->region_base[1] + 0x800, 0xff, 0x400);  // the tiles the font RAM shows
  if (settings() & CGENIE_SET_FLOPPY) {
    logerror("cgenie floppy discs enabled\n");
    wd179x_setup(1);
    // Set again at each machine start, so the next select of a drive probes its image afresh.
    for (bool& p : floppy.probe) p = true;
  } else {
    logerror("cgenie floppy discs disabled\n");
    wd179x_setup(0);
  }
  if (settings() & CGENIE_SET_DOS_ROM) {
    logerror("cgenie DOS enabled\n");
    // Reads at C000 take these bytes directly, so a changed setting swaps the contents only at the
    // next machine start, although cgenie_rom_c000_w obeys it at once.
    std::memcpy(m + 0xc000, m + 0x10000, 0x2000);
  } else {
    logerror("cgenie DOS disabled\n");
    std::memset(m + 0xc000, 0, 0x2000);
  }
  if (settings() & CGENIE_SET_EXT_ROM) {
    logerror("cgenie EXT enabled\n");
    std::memcpy(m + 0xe000, m + 0x12000, 0x1000);
  } else {
    logerror("cgenie EXT disabled\n");
    std::memset(m + 0xe000, 0, 0x1000);
  }
  irq_latch = 0;
}

void cgenie_stop_machine() {
  tape_put_close();
  tape_get_close();
  wd179x_release_drive();
}

int cgenie_rom_id(const char*, const char*) { return 0; }

int cgenie_rom_load() {
  floppy = Floppy{};
  tape = Tape{};
  control = 0, tv_seen = -1, psg_index = 0, port_a = port_b = 0, background = 0;
  uint8_t* m = ram();
  // Fills 4000-FFFF before the program is loaded over it. cgenie_init_machine leaves 4000-BFFF
  // alone, so a program stored there survives it.
  std::memset(m + 0x4000, 0xff, 0xc000);
  // Pattern n is eight rows of the byte n, so 0x1B shows the pixel pairs 00, 01, 10 and 11 side by
  // side.
  for (int n = 0; n < 256; ++n) std::memset(Machine->region_base[2] + 8 * n, n, 8);
  const char* system = Machine->game->name;
  if (OsdFile* f = osd_fopen(system, "newe000.rom", FILEKIND_IMAGE_READ, 0)) {
    logerror("%s found '%s' ROM\n", system, "newe000.rom");
    osd_fgetbytes(f, m + 0x12000, 0x1000);
    osd_frelease(f);
  } else {
    logerror("%s optional ROM image '%s' not found\n", system, "newe000.rom");
  }
  return cmd_load_image(FILEKIND_IMAGE_UPDATE, cgenie_cmd_load);
}

int cgenie_cmd_load(const uint8_t* data, int length) {
  uint8_t* m = ram();
  // The entry address becomes a Z80 jump at 0115, low byte first: 5200 is stored as C3 00 52.
  cmd_walk(data, length,
           {.store =
                [m](int address, uint8_t value) {
                  // Blocks below 4000 are dropped, as they would overwrite the BASIC ROM.
                  if (address > 0x3fff) m[address] = value;
                },
            .transfer =
                [m](uint8_t low, uint8_t high) {
                  // A jump on the ROM's start-up path.
                  m[0x115] = 0xc3, m[0x116] = low, m[0x117] = high;
                },
            .block = [](int count, int address) { logerror("cgenie_cmd_load %d at %04X\n", count, address); }});
  return 0;
}

// --- interrupts ---

int cgenie_periodic_callback() {
  // Bit 7 stays set until the program reads the status, so ticks in between raise nothing more.
  if (irq_latch & 0x80) return intgen_none();
  irq_latch |= 0x80;
  return 0;
}

int cgenie_frame_callback() {
  const int tv = settings() & CGENIE_SET_TV;
  if (tv != tv_seen) {
    tv_seen = tv;
    if (dirtybuffer) std::memset(dirtybuffer, 1, size_t(videoram_size));
    // Only bit 2 is flipped, so the write back restores the latch and redoes the background
    // without touching tape, fonts or graphics mode.
    const int d = control;
    control ^= 0x04;  // so that the background is worked out again
    cgenie_control_port_w(0, d);
  }
  if (floppy.motor_timeout > 0 && --floppy.motor_timeout == 0) wd179x_release_drive();
  return 0;
}

void cgenie_fdc_callback(int event) {
  if (event == WD179X_EVENT_IRQ_CLEAR) {
    irq_latch &= ~0x40;
  } else if (event == WD179X_EVENT_IRQ_SET) {
    // Raises an interrupt only when bit 6 goes from 0 to 1; repeated events before it is cleared
    // do not.
    if (!(irq_latch & 0x40)) cpu_raise_interrupt(0, 0);
    irq_latch |= 0x40;
  }
}

int cgenie_int_status_r(int) {
  const int value = irq_latch;
  irq_latch &= ~0xc0;
  return value;
}

// --- memory ---

void cgenie_ram_w(int offset, int data) {
  uint8_t* p = ram() + 0x4000 + offset;
  // Programs often rewrite the same byte; leaving early keeps that cell from being redrawn.
  if (*p == data) return;
  *p = uint8_t(data);
  if (dirtybuffer && offset < videoram_size) dirtybuffer[offset] = 1;
}

void cgenie_rom_c000_w(int offset, int data) {
  if (!(settings() & CGENIE_SET_DOS_ROM)) ram()[0xc000 + offset] = uint8_t(data);
}

void cgenie_rom_e000_w(int offset, int data) {
  if (!(settings() & CGENIE_SET_EXT_ROM)) ram()[0xe000 + offset] = uint8_t(data);
}

// --- floppy ---

void cgenie_motor_w(int, int d) {
  logerror("cgenie motor_w $%02X\n", d);
  int drive = -1;
  // The highest drive bit wins: 0x05 selects drive 2, and 0x12 selects drive 1 with side 1.
  for (int i = 3; i >= 0 && drive < 0; --i)
    if (d & (1 << i)) drive = i;
  if (drive < 0) return;
  // Has to precede pick(), which passes the stored side on to the controller.
  floppy.side[drive] = (d >> 4) & 1;
  floppy.motor_timeout = kMotorFrames;
  OsdFile* image = pick(drive);
  // The probe flag is still set here, so an image that turns up later is probed on its first
  // select.
  if (!image) return;
  if (image == WD179X_HOST_IMAGE) {
    const uint8_t* rec = ram() + kDriveRecords + 10 * drive;
    if (std::memcmp(rec, floppy.record[drive], 10) == 0) return;
    std::memcpy(floppy.record[drive], rec, 10);
    define_from_record(drive, rec);
    return;
  }
  if (!floppy.probe[drive]) return;
  floppy.probe[drive] = false;
  probe_drive(drive, image);
}

namespace {
bool floppy_on() { return settings() & CGENIE_SET_FLOPPY; }
}  // namespace

int cgenie_fdc_status_r(int offset) { return floppy_on() ? wd179x_status_r(offset) : 0; }
int cgenie_fdc_track_r(int offset) { return floppy_on() ? wd179x_track_r(offset) : 0; }
int cgenie_fdc_sector_r(int offset) { return floppy_on() ? wd179x_sector_r(offset) : 0; }
int cgenie_fdc_data_r(int offset) { return floppy_on() ? wd179x_data_r(offset) : 0; }
void cgenie_fdc_command_w(int offset, int data) {
  if (floppy_on()) wd179x_command_w(offset, data);
}
void cgenie_fdc_track_w(int offset, int data) {
  if (floppy_on()) wd179x_track_w(offset, data);
}
void cgenie_fdc_sector_w(int offset, int data) {
  if (floppy_on()) wd179x_sector_w(offset, data);
}
void cgenie_fdc_data_w(int offset, int data) {
  if (floppy_on()) wd179x_data_w(offset, data);
}

// --- AY ports: two joysticks and their keypads ---

int cgenie_psg_index_r(int) { return psg_index; }
void cgenie_psg_index_w(int, int data) {
  psg_index = data;
  ay8910_0_latch_write(0, data);
}
int cgenie_psg_data_r(int offset) { return ay8910_0_read(offset); }
void cgenie_psg_data_w(int offset, int data) { ay8910_0_data_write(offset, data); }

int cgenie_psg_port_a_r(int) { return 0; }
void cgenie_psg_port_a_w(int, int data) { port_a = data; }
void cgenie_psg_port_b_w(int, int data) { port_b = data; }

int cgenie_psg_port_b_r(int) {
  const int a = port_a;
  if (a >= 0xd0) {
    // The keypad scan: each clear bit 0-5 of port A selects a nibble.
    int data = 0xff;
    // Nibbles of all selected groups are ANDed, so a pressed key shows as 0. With 0xFE in port A
    // only bit 0 is clear, which selects the low half of port 13; holding [3] then returns 0xFE.
    for (int bit = 0; bit < 6; ++bit) {
      if (a & (1 << bit)) continue;
      const int keys = inport_read(13 + bit / 2);
      const int nibble = bit & 1 ? keys >> 4 : keys;
      data &= ~(~nibble & 0x0f);
    }
    return data;
  }
  // The joystick comparison against the value in port A.
  int data = 0;
  // Axis i answers in bit 7 - i whether it lies above port A, so a program finds a position by
  // trying values. With all sticks at 0x60, 0x5F returns 0xF0 and 0x60 returns 0.
  for (int i = 0; i < 4; ++i)
    if (a < inport_read(9 + i)) data |= 0x80 >> i;
  return data;
}

// --- control port ---

int cgenie_control_latch() { return control; }
uint32_t cgenie_background_rgb() { return background; }

void cgenie_control_port_w(int, int d) {
  // Work is done only for bits that differ from the latch, so rewriting the same value has no
  // effect.
  const int changed = d ^ control;
  if (changed & 0x01) {
    if (settings() & CGENIE_SET_TV) {
      tape_put_bit();
    } else {
      dac_level_write(0, d & 1 ? 127 : 0);
    }
  }
  // Must be stored before set_background(), which reads the new latch.
  control = d;
  if (changed & 0xc4) set_background();
  if (changed & 0x18) {
    cgenie_set_font_offsets(d & 0x10 ? 0 : 128, d & 0x08 ? 0 : 128);
    // Only the codes whose font moved are redrawn: bit 4 governs 128-191 and bit 3 governs
    // 192-255.
    if ((changed & 0x18) == 0x18)
      cgenie_mark_dirty_range(128, 255);
    else if (changed & 0x10)
      cgenie_mark_dirty_range(128, 191);
    else
      cgenie_mark_dirty_range(192, 255);
  }
  if (changed & 0x20) {
    cgenie_mark_dirty_range(0, 255);
    cgenie_set_graphics(d & 0x20);
  }
}

int cgenie_control_port_r(int) {
  if (settings() & CGENIE_SET_TV) {
    const int64_t t = cpu_total_cycles();
    const int64_t g = t - tape.last_poll;
    if (g >= kPause) {
      tape_get_close();
      tape.in_timer = 0, tape.shift = 0, tape.in_bits = 0;
    } else {
      // The timer runs on the cycles between polls, and a poll plays at most one cell. The cell
      // length comes from RAM: a 50 at 4312 gives 500 cycles.
      tape.in_timer -= int(g);
      if (tape.in_timer <= 0) {
        tape.in_timer += ram()[0x4312] * 10;
        if (tape.in_bits-- <= 1) {
          // Opening comes first because it resets count, which tape_get_byte uses to choose
          // between leader and file.
          tape_get_open();
          tape_get_byte();
        }
        const bool top = tape.shift & 0x8000;
        tape.shift <<= 1;
        // A cell of 1 flips the input bit and a cell of 0 leaves it, the reverse of how
        // tape_put_bit turns changes into cells.
        if (top) control ^= 0x01;
      }
    }
    tape.last_poll = t;
  }
  return control;
}
