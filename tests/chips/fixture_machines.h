// Two small machines that run programs of our own against the chips through
// the real CPU cores, scheduler and interrupt delivery:
//  - a 6502 at 1 MHz with a 6522 VIA (first instance, chip 0) at $8000;
//  - a Z80 at 4 MHz in IM 2 with a CTC (ports 00h-03h) and a PIO (10h-13h) on
//    its daisy chain, the PIO first in the list and the CTC second.
// Shared by the chip tests and the benchmark.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chips/via6522.h"
#include "chips/z80ctc.h"
#include "chips/z80pio.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/services.h"
#include "core/timer.h"
#include "cpu/cpu_table.h"
#include "cpu/z80/z80.h"

namespace chip_fixture {

inline std::vector<uint8_t> ram(0x10000);
inline int frames_left = 0;
inline int draw_frame() { return --frames_left <= 0; }

// Loads `path` at `address`; false when it cannot be read whole.
inline bool load(const std::string& path, unsigned address) {
  std::fill(ram.begin(), ram.end(), 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> image(0x10000 - address);
  const size_t n = std::fread(image.data(), 1, image.size(), f);
  std::fclose(f);
  std::copy(image.begin(), image.begin() + long(n), ram.begin() + address);
  return n > 0;
}

// Runs `setup` with `ram` as region 0 for `frames` frames of 1/60 s.
inline void run(const MachineSetup& setup, int frames) {
  const MachineInstance saved = *Machine;
  const CoreServices saved_services = core_services;
  static SystemDriver game;
  game.name = "chipfixture";
  game.setup = &setup;
  Machine->game = &game;
  Machine->setup = &setup;
  Machine->region_base[0] = ram.data();
  Machine->region_size[0] = int(ram.size());
  core_services = core_services_default;
  core_services.draw_frame = draw_frame;
  frames_left = frames;
  cpu_set_core_table(cpu_cores);
  cpu_setup_all();
  if (mem_setup_cpus()) cpu_main_loop();
  mem_release();
  static const MachineSetup no_cpus;
  Machine->setup = &no_cpus;
  cpu_set_core_table(nullptr);
  cpu_setup_all();
  core_services = saved_services;
  *Machine = saved;
}

// What the machines saw at the snapshot time, read from their RAM.
struct Snapshot {
  double at = 0;
  int via_interrupts = -1;
  int ctc_interrupts = -1, pio_interrupts = -1, bad_vector = -1;
  int device_reads = 0, device_reads_then = -1;
  std::string log;
};
inline Snapshot snapshot;

// ---- the 6502 with a VIA ----

using Via = Via6522<VIA6522_FIRST>;
inline void via_irq(int level) { cpu_drive_irq_line(0, 0, level ? LINE_STATE_ASSERT : LINE_STATE_CLEAR); }
inline constexpr Via6522Config via_config = {.irq = via_irq};
inline void via_snapshot(int) { snapshot.via_interrupts = ram[0x10] | ram[0x11] << 8; }
inline void via_machine_init() {
  Via::attach(0, &via_config);
  Via::reset_all();
  timer_add_oneshot(snapshot.at, 0, via_snapshot);
}
inline constexpr MemReadRange via_read_map[] = {
    {0x0000, 0x7fff, MAP_RAM}, {0x8000, 0x800f, Via::handlers[0].reg_read}, {0xf000, 0xffff, MAP_RAM}, {}};
inline constexpr MemWriteRange via_write_map[] = {
    {0x0000, 0x7fff, MAP_RAM}, {0x8000, 0x800f, Via::handlers[0].reg_write}, {0xf000, 0xffff, MAP_ROM}, {}};
static_assert(map_rows_valid(via_read_map) && map_rows_valid(via_write_map));
inline MachineSetup via_setup() {
  MachineSetup s;
  s.cpus[0] = CpuSlot{.type = CPU_M6502, .clock = 1000000, .read_map = via_read_map, .write_map = via_write_map};
  s.init_machine = via_machine_init;
  return s;
}

// ---- the Z80 with a CTC and a PIO ----

inline constexpr int kPioDevice = 0, kCtcDevice = 1;  // their places in the daisy list
inline void ctc_state(int state) { cpu_drive_daisy_state(0, kCtcDevice, state); }
inline void pio_state(int state) { cpu_drive_daisy_state(0, kPioDevice, state); }
inline constexpr Z80CtcConfig ctc_config = {.chip_count = 1, .clock = {4000000}, .interrupt = {ctc_state}};
inline constexpr Z80PioConfig pio_config = {.chip_count = 1, .interrupt = {pio_state}};
inline constexpr Z80DaisyDevice daisy_chain[] = {{zpio_reset_hook, zpio_ack_hook, zpio_reti_hook, 0},
                                                 {zctc_reset_chip, zctc_ack_hook, zctc_reti_hook, 0},
                                                 {nullptr, nullptr, nullptr, -1}};
// The peripheral takes port A's byte every 50 ms.
inline void device_read(int) {
  zpio_0_dev_read_a(0);
  ++snapshot.device_reads;
}
inline void daisy_snapshot(int) {
  snapshot.ctc_interrupts = ram[0x9000];
  snapshot.pio_interrupts = ram[0x9001];
  snapshot.bad_vector = ram[0x9002];
  snapshot.device_reads_then = snapshot.device_reads;
  const int end = ram[0x9004] | ram[0x9005] << 8;
  snapshot.log.assign(ram.begin() + 0x9100, ram.begin() + (end >= 0x9100 && end <= 0x9500 ? end : 0x9100));
}
inline void daisy_machine_init() {
  zctc_configure(&ctc_config);
  zpio_configure(&pio_config);
  timer_add_periodic(0.05, 0, device_read);
  timer_add_oneshot(snapshot.at, 0, daisy_snapshot);
}
inline constexpr MemReadRange z80_read_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr MemWriteRange z80_write_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr PortReadRange z80_port_reads[] = {
    {0x00, 0x03, zctc_0_read_counter}, {0x10, 0x13, zpio_0_cpu_read}, {}};
inline constexpr PortWriteRange z80_port_writes[] = {
    {0x00, 0x03, zctc_0_write_reg}, {0x10, 0x13, zpio_0_cpu_write}, {}};
inline MachineSetup daisy_setup() {
  MachineSetup s;
  s.cpus[0] = CpuSlot{.type = CPU_Z80,
                      .clock = 4000000,
                      .read_map = z80_read_map,
                      .write_map = z80_write_map,
                      .port_read_map = z80_port_reads,
                      .port_write_map = z80_port_writes,
                      .reset_arg = daisy_chain};
  s.init_machine = daisy_machine_init;
  return s;
}

}  // namespace chip_fixture
