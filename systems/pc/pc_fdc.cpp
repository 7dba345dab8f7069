// Opening the PC's disk images, and the floppy controller's command machine.
#include "systems/pc/pc_fdc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/memory.h"
#include "core/timer.h"
#include "systems/pc/pc_board.h"

PcDisks pc_disks;
PcFdc pc_fdc;


namespace {

PcFdc& fdc = pc_fdc;

enum : int {
  READ_TRACK = 0x02, SPECIFY = 0x03, SENSE_DRIVE = 0x04, WRITE_DATA = 0x05, READ_DATA = 0x06,
  RECALIBRATE = 0x07, SENSE_INTERRUPT = 0x08, WRITE_DELETED = 0x09, READ_ID = 0x0a,
  READ_DELETED = 0x0c, FORMAT_TRACK = 0x0d, SEEK = 0x0f, SCAN_EQUAL = 0x11, VERIFY = 0x16,
  SCAN_LOW = 0x19, SCAN_HIGH = 0x1d,
};

// Checks the command table at compile time. Specify must have no delay, because data_w then starts
// no timer and the command ends with its last byte, without an interrupt.
consteval bool command_table_valid() {
  for (const PcFdcCommand& c : pc_fdc_commands)
    if (c.bytes < 1 || c.bytes > 9 || c.results < 0 || c.results > 7 || c.delay < 0) return false;
  return pc_fdc_commands[READ_DATA].bytes == 9 && pc_fdc_commands[SENSE_INTERRUPT].results == 2 &&
         pc_fdc_commands[SPECIFY].delay == 0;
}
static_assert(command_table_valid());

// The cylinder count is not kept, since offsets need only sectors and heads. The 360 KB and 720 KB
// images differ in nothing else: 40 x 9216 = 368640 and 80 x 9216 = 737280.
struct SizeGeometry {
  int64_t size;
  int sectors, heads;
};
constexpr SizeGeometry size_table[] = {
    {.size = 163840,  .sectors = 8,  .heads = 1},  // 160 KB
    {.size = 184320,  .sectors = 9,  .heads = 1},  // 180 KB
    {.size = 327680,  .sectors = 8,  .heads = 2},  // 320 KB
    {.size = 368640,  .sectors = 9,  .heads = 2},  // 360 KB
    {.size = 737280,  .sectors = 9,  .heads = 2},  // 720 KB
    {.size = 1228800, .sectors = 15, .heads = 2},  // 1.2 MB
    {.size = 1474560, .sectors = 18, .heads = 2},  // 1.44 MB
    {.size = 2949120, .sectors = 36, .heads = 2},  // 2.88 MB
};
// Every size holds 40 or 80 whole cylinders of 512-byte sectors.
static_assert(std::all_of(std::begin(size_table), std::end(size_table), [](const SizeGeometry& g) {
  const int64_t cylinder = 512LL * g.sectors * g.heads;
  return g.size == 40 * cylinder || g.size == 80 * cylinder;
}));

constexpr bool is_invalid(const PcFdcCommand& c) { return c.bytes == 1 && c.results == 1; }

// Looks under the machine's own name first, then under its parent's. The caller must release the
// file; null means that neither had it.
OsdFile* open_image(const std::string& name) {
  const SystemDriver* game = Machine->game;
  OsdFile* f = osd_fopen(game->name, name.c_str(), FILEKIND_IMAGE_UPDATE, 1);
  if (!f && game->cloneof) f = osd_fopen(game->cloneof->name, name.c_str(), FILEKIND_IMAGE_UPDATE, 1);
  return f;
}

void tell(const char* fmt, const std::string& name, int unit) {
  std::printf(fmt, name.c_str(), unit);
  std::fflush(stdout);
}

// A failed seek or read counts as 0, so a file too short for a boot sector yields 0 sectors and is
// refused as unusable.
uint8_t byte_at(OsdFile* f, int offset) {
  uint8_t b = 0;
  if (osd_fseek(f, offset, SEEK_SET) != 0 || osd_fgetbytes(f, &b, 1) != 1) return 0;
  return b;
}

// The geometry of a floppy image of `size` bytes whose byte i is byte(i):
// that of its size in the table (N 2), else its boot sector's N, sectors and
// heads at bytes 12, 24 and 26 when usable; false for neither.
template <typename Byte>
bool floppy_geometry(int64_t size, Byte byte, int* n, int* sectors, int* heads) {
  *n = 2;
  if (pc_floppy_geometry_by_size(size, sectors, heads)) return true;
  *n = byte(12), *sectors = byte(24), *heads = byte(26);
  // Byte 12 is the high half of the boot sector's bytes-per-sector word: 512 (0x0200) gives N = 2,
  // which sector_bytes turns back into 512.
  return pc_floppy_geometry_usable(*n, *sectors, *heads);
}

void open_floppy(int d, const std::string& name) {
  OsdFile* f = open_image(name);
  if (!f) {
    tell("%s: cannot be opened, floppy drive %d left empty\n", name, d);
    return;
  }
  PcDrive& drive = fdc.drive[d];
  const int64_t size = std::max(osd_flength(f), 0);
  int sectors = 0, heads = 0, n = 0;
  if (!floppy_geometry(size, [f](int i) { return byte_at(f, i); }, &n, &sectors, &heads)) {
    // The drive has not taken the file yet, so it is released here; the drive's record is filled
    // in only once the geometry is known.
    osd_frelease(f);
    tell("%s: no floppy geometry of its size or boot sector, floppy drive %d left empty\n", name, d);
    return;
  }
  drive.heads = heads, drive.sectors = sectors, drive.n = n;
  pc_disks.floppy[d] = f;
  pc_disks.floppy_size[d] = size;
}

// Bytes of a sector of size code N: N x 256, and 128 for N = 0.
int64_t sector_bytes(int n) { return n ? int64_t(n) * 256 : 128; }

int64_t sector_offset(const PcDrive& d, int cylinder, int head, int sector) {
  // Sectors count from 1, and the heads of a cylinder lie one after the other. On a 360 KB image
  // cylinder 1, head 1, sector 3 is ((1 x 2 + 1) x 9 + 2) x 512 = 14848.
  return ((int64_t(cylinder) * d.heads + head) * d.sectors + sector - 1) * sector_bytes(d.n);
}

// --- the execution phase ---

int drive_number() { return fdc.selected & 3; }
OsdFile* image() { return pc_disks.floppy[drive_number()]; }
int64_t image_size() { return pc_disks.floppy_size[drive_number()]; }

// Tests the high copy of channel 2's mask bit; offset 10 of the DMA controller sets both copies.
bool channel2_masked() { return pc_board.dma.mask & 0x40; }

void transfer_done() {
  // Drops channel 2's request (0x40) and reports its terminal count (0x04), as the DMA status
  // register shows them.
  pc_board.dma.status = uint8_t((pc_board.dma.status & ~0x40) | 0x04);
}

// The sector length of a transfer, from the command's N; never more than the buffer.
int sector_length() { return int(std::min<int64_t>(sector_bytes(fdc.command[5]), PC_SECTOR_BUFFER)); }

// After a sector: the next one, or in multi-track mode sector 1 of head 1
// after the last of head 0; false at the end of the track.
bool next_sector(PcDrive& d, int length) {
  d.offset += length;
  d.sector += 1;
  if (d.sector <= d.sectors) return true;
  if ((fdc.command[0] & 0x80) && d.head == 0) {
    d.sector = 1;
    d.head = 1;
    // Worked out afresh from the drive's geometry, because the offset so far advanced by the
    // command's sector length, which may differ from the image's.
    d.offset = sector_offset(d, d.cylinder, d.head, d.sector);
    return true;
  }
  return false;
}

void read_transfer(PcDrive& d) {
  if (channel2_masked()) return;
  if (OsdFile* f = image()) {
    const int length = sector_length();
    const bool to_memory = pc_board.dma.transfer_type[2] == 1;
    for (;;) {
      pc_image_read(f, image_size(), d.offset, fdc.buffer, length);
      bool terminal = false;
      for (int i = 0; i < length && !terminal; ++i) {
        // With any other transfer type the bytes are not stored, but address and count still
        // advance, as a verify needs.
        if (to_memory) bus20_write_byte(int(pc_dma_bus_address(2)), fdc.buffer[i]);
        terminal = pc_dma_step(2);
      }
      // next_sector comes first so that it runs even at the terminal count: reading just sector 3
      // leaves 4 as the sector in the result bytes.
      if (!next_sector(d, length) || terminal) break;
    }
  }
  transfer_done();
}

void write_transfer(PcDrive& d) {
  if (channel2_masked()) return;
  if (OsdFile* f = image()) {
    const int length = sector_length();
    const bool from_memory = pc_board.dma.transfer_type[2] == 2;
    for (;;) {
      bool terminal = false;
      int i = 0;
      for (; i < length && !terminal; ++i) {
        if (from_memory) fdc.buffer[i] = uint8_t(bus20_read_byte(int(pc_dma_bus_address(2))));
        terminal = pc_dma_step(2);
      }
      // Only the bytes fetched are written: a channel count of 99 ends the loop with i = 100, and
      // the rest of that sector in the image stays as it was.
      pc_image_write(f, image_size(), d.offset, fdc.buffer, i);
      if (!next_sector(d, length) || terminal) break;
    }
  }
  transfer_done();
}

void format_transfer(PcDrive& d) {
  d.head = fdc.command[1] >> 2 & 1;
  // The format command redefines the drive's geometry, and later sector offsets are computed from
  // it.
  d.n = fdc.command[2], d.sectors = fdc.command[3], d.gap = fdc.command[4], d.filler = fdc.command[5];
  if (channel2_masked()) return;
  if (OsdFile* f = image()) {
    const int length = int(std::min<int64_t>(sector_bytes(d.n), PC_SECTOR_BUFFER));
    std::memset(fdc.buffer, d.filler, size_t(length));
    bool terminal = false;
    for (int k = 0; k < d.sectors && !terminal; ++k) {
      // The place in the image follows the loop count; the ID bytes fetched below do not affect
      // it.
      d.offset = sector_offset(d, d.cylinder, d.head, k + 1);
      for (int b = FDC_C; b <= FDC_N && !terminal; ++b) {
        fdc.results[b] = uint8_t(bus20_read_byte(int(pc_dma_bus_address(2))));
        terminal = pc_dma_step(2, true);
      }
      // Comes after the ID bytes without a test of the terminal count, since that count falls on
      // the last sector's ID: 9 sectors need 36 bytes, so a count of 35 runs out in the ninth,
      // which must still be filled.
      pc_image_write(f, image_size(), d.offset, fdc.buffer, length);
    }
  }
  transfer_done();
}

void execute(int) {
  const int code = fdc.command[0] & 0x1f;
  const PcFdcCommand& c = pc_fdc_commands[code];
  PcDrive& d = fdc.drive[drive_number()];
  uint8_t* r = fdc.results;
  fdc.msr |= 0x80;
  fdc.result_count = c.results;
  // Sense drive status returns ST3 alone; the other commands hand out their results from ST0 on.
  fdc.result_pointer = code == SENSE_DRIVE ? FDC_ST3 : FDC_ST0;
  // Bit 6 says that the controller has bytes for the program and bit 4 that the command is not
  // over; with bit 7 a program sees 0xD0 set while results wait.
  if (fdc.result_count)
    fdc.msr |= 0x50;
  else
    fdc.msr &= 0xaf;
  // Forgotten, not discarded, because this runs from the very one-shot that the member holds.
  fdc.timer.forget();
  pc_pic_request(6);
  switch (code) {
    case READ_TRACK:
    case VERIFY:
      r[FDC_ST0] &= 0x3f, r[FDC_ST1] = 0;
      break;
    case SENSE_DRIVE:
      // Head in bit 2, drive in bits 0-1 and track 0 in bit 4: drive 1 with head 1 on cylinder 0
      // and a clear status gives 0x15.
      r[FDC_ST3] = uint8_t(d.head << 2 | drive_number() | (d.status & 0x08) | (d.cylinder == 0 ? 0x10 : 0) |
                           (d.status & 0xe0));
      break;
    case WRITE_DATA:
    case WRITE_DELETED:
    case READ_DATA:
    case READ_DELETED: {
      r[FDC_ST0] &= 0x3f, r[FDC_ST1] = r[FDC_ST2] = 0;
      d.head = fdc.command[1] >> 2 & 1;
      d.sector = fdc.command[4];
      // The cylinder is where the last seek or recalibrate left the drive, not the one in the
      // command bytes, so a program must seek first.
      d.offset = sector_offset(d, d.cylinder, d.head, d.sector);
      if (code == READ_DATA || code == READ_DELETED)
        read_transfer(d);
      else
        write_transfer(d);
      break;
    }
    case RECALIBRATE:
      r[FDC_ST0] &= 0x3f;
      d.cylinder = 0;
      break;
    // The second result byte of this command is the present cylinder, passed in the slot of ST1.
    case SENSE_INTERRUPT: r[FDC_ST1] = uint8_t(d.cylinder); break;
    case READ_ID:
      r[FDC_ST0] &= 0x3f, r[FDC_ST1] = r[FDC_ST2] = 0;
      break;
    case FORMAT_TRACK:
      r[FDC_ST0] &= 0x3f, r[FDC_ST1] = r[FDC_ST2] = 0;
      format_transfer(d);
      break;
    case SEEK:
      r[FDC_ST1] = 0, r[FDC_ST0] &= 0x3f;
      d.head = fdc.command[1] >> 2 & 1;
      d.cylinder = fdc.command[2];
      d.offset = sector_offset(d, d.cylinder, d.head, 1);
      r[FDC_ST0] |= image() ? 0x10 : 0x08;
      break;
    case SCAN_EQUAL:
    case SCAN_LOW:
    case SCAN_HIGH:
      r[FDC_ST0] &= 0x3f, r[FDC_ST1] = 0, r[FDC_ST2] |= 0x08;
      break;
    default: break;
  }
  // An empty drive is not ready; sense interrupt status only reports what the
  // last command left (after a reset 0xC0, which the BIOS needs to see even
  // with no disk in drive 0).
  // A command that moves data also ends abnormally (bit 6), so that an empty
  // drive's read is never taken for a good one.
  if (code == SENSE_INTERRUPT) return;
  if (!image()) r[FDC_ST0] |= c.results == 7 ? 0x48 : 0x08;
  {
    // The position after the transfer; commands with fewer results never hand these bytes out.
    r[FDC_C] = uint8_t(d.cylinder), r[FDC_H] = uint8_t(d.head), r[FDC_R] = uint8_t(d.sector);
    r[FDC_N] = fdc.command[5];
  }
}

// Ends a reset: the BIOS waits for this interrupt and then asks for its cause with sense interrupt
// status.
void leave_reset(int) {
  fdc.timer.forget();
  pc_pic_request(6);
}

void data_w(int data) {
  // Nothing more expected means that this byte opens a command; its low five bits choose the table
  // row, and the higher ones are options such as multi-track.
  if (fdc.expected == 0) {
    const PcFdcCommand& c = pc_fdc_commands[data & 0x1f];
    fdc.expected = c.bytes;
    fdc.delay = c.delay;
    fdc.write_pointer = 0;
    // Sense interrupt must find the ST0 of the command before it, so only other commands start it
    // afresh.
    if ((data & 0x1f) != SENSE_INTERRUPT) fdc.results[FDC_ST0] = is_invalid(c) ? 0x80 : 0;
    if ((data & 0x1f) == READ_DATA) fdc.results[FDC_ST1] = fdc.results[FDC_ST2] = 0;
  }
  fdc.command[fdc.write_pointer & 15] = uint8_t(data);
  fdc.write_pointer += 1;
  fdc.msr = uint8_t((fdc.msr | 0x80) & 0xaf);
  if (--fdc.expected == 0 && fdc.delay > 0) {
    // Bit 7 goes off until execute runs, so a polling program neither writes nor reads meanwhile.
    // A read data command shows 0x80 between its nine bytes, 0x50 while it waits, 0xD0 for seven
    // results, then 0x80 again.
    fdc.msr = uint8_t((fdc.msr & 0x7f) | 0x50);
    fdc.timer.discard();
    fdc.timer.take(timer_add_oneshot(fdc.delay, 0, execute));
  }
}

int data_r() {
  // Without results waiting, a read gives 0 and changes nothing.
  if (fdc.result_count == 0) return 0;
  const int value = fdc.results[fdc.result_pointer & 7];
  fdc.result_pointer += 1;
  if (--fdc.result_count == 0) fdc.msr = uint8_t((fdc.msr & 0x2f) | 0x80);
  return value;
}

void digital_output_w(int data) {
  // Bit 2 going from 0 to 1 releases the reset; this has to be tested before not_reset takes its
  // new value.
  if (!fdc.not_reset && (data & 0x04)) {
    // Commands and the reset share one timer, so a command still waiting for its turn is dropped
    // here.
    fdc.timer.discard();
    fdc.timer.take(timer_add_oneshot(0.001, 0, leave_reset));
  }
  fdc.selected = data & 3;
  fdc.not_reset = data >> 2 & 1;
  fdc.dma_enable = data >> 3 & 1;
  fdc.motors = data >> 4 & 0x0f;
  if (data & 0x04) {
    fdc.msr = uint8_t((data & 0x08) ? fdc.msr & ~0x10 : fdc.msr | 0x10);
  } else {
    fdc.msr = 0x80;
    std::memset(fdc.results, 0, sizeof fdc.results);
    fdc.write_pointer = fdc.expected = 0;
    fdc.result_pointer = fdc.result_count = 0;
    // Left for the sense interrupt that follows the reset. The drives keep their cylinders and
    // geometry.
    fdc.results[FDC_ST0] = 0xc0;
    pc_board.dma.status &= uint8_t(~0x44);
  }
}

}  // namespace

bool pc_floppy_geometry_by_size(int64_t size, int* sectors, int* heads) {
  for (const SizeGeometry& g : size_table)
    if (g.size == size) {
      *sectors = g.sectors, *heads = g.heads;
      return true;
    }
  return false;
}

bool pc_floppy_geometry_usable(int n, int sectors, int heads) {
  // Zeros, as a blank boot sector gives, are refused: a drive without sectors or heads would have
  // no usable offsets.
  return n >= 0 && n <= 6 && sectors >= 1 && sectors <= 63 && heads >= 1 && heads <= 2;
}

// An empty text means that the image fits. It applies the same geometry rule as open_floppy, so
// the two agree on an image.
std::string pc_floppy_problem(const ImageStart& image) {
  int n = 0, sectors = 0, heads = 0;
  // Bytes beyond the part at hand count as 0, as they do in byte_at.
  const auto at = [&](int i) { return size_t(i) < image.count ? int(image.bytes[i]) : 0; };
  if (floppy_geometry(int64_t(image.length), at, &n, &sectors, &heads)) return "";
  return "not a PC floppy (no floppy geometry of its size, " + image_bytes_text(image.length) +
         ", or of its boot sector)";
}

void pc_image_read(OsdFile* f, int64_t size, int64_t offset, uint8_t* to, int length) {
  // Cleared first, so whatever the file cannot supply reads as zeros: 512 bytes at offset 512 of a
  // 1000-byte image give 488 from the file and 24 zeros.
  std::memset(to, 0, size_t(length));
  if (offset < 0 || offset >= size) return;
  const int n = int(std::min<int64_t>(length, size - offset));
  if (osd_fseek(f, int(offset), SEEK_SET) == 0) osd_fgetbytes(f, to, n);
}

void pc_image_write(OsdFile* f, int64_t size, int64_t offset, const uint8_t* from, int length) {
  // Writes never lengthen an image: one that starts outside it is dropped, and one that crosses
  // its end is cut there.
  if (offset < 0 || offset >= size || length <= 0) return;
  const int n = int(std::min<int64_t>(length, size - offset));
  if (osd_fseek(f, int(offset), SEEK_SET) == 0 && osd_fputbytes(f, from, n) != n)
    logerror("PC disk: write of %d bytes at %lld failed\n", n, static_cast<long long>(offset));
}

void pc_disk_image_open() {
  const SystemDriver* game = Machine->game;
  for (int d = 0; d < game->floppy_drives && d < PC_FLOPPIES; ++d) {
    const std::string& name = run_options.floppy_names[d];
    // A drive that already holds an image keeps it, so a repeated call fills only the empty ones.
    if (!name.empty() && !pc_disks.floppy[d]) open_floppy(d, name);
  }
  for (int h = 0; h < game->hard_disks && h < PC_HARD_DISKS; ++h) {
    const std::string& name = run_options.hard_disk_names[h];
    if (name.empty() || pc_disks.hard_disk[h]) continue;
    OsdFile* f = open_image(name);
    if (!f) {
      tell("%s: cannot be opened, hard disk %d left empty\n", name, h);
      continue;
    }
    pc_disks.hard_disk[h] = f;
    // A hard disk image is accepted at any size; no geometry is looked for here.
    pc_disks.hard_disk_size[h] = std::max(osd_flength(f), 0);
  }
}

void pc_disk_image_close() {
  for (OsdFile*& f : pc_disks.floppy) {
    if (f) osd_frelease(f);
    // Null marks the drive as empty again, so no later access uses the released file and
    // pc_disk_image_open can fill it anew.
    f = nullptr;
  }
  for (OsdFile*& f : pc_disks.hard_disk) {
    if (f) osd_frelease(f);
    f = nullptr;
  }
}

void pc_fdc_port_w(int offset, int data) {
  if (offset == 2)
    digital_output_w(data & 0xff);
  else if (offset == 5)
    data_w(data & 0xff);
}

// Reading the status at offset 4 changes nothing, while each read at offset 5 uses up a result
// byte.
int pc_fdc_port_r(int offset) {
  switch (offset) {
    case 4: return fdc.msr;
    case 5: return data_r();
    case 7: return 0;
    default: return 0xff;
  }
}
