// TRS-80 Model I machine: the /CMD program loader, the interrupt latch (the
// 40 Hz timer in bit 7, the floppy controller in bit 6), the drive select
// with its one-time geometry probe, the controller's register wrappers and
// the keyboard matrix.
#include <cstdio>
#include <cstring>
#include <string>

#include "chips/wd179x.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/interrupts.h"
#include "input/inptport.h"
#include "systems/trs80/cmd_file.h"
#include "systems/trs80/trs80.h"
#include "ui/ui.h"

namespace {

// Each accepted drive select restarts this count and trs80_frame_callback runs it down, so a
// program that keeps selecting keeps the drive open.
constexpr int kMotorFrames = 300;  // frames a selected drive stays open
constexpr int kSectorLength = 256;
constexpr int kMaxSectors = WD179X_BUFFER_SIZE / kSectorLength;

// Drive state shared by the select port, the frame callback and the probe. trs80_rom_load resets
// the whole struct.
struct Floppy {
  int selected = 0;
  int side[WD179X_DRIVES] = {};
  int motor_timeout = 0;
  bool probe = false;  // the geometry is probed at the first select that finds an image
};

// Pending interrupt causes. The timer and controller callbacks set bits here, and reading the
// status port clears both.
int irq_latch = 0;
Floppy floppy;

int settings() { return inport_read(0); }

// Makes `drive` the controller's current drive, on the side last selected for it. Calling it for
// another drive moves the selection, so callers must pick the wanted drive again afterwards.
OsdFile* pick(int drive) {
  const std::string& name = run_options.floppy_names[drive];
  return wd179x_pick_drive(drive, floppy.side[drive], trs80_fdc_callback, name.c_str());
}

// Null and the host-drive marker fail before any file call, and a short read counts as failure, so
// `buffer` is complete whenever this returns true.
bool read_at(OsdFile* f, int offset, uint8_t* buffer, int length) {
  return f && f != WD179X_HOST_IMAGE && osd_fseek(f, offset, SEEK_SET) == 0 && osd_fgetbytes(f, buffer, length) == length;
}

// The geometry an entry of the drive table gives.
Trs80Geometry geometry_of_entry(const uint8_t* entry) {
  // Entry byte 3 is the highest track number and byte 4 counts the sectors of both sides together.
  // With byte 3 = 39, byte 4 = 36 and bit 6 of byte 7 set, the result is 40 tracks, 2 sides and 18
  // sectors.
  Trs80Geometry g;
  g.tracks = entry[3] + 1;
  g.sides = (entry[7] & 0x40) ? 2 : 1;
  g.sectors = entry[4] / g.sides;
  return g;
}

bool starts_like_a_directory(const uint8_t* head) { return head[0] == 0x00 && head[1] == 0xfe; }

// Finds the geometry of drive `drive` from the drive table in its image's
// third sector (an image that starts like a directory's GAT) or from the
// sector map of a sector-map image.
void probe_drive(int drive) {
  OsdFile* image = pick(drive);
  if (!image) return;
  uint8_t head[2] = {};
  Trs80Geometry g;
  int dir_sector = 0, dir_length = 0;
  if (image == WD179X_HOST_IMAGE) {
    logerror("trs80 drive %d is a host drive: its drive table is not read\n", drive);
    return;
  }
  if (read_at(image, 0, head, 2) && starts_like_a_directory(head)) {
    uint8_t entry[16];
    // Entries are 16 bytes each from offset 512, so drive 1's is at 528. Drive n's entry is taken
    // from drive n's own image.
    if (!read_at(image, 512 + 16 * drive, entry, 16)) {
      logerror("trs80 drive %d: no drive table entry\n", drive);
      return;
    }
    g = geometry_of_entry(entry);
    dir_sector = entry[0] * entry[5] * 5;
    dir_length = entry[9] * 5;
  } else {
    // Values still at -1 after the map is read become counts of 0, which trs80_geometry_ok
    // refuses.
    int track = -1, side = -1, sector = -1;
    wd179x_read_sector_map(drive, &track, &side, &sector);
    // The map gives the highest numbers found; sectors count from 0.
    g = {track + 1, side + 1, sector + 1};
  }
  if (!trs80_geometry_ok(g)) {
    std::printf("trs80: drive %d: a geometry of %d tracks, %d sides, %d sectors is refused\n", drive, g.tracks,
                g.sides, g.sectors);
    std::fflush(stdout);
    return;
  }
  wd179x_define_geometry(drive, g.tracks, g.sides, g.sectors, kSectorLength, dir_sector, dir_length, 0);
}

}  // namespace

bool trs80_geometry_ok(const Trs80Geometry& g) {
  // The sector limit is the number of 256-byte sectors that fit in the controller's buffer. A
  // table entry with highest track 255 gives 256 tracks and is refused.
  return g.tracks >= 1 && g.tracks <= 255 && g.sides >= 1 && g.sides <= 2 && g.sectors >= 1 &&
         g.sectors <= kMaxSectors;
}

std::string trs80_disk_problem(const ImageStart& image) {
  Trs80Geometry g;
  if (image.count >= 2 && starts_like_a_directory(image.bytes)) {
    const size_t at = 512 + 16 * size_t(image.position);
    // The whole entry must lie within the bytes supplied: position 3 starts at 560 and needs at
    // least 576.
    if (image.count < at + 16)
      return "not a TRS-80 disk (it ends before the drive table entry of drive " + std::to_string(image.position) +
             ")";
    g = geometry_of_entry(image.bytes + at);
  } else {
    int track = 0, side = 0, sector = 0;
    wd179x_sector_map_extent(image.bytes, int(image.count), &track, &side, &sector);
    g = {track + 1, side + 1, sector + 1};
  }
  if (trs80_geometry_ok(g)) return "";
  char text[120];
  std::snprintf(text, sizeof text, "not a TRS-80 disk (a geometry of %d tracks, %d sides, %d sectors)", g.tracks,
                g.sides, g.sectors);
  return text;
}

// --- machine ---

void trs80_init_machine() {
  wd179x_setup(1);
  // Arms the probe. trs80_rom_load resets this flag to false, so a load after this point would
  // leave the geometry unprobed.
  floppy.probe = true;
  irq_latch = 0;
}

void trs80_stop_machine() {
  // Closing the recording also pads and writes its last partial byte, which would otherwise be
  // lost.
  trs80_tape_put_close();
  trs80_tape_get_close();
  wd179x_release_drive();
}

int trs80_rom_id(const char*, const char*) { return 0; }

int trs80_rom_load() {
  floppy = Floppy{};
  trs80_tape_reset();
  return cmd_load_image(FILEKIND_IMAGE_READ, trs80_cmd_load);
}

int trs80_cmd_load(const uint8_t* data, int length) {
  uint8_t* ram = Machine->region_base[0];
  // RAM as the Level II ROM's cold start leaves it.
  std::memcpy(ram + 0x4000, ram + 0x06d2, 54);
  // The fills adjoin: 54 bytes from 0x4000 end at 0x4035, and these 39 zeros run from 0x4036 to
  // 0x405C.
  std::memset(ram + 0x4036, 0, 39);
  std::memcpy(ram + 0x4080, ram + 0x18f7, 39);
  ram[0x41e5] = 0x3a, ram[0x41e6] = 0x00, ram[0x41e7] = 0x2c;
  // Stores the address 0x41E8, low byte first. The cassette code reads its tape file name from
  // that same address.
  ram[0x40a7] = 0xe8, ram[0x40a8] = 0x41;
  // 28 three-byte jumps to 0x012D fill 0x4152-0x41A5. The next loop puts 21 returns, each padded
  // with two zeros, at 0x41A6-0x41E4.
  for (int i = 0; i < 28; ++i) ram[0x4152 + 3 * i] = 0xc3, ram[0x4153 + 3 * i] = 0x2d, ram[0x4154 + 3 * i] = 0x01;
  for (int i = 0; i < 21; ++i) ram[0x41a6 + 3 * i] = 0xc9, ram[0x41a7 + 3 * i] = 0x00, ram[0x41a8 + 3 * i] = 0x00;

  cmd_walk(data, length,
           {.store =
                [ram](int address, uint8_t value) {
                  if (address >= 0x3c00) ram[address] = value;  // ROM and the I/O area are skipped
                },
            .transfer =
                [ram](uint8_t low, uint8_t high) {
                  // The operand of the ROM's jump at 2: a reset starts the program.
                  ram[3] = low, ram[4] = high;
                  wd179x_setup(0);
                },
            .block = {}});
  return 0;
}

// --- interrupts ---

int trs80_periodic_callback() {
  // A tick that arrives while the previous one is still unread is merged into it, so ticks never
  // queue up.
  if (irq_latch & TRS80_IRQ_TIMER) return intgen_none();
  irq_latch |= TRS80_IRQ_TIMER;
  return 0;
}

int trs80_frame_callback() {
  // The drive is released once, on the step from 1 to 0. A count already at 0 stays there until
  // the next select.
  if (floppy.motor_timeout > 0 && --floppy.motor_timeout == 0) wd179x_release_drive();
  return 0;
}

void trs80_fdc_callback(int event) {
  if (event == WD179X_EVENT_IRQ_CLEAR) {
    irq_latch &= ~TRS80_IRQ_FDC;
  } else if (event == WD179X_EVENT_IRQ_SET) {
    // The line is driven only when the bit goes from clear to set. Repeated set events raise no
    // further interrupt until a status read or a clear event resets the bit.
    if (!(irq_latch & TRS80_IRQ_FDC)) cpu_drive_irq_line(0, 0, LINE_STATE_HOLD);
    irq_latch |= TRS80_IRQ_FDC;
  }
}

int trs80_irq_status_r(int) {
  // The value is copied before the bits are cleared, so the reader sees each cause once.
  // trs80_irq_latch looks without clearing.
  const int value = irq_latch;
  irq_latch &= ~(TRS80_IRQ_TIMER | TRS80_IRQ_FDC);
  return value;
}

int trs80_irq_latch() { return irq_latch; }

void trs80_irq_mask_w(int, int) {}

int trs80_printer_r(int) { return 0; }
void trs80_printer_w(int, int) {}
int trs80_port_unmapped_r(int) { return 0xff; }

// --- floppy ---

void trs80_motor_w(int, int d) {
  logerror("trs80 motor_w $%02X\n", d);
  int drive = 0, side = 0;
  // Codes 1, 2, 4 and 8 select drives 0-3 on side 0. Adding 8 to one of the first three selects
  // side 1, so 10 is drive 1, side 1. Other values leave the side, the timeout and the current
  // drive as they were.
  switch (d) {
    case 1: drive = 0; break;
    case 2: drive = 1; break;
    case 4: drive = 2; break;
    case 8: drive = 3; break;
    case 9: drive = 0, side = 1; break;
    case 10: drive = 1, side = 1; break;
    case 12: drive = 2, side = 1; break;
    default: return;
  }
  floppy.side[drive] = side;
  floppy.selected = drive;
  floppy.motor_timeout = kMotorFrames;
  OsdFile* image = pick(drive);
  // The probe stays armed until a select finds an image, so selecting an empty drive does not use
  // it up.
  if (!image || !floppy.probe) return;
  floppy.probe = false;
  if (image == WD179X_HOST_IMAGE) return;
  for (int i = 0; i < WD179X_DRIVES; ++i) probe_drive(i);
  // The probe loop has picked each drive in turn and ends on the last one, so the requested drive
  // is picked again.
  pick(drive);
}

// With the floppy setting off the status reads 0, while the other registers still reach the
// controller.
int trs80_fdc_status_r(int offset) { return settings() & TRS80_SET_FLOPPY ? wd179x_status_r(offset) : 0; }
int trs80_fdc_track_r(int offset) { return wd179x_track_r(offset); }
int trs80_fdc_sector_r(int offset) { return wd179x_sector_r(offset); }
int trs80_fdc_data_r(int offset) { return wd179x_data_r(offset); }
void trs80_fdc_command_w(int offset, int data) { wd179x_command_w(offset, data); }
void trs80_fdc_track_w(int offset, int data) { wd179x_track_w(offset, data); }
void trs80_fdc_sector_w(int offset, int data) { wd179x_sector_w(offset, data); }
void trs80_fdc_data_w(int offset, int data) { wd179x_data_w(offset, data); }

// --- keyboard ---

int trs80_key_matrix_r(int offset) {
  // While a menu or on-screen display is open, the guest sees no keys held.
  if (ui_setup_is_open() || ui_osd_is_open()) return 0;
  int data = 0;
  // Each set address bit selects one row, and the selected rows are ORed. Offset 0x03 merges ports
  // 1 and 2, 0xFF tests the whole keyboard at once, and 0 reads as no key.
  for (int b = 0; b < 8; ++b)
    if (offset & (1 << b)) data |= inport_read(1 + b);
  return data;
}
