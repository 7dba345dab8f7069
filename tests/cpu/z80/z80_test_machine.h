// A one-Z80 test machine: 64 KiB of RAM behind a read and write map and port
// handlers that record what the CPU does, built through the memory-map API.
// Header-only: the tests, the CP/M harness and the benchmark share it.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/driver.h"
#include "core/memory.h"
#include "cpu/z80/z80.h"

namespace z80_test {

inline uint8_t ram[0x10000];
inline std::function<int(int)> port_in;             // answers a port read
inline std::vector<std::pair<int, int>> port_reads;  // (port, byte) in order
inline std::vector<std::pair<int, int>> port_writes;

inline int port_read(int port) {
  const int v = port_in ? port_in(port) & 0xff : 0xff;
  port_reads.emplace_back(port, v);
  return v;
}
inline void port_write(int port, int data) { port_writes.emplace_back(port, data & 0xff); }

inline constexpr MemReadRange read_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr MemWriteRange write_map[] = {{0x0000, 0xffff, MAP_RAM}, {}};
inline constexpr PortReadRange port_read_map[] = {{0x0000, 0xffff, port_read}, {}};
inline constexpr PortWriteRange port_write_map[] = {{0x0000, 0xffff, port_write}, {}};

inline MachineSetup make_setup(bool wide_ports) {
  MachineSetup s;
  s.cpus[0] = CpuSlot{.type = CPU_Z80 | (wide_ports ? CPU_WIDE_PORTS : 0),
                      .clock = 4000000,
                      .region = 0,
                      .read_map = read_map,
                      .write_map = write_map,
                      .port_read_map = port_read_map,
                      .port_write_map = port_write_map};
  return s;
}
inline const MachineSetup wide_setup = make_setup(true);
inline const MachineSetup narrow_setup = make_setup(false);
inline const SystemDriver wide_driver = {.name = "z80test", .description = "Z80 test", .setup = &wide_setup};
inline const SystemDriver narrow_driver = {.name = "z80test", .description = "Z80 test", .setup = &narrow_setup};

// Builds the machine, switches the CPU's memory in and resets the core.
// Without CPU_WIDE_PORTS the port handlers see 8-bit port numbers.
inline void attach(bool wide_ports = true) {
  std::memset(ram, 0, sizeof ram);
  const SystemDriver& d = wide_ports ? wide_driver : narrow_driver;
  Machine->region_base[0] = ram;
  Machine->region_size[0] = int(sizeof ram);
  Machine->game = &d;
  Machine->setup = d.setup;
  mem_release();
  mem_setup_cpus();
  mem_switch_to_cpu(0);
  port_in = nullptr;
  port_reads.clear();
  port_writes.clear();
  const Z80Context cleared{};
  z80_write_context(&cleared);
  z80_reset_core(nullptr);
}

inline void load(unsigned address, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) ram[address++ & 0xffff] = b;
}

inline Z80Context context() {
  Z80Context c;
  z80_read_context(&c);
  return c;
}
template <typename F> void edit(F change) {
  Z80Context c = context();
  change(c);
  z80_write_context(&c);
}

}  // namespace z80_test
