// The EXDOS card: a WD179x at ports 10h-13h (again at 14h-17h) and the card
// register at 18h/1Ch, which selects drive and side on writes and shows the
// controller's request lines on reads (bit 1 interrupt, bit 7 data).
//
// Every drive the card selects is the host's first floppy unit ("fd0.dsk");
// while no option configures that unit the drives answer not ready.
#include "chips/wd179x.h"
#include "core/errorlog.h"
#include "core/host/floppy.h"
#include "systems/enterp/enterp.h"

namespace {

constexpr uint8_t CARD_IRQ = 0x02, CARD_DRQ = 0x80;

struct Card {
  uint8_t status = 0;
  int drive = 0, side = 0;
};
Card card;

using FdcRead = int (*)(int);
using FdcWrite = void (*)(int, int);
constexpr FdcRead fdc_read[4] = {wd179x_status_r, wd179x_track_r, wd179x_sector_r, wd179x_data_r};
constexpr FdcWrite fdc_write[4] = {wd179x_command_w, wd179x_track_w, wd179x_sector_w, wd179x_data_w};

}  // namespace

int exdos_fdc_r(int offset) { return fdc_read[offset & 3](0); }

void exdos_fdc_w(int offset, int data) { fdc_write[offset & 3](0, data); }

void exdos_fdc_callback(int event) {
  switch (event) {
    case WD179X_EVENT_IRQ_CLEAR: card.status &= uint8_t(~CARD_IRQ); break;
    case WD179X_EVENT_IRQ_SET: card.status |= CARD_IRQ; break;
    case WD179X_EVENT_DRQ_CLEAR: card.status &= uint8_t(~CARD_DRQ); break;
    case WD179X_EVENT_DRQ_SET: card.status |= CARD_DRQ; break;
    default: break;
  }
}

void exdos_card_w(int, int data) {
  int drive = 0;
  while (drive < 4 && !(data & (1 << drive))) ++drive;
  card.drive = drive < 4 ? drive : 0;
  card.side = (data >> 4) & 1;
  if (errorlog) logerror("exdos card w: %02x\r\n", data & 0xff);
  // Without a configured host unit the name would open a plain file of that
  // name: the drive is left empty (not ready) instead.
  const char* name = osd_pcfloppy_unit_configured(0) ? "fd0.dsk" : "";
  wd179x_pick_drive(card.drive, card.side, exdos_fdc_callback, name);
}

int exdos_card_r(int) {
  if (errorlog) logerror("EXDOS CARD R\r\n");
  return card.status;
}

void exdos_clear() { card = Card{}; }
int exdos_drive() { return card.drive; }
int exdos_side() { return card.side; }
