// Amstrad CPC "MV - SNA" snapshots: the image loader reads the file whole;
// the machine's start installs a one-shot opcode hook that restores the
// whole machine (Z80, gate array, CRTC, upper ROM, 8255, sound chip, 64 or
// 128 KB of RAM) through the machine's own write operations at the first
// instruction fetch, so the Z80 goes on at the snapshot's PC in the
// restored banks. Nothing is written back.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/memory.h"
#include "cpu/z80/z80.h"
#include "systems/amstrad/amstrad.h"

namespace {

// Header fields (little-endian words).
constexpr int SNA_AF = 0x11, SNA_BC = 0x13, SNA_DE = 0x15, SNA_HL = 0x17, SNA_R = 0x19, SNA_I = 0x1a;
constexpr int SNA_IFF1 = 0x1b, SNA_IFF2 = 0x1c, SNA_IX = 0x1d, SNA_IY = 0x1f, SNA_SP = 0x21, SNA_PC = 0x23;
constexpr int SNA_IM = 0x25, SNA_AF2 = 0x26, SNA_BC2 = 0x28, SNA_DE2 = 0x2a, SNA_HL2 = 0x2c;
constexpr int SNA_PEN = 0x2e, SNA_INKS = 0x2f, SNA_MODE = 0x40, SNA_RAM_CONFIG = 0x41;
constexpr int SNA_CRTC_SELECT = 0x42, SNA_CRTC = 0x43, SNA_UPPER_ROM = 0x55;
constexpr int SNA_PPI_A = 0x56, SNA_PPI_B = 0x57, SNA_PPI_C = 0x58, SNA_PPI_CONTROL = 0x59;
constexpr int SNA_PSG_SELECT = 0x5a, SNA_PSG = 0x5b, SNA_MEMORY_SIZE = 0x6b;
constexpr int SNA_HEADER_READ = SNA_MEMORY_SIZE + 2;  // the header bytes the restore reads
constexpr int SNA_MAGIC_LENGTH = 8;
static_assert(sizeof SNA_MAGIC == SNA_MAGIC_LENGTH + 1);
static_assert(SNA_HEADER_READ == AMSTRAD_SNA_HEAD);

std::vector<uint8_t> snapshot;  // the whole image file
bool snapshot_flag = false;     // the buffer starts with the magic

unsigned word_at(const uint8_t* p) { return unsigned(p[0] | p[1] << 8); }

bool has_magic(const uint8_t* buffer, size_t length) {
  return length >= SNA_MAGIC_LENGTH && std::memcmp(buffer, SNA_MAGIC, SNA_MAGIC_LENGTH) == 0;
}

}  // namespace

int amstrad_sna_ram_bytes(const uint8_t* buffer) {
  return word_at(buffer + SNA_MEMORY_SIZE) == 128 ? CPC_RAM_SIZE : 0x10000;
}

const char* amstrad_sna_problem(const uint8_t* buffer, int length) {
  if (!has_magic(buffer, size_t(length))) return nullptr;  // not a snapshot: no effect
  if (length < SNA_HEADER_READ) return "a snapshot shorter than its header";
  if (length < SNA_RAM_OFFSET + amstrad_sna_ram_bytes(buffer))
    return amstrad_sna_ram_bytes(buffer) == CPC_RAM_SIZE ? "a snapshot shorter than its 128 KB of RAM"
                                                          : "a snapshot shorter than its 64 KB of RAM";
  return nullptr;
}

std::string amstrad_snapshot_problem(const ImageStart& image) {
  // The check sees no image longer than IMAGE_MAX_LENGTH.
  static_assert(IMAGE_MAX_LENGTH <= INT32_MAX);
  const char* problem = amstrad_sna_problem(image.bytes, int(image.length));
  return problem ? problem : "";
}

int amstrad_rom_id(const char*, const char*) { return 1; }

int amstrad_rom_load() {
  amstrad_machine_built();
  snapshot.clear();
  snapshot_flag = false;
  const std::string& image = run_options.rom_names[0];
  if (image.empty()) return 0;
  const char* system = Machine->game->name;
  OsdFile* f = osd_fopen(system, image.c_str(), FILEKIND_IMAGE_UPDATE, 0);
  if (!f) return image_refused(system, image, "cannot be opened");
  const int length = osd_flength(f);
  if (length <= 0) {
    osd_frelease(f);
    return image_refused(system, image, "empty");
  }
  try {
    snapshot.assign(size_t(length), 0);
  } catch (const std::bad_alloc&) {
    osd_frelease(f);
    image_problem_set(image, "not enough memory for the snapshot");
    return 1;
  }
  const int got = osd_fgetbytes(f, snapshot.data(), length);
  osd_frelease(f);
  if (got != length) {
    snapshot.clear();
    return image_refused(system, image, "cannot be read");
  }
  // A snapshot must hold every byte the restore reads: a short one is
  // refused before anything of it reaches the machine.
  if (const char* problem = amstrad_sna_problem(snapshot.data(), length)) {
    snapshot.clear();
    logerror("%s: %s\n", image.c_str(), problem);
    image_problem_set(image, problem);
    return 1;
  }
  logerror("File loaded!\r\n");
  return 0;
}

bool amstrad_snapshot_valid() {
  snapshot_flag = has_magic(snapshot.data(), snapshot.size());
  return snapshot_flag;
}

void amstrad_snapshot_release() {
  snapshot.clear();
  snapshot.shrink_to_fit();
  snapshot_flag = false;
}

int amstrad_opbase_snapshot(int) {
  mem_set_opcode_hook(0, nullptr);
  // The flag drops first: a bank switch of the restore re-selects the opcode
  // base, which asks this hook again while it is still the live one.
  if (snapshot_flag) {
    snapshot_flag = false;
    amstrad_sna_restore(snapshot.data());
  }
  return int(cpu_read_pc() & 0xffff);
}

void amstrad_sna_restore(const uint8_t* s) {
  // 1. The Z80.
  cpu_write_register(Z80_REG_AF, word_at(s + SNA_AF));
  cpu_write_register(Z80_REG_BC, word_at(s + SNA_BC));
  cpu_write_register(Z80_REG_DE, word_at(s + SNA_DE));
  cpu_write_register(Z80_REG_HL, word_at(s + SNA_HL));
  cpu_write_register(Z80_REG_R, s[SNA_R]);
  cpu_write_register(Z80_REG_I, s[SNA_I]);
  cpu_write_register(Z80_REG_IFF1, s[SNA_IFF1] & 1);
  cpu_write_register(Z80_REG_IFF2, s[SNA_IFF2] & 1);
  cpu_write_register(Z80_REG_IX, word_at(s + SNA_IX));
  cpu_write_register(Z80_REG_IY, word_at(s + SNA_IY));
  cpu_write_register(Z80_REG_SP, word_at(s + SNA_SP));
  cpu_write_sp(word_at(s + SNA_SP));
  cpu_write_register(Z80_REG_PC, word_at(s + SNA_PC));
  cpu_write_register(Z80_REG_IM, s[SNA_IM]);
  cpu_write_register(Z80_REG_AF2, word_at(s + SNA_AF2));
  cpu_write_register(Z80_REG_BC2, word_at(s + SNA_BC2));
  cpu_write_register(Z80_REG_DE2, word_at(s + SNA_DE2));
  cpu_write_register(Z80_REG_HL2, word_at(s + SNA_HL2));
  // 2-5. The gate array: inks of pens 0-15 and the border, pen, mode, RAM.
  for (int n = 0; n <= 16; ++n) {
    amstrad_gate_array_w(n);
    amstrad_gate_array_w((s[SNA_INKS + n] & 0x1f) | 0x40);
  }
  amstrad_gate_array_w(s[SNA_PEN] & 0x1f);
  amstrad_gate_array_w((s[SNA_MODE] & 0x3f) | 0x80);
  amstrad_gate_array_w(s[SNA_RAM_CONFIG] | 0xc0);
  // 6. The CRTC (16 and 17 are dropped by the register file).
  for (int n = 0; n < 18; ++n) {
    cpc_crtc_select_w(n);
    cpc_crtc_data_w(s[SNA_CRTC + n]);
  }
  cpc_crtc_select_w(s[SNA_CRTC_SELECT]);
  // 7-8. The upper ROM, then the 8255 with its callbacks: port C's write
  // sets the keyboard row and does its sound-chip operation on port A.
  amstrad_rom_select_w(s[SNA_UPPER_ROM]);
  cpc_ppi_control_w(s[SNA_PPI_CONTROL]);
  cpc_ppi_port_a_w(s[SNA_PPI_A]);
  cpc_ppi_port_b_w(s[SNA_PPI_B]);
  cpc_ppi_port_c_w(s[SNA_PPI_C]);
  // 9. The sound chip.
  for (int n = 0; n < 16; ++n) {
    amstrad_psg_select_w(n);
    amstrad_psg_data_w(s[SNA_PSG + n]);
  }
  amstrad_psg_select_w(s[SNA_PSG_SELECT]);
  // 10-11. RAM from its start, then the banks.
  if (uint8_t* ram = amstrad_ram_mutable()) std::memcpy(ram, s + SNA_RAM_OFFSET, size_t(amstrad_sna_ram_bytes(s)));
  amstrad_update_banks();
}
