// The TI disk controller card: the DSR window with the WD179x's inverted
// registers, the card's CRU bits (card on, hold, drive and side select) and
// the controller's request flags.
#include "systems/ti99/ti99_disk.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "chips/wd179x.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "cpu/tms9900/tms9900.h"
#include "systems/ti99/ti99_4x.h"

Ti99DiskCard ti99_disk;

namespace {

constexpr int kDsrRom = 0x4000;  // the card's ROM in region 0
constexpr int kGeometryDrives = 2;

Ti99DiskCard& card = ti99_disk;

void wait() { tms9900_cycles_left -= TI99_WAIT_STATES; }

void pick(int drive) {
  const std::string& name = run_options.floppy_names[drive];
  OsdFile* image = wd179x_pick_drive(drive, card.side, ti99_fdc_callback, name.c_str());
  // A drive whose image cannot be opened stays empty (not ready); the user
  // hears of it once.
  if (!image && !name.empty() && !card.told[drive]) {
    card.told[drive] = 1;
    std::printf("%s: cannot be opened, disk drive %d left empty\n", name.c_str(), drive + 1);
    std::fflush(stdout);
  }
}

}  // namespace

void ti99_disk_init() {
  card = Ti99DiskCard{};
  wd179x_setup(1);
  for (int d = 0; d < kGeometryDrives; d++) {
    wd179x_define_geometry(d, 40, 1, 9, 256, 0, 0, 0);
    wd179x_set_density(d, WD179X_DENSITY_FM);
  }
}

void ti99_disk_stop() { wd179x_release_drive(); }

int ti99_disk_dsr_r(int offset) {
  wait();
  if (!card.card_on) return 0;
  int value;
  switch (offset) {
    case 0x1ff0: value = wd179x_status_r(0); break;
    case 0x1ff2: value = wd179x_track_r(0); break;
    case 0x1ff4: value = wd179x_sector_r(0); break;
    case 0x1ff6: value = wd179x_data_r(0); break;
    default: {
      uint16_t word;
      std::memcpy(&word, Machine->region_base[0] + kDsrRom + (offset & 0x1ffe), 2);
      return word;
    }
  }
  return (~value & 0xff) << 8;
}

void ti99_disk_dsr_w(int offset, int data) {
  wait();
  if (!card.card_on || !ti99_high_byte_written(data)) return;
  const int value = ~(data >> 8) & 0xff;
  switch (offset) {
    case 0x1ff8: wd179x_command_w(0, value); break;
    case 0x1ffa: wd179x_track_w(0, value); break;
    case 0x1ffc: wd179x_sector_w(0, value); break;
    case 0x1ffe: wd179x_data_w(0, value); break;
    default: break;
  }
}

int ti99_disk_cru_r(int) { return 0x40; }

void ti99_disk_rom_w(int, int data) { card.card_on = data & 1; }

// The hold flag would stop a CPU while the controller has no request
// pending; it is kept, but this machine's TMS9900 is never held.
void ti99_disk_hold_w(int, int data) { card.hold = data & 1; }

void ti99_disk_drive_select_w(int offset, int data) {
  const int drive = offset;
  if (drive < 0 || drive >= TI99_DISK_DRIVES) return;
  if (data & 1) {
    if (card.drive == drive) return;
    card.drive = drive;
    pick(drive);
  } else if (card.drive == drive) {
    card.drive = -1;
  }
}

void ti99_disk_side_w(int, int data) {
  card.side = data & 1;
  if (card.drive >= 0) pick(card.drive);
}

void ti99_fdc_callback(int event) {
  switch (event) {
    case WD179X_EVENT_IRQ_CLEAR: card.irq = 0; break;
    case WD179X_EVENT_IRQ_SET: card.irq = 1; break;
    case WD179X_EVENT_DRQ_CLEAR: card.drq = 0; break;
    case WD179X_EVENT_DRQ_SET: card.drq = 1; break;
    default: break;
  }
}
