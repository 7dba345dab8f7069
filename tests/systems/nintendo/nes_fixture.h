// The NES tests' cartridge without a running machine: laid out in memory as
// the loader lays it out (PRG from region offset 0x10000, CHR in region 1,
// pattern RAM in region 2), with the picture memory, the pad ports and the
// settings ports the handlers use, for driving the machine's, the picture
// processor's and the mappers' handlers directly.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "systems/nintendo/nes.h"
#include "systems/nintendo/nes_mappers.h"
#include "systems/nintendo/nes_ppu.h"

// A cartridge of `prg` 16 KB and `chr` 8 KB banks, mapper `mapper`, reset.
class NesCartridge : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    Machine->ports = ports_;
    Machine->pens = pens_.data();
    Machine->remapped_colortable = colortable_.data();
    for (int i = 0; i < NES_COLOURS_FOR_TEST; ++i) pens_[size_t(i)] = uint16_t(100 + i);
    mem_opcode_element = 0;
    nes_ppu_memory = picture_.data();
    nes_sprite_ram = sprites_.data();
    for (int n = 0; n < 4; ++n) nes_nt_dirty[n] = dirty_[size_t(n)].data();
    set_ports(0, 0);
  }
  void TearDown() override {
    nes_ppu_memory = nullptr;
    nes_sprite_ram = nullptr;
    for (uint8_t*& d : nes_nt_dirty) d = nullptr;
    nes_mapper_write = nullptr;
    nes_battery_ram = nes_pad_port1 = nes_pad_port2 = nullptr;
    for (int i = 1; i <= 4; ++i) mem_bank_base[i] = nullptr;
    *Machine = saved_;
    inports_update();
  }
  void cart(int mapper, int prg, int chr) {
    main_.assign(size_t(prg) * 0x4000 + 0x14000, 0);
    vrom_.assign(size_t(chr + 1) * 0x2000, 0);
    vram_.assign(0x2000, 0);
    Machine->region_base[0] = main_.data();
    nes_battery_ram = main_.data() + 0x6000;
    nes_pad_port1 = main_.data() + 0x4016;
    nes_pad_port2 = main_.data() + 0x4017;
    Machine->region_size[0] = int(main_.size());
    Machine->region_base[1] = vrom_.data();
    Machine->region_size[1] = int(vrom_.size());
    Machine->region_base[2] = vram_.data();
    Machine->region_size[2] = int(vram_.size());
    nes_prg_banks = uint8_t(prg);
    nes_chr_banks = uint8_t(chr);
    nes_mapper = mapper;
    nes_mapper_write = nes_mapper_find(mapper)->write;
    nes_mirroring = NES_MIRROR_HORIZONTAL;
    nes_four_screen = 0;
    MMC1_extended = mapper == 1 ? (prg * 16 + chr * 8) / 512 : 0;
    nes_ppu_reset();
    nes_mapper_reset(mapper);
  }
  // Slots 1-4 as 8 KB bank numbers.
  static std::array<int, 4> slots() {
    return {nes_prg_slot[0] / 0x2000, nes_prg_slot[1] / 0x2000, nes_prg_slot[2] / 0x2000, nes_prg_slot[3] / 0x2000};
  }
  static std::array<int, 8> pages() {
    std::array<int, 8> p{};
    for (int i = 0; i < 8; ++i) p[size_t(i)] = nes_vrom_page[i];
    return p;
  }
  // The "Renderer" (port 2) and "Split-Screen Fix" (port 3) settings.
  void set_ports(int renderer, int split) {
    ports_[5].default_value = uint16_t(renderer);
    ports_[7].default_value = uint16_t(split);
    inports_update();
  }
  static void ppu_w(int reg, int data) { nes_ppu_register_w(reg, data); }
  static int ppu_r(int reg) { return nes_ppu_register_r(reg); }
  static void address(int a) {
    ppu_w(6, a >> 8);
    ppu_w(6, a & 0xff);
  }

  static constexpr int NES_COLOURS_FOR_TEST = 73;
  // Both pads hold A (bit 0); ports 2 and 3 are the settings.
  InputPort ports_[9] = {port_start(), port_dip_name(1, 1, "Pad 1 A"),  port_start(),
                         port_dip_name(1, 1, "Pad 2 A"), port_start(), port_dip_name(1, 0, "Renderer"),
                         port_start(), port_dip_name(1, 0, "Split-Screen Fix"), port_end()};
  std::array<uint16_t, 73> pens_{};
  std::array<uint16_t, 32> colortable_{};
  std::array<uint8_t, 0x4000> picture_{};
  std::array<uint8_t, 256> sprites_{};
  std::array<std::array<uint8_t, 960>, 4> dirty_{};
  std::vector<uint8_t> main_, vrom_, vram_;
  MachineInstance saved_;
};
