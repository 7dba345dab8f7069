// Genesis machine: cartridge identification and loading, the pads and the
// version byte, the Z80's bus request and reset, its RAM and bank latch as
// the 68000 sees them, the Z80's window into the 68000's space, the sound
// glue and the frame interrupts.
//
// Cartridge images come in three layouts, told apart by their bytes:
// an SMD image (bytes 8-10 AA BB 06) is a 512-byte header and 16 KB blocks,
// each the odd bytes of 16 KB of cartridge followed by its even bytes; a
// split image ("EAM" or "EAG" at 0x80) holds the even bytes in its first
// half and the odd bytes in its second; anything else is the cartridge as it
// is. Region 0 holds the cartridge as 16-bit words in host order.
//
// The 68000 hands byte writes over as the even offset with a keep-mask in
// the data's upper 16 bits (0x00FF0000 the even byte, 0xFF000000 the odd
// one). The Z80 control registers decode data bit 8 alone (the even byte's
// bit 0), so `move.b #1,$A11100` and `move.w #$100,$A11100` both request the
// bus; the Z80's RAM and the YM2612 take a word as a write of its high byte.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "sound/sn76496.h"
#include "sound/ym2612.h"
#include "systems/sega/genesis.h"
#include "systems/sega/genesis_vdp.h"

alignas(2) uint8_t genesis_work_ram[0x10000];
int genesis_z80_running = 0;
uint32_t genesis_bank_latch = 0;
int genesis_bank_count = 0;
uint8_t genesis_select[2] = {};
uint8_t* genesis_sound_ram = nullptr;

namespace {

constexpr int SMD_HEADER = 512;
constexpr int SMD_BLOCK = 0x4000;
constexpr int ID_BYTES = 272;
constexpr uint32_t ODD_BYTE = 0xff000000u;   // keep-mask of an odd-byte write

bool is_smd(const uint8_t* b, size_t n) { return n > 10 && b[8] == 0xaa && b[9] == 0xbb && b[10] == 0x06; }
bool is_split(const uint8_t* b, size_t n) {
  return n > 0x82 && (std::memcmp(b + 0x80, "EAM", 3) == 0 || std::memcmp(b + 0x80, "EAG", 3) == 0);
}

// The image's bytes as the 68000 sees them, from offset 0.
std::vector<uint8_t> cartridge_bytes(const std::vector<uint8_t>& image) {
  std::vector<uint8_t> cart(GENESIS_CART_MAX, 0);
  const size_t n = image.size();
  if (is_smd(image.data(), n)) {
    // Every block, whatever the image's length; missing bytes read as 0.
    auto at = [&](size_t i) { return i < n ? image[i] : uint8_t(0); };
    for (size_t b = 0; b < GENESIS_CART_MAX / SMD_BLOCK; ++b) {
      const size_t in = SMD_HEADER + b * SMD_BLOCK, out = b * SMD_BLOCK;
      for (size_t k = 0; k < SMD_BLOCK / 2; ++k) {
        cart[out + 2 * k] = at(in + SMD_BLOCK / 2 + k);
        cart[out + 2 * k + 1] = at(in + k);
      }
    }
  } else if (is_split(image.data(), n)) {
    for (size_t i = 0; i < n && i < GENESIS_CART_MAX; i += 2) {
      cart[i] = image[i / 2];
      if (i + 1 < GENESIS_CART_MAX && n / 2 + i / 2 < n) cart[i + 1] = image[n / 2 + i / 2];
    }
  } else {
    std::memcpy(cart.data(), image.data(), std::min(n, size_t(GENESIS_CART_MAX)));
  }
  return cart;
}

uint8_t* cart() { return Machine->region_base[0]; }

// The byte the CPU wrote: the odd lane's, else (an even byte or a word) the high byte.
int written_byte(int data) { return (uint32_t(data) & ODD_BYTE) == ODD_BYTE ? data & 0xff : (data >> 8) & 0xff; }

void stop_z80() {
  genesis_z80_running = 0;
  cpu_set_running(1, 0);
}

}  // namespace

int genesis_id_rom(const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  uint8_t head[ID_BYTES] = {};
  const int got = osd_fgetbytes(f, head, ID_BYTES);
  osd_frelease(f);
  const size_t n = got > 0 ? size_t(got) : 0;
  const bool sega = n >= 0x104 && std::memcmp(head + 0x100, "SEGA", 4) == 0;
  return is_smd(head, n) || sega || is_split(head, n) ? 1 : 0;
}

int genesis_load_rom() {
  logerror("ROM load/init regsions\n");
  const std::string& name = run_options.rom_names[0];
  const char* system = Machine->game ? Machine->game->name : "genesis";
  if (name.empty()) {
    image_problem_set("", image_none_named(system));
    return 1;
  }
  osd_set_member_limit(GENESIS_IMAGE_MAX);
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
  osd_set_member_limit(0);
  if (!f) return image_refused(system, name, "cannot be opened");
  region_free_all();
  std::vector<uint8_t> image;
  uint8_t* buffer = nullptr;
  try {
    image.resize(GENESIS_IMAGE_MAX);
    buffer = region_allocate(GENESIS_CART_BUFFER);
  } catch (const std::bad_alloc&) {
  }
  if (!buffer) {
    std::printf("Memory allocation failed reading roms!\n");
    osd_frelease(f);
    image_problem_set(name, "no memory for the cartridge");
    return 1;
  }
  std::memset(buffer, 0, GENESIS_CART_BUFFER);
  Machine->region_base[0] = mem_current_base = buffer;
  Machine->region_size[0] = GENESIS_CART_BUFFER;
  const int length = osd_fgetbytes(f, image.data(), GENESIS_IMAGE_MAX);
  osd_frelease(f);
  if (length <= 0) return image_refused(system, name, "empty");
  logerror("image length = 0x%x", length);
  image.resize(size_t(length));
  // Host-order words: the 68000's byte a at buffer byte a ^ 1.
  const std::vector<uint8_t> bytes = cartridge_bytes(image);
  for (size_t a = 0; a < bytes.size(); ++a) buffer[a ^ 1] = bytes[a];
  uint8_t* sound = region_allocate(0x10000);
  if (!sound) {
    std::printf("Memory allocation failed creating Z80 RAM region!\n");
    image_problem_set(name, "no memory for the Z80's RAM");
    return 1;
  }
  std::memset(sound, 0, 0x10000);
  Machine->region_base[1] = genesis_sound_ram = sound;
  Machine->region_size[1] = 0x10000;
  // A new machine: work RAM clear, the latches at 0 (they live across resets).
  std::memset(genesis_work_ram, 0, sizeof genesis_work_ram);
  genesis_bank_latch = 0;
  genesis_bank_count = 0;
  genesis_select[0] = genesis_select[1] = 0;
  return 0;
}

void genesis_init_machine() {
  if (genesis_sound_ram) {
    genesis_sound_ram[0x0000] = 0x76;  // HALT, at the start and at the interrupt
    genesis_sound_ram[0x0038] = 0x76;
  }
  mem_set_bank_base(1, genesis_sound_ram);
  mem_set_bank_base(2, genesis_work_ram);
  cpu_set_running(1, 0);
  genesis_z80_running = 0;
  logerror("Machine init\n");
}

int genesis_frame_interrupt() {
  if (genesis_vdp.frame_irq) {
    logerror("Interrupt\n");
    return 6;
  }
  if (genesis_vdp.line_irq) {
    logerror("H Interrupt\n");
    return 4;
  }
  return 0;  // the 68000's no-interrupt code
}

int genesis_z80_frame_interrupt() { return 0xff; }

int genesis_version_byte() {
  switch (inport_read(4) & 3) {
    case 1: return 0x80;
    case 2: return 0x00;
    case 3: return 0xc0;
    default: break;
  }
  const int letter = cart() ? cart()[0x1f0 ^ 1] : 0;
  return letter == 'J' ? 0x00 : letter == 'E' ? 0xc0 : 0x80;
}

int genesis_io_r(int offset) {
  switch (offset) {
    case 0: return genesis_version_byte();
    case 2: return inport_read(genesis_select[0] ? 0 : 1);
    case 4: return inport_read(genesis_select[1] ? 2 : 3);
    default: return 0;
  }
}

void genesis_io_w(int offset, int data) {
  if (offset == 2) genesis_select[0] = uint8_t(data);
  if (offset == 4) genesis_select[1] = uint8_t(data);
}

int genesis_z80_busreq_r(int offset) {
  if (offset == 0 || offset == 0x200) return 0xffff;
  if (offset == 0x100) return genesis_z80_running ? 0x100 : 0;
  return 0;
}

void genesis_z80_busreq_w(int offset, int data) {
  const bool bit = data & 0x100;
  if (offset == 0x100) {
    if (bit) {
      stop_z80();
    } else {
      genesis_z80_running = 1;
      mem_set_bank_base(1, genesis_sound_ram);
      cpu_set_running(1, 1);
    }
  } else if (offset == 0x200 && !bit) {
    cpu_set_running(1, 0);
    cpu_drive_reset_line(1, LINE_STATE_PULSE);
    stop_z80();
  }
}

int soundram_r(int offset) {
  const int o = offset & (GENESIS_SOUND_RAM - 2);
  if (errorlog) {
    if (genesis_z80_running) logerror("Z80 read whilst running!\n");
    logerror("soundram_r returning %x\n", genesis_sound_ram[o] << 8 | genesis_sound_ram[o + 1]);
  }
  return genesis_sound_ram[o] << 8 | genesis_sound_ram[o + 1];
}

void genesis_z80_ram_w(int offset, int data) {
  const int o = offset & (GENESIS_SOUND_RAM - 2);
  if (errorlog) {
    if (genesis_z80_running) logerror("Z80 written whilst running!\n");
    logerror("68000->z80 sound write, %x to %x\n", data, offset);
  }
  if ((uint32_t(data) & ODD_BYTE) == ODD_BYTE)
    genesis_sound_ram[o + 1] = uint8_t(data);
  else
    genesis_sound_ram[o] = uint8_t(data >> 8);
}

int genesis_ym2612_r(int offset) {
  if (offset == 0) return (ym2612_0_read_a0(0) << 8) + ym2612_0_read_a2(0);
  if (offset == 2) return ym2612_0_read_a1(0) << 8;
  return 0;
}

void genesis_ym2612_w(int offset, int data) {
  const bool odd = (uint32_t(data) & ODD_BYTE) == ODD_BYTE;
  const int byte = written_byte(data);
  if (offset == 0) (odd ? ym2612_0_write_a1 : ym2612_0_write_a0)(0, byte);
  if (offset == 2) (odd ? ym2612_0_write_a3 : ym2612_0_write_a2)(0, byte);
}

void genesis_psg_w(int, int data) { sn76496_0_port_write(0, written_byte(data)); }
int genesis_psg_r(int) { return 0; }

void genesis_stray_write_w(int offset, int data) { logerror("what is this doing? %x, %x\n", offset, data); }

void genesis_z80_bank_w(int offset, int data) {
  if (offset != 0) return;
  if (!genesis_z80_running) logerror("undead Z80 latch write!\n");
  logerror("value %x written to latch\n", data);
  if (genesis_bank_count == 0) genesis_bank_latch = 0;
  genesis_bank_latch |= uint32_t(data & 1) << (genesis_bank_count + 15);
  if (++genesis_bank_count == 9) {
    genesis_bank_count = 0;
    logerror("latch set, value %x\n", genesis_bank_latch);
  }
}

int genesis_z80_window_r(int offset) {
  const uint32_t address = genesis_bank_latch + uint32_t(offset & 0x7fff);
  if (errorlog) {
    if (!genesis_z80_running) logerror("undead Z80->68000 read!\n");
    if (genesis_bank_count) logerror("reading whilst latch being set!\n");
    logerror("z80 read from address %x\n", address);
  }
  if (address < GENESIS_CART_MAX) return cart() ? cart()[address ^ 1] : 0xff;
  if (address >= 0xff0000) return genesis_work_ram[(address - 0xff0000) ^ 1];
  return 0xff;
}

void genesis_z80_window_w(int offset, int data) {
  const uint32_t address = genesis_bank_latch + uint32_t(offset & 0x7fff);
  if (errorlog) {
    if (!genesis_z80_running) logerror("undead Z80->68000 write!\n");
    if (genesis_bank_count) logerror("writing whilst latch being set!\n");
    logerror("z80 poke to address %x\n", address);
  }
  if (address >= 0xff0000) genesis_work_ram[(address - 0xff0000) ^ 1] = uint8_t(data);
}
