// The Amiga's chips on their own: region 0 of 16 MB as chip memory, the
// Amiga's machine set-up, pens equal to the 12-bit colours, an empty timer
// pool without CPUs and the chips reset. The tests drive the register file,
// the CIAs, the blitter, the copper and the drives through their functions.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/bitmap.h"
#include "core/driver.h"
#include "core/timer.h"
#include "systems/amiga/amiga.h"

class AmigaChips {
 public:
  AmigaChips() : ram_(0x1000000, 0), pens_(4096), saved_(Machine) {
    for (int i = 0; i < 4096; ++i) pens_[size_t(i)] = uint16_t(i);
    machine_.region_base[0] = ram_.data();
    machine_.region_size[0] = int(ram_.size());
    machine_.game = &driver_amiga;
    machine_.setup = driver_amiga.setup;
    machine_.pens = pens_.data();
    machine_.color_depth = 16;
    Machine = &machine_;
    timer_system_reset_cpus(0, nullptr, nullptr);
    std::memset(&amiga_custom, 0, sizeof amiga_custom);
    amiga_cia_reset();
    amiga_floppy_reset();
    amiga_vh_start();
  }
  ~AmigaChips() {
    osd_discard_bitmap(bitmap_);
    Machine = saved_;
  }
  AmigaChips(const AmigaChips&) = delete;
  AmigaChips& operator=(const AmigaChips&) = delete;

  uint16_t word(uint32_t a) const { return amiga_chip_read(a); }
  void set_word(uint32_t a, unsigned w) { amiga_chip_write(a, uint16_t(w)); }
  void words(uint32_t a, std::initializer_list<unsigned> ws) {
    for (unsigned w : ws) set_word(a, w), a += 2;
  }
  void reg(int offset, int value) { amiga_custom_regs_w(offset, value); }
  // A 32-bit pointer register pair from its high word's offset on.
  void pointer(int offset, uint32_t value) {
    reg(offset, int(value >> 16));
    reg(offset + 2, int(value & 0xffff));
  }

  // One frame drawn into a 16-bit bitmap of the Amiga's screen; the pixel at
  // (x, y) is then the 12-bit colour shown there.
  PixelBitmap* draw() {
    if (!bitmap_) bitmap_ = osd_make_bitmap(456, 262, 16);
    amiga_vh_draw(bitmap_, 1);
    return bitmap_;
  }
  uint16_t pixel(int x, int y) const { return bitmap_->row16(y)[x]; }

 private:
  std::vector<uint8_t> ram_;
  std::vector<uint16_t> pens_;
  MachineInstance machine_;
  MachineInstance* saved_;
  PixelBitmap* bitmap_ = nullptr;
};
