// ANTIC's registers and its display-list step.
#include "systems/atari/antic.h"

#include "core/memory.h"
#include "core/timer.h"
#include "systems/atari/antic_modes.h"
#include "systems/atari/atari_video.h"

// Holds the display processor's state, decodes the CPU's reads and writes of its registers, and
// once per scan line decides what that line shows. A register write mostly just stores a value;
// the line step picks it up when it fetches the next instruction. That step selects a renderer and
// sets rows_left, and the renderers count rows_left down, so a new instruction is fetched only
// once the current row has run out. The global antic carries everything between the two.
AnticState antic;

namespace {

inline int read(int address) { return bus16_read_byte(address & 0xffff); }

void set_dlist(int address) {
  antic.dlist_page = address & 0xfc00;
  antic.dlist_offset = address & 0x03ff;
}

int dlist_byte() {
  const int b = read(antic.dlist_page + antic.dlist_offset);
  // Only the offset advances: after 0x3ff comes 0 in the same 1 KB page.
  antic.dlist_offset = (antic.dlist_offset + 1) & 0x03ff;
  return b;
}

// CPU 0 waits for the end of the line.
void wsync() {
  timer_cpu_hold_until(0, ANTIC_TRIGGER_WSYNC);
  antic.wsync_pending = 1;
}

// Row counts by mode of a row that is not the first or last of a
// vertically scrolled region; the scrolled ones take the scroll from these.
constexpr int kRowHeight[16] = {0, 0, 8, 10, 8, 16, 8, 16, 8, 4, 4, 2, 1, 2, 1, 1};

void player_missile_dma(int line) {
  const int dmactl = antic.write_regs[ANTIC_DMACTL];
  if (!(dmactl & 0x0c)) return;
  int missiles, players, stride, index;
  if (dmactl & 0x10) {  // single-line resolution
    missiles = antic.pm_base_single + 0x300;
    players = antic.pm_base_single + 0x400;
    stride = 0x100;
    index = line;
  } else {
    if (line & 1) return;  // GTIA keeps the even line's bytes
    missiles = antic.pm_base_double + 0x180;
    players = antic.pm_base_double + 0x200;
    stride = 0x80;
    index = line / 2;
  }
  if (dmactl & 0x04) {
    gtia_register_w(GTIA_GRAFM, read(missiles + index));
    antic.dma_cycles += 1;
  }
  if (dmactl & 0x08) {
    for (int n = 0; n < 4; ++n) gtia_register_w(GTIA_GRAFP0 + n, read(players + n * stride + index));
    antic.dma_cycles += 4;
  }
}

}  // namespace

int antic_register_r(int offset) {
  const int n = offset & 0x0f;
  if (n == ANTIC_WSYNC) wsync();
  if (n == ANTIC_VCOUNT) antic.read_regs[ANTIC_VCOUNT] = uint8_t(antic.line >> 1);
  return antic.read_regs[n];
}

void antic_register_w(int offset, int data) {
  const int n = offset & 0x0f;
  data &= 0xff;
  switch (n) {
    case ANTIC_CHACTL:
      antic.blank_mask = data & 1 ? 0 : 0xff;
      antic.invert_mask = data & 2 ? 0xff : 0;
      break;
    case ANTIC_DLISTL:
    case ANTIC_DLISTH:
      antic.write_regs[n] = uint8_t(data);
      // Writing either half moves the counter at once, combined with the other half's last written
      // byte.
      set_dlist(antic.write_regs[ANTIC_DLISTH] << 8 | antic.write_regs[ANTIC_DLISTL]);
      return;
    case ANTIC_HSCROL:
    case ANTIC_VSCROL:
      data &= 0x0f;
      break;
    case 6:
    case 8:
      return;  // no register
    case ANTIC_PMBASE:
      // Both alignments are kept because DMACTL chooses the resolution later, line by line.
      antic.pm_base_double = (data & 0xfc) << 8;
      antic.pm_base_single = (data & 0xf8) << 8;
      break;
    case ANTIC_WSYNC:
      wsync();
      return;
    case ANTIC_NMIRES:
      // NMIRES and NMIST share number 15, one in the write registers and the other in the read
      // registers.
      antic.read_regs[ANTIC_NMIST] = 0x1f;
      break;
    default:
      break;
  }
  antic.write_regs[n] = uint8_t(data);
}

void antic_reset() {
  for (int n = 0; n < 16; ++n) {
    antic.write_regs[n] = 0;
    antic.read_regs[n] = 0;
  }
  for (int n = 0; n <= ANTIC_WSYNC; ++n) antic.read_regs[n] = 0xff;
  antic.read_regs[ANTIC_NMIEN] = 0xff;
  antic.read_regs[ANTIC_NMIST] = 0x1f;
}

void atari_scanline_render(AtariLineRecord* record) {
  (void)record;  // the timers name the line, whose record the callbacks look up
  const int line = antic.line;
  const int dmactl = antic.write_regs[ANTIC_DMACTL];
  if (!(dmactl & 0x20) || line < 8 || line > ATARI_LAST_DISPLAY_LINE) {
    atari_video.renderer = antic_blank_renderer;
    antic.instruction = 0;
    player_missile_dma(line);
    return;
  }
  if (line == 8) antic.read_regs[ANTIC_NMIST] &= ~0x40;
  if (antic.rows_left > 0) {
    player_missile_dma(line);
    return;
  }

  int b = dlist_byte();
  antic.dma_cycles += 1;
  const int mode = b & 0x0f;
  enum { WHOLE, REGION_STARTS, REGION_ENDS } scroll = WHOLE;
  int s = 0, h = 0;
  if (mode != 0) {
    antic.row = 0;
    // Bit 5 differing from the previous instruction marks an edge of a vertically scrolled region;
    // rows inside it keep full height.
    if ((b ^ antic.instruction) & 0x20) {
      if (b & 0x20) {
        s = antic.vscroll_start = antic.write_regs[ANTIC_VSCROL];
        antic.row = uint8_t(s);
        scroll = REGION_STARTS;
      } else {
        // The complement makes the last row vscroll_start + 1 lines high. With a start of 3 and
        // 8-line rows, 0xfc & 7 is 4, leaving 4 lines; the region's first row shows 8 - 3 = 5,
        // from row 3.
        s = ~antic.vscroll_start & 0xff;
        scroll = REGION_ENDS;
      }
    }
    if (b & 0x10) {
      antic.hscroll_offset = antic.write_regs[ANTIC_HSCROL];
      h = 1;
    } else {
      antic.hscroll_offset = 0;
    }
  }
  const int width = dmactl & 3;
  atari_video.renderer = antic_mode_renderer[h][mode][width];

  if (mode == 0) {
    antic.rows_left = ((b >> 4) & 7) + 1;
    if (antic.instruction & 0x20) antic.rows_left += antic.vscroll_start;
    // Dropping bit 5 closes the scrolled region, so a later mode row with that bit starts a new
    // one.
    antic.instruction = b & 0x80;
  } else if (mode == 1) {
    if (b & 0x80) {
      b &= 0x7f;
      if (antic.write_regs[ANTIC_NMIEN] & 0x80) {
        antic.read_regs[ANTIC_NMIST] |= 0x80;
        atari_after_cycles(7, line, atari_dli_nmi);
      }
    }
    // With bit 6 the jump stays in force until the vertical blank; otherwise it takes one blank
    // line.
    antic.rows_left = b & 0x40 ? ATARI_VBLANK_LINE + 1 - line : 1;
    const int low = dlist_byte();
    // The counter need not advance here, as set_dlist replaces it whole.
    const int high = read(antic.dlist_page + antic.dlist_offset);
    set_dlist(high << 8 | low);
    antic.instruction = b;
  } else {
    if (b & 0x40) {
      const int low = dlist_byte();
      const int address = dlist_byte() << 8 | low;
      antic.scan_page = address & 0xf000;
      antic.scan_offset = address & 0x0fff;
      antic.dma_cycles += 2;
    }
    const int r = kRowHeight[mode];
    if (mode == 3) {
      // A row of ten lines; scroll offsets beyond its last line count as it.
      const int vs = antic.vscroll_start < 9 ? antic.vscroll_start : 9;
      antic.rows_left = scroll == REGION_STARTS ? 10 - (s < 9 ? s : 9) : scroll == REGION_ENDS ? vs + 1 : 10;
    } else {
      // The mask works because these row heights are powers of two; mode 3's ten lines need the
      // separate case above.
      antic.rows_left = r - (s & (r - 1));
    }
    const int chbase = antic.write_regs[ANTIC_CHBASE];
    if (mode <= 5) antic.char_base = (chbase & 0xfc) << 8;
    else if (mode <= 7) antic.char_base = (chbase & 0xfe) << 8;
    // With this bit set the renderer steps row downwards, so it begins at the last line.
    if (mode <= 7 && (antic.write_regs[ANTIC_CHACTL] & 4)) antic.row = uint8_t(antic.rows_left - 1);
    if (mode == 15) {
      // Non-zero PRIOR bits 6-7 pick table rows 16-18 instead of mode 15.
      if (const int gtia_mode = gtia.write_regs[GTIA_PRIOR] >> 6)
        atari_video.renderer = antic_mode_renderer[h][15 + gtia_mode][width];
    }
    antic.instruction = b;
  }
  player_missile_dma(line);
}
