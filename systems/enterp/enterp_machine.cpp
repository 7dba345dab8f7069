// The Enterprise machine: the RAM block and the page tables behind the four
// quarters, Dave's hooks (paging, keyboard row), the keyboard scan and the
// interrupt routines.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/interrupts.h"
#include "core/machine_services.h"
#include "core/memory.h"
#include "chips/wd179x.h"
#include "input/inptport.h"
#include "systems/enterp/dave.h"
#include "systems/enterp/enterp.h"

namespace {

constexpr int PAGES = 256;

// The block at ram is owned here. The page tables only point into it or into the ROM region, so
// enterp_reset must fill them again after each allocation.
struct Enterprise {
  uint8_t* ram = nullptr;
  uint8_t* read_page[PAGES] = {};
  uint8_t* write_page[PAGES] = {};
  int keyboard_row = 0;
  // Idle rows read 0xff, so the first scan finds rows 1-9 changed and raises the keyboard source
  // once without a key press.
  uint8_t previous_rows[ENTERP_KEY_ROWS] = {0xff};  // rows 1-9 start at 0
};
Enterprise ep;

constexpr DaveInterface enterp_dave = {.reg_read = enterp_dave_reg_read, .reg_write = enterp_dave_reg_write};

uint8_t* region() { return Machine->region_base[0]; }

}  // namespace

// --- pages ---

void enterp_reset() {
  uint8_t* ff_page = ep.ram + ENTERP_FF_PAGE;
  uint8_t* scratch = ep.ram + ENTERP_SCRATCH_PAGE;
  std::memset(ff_page, 0xff, ENTERP_PAGE_SIZE);
  // Every page first gets the defaults, and the ROM and RAM pages then replace them; the order
  // matters.
  for (int p = 0; p < PAGES; ++p) {
    ep.read_page[p] = ff_page;
    ep.write_page[p] = scratch;
  }
  // Only the read side is set for ROM, leaving its writes in the scratch page.
  ep.read_page[0x00] = region() + ENTERP_EXOS;
  ep.read_page[0x01] = region() + ENTERP_EXOS + ENTERP_PAGE_SIZE;
  ep.read_page[0x04] = region() + ENTERP_EXBAS;
  for (int p = 0xf8; p <= 0xfb; ++p) ep.read_page[p] = ep.write_page[p] = ep.ram + 0x10000 + (p - 0xf8) * ENTERP_PAGE_SIZE;
  // Page FCh is offset 0 of the block, so a Nick address is also an offset into it.
  for (int p = 0xfc; p <= 0xff; ++p) ep.read_page[p] = ep.write_page[p] = ep.ram + (p - 0xfc) * ENTERP_PAGE_SIZE;
  // The hooks must be attached before the port writes below, since those set the banks through
  // them. Writing 0 shows EXOS page 0 in all four quarters.
  dave_attach(&enterp_dave);
  for (int b = 1; b <= 4; ++b) mem_set_bank_read_handler(b, map_bank(b));
  for (int b = 5; b <= 8; ++b) mem_set_bank_write_handler(b, map_bank(b));
  for (int r = 0x10; r <= 0x13; ++r) dave_port_w(r, 0);
  wd179x_setup(1);
}

// --- Dave's hooks ---

void enterp_dave_reg_write(int reg, int data) {
  if (reg >= 0x10 && reg <= 0x13) {
    const int quarter = reg - 0x10, page = data & 0xff;
    // mem_set_bank_base re-selects the opcode base when code runs in the bank.
    mem_set_bank_base(quarter + 1, ep.read_page[page]);
    mem_set_bank_base(quarter + 5, ep.write_page[page]);
  } else if (reg == 0x15) {
    ep.keyboard_row = data & 0x0f;
  }
}

int enterp_dave_reg_read(int reg) {
  // dave_port_r calls this before it fetches the byte, so the stored row is what the CPU gets.
  if (reg == 0x15) dave_set_reg(0x15, inport_read(ep.keyboard_row) & 0xff);
  return 0;
}

// --- interrupts ---

int enterp_periodic_callback() {
  bool changed = false;
  // The scan does not stop at the first difference, because every previous row must be updated.
  // Several changes in one scan make a single raise.
  for (int row = 0; row < ENTERP_KEY_ROWS; ++row) {
    const uint8_t now = uint8_t(inport_read(row));
    if (now != ep.previous_rows[row]) changed = true;
    ep.previous_rows[row] = now;
  }
  if (changed) dave_set_int(3);
  return dave_take_pending() ? intgen_irq() : intgen_none();
}

int enterp_frame_callback() { return intgen_none(); }

// --- lifecycle ---

void enterp_init_machine() {
  // A block left from an earlier start is reused.
  if (!ep.ram) ep.ram = new (std::nothrow) uint8_t[ENTERP_RAM_SIZE];
  if (!ep.ram) {
    // Nothing can run without the RAM: the run ends before the first frame.
    logerror("Not enough memory for the 160 KB of RAM.\n");
    std::printf("%s: not enough memory for the 160 KB of RAM\n", Machine->game->name);
    std::fflush(stdout);
    machine_note_failure_printed();
    machine_request_quit();
    return;
  }
  enterp_reset();
}

void enterp_stop_machine() {
  wd179x_stop();
  delete[] ep.ram;
  ep.ram = nullptr;
}

int enterp_rom_load() {
  enterp_machine_built();
  return 0;
}

int enterp_rom_id(const char*, const char*) { return 1; }

void enterp_machine_built() {
  // The block is freed before the assignment overwrites its only owner.
  delete[] ep.ram;
  ep = Enterprise{};
  dave_clear();
  exdos_clear();
}

uint8_t* enterp_ram() { return ep.ram; }
const uint8_t* enterp_page_read(int page) { return ep.read_page[page & 0xff]; }
const uint8_t* enterp_page_write(int page) { return ep.write_page[page & 0xff]; }
int enterp_keyboard_row() { return ep.keyboard_row; }
