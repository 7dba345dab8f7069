// NES picture processor registers (offset AND 7):
//   0 control 1: bits 0-1 name table, bit 2 increment 32, bit 3 sprite
//     pattern table, bit 4 background pattern table, bit 5 8 x 16 sprites,
//     bit 7 NMI at the vertical blank
//   1 control 2: bit 3 background on, bit 4 sprites on
//   2 status: bit 7 vertical blank (set until the frame ends), bit 6 sprite
//     0 reached, bit 4 blocks data writes; reading it clears both toggles
//   3/4 sprite memory address and data
//   5 scroll: x, then y (a y write during the visible lines is dropped)
//   6 picture address, high byte then low byte; the next data read returns 0
//   7 data, stepping the address by 1 or 32
// With the "Split-Screen Fix" setting a mid-frame address write also sets
// the scroll and name table, as games that split the screen expect.
#include "systems/nintendo/nes_ppu.h"

#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/memory.h"
#include "core/services.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "systems/nintendo/nes.h"
#include "systems/nintendo/nes_mappers.h"
#include "systems/nintendo/nes_video.h"
#include "video/tiles.h"

NesPpu nes_ppu;
int nes_tile_dirty[512] = {};
int nes_vrom_page[8] = {0, 64, 128, 192, 256, 320, 384, 448};

namespace {

NesPpu& p = nes_ppu;

bool experimental() { return inport_read(2) != 0; }

uint8_t* pattern_ram() { return Machine->region_base[2]; }

// The CHR ROM byte at picture address a (below 0x2000) through the page table.
int chr_byte(int a) {
  const uint8_t* chr = Machine->region_base[1];
  const int size = Machine->region_size[1];
  if (!chr || size <= 0) return 0;
  const long at = long(nes_vrom_page[a >> 10]) * 16 + (a & 0x3ff);
  return chr[at % size];
}

void mark_render(bool changed, int last_line) {
  if (changed && p.ppu_scanline <= last_line) p.ppu_render_lines = 1;
}

void split_check() {
  if ((p.PPU_Status & PPU_STATUS_VBLANK) || p.ppu_scanline > 238 || inport_read(3) == 0) return;
  const int a = p.PPU_Addr;
  p.PPU_Scroll_X = (a & 0x1f) * 8;
  p.PPU_name_table = (a & 0xc00) | 0x2000;
  p.PPU_Scroll_Y = ((a >> 5) & 0x1f) * 8 + ((a >> 12) & 3);
  p.ppu_lines_since_split = 0;
  logerror("=== Mid-screen change @ scanline %d ===\n", p.ppu_scanline);
  logerror("    PPU_Scroll_X: %d\n", p.PPU_Scroll_X);
  logerror("    PPU_Scroll_Y: %d\n", p.PPU_Scroll_Y);
  logerror("    PPU_name_table: %04x\n", p.PPU_name_table);
  logerror("    (PPU_Addr: %04x)\n", p.PPU_Addr);
  logerror("    (PPU_Status: %02x)\n", p.PPU_Status);
  logerror("===\n");
}

// Palette memory holds 32 bytes: 0x3F20-0x3FFF repeat 0x3F00-0x3F1F, and the
// sprite palettes' pen-0 bytes 0x3F10, 0x3F14, 0x3F18 and 0x3F1C are the very
// bytes 0x3F00, 0x3F04, 0x3F08 and 0x3F0C, so a byte written through one name
// reads back through the other.
int palette_address(int a) {
  int i = a & 0x1f;
  if ((i & 0x13) == 0x10) i &= 0x0f;
  return 0x3f00 | i;
}

void set_entry_pen(int entry, int colour) {
  if (!Machine->remapped_colortable) return;
  Machine->remapped_colortable[entry] = uint16_t(Machine->pens ? Machine->pens[colour] : colour);
}

}  // namespace

void nes_ppu_reset() {
  const int render = p.ppu_render_lines;
  p = NesPpu{};
  p.ppu_render_lines = render;
  for (int i = 0; i < 8; ++i) nes_vrom_page[i] = i * 64;
}

int nes_ppu_register_r(int offset) {
  switch (offset & 7) {
    case 0: return p.ppu_control1;
    case 1: return p.ppu_control2;
    case 2: {
      const int value = p.PPU_Status;
      p.ppu_addr_toggle = p.ppu_scroll_toggle = 0;
      p.PPU_Status &= PPU_STATUS_VBLANK;
      return value;
    }
    case 3:
    case 4: return p.ppu_sprite_addr;
    case 5: return 0;
    case 6: return p.PPU_Addr & 0xff;
    default: {
      if (p.ppu_read_skip) {
        --p.ppu_read_skip;
        return 0;
      }
      const int a = p.PPU_Addr &= 0x3fff;
      int value;
      if (nes_chr_banks && a < 0x2000)
        value = chr_byte(a);
      else
        value = nes_ppu_memory ? nes_ppu_memory[a > 0x3eff ? palette_address(a) : a] : 0;
      p.PPU_Addr += p.ppu_addr_increment;
      return value;
    }
  }
}

void nes_ppu_register_w(int offset, int data) {
  data &= 0xff;
  switch (offset & 7) {
    case 0:
      mark_render(p.ppu_control1 != data, 238);
      p.ppu_control1 = data;
      p.PPU_name_table = 0x2000 | (data & 3) << 10;
      p.ppu_bg_page = (data & 0x10) >> 2;
      p.ppu_sprite_page = (data & 8) >> 1;
      p.ppu_addr_increment = (data & 4) ? 32 : 1;
      break;
    case 1:
      mark_render(p.ppu_control2 != data, 238);
      p.ppu_control2 = data;
      break;
    case 2:
      mark_render(p.PPU_Status != data, 238);
      p.PPU_Status = data;
      break;
    case 3:
      mark_render(p.ppu_sprite_addr != data, 238);
      p.ppu_sprite_addr = data;
      break;
    case 4:
      if (nes_sprite_ram) {
        mark_render(nes_sprite_ram[p.ppu_sprite_addr] != data, 239);
        nes_sprite_ram[p.ppu_sprite_addr] = uint8_t(data);
      }
      p.ppu_sprite_addr = (p.ppu_sprite_addr + 1) & 0xff;
      break;
    case 5:
      if (!p.ppu_scroll_toggle) {
        if (p.PPU_Scroll_X != data) logerror("    xscroll_w: %d\n", data);
        mark_render(p.PPU_Scroll_X != data, 239);
        p.PPU_Scroll_X = data;
      } else if (p.ppu_scanline > 239) {
        const int y = data > 239 ? data - 256 : data;
        if (p.PPU_Scroll_Y != y) logerror("    yscroll_w: %d\n", y);
        p.PPU_Scroll_Y = y;
      } else {
        logerror("    yscroll %d ignored (mid-frame @ %d)\n", data, p.ppu_scanline);
      }
      p.ppu_scroll_toggle ^= 1;
      break;
    case 6:
      if (!p.ppu_addr_toggle) {
        p.PPU_Addr = (p.PPU_Addr & 0xff) | data << 8;
      } else {
        p.PPU_Addr = (p.PPU_Addr & 0xff00) | data;
        split_check();
      }
      p.ppu_read_skip = 1;
      p.ppu_addr_toggle ^= 1;
      break;
    default:
      if (p.PPU_Status & PPU_STATUS_WRITE_BLOCK) break;
      if (p.ppu_scanline <= 239) p.ppu_render_lines = 1;
      nes_ppu_vram_data_w(data);
      break;
  }
}

void nes_vram_store_dirty(int a, int data) {
  if (!nes_ppu_memory) return;
  a &= 0x3fff;
  if (a >= 0x2000 && a <= 0x2fff && nes_ppu_memory[a] != uint8_t(data)) {
    const int table = (a >> 10) & 3;
    const int in_table = a & 0x3ff;
    if (in_table < 0x3c0) {
      nes_nt_dirty[table][in_table] = 1;
    } else {
      const int row0 = 4 * ((a & 0x38) >> 3), col0 = 4 * (a & 7);
      for (int r = row0; r < row0 + 4; ++r)
        for (int c = col0; c < col0 + 4; ++c)
          if (r * 32 + c < 960) nes_nt_dirty[table][r * 32 + c] = 1;
    }
  }
  nes_ppu_memory[a] = uint8_t(data);
}

void nes_ppu_vram_data_w(int data) {
  const int a = p.PPU_Addr &= 0x3fff;
  data &= 0xff;
  if (a < 0x2000) {
    nes_tile_dirty[a >> 4] = 1;
    if (uint8_t* ram = pattern_ram()) ram[a] = uint8_t(data);
    if (nes_chr_banks) logerror("****** PPU write to vram with CHR_ROM - %04x:%02x!\n", a, data);
  }
  if (nes_mapper == 9 && (data == 0xfd || data == 0xfe)) nes_mmc2_latch(data);
  if (nes_ppu_memory) {
    if (a > 0x3eff) {
      nes_ppu_memory[palette_address(a)] = uint8_t(data);
      const int c = data & 0x3f;
      if (a & 3) set_entry_pen(a & 0x1f, c);
      if ((a & 0xf) == 0) {
        p.ppu_background_colour = c;
        for (int e = 0; e < 32; e += 4) set_entry_pen(e, c);
      }
    } else {
      // Name-table mirroring copies stay out of the palette, which has mirrors
      // of its own.
      const int mirror = nes_mirroring == NES_MIRROR_VERTICAL ? 0x800 : 0x400;
      const bool mirrored = !nes_four_screen && (a ^ mirror) <= 0x3eff;
      if (experimental()) {
        nes_vram_store_dirty(a, data);
        if (mirrored) nes_vram_store_dirty(a ^ mirror, data);
      } else {
        if ((a & 0x2000) && mirrored) nes_ppu_memory[a ^ mirror] = uint8_t(data);
        nes_ppu_memory[a] = uint8_t(data);
        if (a >= 0x3000) nes_ppu_memory[a & 0x2fff] = uint8_t(data);
      }
    }
  }
  p.PPU_Addr += p.ppu_addr_increment;
}

void nes_sprite_dma_w(int, int data) {
  if (!nes_sprite_ram) return;
  // Through the CPU's memory map, so that pages 0x80-0xFF give the PRG.
  const int page = (data & 0xff) << 8;
  for (int i = 0; i < 256; ++i) nes_sprite_ram[i] = uint8_t(bus16_read_byte(page + i));
}

int nes_scanline_interrupt() {
  int result = M6502_INT_NONE;
  const int line = p.ppu_scanline;
  if (line < NES_VISIBLE_LINES) {
    if (p.nes_irq_active && p.nes_irq_enable) {
      if (--p.nes_irq_count == 0) result = M6502_INT_IRQ;
    }
    if (nes_sprite_ram && line == nes_sprite_ram[0] + 7) p.PPU_Status |= PPU_STATUS_SPRITE0;
    if (p.ppu_render_lines && !core_services.frame_is_skipped() && (p.ppu_control2 & 0x08))
      nes_draw_scanline(line, p.ppu_lines_since_split);
  } else if (line >= 242 && !p.ppu_vblank_seen) {
    logerror("** Vblank started\n");
    p.PPU_Status |= PPU_STATUS_VBLANK;
    if (nes_pad_port1) *nes_pad_port1 &= ~2;
    if (nes_pad_port2) *nes_pad_port2 &= ~2;
    if (p.ppu_control1 & 0x80) result = M6502_INT_NMI;
    p.ppu_scroll_toggle = 0;
    p.ppu_vblank_seen = 1;
  }
  ++p.ppu_lines_since_split;
  if (++p.ppu_scanline == NES_LINES) {
    p.PPU_Status &= ~(PPU_STATUS_VBLANK | PPU_STATUS_SPRITE0);
    p.ppu_scanline = 0;
    p.ppu_lines_since_split = 0;
    p.ppu_vblank_seen = 0;
    logerror("** New frame\n");
    TileSet* set = Machine->gfx[1];
    if (!nes_chr_banks && set && pattern_ram()) {
      for (int t = 0; t < 512; ++t) {
        if (!nes_tile_dirty[t]) continue;
        tileset_decode_one(set, unsigned(t), pattern_ram(), &nes_vram_layout);
        nes_tile_dirty[t] = 0;
      }
    }
  }
  if (result != M6502_INT_NONE)
    logerror("--- scanline %d%s", p.ppu_scanline, result == M6502_INT_IRQ ? " IRQ\n" : " NMI\n");
  return result;
}
