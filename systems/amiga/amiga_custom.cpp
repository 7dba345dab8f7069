// The custom-chip register file at 0xDFF000: DMA, interrupt and disk control,
// the blitter's, copper's and display's registers and the 32 colours. Every
// register not listed reads 0 and ignores writes. DMACON, INTENA, INTREQ and
// ADKCON take set/clear writes: bit 15 set ORs bits 0-14 in, clear clears
// them. Interrupts reach the 68000 as autovectored levels, re-evaluated after
// each set write of INTENA or INTREQ (a clear write never lowers the line).
#include <cstring>

#include "core/cpuintrf.h"
#include "core/errorlog.h"
#include "core/driver.h"
#include "core/interrupts.h"
#include "systems/amiga/amiga.h"

// Decodes accesses to the chip registers into one shared structure, which the disk and video code
// also read directly. A write stores its value, masked or clamped where needed, and some writes
// act at once: they start the blitter or disk DMA, move the copper or raise an interrupt. The
// copper's MOVEs and the devices' interrupt requests come in through the same write function, so
// they follow the same rules.
AmigaCustomRegs amiga_custom;

namespace {

AmigaCustomRegs& r = amiga_custom;

void set_clear(uint16_t& reg, int value) {
  if (value & 0x8000)
    reg = uint16_t(reg | (value & 0x7fff));
  else
    reg = uint16_t(reg & ~value);
}

// A pointer register's word: high words reach 2 MB, low words are even.
void pointer_word(uint16_t* high, uint16_t* low, int odd_word, int value) {
  if (odd_word)
    *low = uint16_t(value & 0xfffe);
  else
    *high = uint16_t(value & 0x1f);
}

// The interrupt level of the pending, enabled sources: bit 13 is level 6,
// 11-12 level 5, 7-10 level 4, 4-6 level 3, 3 level 2, 0-2 level 1.
int interrupt_level(int pending) {
  constexpr struct {
    int bits, level;
  } levels[] = {{0x2000, 6}, {0x1800, 5}, {0x0780, 4}, {0x0070, 3}, {0x0008, 2}, {0x0007, 1}};
  // The first match wins, so the order from level 6 down matters: pending 0x0028 gives level 3,
  // not bit 3's level 2.
  for (const auto& l : levels)
    if (pending & l.bits) return l.level;
  return 0;
}

void interrupt_check() {
  if (!(r.intena & AMIGA_INT_MASTER)) return;
  const int level = interrupt_level(r.intena & r.intreq);
  if (level) cpu_raise_interrupt(0, level);
}

uint32_t pointer(uint16_t high, uint16_t low) { return uint32_t(high) << 16 | low; }

}  // namespace

uint16_t amiga_chip_read(uint32_t address) {
  uint16_t w;
  // No byte swap: chip memory holds its words in the host's byte order, and the mask wraps
  // addresses beyond its end.
  std::memcpy(&w, Machine->region_base[0] + (address & AMIGA_CHIP_MASK), 2);
  return w;
}

void amiga_chip_write(uint32_t address, uint16_t value) {
  std::memcpy(Machine->region_base[0] + (address & AMIGA_CHIP_MASK), &value, 2);
}

// Bit 15 makes this a set write, so the request is stored and the interrupt check follows.
void amiga_post_interrupt(int bits) { amiga_custom_regs_w(0x09c, 0x8000 | bits); }

int amiga_custom_regs_r(int offset) {
  switch (offset & 0xffe) {
    case 0x002: return r.dmacon;
    case 0x004: return (cpu_current_scanline() >> 8) & 1;
    case 0x006: return (cpu_current_scanline() & 0xff) << 8 | (cpu_beam_x() >> 1);
    case 0x010: return r.adkcon;
    case 0x016:
      r.potinp = uint16_t((((r.potgo >> 8) & 0xaa) | 0x05) << 8);
      return r.potinp;
    // This read has a side effect: it records the head position, so the new-byte bit stays clear
    // until the next byte arrives.
    case 0x01a: return amiga_dskbytr_r();
    case 0x01c: return r.intena;
    case 0x01e: return r.intreq;
    default: return 0;
  }
}

void amiga_custom_regs_w(int offset, int data) {
  offset &= 0xffe;
  const int v = data & 0xffff;
  switch (offset) {
    case 0x020: r.dskpth = uint16_t(v); break;
    case 0x022: r.dskptl = uint16_t(v); break;
    case 0x024:
      // The test needs the previous value, so the store comes after it: DMA starts on the second
      // of two successive writes with bit 15 set.
      if ((v & 0x8000) && (r.dsklen & 0x8000)) amiga_disk_dma_start();
      r.dsklen = uint16_t(v);
      break;
    case 0x02e: r.copcon = uint16_t(v & 2); break;
    case 0x034: r.potgo = uint16_t(v); break;
    case 0x040: r.bltcon0 = uint16_t(v); break;
    case 0x042: r.bltcon1 = uint16_t(v); break;
    case 0x044: r.bltafwm = uint16_t(v); break;
    case 0x046: r.bltalwm = uint16_t(v); break;
    // BLTCPT, BLTBPT, BLTAPT, BLTDPT in that order.
    case 0x048: case 0x04a: case 0x04c: case 0x04e: case 0x050: case 0x052: case 0x054: case 0x056: {
      constexpr int channel[4] = {AMIGA_BLT_C, AMIGA_BLT_B, AMIGA_BLT_A, AMIGA_BLT_D};
      // Each channel takes four bytes: 0x052 gives index 2, channel A, and its bit 1 picks the low
      // word.
      const int c = channel[(offset - 0x048) >> 2];
      pointer_word(&r.bltpth[c], &r.bltptl[c], offset & 2, v);
      break;
    }
    case 0x058:
      r.bltsize = uint16_t(v);
      // Writing the size starts the blit, so the other blitter registers must be loaded first.
      amiga_blitter_start();
      break;
    case 0x060: r.bltmod[AMIGA_BLT_C] = int16_t(v & ~1); break;
    case 0x062: r.bltmod[AMIGA_BLT_B] = int16_t(v & ~1); break;
    case 0x064: r.bltmod[AMIGA_BLT_A] = int16_t(v & ~1); break;
    case 0x066: r.bltmod[AMIGA_BLT_D] = int16_t(v & ~1); break;
    case 0x070: r.bltcdat = uint16_t(v); break;
    case 0x072: r.bltbdat = uint16_t(v); break;
    case 0x074: r.bltadat = uint16_t(v); break;
    case 0x07e: r.dsksync = uint16_t(v); break;
    case 0x080: case 0x082: pointer_word(&r.cop1lch, &r.cop1lcl, offset & 2, v); break;
    case 0x084: case 0x086: pointer_word(&r.cop2lch, &r.cop2lcl, offset & 2, v); break;
    // Any value written triggers the jump. The copper advances its counter before performing a
    // MOVE, so a jump it makes itself is kept.
    case 0x088: amiga_copper_jump(pointer(r.cop1lch, r.cop1lcl)); break;
    case 0x08a: amiga_copper_jump(pointer(r.cop2lch, r.cop2lcl)); break;
    case 0x08e: r.diwstrt = uint16_t(v); break;
    case 0x090: r.diwstop = uint16_t(v); break;
    // The clamps bound the fetch width: 0x38 to 0xd0 gives (208 - 56 + 12) >> 3 = 20 words a line
    // in low resolution.
    case 0x092: r.ddfstrt = uint16_t(v & 0xfc) < 0x18 ? 0x18 : uint16_t(v & 0xfc); break;
    case 0x094: r.ddfstop = uint16_t(v & 0xfc) > 0xd8 ? 0xd8 : uint16_t(v & 0xfc); break;
    case 0x096: set_clear(r.dmacon, v); break;
    case 0x09a:
      set_clear(r.intena, v);
      // A source requested while disabled stays in INTREQ, so the write that enables it must check
      // again.
      if (v & 0x8000) interrupt_check();
      break;
    case 0x09c:
      set_clear(r.intreq, v);
      if (v & 0x8000) interrupt_check();
      break;
    case 0x09e: set_clear(r.adkcon, v); break;
    case 0x100:
      r.bplcon0 = uint16_t(v);
      if ((v & 0x7000) == 0x7000) {
        logerror("This game is doing funky planes stuff. (planes > 6)\n");
        // Turns a plane count of 7 into 6, because the display's shift registers and plane
        // pointers cover six planes.
        r.bplcon0 &= uint16_t(~0x1000);
      }
      break;
    case 0x108: r.bpl1mod = int16_t(v); break;
    case 0x10a: r.bpl2mod = int16_t(v); break;
    default:
      if (offset >= 0x0e0 && offset <= 0x0f6) {
        // 0x0ea gives plane 2, low word; the range ends at 0x0f6, so the index stays within 0-5.
        const int plane = (offset - 0x0e0) >> 2;
        pointer_word(&r.bplpth[plane], &r.bplptl[plane], offset & 2, v);
      } else if (offset >= 0x120 && offset <= 0x13e) {
        const int sprite = (offset - 0x120) >> 2;
        pointer_word(&r.sprpth[sprite], &r.sprptl[sprite], offset & 2, v);
      } else if (offset >= 0x180 && offset <= 0x1be) {
        r.color[(offset - 0x180) >> 1] = uint16_t(v);
      }
      break;
  }
}
