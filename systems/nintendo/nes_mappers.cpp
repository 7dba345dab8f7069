// NES cartridge mappers. Terms: slots 1-4 are the CPU's 8 KB windows at
// 0x8000, 0xA000, 0xC000 and 0xE000; "8 KB bank n" starts n x 0x2000 into
// the PRG image, "16 KB bank n" covers two slots, "32 KB bank n" all four.
// CHR pages are the 1 KB entries of nes_vrom_page, each the first tile
// (16 bytes a tile) of the CHR data mapped there.
//
// Images are untrusted: every slot wraps modulo the PRG size and every page
// modulo the CHR size, so no bank number reaches past the loaded data; CHR
// bank writes on a cartridge with pattern RAM change nothing.
#include "systems/nintendo/nes_mappers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/random.h"
#include "systems/nintendo/nes.h"
#include "systems/nintendo/nes_ppu.h"

// Turns the program's writes into PRG and CHR bank switches for an emulated NES cartridge.
// nes_mapper_reset sets the starting layout and the chosen chip's state, so it has to run before
// the first write. After that nes_mapper_dispatch_w passes writes at 0x8000-0xFFFF to the handler
// in nes_mapper_write, while nes_expansion_area_w and nes_mapper_battery_w decode the lower areas
// themselves from nes_mapper. Handlers cut bank numbers out of the byte and hand them to set_slot
// and set_page, which do the wrapping. Mirroring, the single name table and the interrupt count go
// to nes_mirroring and nes_ppu, which the picture code reads; nes_mmc2_latch carries a value the
// other way.
int nes_prg_slot[4] = {};

namespace {

NesPpu& p = nes_ppu;

// --- slots and pages ---

int prg_size() { return nes_prg_banks * 0x4000; }
// Highest bank number for each bank size, used by the handlers as an AND mask. With 8 PRG banks
// m8() is 15, m16() is 7 and m32() is 3. As a mask it lets every bank through when the count is a
// power of two. The clamp to 0 matters for small images: one 16 KB bank gives 1 / 2 - 1 = -1 in
// m32(), a mask that would pass every bit.
int m8() { return std::max(0, 2 * nes_prg_banks - 1); }
int m16() { return std::max(0, nes_prg_banks - 1); }
int m32() { return std::max(0, nes_prg_banks / 2 - 1); }
int c8() { return std::max(0, nes_chr_banks - 1); }
int c4() { return std::max(0, 2 * nes_chr_banks - 1); }
int c1() { return std::max(0, 8 * nes_chr_banks - 1); }

// Slot s (1-4) shows the PRG from `offset` on (wrapped into the image).
void set_slot(int s, long offset) {
  const long size = prg_size();
  if (size <= 0) return;
  // C++ gives % the sign of the left operand, so a negative offset needs the size added back.
  // Resets do ask for these: prg_size() - 0x6000 on a 16 KB image is -0x2000, which becomes
  // 0x2000.
  offset %= size;
  if (offset < 0) offset += size;
  // The size is a multiple of 0x4000, so an offset rounded down to 8 KB leaves a whole window
  // inside the image. The offset is recorded even when the region is not there to be mapped.
  nes_prg_slot[s - 1] = int(offset & ~0x1fffL);
  uint8_t* region = Machine->region_base[0];
  if (region) mem_set_bank_base(s, region + NES_PRG_BASE + nes_prg_slot[s - 1]);
}
void prg8(int s, int n) { set_slot(s, long(n) * 0x2000); }
// Fills slots s and s + 1, so s may be 1 to 3. Each half wraps by itself in set_slot.
void prg16(int s, int n) {
  set_slot(s, long(n) * 0x4000);
  set_slot(s + 1, long(n) * 0x4000 + 0x2000);
}
// On a 16 KB image the upper two offsets, 0x4000 and 0x6000, wrap to 0 and 0x2000, so the bank
// shows twice.
void prg32(int n) {
  for (int s = 1; s <= 4; ++s) set_slot(s, long(n) * 0x8000 + (s - 1) * 0x2000);
}
// Keeps the end of the image at 0xC000-0xFFFF, where the 6502 fetches its reset and interrupt
// vectors.
void last16_high() {
  set_slot(3, prg_size() - 0x4000);
  set_slot(4, prg_size() - 0x2000);
}
void second_last8(int s) { set_slot(s, prg_size() - 0x4000); }
void last8(int s) { set_slot(s, prg_size() - 0x2000); }

// Page k takes the tile number `tile`, wrapped into the CHR data.
void set_page(int k, long tile) {
  // Without CHR data the table keeps the one-to-one layout from the reset, and the modulo below
  // would divide by zero.
  if (!nes_chr_banks) return;
  const long tiles = long(nes_chr_banks) * 512;
  // Adding the size before the second modulo brings a negative tile number into range. With one
  // CHR bank (512 tiles) a request for tile 1088 gives 1088 % 512 = 64.
  nes_vrom_page[k & 7] = int(((tile % tiles) + tiles) % tiles);
}
void chr8(int n) {
  for (int i = 0; i < 8; ++i) set_page(i, long(n) * 512 + i * 64);
}
void chr4_low(int n) {
  for (int j = 0; j < 4; ++j) set_page(j, long(n) * 256 + j * 64);
}
void chr4_high(int n) {
  for (int j = 0; j < 4; ++j) set_page(4 + j, long(n) * 256 + j * 64);
}
// k is a 1 KB page index, while n counts 2 KB banks of 128 tiles. chr2(4, 3) sets page 4 to tile
// 384 and page 5 to tile 448.
void chr2(int k, int n) {
  set_page(k, long(n) * 128);
  set_page(k + 1, long(n) * 128 + 64);
}
void chr1(int k, int n) { set_page(k, long(n) * 64); }

// --- mapper state ---

struct Mmc1 {
  int shift = 0, writes = 0;
  int mode16 = 1, low_switch = 1, chr4k = 0;
  // ext_bits collects bit 4 of register 1 as bit 0 and bit 4 of register 2 as bit 1. ext_toggle is
  // 1 after the first write of a pair; the second write moves the block.
  int ext_bits = 0, ext_toggle = 0;
  int prg = 0;  // the PRG register, the last value written to 0xE000-0xFFFF
  // block is counted from the start of region 0 and so includes NES_PRG_BASE, while page and fixed
  // are counted from the block. A caller of set_slot has to subtract NES_PRG_BASE from the sum.
  long block = NES_PRG_BASE;
  long page[4] = {};
  long fixed = 0;
} mmc1;

// command is the register number that the next data write fills. inversion is 0 or 4 and is XORed
// into CHR page numbers; select_high is 0 or 0x40, the raw command bit, so that it can be compared
// with the next command. latch holds an interrupt count until it is copied.
struct Mmc3 {
  int command = 0, inversion = 0, select_high = 0, latch = 0;
} mmc3;

// The two banks are the high 4 KB CHR choices for latch values 0xFD and 0xFE; nes_mmc2_latch swaps
// between them.
struct Mmc2 {
  int latch = 0xfe, bank_fd = 0, bank_fe = 0;
} mmc2;

int mmc5_mode = 0, mmc5_irq_line = 0;
int nibble_reg[16] = {};  // mappers 18 and 25: PRG 0-2, CHR 8 pages from index 3
bool hint_printed = false;
RandomSequence mapper5_random;

// Maps all four slots again from block and page. It is needed after block moves, since the slots
// hold finished offsets and do not follow it.
void mmc1_set_slots() {
  for (int s = 0; s < 4; ++s) set_slot(s + 1, mmc1.block - NES_PRG_BASE + mmc1.page[s]);
}

void mmc1_log_pages() {
  for (int s = 0; s < 4; ++s)
    logerror("-- page%d: %06lx\n", s + 1, (unsigned long)(mmc1.block + mmc1.page[s]));
}

// The PRG banks that the mode and the PRG register select. The chip maps
// from both at every moment, so a mode change (a control write or a reset
// write) remaps at once with the PRG value it holds, as a PRG write does.
void mmc1_map_prg(bool log) {
  const int v = mmc1.prg;
  // With 8 banks, a register value of 5 in 16 KB low mode puts 0x14000 and 0x16000 in slots 1 and
  // 2, while slots 3 and 4 show the fixed bank at 0x1C000. Four bits reach sixteen 16 KB banks,
  // which is one 256 KB block, so page[0] and page[1] stay inside the current block on extended
  // boards.
  const long n = (v & 0x0f) & m16();
  if (!mmc1.mode16 || mmc1.low_switch) {
    // 0x8000 switched; 0xC000 the next 16 KB (32 KB mode) or the fixed bank.
    mmc1.page[0] = n * 0x4000;
    mmc1.page[1] = mmc1.page[0] + 0x2000;
    set_slot(1, mmc1.block - NES_PRG_BASE + mmc1.page[0]);
    set_slot(2, mmc1.block - NES_PRG_BASE + mmc1.page[1]);
    // With MMC1_extended set, slots 3 and 4 keep the page values from the reset and move when
    // mmc1_set_slots follows a new block.
    if (!MMC1_extended) {
      mmc1.page[2] = mmc1.mode16 ? mmc1.fixed : mmc1.page[0] + 0x4000;
      mmc1.page[3] = mmc1.page[2] + 0x2000;
      set_slot(3, mmc1.block - NES_PRG_BASE + mmc1.page[2]);
      set_slot(4, mmc1.block - NES_PRG_BASE + mmc1.page[3]);
    }
    if (log) logerror("MMC1 %s bank select: %02x\n", mmc1.mode16 ? "16k-low" : "32k", v);
  } else {
    if (!MMC1_extended) {
      mmc1.page[0] = 0;
      mmc1.page[1] = 0x2000;
      mmc1.page[2] = n * 0x4000;
      mmc1.page[3] = mmc1.page[2] + 0x2000;
      mmc1_set_slots();
    }
    if (log) logerror("MMC1 16k-high bank select: %02x\n", v);
  }
}

// Mappers without registers of their own in 0x8000-0xFFFF.
void mapper_unimplemented_w(int offset, int data) {
  logerror("Unimplemented mapper write, offset: %04x, data: %02x\n", offset, data);
  if (!hint_printed) {
    hint_printed = true;
    std::printf("This game is writing to the mapper area but no mapper is set. You may get better results by "
                "switching to a valid mapper.\n");
  }
  if (offset == 0x7fde) prg16(3, data & m16());
}

// Registers are loaded one bit per write, lowest bit first, and the fifth write stores the value.
// Bits 1, 0, 1, 0, 0 take shift through 0x10, 0x08, 0x14 and 0x0A to 0x05. The register is picked
// by the address of the fifth write alone: offset >> 13 gives 0 to 3. A byte with bit 7 set drops
// the bits gathered so far and returns to 16 KB low mode.
void mapper1_w(int offset, int data) {
  const int r = offset >> 13;
  if (data & 0x80) {
    mmc1.writes = 0;
    mmc1.shift = 0;
    mmc1.mode16 = 1;
    mmc1.low_switch = 1;
    mmc1_map_prg(false);
    logerror("=== MMC1 regs reset to default\n");
    return;
  }
  if (mmc1.writes == 0) mmc1.shift = 0;
  mmc1.shift = (mmc1.shift >> 1) | (data & 1) << 4;
  if (++mmc1.writes < 5) return;
  mmc1.writes = 0;
  const int v = mmc1.shift;
  switch (r) {
    case 0:
      mmc1.low_switch = (v >> 2) & 1;
      mmc1.mode16 = (v >> 3) & 1;
      nes_mirroring = (v & 1) ? NES_MIRROR_HORIZONTAL : NES_MIRROR_VERTICAL;
      mmc1.chr4k = (v >> 4) & 1;
      p.ppu_one_screen = (v & 2) ? 0 : 0x2000;
      logerror("   MMC1 reg #1 val:%02x\n", v);
      logerror("\t\tBank Size: %s", mmc1.mode16 ? "16k\n" : "32k\n");
      logerror("\t\tBank Select: %s", mmc1.low_switch ? "$8000\n" : "$C000\n");
      logerror("\t\tVROM Bankswitch Size Select: %s", mmc1.chr4k ? "4k\n" : "8k\n");
      logerror("\t\tMirroring: %s", nes_mirroring == NES_MIRROR_VERTICAL ? "Vertical\n" : "Horizontal\n");
      logerror("\t\tOne Screen: %s", p.ppu_one_screen ? "On\n" : "Off\n");
      // The two PRG mode bits have just changed, so the bank held in mmc1.prg may belong in other
      // slots.
      mmc1_map_prg(false);
      break;
    case 1:
      // Bit 4 is saved before the board type is tested, since a later write to register 2 may
      // combine it with its own bit.
      mmc1.ext_bits = (mmc1.ext_bits & ~1) | ((v >> 4) & 1);
      if (MMC1_extended == 2) {
        if (!mmc1.chr4k) {
          mmc1.block = NES_PRG_BASE + long(mmc1.ext_bits & 1) * 0xc0000;
          mmc1_set_slots();
          logerror("MMC1_extended 1024k bank (no reg) select: %02x\n", mmc1.ext_bits);
        } else if (!mmc1.ext_toggle) {
          mmc1.ext_toggle = 1;
        } else {
          mmc1.block = NES_PRG_BASE + long(mmc1.ext_bits) * 0x40000;
          mmc1_set_slots();
          logerror("MMC1_extended 1024k bank (reg 1) select: %02x\n", mmc1.ext_bits);
          mmc1.ext_toggle = 0;
        }
      } else if (MMC1_extended == 1 && !nes_chr_banks) {
        mmc1.block = NES_PRG_BASE + long(mmc1.ext_bits & 1) * 0x40000;
        mmc1_set_slots();
        logerror("MMC1_extended 512k bank select: %02x\n", mmc1.ext_bits & 1);
      } else if (nes_chr_banks) {
        if (!mmc1.chr4k) {
          for (int i = 0; i < 8; ++i) set_page(i, long(v & c4()) * 256 + i * 64);
          logerror("MMC1 8k VROM switch: %02x\n", v);
        } else {
          chr4_low(v & c4());
          logerror("MMC1 4k VROM switch (low): %02x\n", v);
        }
      }
      break;
    case 2:
      mmc1.ext_bits = (mmc1.ext_bits & ~2) | ((v >> 3) & 2);
      if (MMC1_extended == 2 && mmc1.chr4k) {
        if (!mmc1.ext_toggle) {
          mmc1.ext_toggle = 1;
        } else {
          mmc1.block = NES_PRG_BASE + long(mmc1.ext_bits) * 0x40000;
          mmc1_set_slots();
          logerror("MMC1_extended 1024k bank (reg 2) select: %02x\n", mmc1.ext_bits);
          mmc1.ext_toggle = 0;
        }
      }
      if (mmc1.chr4k) {
        chr4_high(v & c4());
        logerror("MMC1 4k VROM switch (high): %02x\n", v);
      }
      break;
    default:
      mmc1.prg = v;
      mmc1_map_prg(true);
      mmc1_log_pages();
      break;
  }
}

void mapper2_w(int, int data) {
  prg16(1, data & m16());
  logerror("* Mapper 2 switch %02x\n", data);
}

void mapper3_w(int offset, int data) {
  chr8(data & c8());
  logerror("Mapper 3 vrom switch, %04x:%02x\n", offset, data);
}

// MMC3 (mapper 4) and Rambo (mapper 64) share the command register's form.
void mmc3_select(int data, const char* hack, const char* name) {
  mmc3.inversion = (data & 0x80) ? 4 : 0;
  if ((data & 0x40) != mmc3.select_high) {
    logerror("%s", hack);
    second_last8((data & 0x40) ? 1 : 3);
  }
  mmc3.select_high = data & 0x40;
  logerror("   %s select_high: %02x\n", name, mmc3.select_high);
}

// Drives the counter that nes_scanline_interrupt steps down on visible lines while it is active
// and enabled. The IRQ comes when the count reaches 0, so a count of 5 fires on the fifth such
// line. That function does not reload the count; the 0x6000 write does, by copying the latch and
// turning interrupts off, and 0x6001 turns them on again.
void mmc3_irq_regs(int reg, int data) {
  switch (reg) {
    case 0x4000:
      p.nes_irq_count = data;
      logerror("     MMC3 copy/set irq latch: %02x\n", data);
      break;
    case 0x4001:
      mmc3.latch = data;
      logerror("     MMC3 set latch: %02x\n", data);
      break;
    case 0x6000:
      logerror("     MMC3 copy latch (disable irqs): %02x\n", data);
      p.nes_irq_count = mmc3.latch;
      p.nes_irq_enable = 0;
      break;
    default:
      p.nes_irq_enable = 1;
      logerror("     MMC3 enable irqs: %02x\n", data);
      break;
  }
}

// Commands 0-5: CHR pages, with the inversion XORed into the page numbers.
void mmc3_chr_command(int command, int data) {
  // Commands 0 and 1 fill page pairs 0-1 and 2-3, commands 2 to 5 the single pages 4 to 7. An
  // inversion of 4 swaps the halves, so command 2 goes to page 0 and command 0 to pages 4-5. The
  // value counts 1 KB banks, so chr2 gets it halved: 5 becomes 2 KB bank 2, starting at tile 256.
  if (command < 2)
    chr2((command * 2) ^ mmc3.inversion, data >> 1);
  else
    chr1((command + 2) ^ mmc3.inversion, data);
}

void mapper4_w(int offset, int data) {
  const int reg = offset & 0x7001;
  switch (reg) {
    case 0x0000:
      mmc3.command = data & 7;
      mmc3_select(data, "HACK ALERT -- MMC3 select_high has changed!\n", "MMC3");
      break;
    case 0x0001:
      if (mmc3.command < 6) {
        mmc3_chr_command(mmc3.command, data);
      } else if (mmc3.command == 6) {
        prg8(mmc3.select_high ? 3 : 1, data & m8());
        logerror(mmc3.select_high ? "     MMC3 switch ($c000) cmd 6 value: %02x\n"
                                  : "     MMC3 switch ($8000) cmd 6 value: %02x\n",
                 data);
      } else if (mmc3.command == 7) {
        prg8(2, data & m8());
        logerror("     MMC3 switch ($a000) cmd 7 value: %02x select_high: %02x\n", data, mmc3.select_high);
      }
      // 8 lies outside the 0-7 that a command write can store, so further data writes change
      // nothing until a new command comes. Slot 4 has no command and keeps the last bank from the
      // reset.
      mmc3.command = 8;
      break;
    case 0x2000:
      // Bit 0 clear stores 2 and bit 0 set stores 1, the reverse of the (data & 1) + 1 used for
      // mappers 5 and 68.
      nes_mirroring = 2 >> (data & 1);
      logerror("     MMC3 mirroring: %02x\n", data);
      break;
    case 0x4000:
    case 0x4001:
    case 0x6000:
    case 0x6001:
      mmc3_irq_regs(reg, data);
      break;
    default:
      logerror("MMC3 addr: %04x value: %02x\n", offset + 0x8000, data);
      break;
  }
}

void mapper64_w(int offset, int data) {
  const int reg = offset & 0x7001;
  switch (reg) {
    case 0x0000:
      mmc3.command = data & 0x0f;
      mmc3_select(data, "HACK ALERT -- select_high has changed!\n", "Mapper 64");
      break;
    case 0x0001: {
      const int c = mmc3.command;
      // Commands 6, 7 and 15 fill slots 1, 2 and 3, or slots 2, 3 and 1 when the mode bit is set.
      // Commands 8 and 9 fill the single pages 1 and 3, which commands 0 and 1 otherwise set as
      // the second halves of their pairs.
      const bool high = mmc3.select_high != 0;
      if (c < 6) {
        mmc3_chr_command(c, data);
      } else if (c == 6) {
        prg8(high ? 2 : 1, data & m8());
        logerror(high ? "     Mapper 64 switch ($A000) cmd 6 value: %02x\n"
                      : "     Mapper 64 switch ($8000) cmd 6 value: %02x\n",
                 data);
      } else if (c == 7) {
        prg8(high ? 3 : 2, data & m8());
        logerror(high ? "     Mapper 64 switch ($C000) cmd 7 value: %02x\n"
                      : "     Mapper 64 switch ($A000) cmd 7 value: %02x\n",
                 data);
      } else if (c == 8) {
        chr1(1, data);
      } else if (c == 9) {
        chr1(3, data);
      } else if (c == 15) {
        prg8(high ? 1 : 3, data & m8());
      }
      // 8 is a real command here, so the idle value is 16, which the four command bits cannot
      // produce.
      mmc3.command = 16;
      break;
    }
    case 0x2000:
      nes_mirroring = 2 >> (data & 1);
      logerror("     Mapper 64 mirroring: %02x\n", data);
      break;
    default:
      logerror("Mapper 64 addr: %04x value: %02x\n", offset + 0x8000, data);
      break;
  }
}

// The registers of this mapper are decoded in nes_expansion_area_w, so writes to the PRG area do
// nothing.
void mapper5_w(int, int) {}

void mapper7_w(int, int data) {
  p.ppu_one_screen = (data & 0x10) ? 0x2400 : 0x2000;
  prg32(data & m32());
}

// One byte carries both banks. With 8 CHR banks, 0x1A selects CHR bank 0x1A & 7 = 2 and PRG bank
// 0x1A >> 3 = 3.
void mapper8_w(int, int data) {
  chr8(data & c8());
  prg16(1, (data >> 3) & m16());
  logerror("* Mapper 8 switch, vrom: %02x, rom: %02x\n", data & 7, data >> 3);
}

// The high 4 KB bank that latch value `latch` shows: taken (and shown) only
// while the latch holds that value, dropped otherwise.
void mmc2_latch_bank(int latch, int& bank, int data) {
  if (mmc2.latch != latch) {
    logerror("IGNORED -- ");
    return;
  }
  bank = data & c4();
  chr4_high(bank);
}

void mapper9_w(int offset, int data) {
  switch (offset & 0x7000) {
    case 0x2000:
      // The bank number goes in unmasked and relies on the wrap in set_slot.
      prg8(1, data);
      break;
    case 0x3000:
    case 0x4000:
      chr4_low(data & c4());
      logerror("MMC2 VROM switch #1 (low): %02x\n", data);
      return;
    case 0x5000:
      mmc2_latch_bank(0xfd, mmc2.bank_fd, data);
      logerror("MMC2 VROM switch #1 (high): %02x\n", data);
      return;
    case 0x6000:
      mmc2_latch_bank(0xfe, mmc2.bank_fe, data);
      logerror("MMC2 VROM switch #2 (high): %02x\n", data);
      return;
    case 0x7000:
      nes_mirroring = data ? NES_MIRROR_VERTICAL : NES_MIRROR_HORIZONTAL;
      break;
    default:
      break;
  }
  logerror("MMC2 w: %04x:%02x\n", offset, data);
}

void mapper10_w(int offset, int data) {
  switch (offset & 0x7000) {
    case 0x2000: prg8(1, data); break;
    case 0x7000: nes_mirroring = data ? NES_MIRROR_VERTICAL : NES_MIRROR_HORIZONTAL; break;
    default: break;
  }
}

void mapper11_w(int, int data) {
  chr8((data >> 4) & c8());
  prg32(data & m32());
  logerror("* Mapper 11 switch, data: %02x\n", data);
}

void mapper15_w(int offset, int data) {
  if (offset > 3) return;
  // The low bits pick a 16 KB bank and bit 7 swaps its 8 KB halves through h. With 64 banks, 0x82
  // at offset 0 gives b = 0x8000 and h = 0x2000, so the slots show 0xA000, 0x8000, 0xE000 and
  // 0xC000. Offset 2 puts the same 8 KB, b + h, in all four slots; offsets 1 and 3 leave slots 1
  // and 2 alone.
  const long b = long(data & m16()) * 0x4000;
  const long h = (data & 0x80) ? 0x2000 : 0;
  auto slot = [&](int s, long x) { set_slot(s, b + x); };
  switch (offset) {
    case 0:
      nes_mirroring = (data & 0x40) ? NES_MIRROR_HORIZONTAL : NES_MIRROR_VERTICAL;
      slot(1, h), slot(2, h ^ 0x2000), slot(3, h + 0x4000), slot(4, (h ^ 0x2000) + 0x4000);
      break;
    case 1:
      slot(3, h), slot(4, h ^ 0x2000);
      break;
    case 2:
      for (int s = 1; s <= 4; ++s) slot(s, h);
      break;
    default:
      nes_mirroring = (data & 0x40) ? NES_MIRROR_HORIZONTAL : NES_MIRROR_VERTICAL;
      slot(3, h), slot(4, h ^ 0x2000);
      break;
  }
}

void mapper16_w(int, int data) {
  set_slot(1, long(data & 0x30) * 0x800);
  set_slot(2, long(data & 0x30) * 0x800 + 0x2000);
  chr8(data & 3);
}

// Mappers 18 and 25: bank registers built from two nibble writes.
int nibble(int index, int data, bool high, int mask) {
  int& r = nibble_reg[index];
  r = high ? (r & 0x0f) | (data << 4) : (r & 0xf0) | (data & 0x0f);
  r &= 0xff;
  return r & mask;
}

void mapper18_w(int offset, int data) {
  const int reg = offset & 0x7003;
  const bool high = reg & 1;
  if (reg <= 0x0003) {
    const int slot = reg < 2 ? 1 : 2;
    prg8(slot, nibble(slot - 1, data, high, m8()));
  } else if (reg >= 0x1000 && reg <= 0x1001) {
    prg8(3, nibble(2, data, high, m8()));
  } else if (reg >= 0x2000 && reg <= 0x5003) {
    // Each 4 KB of address space serves two pages: bit 1 selects the page of the pair and bit 0
    // the nibble. Register 0x3002 gives k = 2 x (3 - 2) + 1 = 3 with the low nibble. k stays
    // within 0-7, so nibble_reg is used up to index 10.
    const int k = 2 * ((reg >> 12) - 2) + ((reg & 2) >> 1);
    chr1(k, nibble(3 + k, data, high, c1()));
  } else if (reg == 0x6000) {
    p.nes_irq_count = (p.nes_irq_count & 0xff00) | data;
    logerror("     Mapper 18 copy/set irq latch (low): %02x\n", data);
  } else if (reg == 0x6001) {
    p.nes_irq_count = (p.nes_irq_count & 0x00ff) | data << 8;
    logerror("     Mapper 18 copy/set irq latch (high): %02x\n", data);
  } else if (reg == 0x7000) {
    // This register can turn the interrupt on but not off; 0x7001 does both.
    if (data & 1) p.nes_irq_enable = 1;
    logerror("     Mapper 18 IRQ Control 0: %02x\n", data);
  } else if (reg == 0x7001) {
    p.nes_irq_enable = data & 1;
    logerror("     Mapper 18 IRQ Control 1: %02x\n", data);
  } else if (reg == 0x7002) {
    nes_mirroring = (data & 1) ? NES_MIRROR_HORIZONTAL : NES_MIRROR_VERTICAL;
    p.ppu_one_screen = (data & 2) << 12;
  } else {
    logerror("Mapper 18 addr: %04x value: %02x\n", offset + 0x8000, data);
  }
}

void mapper25_w(int offset, int data) {
  const int reg = offset & 0x7007;
  if (reg == 0x0000) {
    prg8(1, data & m8());
  } else if (reg == 0x2000) {
    prg8(2, data & m8());
  } else if (reg >= 0x3000 && reg <= 0x6003 && (reg & 0x0ffc) == 0) {
    // The address bits have the opposite roles to mapper 18: bit 0 selects the page and bit 1 the
    // nibble. Register 0x4003 gives k = 2 x (4 - 3) + 1 = 3 with the high nibble. The mask test
    // above rejects addresses with bit 2 set.
    const int k = 2 * ((reg >> 12) - 3) + (reg & 1);
    chr1(k, nibble(3 + k, data, (reg & 2) != 0, c1()));
  } else {
    logerror("Mapper 25 offset: %04x value: %02x\n", offset, data);
  }
}

void mapper26_w(int offset, int data) {
  const int reg = offset & 0x7007;
  switch (reg) {
    case 0x0000: prg16(1, data & m16()); break;
    case 0x1000: chr2(0, data >> 1); break;
    case 0x2000: chr2(2, data >> 1); break;
    case 0x3000: chr2(4, data >> 1); break;
    case 0x4000: chr2(6, data >> 1); break;
    case 0x3003:
      switch (data & 0x0c) {
        case 4: nes_mirroring = NES_MIRROR_VERTICAL, p.ppu_one_screen = 0; break;
        case 8: nes_mirroring = NES_MIRROR_HORIZONTAL, p.ppu_one_screen = 0x2000; break;
        case 0x0c: nes_mirroring = NES_MIRROR_HORIZONTAL, p.ppu_one_screen = 0x2400; break;
        default: break;
      }
      break;
    case 0x5000: case 0x5001: case 0x5002: case 0x5003: chr1(reg & 3, data); break;
    case 0x6000: case 0x6001: case 0x6002: case 0x6003: chr1(4 + (reg & 3), data); break;
    case 0x7000:
      p.nes_irq_count = data;
      logerror("     Mapper 26 set latch: %02x\n", data);
      break;
    case 0x7001:
      p.nes_irq_enable = data & 1;
      logerror("     Mapper 26 enable irqs: %02x\n", data);
      break;
    case 0x7002: p.nes_irq_count = 0; break;
    default: logerror("Mapper 26 addr: %04x value: %02x\n", offset + 0x8000, data); break;
  }
}

void mapper33_w(int offset, int data) {
  const int reg = offset & 0x7007;
  switch (reg) {
    case 0x0000: prg8(1, data & m8()); break;
    case 0x0001: prg8(2, data & m8()); break;
    // These values already count 2 KB banks, so they are not halved as mapper 26 does; 3 selects
    // tiles from 384 on.
    case 0x0002: chr2(0, data); break;
    case 0x0003: chr2(2, data); break;
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: chr1(4 + (reg & 3), data); break;
    default: logerror("Uncaught mapper 33 write, addr: %04x value: %02x\n", offset + 0x8000, data); break;
  }
}

void mapper34_w(int offset, int data) {
  prg32(data & m32());
  logerror("Mapper 34 w, offset: %04x, data: %02x\n", offset, data);
}

void mapper65_w(int offset, int data) {
  const int reg = offset & 0x7007;
  if (reg == 0x0000) {
    prg8(1, data & m8());
    logerror("     Mapper 65 switch ($8000) value: %02x\n", data);
  } else if (reg == 0x2000) {
    prg8(2, data & m8());
    logerror("     Mapper 65 switch ($a000) value: %02x\n", data);
  } else if (reg >= 0x3000 && reg <= 0x3007) {
    chr1(reg & 7, data);
  } else {
    logerror("Mapper 65 addr: %04x value: %02x\n", offset + 0x8000, data);
  }
}

void mapper66_w(int offset, int data) {
  // Bits 4-5 are the 32 KB PRG bank and bits 0-1 the 8 KB CHR bank, so 0x21 selects PRG bank 2 and
  // CHR bank 1. Numbers past the image wrap in set_slot and set_page.
  prg32((data & 0x30) >> 4);
  chr8(data & 3);
  logerror("* Mapper 66 switch, offset %04x, data: %02x\n", offset, data);
}

void mapper68_w(int offset, int data) {
  logerror("mapper68_w offset: %04x, data: %02x\n", offset, data);
  switch (offset & 0x7000) {
    case 0x0000: chr2(0, data); break;
    case 0x1000: chr2(2, data); break;
    case 0x2000: chr2(4, data); break;
    case 0x3000: chr2(6, data); break;
    case 0x6000:
      // Bit 4 turns the single name table on and bit 0 then picks which one. With bit 4 clear the
      // 0 stored here turns it off, leaving bit 0 to choose the mirroring below.
      p.ppu_one_screen = (data & 0x10) ? ((data & 1) ? 0x2000 : 0x2400) : 0;
      nes_mirroring = (data & 1) + 1;
      break;
    case 0x7000: prg16(1, data & m16()); break;
    default: break;
  }
}

void mapper71_w(int, int data) {
  prg16(1, data & m16());
  logerror("* Mapper 71 switch %02x\n", data);
}

void mapper78_w(int, int data) {
  chr8((data >> 4) & c8());
  prg16(1, data & m16());
  logerror("* Mapper 78 switch %02x\n", data);
}

// Logs only; the CHR register of this mapper is handled by nes_mapper_battery_w.
void mapper79_w(int offset, int data) { logerror("Mapper 79 w: %04x:%02x\n", offset, data); }

}  // namespace

// clang-format off
constexpr NesMapperRow nes_mapper_rows[NES_MAPPER_ROWS] = {
  //  number  name                     write handler
  {   0, "No Mapper",                mapper_unimplemented_w },
  {   1, "MMC1",                     mapper1_w },
  {   2, "74HC161/74HC32",           mapper2_w },
  {   3, "VROM Switch",              mapper3_w },
  {   4, "MMC3",                     mapper4_w },
  {   5, "MMC5",                     mapper5_w },
  {   7, "Rom Switch",               mapper7_w },
  {   8, "FFE F3xxxx",               mapper8_w },
  {   9, "MMC2",                     mapper9_w },
  {  10, "MMC4",                     mapper10_w },
  {  11, "Color Dreams Mapper",      mapper11_w },
  {  15, "100-in-1",                 mapper15_w },
  {  16, "Bandai",                   mapper16_w },
  {  17, "FFE F8xxx",                mapper_unimplemented_w },
  {  18, "Jaleco SS8806",            mapper18_w },
  {  25, "Konami VRC 2/4 Even",      mapper25_w },
  {  26, "Konami VRC 6 V",           mapper26_w },
  {  33, "Taito TC0190",             mapper33_w },
  {  34, "Nina-1",                   mapper34_w },
  {  64, "Rambo",                    mapper64_w },
  {  65, "Irem H3001",               mapper65_w },
  {  66, "74161/32 Jaleco",          mapper66_w },
  {  68, "SunSoft 4",                mapper68_w },
  {  69, "SunSoft 5",                mapper_unimplemented_w },
  {  71, "Camerica",                 mapper71_w },
  {  78, "74161/32 Irem",            mapper78_w },
  {  79, "Nina-3 (AVE)",             mapper79_w },
  {  85, "Konami VRC 7",             mapper_unimplemented_w },
  {  -1, "Not Supported",            mapper_unimplemented_w },
};
// clang-format on

namespace {
// Checked at compile time, so a misplaced or repeated number stops the build. The loop ends before
// the last row, whose -1 would break the rising order.
consteval bool catalogue_valid() {
  if (nes_mapper_rows[NES_MAPPER_ROWS - 1].number != -1) return false;
  for (int i = 1; i + 1 < NES_MAPPER_ROWS; ++i)
    if (nes_mapper_rows[i].number <= nes_mapper_rows[i - 1].number) return false;
  return true;
}
static_assert(catalogue_valid(), "the mapper catalogue ends with -1 and is in ascending order");
}  // namespace

// The test for number >= 0 keeps the closing -1 row from being found, so a search for -1 gives
// null like any other unknown number.
const NesMapperRow* nes_mapper_find(int number) {
  for (const NesMapperRow& r : nes_mapper_rows)
    if (r.number == number && number >= 0) return &r;
  return nullptr;
}

// Puts the CHR pages in one-to-one order first, which is the layout that stays when a mapper sets
// no pages or the cartridge has no CHR data. The switch then maps the PRG slots and restores the
// chip's own state. A mapper number without a case keeps the slots it had. The result is always 0.
int nes_mapper_reset(int mapper) {
  for (int i = 0; i < 8; ++i) nes_vrom_page[i] = i * 64;
  p.nes_irq_active = 0;
  hint_printed = false;
  auto irq_counter = [] {
    p.nes_irq_active = 1;
    p.nes_irq_enable = 0;
    p.nes_irq_count = 0;
  };
  switch (mapper) {
    case 0: case 3: case 8: case 15: case 34: case 66: case 79:
      prg32(0);
      break;
    case 2:
      prg16(1, 0), last16_high();
      // With the count at 0, set_page and the copy at the end do nothing, and the picture code
      // reads patterns from its own memory.
      nes_chr_banks = 0;
      break;
    case 7:
      prg16(1, 0), last16_high();
      p.ppu_one_screen = 0x2000;
      break;
    case 11: case 25: case 33: case 65: case 68: case 69: case 71: case 78: case 85:
      prg16(1, 0), last16_high();
      break;
    case 16: case 17: case 18:
      prg16(1, 0), last16_high();
      p.nes_irq_active = 1;
      break;
    case 26:
      prg16(1, 0), last16_high();
      irq_counter();
      break;
    case 1:
      mmc1 = Mmc1{};
      mmc1.page[1] = 0x2000;
      // On extended boards this is the last 16 KB of a 256 KB block, 0x40000 - 0x4000, counted
      // from whichever block is selected; otherwise it is the last 16 KB of the image.
      mmc1.fixed = MMC1_extended ? 0x3c000 : prg_size() - 0x4000;
      mmc1.page[2] = mmc1.fixed;
      mmc1.page[3] = mmc1.fixed + 0x2000;
      mmc1_set_slots();
      mmc1_log_pages();
      break;
    case 4:
      mmc3 = Mmc3{};
      // Slot 3 gets the second-last bank to match select_high = 0, the value mmc3 has just been
      // given.
      second_last8(1), last8(2), second_last8(3), last8(4);
      irq_counter();
      break;
    case 5:
      set_slot(1, prg_size() - 0x8000), set_slot(2, prg_size() - 0x6000);
      set_slot(3, prg_size() - 0x4000), set_slot(4, prg_size() - 0x2000);
      mmc5_mode = mmc5_irq_line = 0;
      irq_counter();
      break;
    case 9:
      prg8(1, 0);
      set_slot(2, prg_size() - 0x6000), set_slot(3, prg_size() - 0x4000), set_slot(4, prg_size() - 0x2000);
      mmc2 = Mmc2{};
      break;
    case 10:
      set_slot(1, prg_size() - 0x8000), set_slot(2, prg_size() - 0x6000);
      set_slot(3, prg_size() - 0x4000), set_slot(4, prg_size() - 0x2000);
      mmc2 = Mmc2{};
      break;
    case 64:
      mmc3 = Mmc3{};
      for (int s = 1; s <= 4; ++s) last8(s);
      break;
    default:
      break;
  }
  std::memset(nibble_reg, 0, sizeof nibble_reg);
  // Puts the first 8 KB of CHR data into picture memory at 0x0000-0x1FFF. It comes after the
  // switch because mapper 2 clears the CHR count there.
  if (nes_chr_banks && nes_ppu_memory && Machine->region_base[1])
    std::memcpy(nes_ppu_memory, Machine->region_base[1], 0x2000);
  return 0;
}

// Cuts the value to 8 bits, which the handlers count on when they shift or store it whole, as in
// data << 8 for mapper 18. Without a handler the write is dropped.
void nes_mapper_dispatch_w(int offset, int data) {
  if (nes_mapper_write) nes_mapper_write(offset, data & 0xff);
}

// Called by nes_ppu_vram_data_w when mapper 9 writes 0xFD or 0xFE through the picture data
// register. It shows the high 4 KB bank remembered for that value, and later bank writes are
// matched against the new latch.
void nes_mmc2_latch(int value) {
  mmc2.latch = value;
  chr4_high(value == 0xfd ? mmc2.bank_fd : mmc2.bank_fe);
}

void nes_mapper5_seed(uint32_t seed) { mapper5_random.seed(seed); }

// Takes offsets from 0x4100. The mapper 5 part compares full CPU addresses, while the mapper 17
// part compares offsets, so 0x404 there means 0x4504.
void nes_expansion_area_w(int offset, int data) {
  const int address = offset + 0x4100;
  if (nes_mapper == 5) {
    logerror("Mapper 5 write, offset: %04x, data: %02x\n", address, data);
    switch (address) {
      case 0x5100: mmc5_mode = data & 3; break;
      case 0x5105: nes_mirroring = (data & 1) + 1; break;
      case 0x5114: prg8(1, data & m8()); break;
      case 0x5115:
        // The mode sets how many slots one register fills. In mode 2 the value 4 puts banks 4 and
        // 5 in slots 1 and 2; in the other modes bank 4 goes to slot 2 alone.
        if (mmc5_mode == 2)
          prg8(1, data & m8()), prg8(2, (data & m8()) + 1);
        else
          prg8(2, data & m8());
        break;
      case 0x5116: prg8(3, data & m8()); break;
      case 0x5117:
        // The same value 4 fills all four slots with banks 4 to 7 in mode 0, slots 3 and 4 with
        // banks 4 and 5 in mode 2, and slot 4 alone in modes 1 and 3.
        if (mmc5_mode == 0)
          for (int s = 1; s <= 4; ++s) prg8(s, (data & m8()) + s - 1);
        else if (mmc5_mode == 2)
          prg8(3, data & m8()), prg8(4, (data & m8()) + 1);
        else
          prg8(4, data & m8());
        break;
      // One value serves two uses: a countdown that starts at the line of the write, and an
      // absolute line number that the status read at 0x5204 compares with the current scan line.
      case 0x5203: p.nes_irq_count = data, mmc5_irq_line = data; break;
      case 0x5204: p.nes_irq_enable = data & 0x80; break;
      default: break;
    }
  } else if (nes_mapper == 17) {
    if (offset == 0x1ff) {
      nes_mirroring = (data & 0x10) ? NES_MIRROR_VERTICAL : NES_MIRROR_HORIZONTAL;
    } else if (offset >= 0x404 && offset <= 0x407) {
      // The low two offset bits give the slot directly, so 0x404 is slot 1 and 0x407 slot 4. In
      // the same way 0x410 to 0x417 below are pages 0 to 7.
      prg8((offset & 3) + 1, data & m8());
      logerror("Mapper 17 bank switch, bank: %02x, data: %02x\n", offset & 3, data & m8());
    } else if (offset >= 0x410 && offset <= 0x417) {
      chr1(offset & 7, data & c1());
    } else if (offset < 0x401 || offset > 0x403) {
      logerror("Mapper 17 write, offset: %04x, data: %02x\n", offset, data);
    }
  } else {
    logerror("Unimplemented write, offset: %04x, data: %02x\n", address, data);
  }
}

int nes_expansion_area_r(int offset) {
  const int address = offset + 0x4100;
  logerror("low mapper area read, addr: %04x\n", address);
  if (nes_mapper == 5 && address == 0x5204)
    return p.ppu_scanline == mmc5_irq_line ? 0x80 : mapper5_random.next() & 0xff;
  return 0;
}

// Adds bank registers to the cartridge RAM window for two mappers. Mapper 34 has one PRG and two
// CHR registers at the last three addresses, 0x7FFD to 0x7FFF. Mapper 79 switches CHR on any write
// whose offset has bit 8 set, such as CPU address 0x6100. Under other mappers the call does
// nothing.
void nes_mapper_battery_w(int offset, int data) {
  if (nes_mapper == 34) {
    logerror("Mapper 34 (trainer) w, offset: %04x, data: %02x\n", offset, data);
    switch (offset + 0x6000) {
      case 0x7ffd: prg32(data & m32()); break;
      case 0x7ffe: chr4_low(data & c4()); break;
      case 0x7fff: chr4_high(data & c4()); break;
      default: break;
    }
  } else if (nes_mapper == 79) {
    logerror("Mapper 79 (trainer) w, offset: %04x, data: %02x\n", offset, data);
    if (offset & 0x100) chr8(data & c8());
  }
}
