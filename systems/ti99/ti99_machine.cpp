// The TI-99/4A's machine: the cartridge loader and bank switch, the scratch
// pad mirror, the 8-bit devices on the word bus (sound, VDP, speech), the
// GROM port, machine start and stop, the frame routine and the video hooks.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chips/tms9928a.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "cpu/tms9900/tms9900.h"
#include "sound/sn76496.h"
#include "sound/tms5220.h"
#include "systems/ti99/ti99_4x.h"
#include "systems/ti99/ti99_disk.h"
#include "systems/ti99/ti99_tms9901.h"

Ti99State ti99_state;

namespace {

constexpr int kCartridge = 0x6000;
constexpr int kBankSize = 0x2000;
constexpr int kScratchPad = 0x8300;
constexpr int kGromRegion = 1;

// The two cartridge banks when a second bank is loaded (host word order).
std::vector<uint8_t> banks[2];
uint8_t* cartridge = nullptr;  // the selected bank's first byte

void wait() { tms9900_cycles_left -= TI99_WAIT_STATES; }

uint16_t load16(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

void store16(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

// The byte of an 8-bit device: the high half of the word.
int device_byte(int data) { return (data >> 8) & 0xff; }

uint16_t grom_advanced(uint16_t g) { return uint16_t(((g + 1) & 0x1fff) | (g & 0xe000)); }

void select_bank(int bank) {
  ti99_state.bank = bank;
  cartridge = ti99_state.banked ? banks[bank].data() : Machine->region_base[0] + kCartridge;
}

void free_banks() {
  for (auto& b : banks) std::vector<uint8_t>().swap(b);
  ti99_state.banked = 0;
}

// Says a problem with a cartridge file in the log and on the console.
void tell(const std::string& name, const char* text) {
  logerror("TI99 - %s: %s\n", name.c_str(), text);
  std::printf("%s: %s\n", name.c_str(), text);
  std::fflush(stdout);
}

OsdFile* open_cartridge(const std::string& name) {
  OsdFile* f = osd_fopen(Machine->game->name, name.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f && Machine->game->cloneof) f = osd_fopen(Machine->game->cloneof->name, name.c_str(), FILEKIND_IMAGE_READ, 0);
  return f;
}

// Reads a whole slot: a longer file is cut at the slot's end, a shorter one
// padded with zeros. ROM slots are turned into host word order.
void read_slot(OsdFile* f, const std::string& name, const Ti99CartridgeFiles::Slot& slot, uint8_t* dest) {
  std::memset(dest, 0, size_t(slot.size));
  const int got = osd_fgetbytes(f, dest, slot.size);
  if (got == slot.size && osd_flength(f) > slot.size) {
    char text[80];
    std::snprintf(text, sizeof text, "longer than the cartridge's %s (%d bytes): cut at its end", slot.what,
                  slot.size);
    tell(name, text);
  }
  if (slot.region != kGromRegion)
    for (int i = 0; i + 1 < slot.size; i += 2) std::swap(dest[i], dest[i + 1]);
}

}  // namespace

// --- cartridges ---

int ti99_rom_id(const char*, const char*) { return 1; }

int ti99_rom_load() {
  free_banks();
  ti99_state.grom_address = 0;
  select_bank(0);
  const Ti99CartridgeFiles& files = ti99_cartridge_files;
  for (int i = 0; i < 3 && i < IMAGE_ROM_MAX; i++) {
    const std::string& name = run_options.rom_names[i];
    if (name.empty()) continue;
    OsdFile* f = open_cartridge(name);
    if (!f) {
      logerror("TI99 - Unable to locate cartridge: %s\n", name.c_str());
      free_banks();
      select_bank(0);
      return image_refused(Machine->game->name, name, "cannot be opened");
    }
    const Ti99CartridgeFiles::Slot& slot = files.slots[i];
    if (slot.region >= 0) {
      read_slot(f, name, slot, Machine->region_base[slot.region] + slot.offset);
    } else {
      // The second bank: the first becomes a copy of what the ROM file loaded.
      banks[0].assign(Machine->region_base[0] + kCartridge, Machine->region_base[0] + kCartridge + kBankSize);
      banks[1].assign(kBankSize, 0);
      read_slot(f, name, slot, banks[1].data());
      ti99_state.banked = 1;
      select_bank(0);
    }
    osd_frelease(f);
  }
  return 0;
}

int ti99_cartridge_r(int offset) {
  wait();
  return load16(cartridge + (offset & (kBankSize - 2)));
}

void ti99_cartridge_w(int offset, int) {
  wait();
  if (ti99_state.banked) select_bank((offset >> 1) & 1);
}

// --- scratch pad: 0x8000-0x82FF show the 256 bytes at 0x8300 ---

int ti99_scratchpad_r(int offset) {
  return load16(Machine->region_base[0] + (((0x8000 + offset) | kScratchPad) & 0xfffe));
}

void ti99_scratchpad_w(int offset, int data) {
  uint8_t* p = Machine->region_base[0] + (((0x8000 + offset) | kScratchPad) & 0xfffe);
  const unsigned keep = uint32_t(data) >> 16;
  store16(p, uint16_t((load16(p) & keep) | (unsigned(data) & ~keep & 0xffff)));
}

// --- the 8-bit devices ---

int ti99_write_area_r(int) {
  wait();
  return 0;
}

void ti99_read_area_w(int, int) { wait(); }

void ti99_sound_w(int, int data) {
  wait();
  if (ti99_high_byte_written(data)) sn76496_take_byte(0, device_byte(data));
}

int ti99_vdp_r(int offset) {
  wait();
  const int value = (offset & 2) ? tms9928a_ctrl_port_read() : tms9928a_data_port_read();
  return (value & 0xff) << 8;
}

void ti99_vdp_w(int offset, int data) {
  wait();
  if (!ti99_high_byte_written(data)) return;
  if (offset & 2)
    tms9928a_ctrl_port_write(device_byte(data));
  else
    tms9928a_data_port_write(device_byte(data));
}

int ti99_speech_r(int) {
  wait();
  return (tms5220_status_fetch() & 0xff) << 8;
}

void ti99_speech_w(int, int data) {
  wait();
  if (ti99_high_byte_written(data)) tms5220_byte_write(device_byte(data));
}

// --- GROM port: the address wraps inside each 8 KB GROM ---

int ti99_grom_r(int offset) {
  wait();
  uint16_t& g = ti99_state.grom_address;
  if (offset & 2) {
    const uint16_t t = grom_advanced(g);
    g = uint16_t((t & 0xff) << 8);
    return t & 0xff00;
  }
  const int value = Machine->region_base[kGromRegion][g] << 8;
  g = grom_advanced(g);
  return value;
}

void ti99_grom_w(int offset, int data) {
  wait();
  uint16_t& g = ti99_state.grom_address;
  if (offset & 2) {
    if (ti99_high_byte_written(data)) g = uint16_t(((g & 0xff) << 8) | device_byte(data));
  } else {
    g = grom_advanced(g);  // GROMs cannot be written
  }
}

// --- machine ---

void ti99_init_machine() {
  tms9928a_set_interrupt_callback(ti99_vdp_interrupt);
  ti99_disk_init();
  ti99_tms9901_reset();
}

// A reset stops the machine and starts it again without loading the
// cartridge: the bank buffers and the selected bank stay for it, and the
// next load frees them.
void ti99_stop_machine() { ti99_disk_stop(); }

int ti99_frame_callback() {
  tms9928a_frame_interrupt();
  return intgen_none();
}

int ti99_vh_start() { return tms9928a_video_start(0x4000); }
void ti99_vh_stop() { tms9928a_video_stop(); }
void ti99_vh_draw(PixelBitmap* bitmap, int full_refresh) { tms9928a_vh_draw(bitmap, full_refresh); }
