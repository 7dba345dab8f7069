// The Atari 800, 800XL and 5200 machines: image loaders, the 800's
// cartridge bank, the XL's memory control, the computers' PIA, the machine
// init and stop hooks and POKEY's interrupt line.
//
// Region 0 holds the CPU's 64 KB and, above it, the cartridge areas (800:
// left slot at 0x10000, area B at 0x12000) or the XL's OS image (0x10000),
// BASIC or the cartridge (0x14000) and the cartridge's second half
// (0x16000). Banks: 1 = 0x5000 (XL self-test), 2 = 0xA000 (cartridge or
// BASIC), 3 = 0xC000 and 4 = 0xD800 (XL OS).
#include <algorithm>
#include <cstring>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "input/inptport.h"
#include "sound/pokey.h"
#include "systems/atari/antic.h"
#include "systems/atari/atari.h"
#include "systems/atari/atari_sio.h"
#include "systems/atari/atari_video.h"
#include "systems/atari/gtia.h"

AtariPiaState atari_pia;
AtariMachineState atari_machine;

namespace {

constexpr int kSelftestBank = 1, kCartBank = 2, kOsLowBank = 3, kOsHighBank = 4;
constexpr int kIrq = 1;  // the 6510's IRQ line

uint8_t* region0() { return Machine->region_base[0]; }
const char* system_name() { return Machine->game->name; }

// Reads up to `count` bytes; a read error counts as nothing read.
int read_into(OsdFile* f, uint8_t* to, int count) {
  const int got = osd_fgetbytes(f, to, count);
  return got < 0 ? 0 : got;
}

// A cartridge shorter than its block shows as often as it fits: the
// block is filled with copies of the image rounded up to a power of two.
void mirror_within(uint8_t* block, int got, int size) {
  if (got <= 0 || got >= size) return;
  int repeat = 1;
  while (repeat < got) repeat <<= 1;
  for (int i = repeat; i < size; i++) block[i] = block[i - repeat];
}

void show_rom(int bank, int offset) {
  mem_set_bank_read_handler(bank, map_bank(bank));
  mem_set_bank_write_handler(bank, MAP_ROM);
  mem_set_bank_base(bank, region0() + offset);
}

void show_ram(int bank, int address) {
  mem_set_bank_read_handler(bank, map_bank(bank));
  mem_set_bank_write_handler(bank, map_bank(bank));
  mem_set_bank_base(bank, region0() + address);
}

// A new run (the image loader runs once before it): the cartridge counts,
// the key table and last codes start over, and so does the PIA, whose port
// B output stands for the banks a new run's memory map starts with.
AtariMachineState& fresh_machine_state() {
  atari_pia = AtariPiaState{};
  return atari_machine = AtariMachineState{};
}

}  // namespace

// --- images ---

std::string atari_cartridge_problem(const ImageStart& image) {
  if (image.count >= 2 && image.bytes[0] == 0xff && image.bytes[1] == 0xff)
    return "an Atari executable (FF FF at its start), not a cartridge: only cartridges and disks are loaded";
  for (const uint64_t kilobytes : {2, 4, 8, 16})
    if (image.length == kilobytes * 1024) return "";
  return "not an Atari cartridge (2, 4, 8 or 16 KB, not " + image_bytes_text(image.length) + ")";
}

int a800_load_rom() {
  AtariMachineState& m = fresh_machine_state();
  uint8_t* rom = region0();
  const char* system = system_name();
  if (OsdFile* f = osd_fopen(system, "monitor.rom", FILEKIND_IMAGE_READ, 0)) {
    logerror("%s loading optional image '%s' to C000-CFFF\n", system, "monitor.rom");
    read_into(f, rom + 0xc000, 0x1000);
    osd_frelease(f);
  } else {
    logerror("%s optional image '%s' not found\n", system, "monitor.rom");
  }

  const std::string& left = run_options.rom_names[0];
  if (left.empty()) return 0;
  OsdFile* f = osd_fopen(system, left.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("%s cartridge '%s' not found\n", system, left.c_str());
    return image_refused(system, left, "cannot be opened");
  }
  const int got = read_into(f, rom + ATARI_AREA_A, ATARI_CART_BLOCK);
  const int second = got == ATARI_CART_BLOCK ? read_into(f, rom + ATARI_AREA_B, ATARI_CART_BLOCK) : 0;
  osd_frelease(f);
  if (got == 0) return image_refused(system, left, "holds no cartridge data");
  mirror_within(rom + ATARI_AREA_A, got, ATARI_CART_BLOCK);
  m.cart_loaded = 1;
  m.cart_second_half = second / ATARI_CART_BLOCK;
  logerror("%s loaded left cartridge '%s' size %s\n", system, left.c_str(), m.cart_second_half ? "16K" : "8K");

  const std::string& right = run_options.rom_names[1];
  if (!right.empty()) {
    if (OsdFile* r = osd_fopen(system, right.c_str(), FILEKIND_IMAGE_READ, 0)) {
      m.cart_second_half = read_into(r, rom + ATARI_AREA_B, ATARI_CART_BLOCK) == ATARI_CART_BLOCK;
      osd_frelease(r);
      logerror("%s loaded right cartridge '%s' size 16K\n", system, right.c_str());
    } else {
      logerror("%s cartridge '%s' not found\n", system, right.c_str());
      return image_refused(system, right, "cannot be opened");
    }
  }
  atari_cart_mapping_select(1);
  return 0;
}

int a800xl_load_rom() {
  AtariMachineState& m = fresh_machine_state();
  uint8_t* rom = region0();
  const char* system = system_name();
  // The banks start on the RAM areas: they show the OS until port B says.
  std::memcpy(rom + 0xc000, rom + ATARI_XL_OS, 0x1000);
  std::memcpy(rom + 0x5000, rom + ATARI_XL_SELFTEST, 0x0800);
  std::memcpy(rom + 0xd800, rom + ATARI_XL_OS_HIGH, 0x2800);

  if (OsdFile* f = osd_fopen(system, "basic.rom", FILEKIND_ROM, 0)) {
    const int got = read_into(f, rom + ATARI_XL_BASIC, ATARI_CART_BLOCK);
    osd_frelease(f);
    if (got < ATARI_CART_BLOCK) {
      logerror("%s image '%s' load failed (less than 8K)\n", system, "basic.rom");
      image_problem_set("basic.rom", "shorter than 8 KB");
      return 2;
    }
    m.basic_loaded = 1;
  }

  const std::string& cart = run_options.rom_names[0];
  if (cart.empty()) return 0;
  OsdFile* f = osd_fopen(system, cart.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("%s cartridge '%s' not found\n", system, cart.c_str());
    return image_refused(system, cart, "cannot be opened");
  }
  const int got = read_into(f, rom + ATARI_XL_BASIC, ATARI_CART_BLOCK);
  const int second = got == ATARI_CART_BLOCK ? read_into(f, rom + ATARI_XL_CART_B, ATARI_CART_BLOCK) : 0;
  osd_frelease(f);
  if (got == 0) return image_refused(system, cart, "holds no cartridge data");
  mirror_within(rom + ATARI_XL_BASIC, got, ATARI_CART_BLOCK);
  m.cart_loaded = 1;
  m.cart_second_half = second / ATARI_CART_BLOCK;
  logerror("%s loaded cartridge '%s' size %s\n", system, cart.c_str(), m.cart_second_half ? "16K" : "8K");
  return 0;
}

int a5200_load_rom() {
  fresh_machine_state();
  uint8_t* rom = region0();
  const char* system = system_name();
  const std::string& cart = run_options.rom_names[0];
  if (cart.empty()) return 0;
  OsdFile* f = osd_fopen(system, cart.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("%s %s not found\n", system, cart.c_str());
    return image_refused(system, cart, "cannot be opened");
  }
  uint8_t* c = rom + A5200_CART;
  const int got = read_into(f, c, A5200_CART_MAX);
  osd_frelease(f);
  if (got == 0) return image_refused(system, cart, "holds no cartridge data");
  constexpr int k4 = 0x1000;
  if (got <= 2 * k4) {
    // 8 KB and less: the image repeats up to 0xBFFF, so its header at the
    // block's end lies at 0xBFE8.
    mirror_within(c, got, A5200_CART_MAX);
  } else if (got < A5200_CART_MAX) {
    // The 16 KB layout: the first half at 0x4000 and 0x6000, the second at
    // 0x8000 and 0xA000.
    std::memcpy(rom + 0x8000, rom + 0x6000, k4);
    std::memcpy(rom + 0xa000, rom + 0x6000, k4);
    std::memcpy(rom + 0x9000, rom + 0x7000, k4);
    std::memcpy(rom + 0xb000, rom + 0x7000, k4);
    std::memcpy(rom + 0x6000, rom + 0x4000, k4);
    std::memcpy(rom + 0x7000, rom + 0x5000, k4);
  }
  logerror("%s loaded cartridge '%s' size %dK\n", system, cart.c_str(), got / 1024);
  return 0;
}

int a800_id_rom(const char*, const char*) { return 1; }
int a800xl_id_rom(const char*, const char*) { return 1; }
int a5200_id_rom(const char*, const char*) { return 1; }

// --- banks ---

void atari_cart_mapping_select(int mapping) {
  if (mapping == 1)
    show_rom(kCartBank, ATARI_AREA_A);
  else if (mapping == 2)
    show_rom(kCartBank, ATARI_AREA_B);
  else
    show_ram(kCartBank, 0xa000);
}

void atari_xl_mmu(int old_value, int new_value) {
  const char* system = system_name();
  const int changed = old_value ^ new_value;
  if (!changed) return;
  logerror("%s MMU old:%02x new:%02x\n", system, old_value, new_value);
  if (changed & 0x01) {
    if (new_value & 0x01) {
      logerror("%s MMU BIOS ROM\n", system);
      show_rom(kOsLowBank, ATARI_XL_OS);
      show_rom(kOsHighBank, ATARI_XL_OS_HIGH);
    } else {
      logerror("%s MMU BIOS RAM\n", system);
      show_ram(kOsLowBank, 0xc000);
      show_ram(kOsHighBank, 0xd800);
    }
  }
  if (changed & 0x02) {
    if (new_value & 0x02) {
      logerror("%s MMU BASIC RAM\n", system);
      show_ram(kCartBank, 0xa000);
    } else if (atari_xl_cartridge_sense()) {
      logerror("%s MMU BASIC ROM\n", system);
      show_rom(kCartBank, ATARI_XL_BASIC);
    } else {
      // No BASIC and no cartridge: nothing answers there but the RAM.
      logerror("%s MMU BASIC ROM: none, RAM\n", system);
      show_ram(kCartBank, 0xa000);
    }
  }
  if (changed & 0x80) {
    if (new_value & 0x80) {
      logerror("%s MMU SELFTEST RAM\n", system);
      show_ram(kSelftestBank, 0x5000);
    } else {
      logerror("%s MMU SELFTEST ROM\n", system);
      show_rom(kSelftestBank, ATARI_XL_SELFTEST);
    }
  }
}

int atari_xl_cartridge_sense() { return atari_machine.basic_loaded || atari_machine.cart_loaded ? 1 : 0; }

// --- PIA ---
// Each port's data register is read as its output bits where the direction
// register says output, its input port's bits elsewhere. A write goes to
// the data register when the control register's bit 2 is set, else to the
// direction register. Port B's control bit 3 drives the serial bus's
// command line (0 = asserted).

int atari_pia_register_r(int offset) {
  AtariPiaState& p = atari_pia;
  switch (offset & 3) {
    case 0:
      p.port_a_input = uint8_t(inport1_r(0));
      return (p.port_a_output & p.port_a_direction) | (p.port_a_input & ~p.port_a_direction & 0xff);
    case 1:
      p.port_b_input = uint8_t(inport2_r(0));
      return (p.port_b_output & p.port_b_direction) | (p.port_b_input & ~p.port_b_direction & 0xff);
    case 2: return p.pactl;
    default: return p.pbctl;
  }
}

void atari_pia_register_w(int offset, int data) {
  AtariPiaState& p = atari_pia;
  data &= 0xff;
  switch (offset & 3) {
    case 0:
      (p.pactl & 4 ? p.port_a_output : p.port_a_direction) = uint8_t(data);
      break;
    case 1:
      if (p.pbctl & 4) {
        if (atari_machine.is_xl) atari_xl_mmu(p.port_b_output, data);
        p.port_b_output = uint8_t(data);
      } else {
        p.port_b_direction = uint8_t(data);
      }
      break;
    case 2:
      p.pactl = uint8_t(data);
      break;
    default:
      if ((p.pbctl ^ data) & 0x08) atari_sio_command_line(!(data & 0x08));
      p.pbctl = uint8_t(data);
      break;
  }
}

void atari_pia_reset() {
  for (int reg = 3; reg >= 0; reg--) atari_pia_register_w(reg, 0);
}

void pokey_reset_serial() { pokey_0_write(POKEY_SKCTL, 0); }

void interrupt_cb(int mask) {
  if (mask & POKEY_IRQ_SERIN_READY) logerror("atari interrupt_cb SERIN\n");
  if (mask & POKEY_IRQ_SEROUT_NEEDED) logerror("atari interrupt_cb SEROR\n");
  if (mask & POKEY_IRQ_SEROUT_DONE) logerror("atari interrupt_cb SEROC\n");
  cpu_raise_interrupt(0, kIrq);
}

// --- machine ---

void a800_init_machine() {
  atari_machine.is_xl = 0;
  atari_keyboard_scan = a800_keyboard_scan;
  gtia_reset();
  pokey_reset_serial();
  atari_pia_reset();
  antic_reset();
  if (atari_machine.cart_loaded) atari_cart_mapping_select(1);
  atari_disk_close_all();
}

void a800xl_init_machine() {
  atari_machine.is_xl = 1;
  atari_keyboard_scan = a800_keyboard_scan;
  gtia_reset();
  pokey_reset_serial();
  atari_pia_reset();
  antic_reset();
  atari_disk_close_all();
}

void a5200_init_machine() {
  atari_keyboard_scan = a5200_keypad_scan;
  gtia_reset();
  pokey_reset_serial();
  antic_reset();
}

void a800_stop_machine() {
  atari_disk_close_all();
  atari_keyboard_scan = nullptr;
}
