// The TRS-80's cassette port (port 0xFF) and its virtual cassette. Written
// bits 0-1 drive the cassette output: through the DAC, or, with "Virtual
// Tape" on, timed pulse by pulse into a tape file: a short gap (under 2,000
// cycles) before a pulse is a 1 cell, a wide one (2,000-4,000) two 0 cells,
// so a 1 bit reads as cells 11 and a 0 bit as 00; the sync byte 0xA5 is the
// cell pattern 0xCC33. Reading the port plays a tape file back in cells of
// 1,570 cycles, clock and data alternating, into bit 7 (the tape input
// latch, cleared by the next write); bit 6 reads the 32-column mode.
#include <cstdio>
#include <cstring>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "input/inptport.h"
#include "sound/dac.h"
#include "systems/trs80/trs80.h"
#include "video/generic.h"

namespace {

constexpr int kWideGap = 2000, kPause = 4000;
constexpr int kLeaderBytes = 256;

struct Tape {
  OsdFile* out = nullptr;
  OsdFile* in = nullptr;
  int count = 0;      // bytes of the recording so far
  int out_bits = 0;   // cells collected since the last byte
  int in_bits = 0;    // cells left of the byte being played
  uint32_t shift = 0;  // shared by output and input
  int in_timer = 0;   // cycles left of the current input cell
  bool sync = false;
  int64_t last_change = 0, last_poll = 0;
  uint8_t header[8] = {};
};

int latch = 0;
Tape tape;

bool virtual_tape() { return inport_read(0) & TRS80_SET_VIRTUAL_TAPE; }

void open_output() {
  char name[32];
  if (tape.header[1] == 0xd3)
    std::snprintf(name, sizeof name, "basic%c.cas", tape.header[4]);
  else if (tape.header[1] == 0x55)
    std::snprintf(name, sizeof name, "%-6.6s.cas", reinterpret_cast<const char*>(tape.header + 2));
  else
    return;
  if (!tape_name_allowed(name)) {
    logerror("trs80 tape name '%s' refused\n", name);
    return;
  }
  tape.out = osd_fopen(Machine->game->name, name, FILEKIND_IMAGE_CREATE, 1);
  if (!tape.out) {
    logerror("trs80 tape %s cannot be created\n", name);
    return;
  }
  const uint8_t leader[kLeaderBytes] = {};
  osd_fputbytes(tape.out, leader, kLeaderBytes);
  osd_fputbytes(tape.out, tape.header, 8);
}

void open_input() {
  const uint8_t* ram = Machine->region_base[0];
  char stem[7] = {};
  std::memcpy(stem, ram + 0x41e8, 6);
  char name[32];
  std::snprintf(name, sizeof name, "%-6.6s.cas", stem);
  logerror("filename %s\n", name);
  tape.count = 0;
  if (!tape_name_allowed(name)) {
    logerror("trs80 tape name '%s' refused\n", name);
    return;
  }
  tape.in = osd_fopen(Machine->game->name, name, FILEKIND_IMAGE_UPDATE, 0);
}

void tape_get_byte() {
  uint8_t b = 0;
  if (tape.in && osd_fgetbytes(tape.in, &b, 1) != 1) {
    b = 0;
    trs80_tape_get_close();
  }
  tape.shift = tape_spread_byte(tape.shift, b);
  tape.in_bits = 16;
  ++tape.count;
}

}  // namespace

int tape_cells_byte(uint32_t cells) {
  int b = 0;
  for (int i = 15; i >= 1; i -= 2) b = b << 1 | int((cells >> i) & 1);
  return b;
}

uint32_t tape_spread_byte(uint32_t shift, int b) {
  shift |= 0xaaaa;
  for (int i = 7; i >= 0; --i)
    if (b & (1 << i)) shift ^= 1u << (2 * i);
  return shift;
}

bool tape_name_allowed(const char* name) {
  if (!name || !*name || std::strstr(name, "..")) return false;
  for (const char* c = name; *c; ++c)
    if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return false;
  return true;
}

void trs80_tape_reset() {
  trs80_tape_put_close();
  trs80_tape_get_close();
  tape = Tape{};
  latch = 0;
}

int trs80_port_latch() { return latch; }

void trs80_tape_put_byte(int b) {
  if (tape.count < 8) {
    tape.header[tape.count++] = uint8_t(b);
    if (tape.count == 8) open_output();
    return;
  }
  ++tape.count;
  if (tape.out) {
    const uint8_t byte = uint8_t(b);
    osd_fputbytes(tape.out, &byte, 1);
  }
}

void trs80_tape_put_close() {
  if (tape.out && tape.out_bits > 0) {
    while (tape.out_bits < 16) tape.shift <<= 1, ++tape.out_bits;
    const uint8_t byte = uint8_t(tape_cells_byte(tape.shift));
    osd_fputbytes(tape.out, &byte, 1);
  }
  if (tape.out && osd_frelease(tape.out) != 0) logerror("trs80 tape could not be written\n");
  tape.out = nullptr;
  tape.count = 0;
}

void trs80_tape_get_close() {
  if (tape.in) osd_frelease(tape.in);
  tape.in = nullptr;
}

void trs80_cassette_port_w(int, int d) {
  if ((d ^ latch) & 3) {
    if (!virtual_tape()) {
      constexpr int levels[4] = {117, 0, 217, 0};
      dac_level_write(0, levels[d & 3]);
    } else {
      const int64_t t = cpu_total_cycles();
      const int64_t g = t - tape.last_change;
      if (g > kPause) {
        trs80_tape_put_close();
        tape.sync = false;
        tape.shift = 0;
        tape.out_bits = 0;
      } else if ((d & 3) == 1) {
        if (g < kWideGap) {
          tape.shift = tape.shift << 1 | 1;
          if (!tape.sync && (tape.shift & 0xffff) == 0xcc33) {
            tape.sync = true;
            tape.out_bits = 16;
          } else if (tape.sync) {
            tape.out_bits += 1;
          }
        } else {
          tape.shift <<= 2;
          if (tape.sync) tape.out_bits += 2;
        }
        if (tape.out_bits > 15) {
          trs80_tape_put_byte(tape_cells_byte(tape.shift));
          tape.out_bits -= 16;
          tape.shift = 0;
        }
      }
      tape.last_change = t;
    }
  }
  if (((d ^ latch) & TRS80_LATCH_32_COLUMNS) && dirtybuffer) std::memset(dirtybuffer, 1, size_t(videoram_size));
  latch = d;
}

int trs80_cassette_port_r(int) {
  const int64_t t = cpu_total_cycles();
  if (virtual_tape()) {
    const int64_t g = t - tape.last_poll;
    if (g >= kPause) {
      trs80_tape_get_close();
      tape.in_timer = 0;
      tape.shift = 0;
      tape.in_bits = 0;
    } else {
      tape.in_timer -= int(g);
      if (tape.in_timer <= 0) {
        tape.in_timer += TRS80_TAPE_CELL;
        if (--tape.in_bits <= 0) {
          if (!tape.in) open_input();
          tape_get_byte();
        }
        tape.shift <<= 1;
        if (tape.shift & 0x10000) latch |= 0x80;
      }
    }
    tape.last_poll = t;
  }
  // The tape input in bit 7, the column mode in bit 6.
  return (latch & 0x80) | ((latch << 3) & 0x40);
}
