// Memory-map dispatch: every memory and I/O-port access of every emulated CPU.
// Drivers give each CPU read, write and port maps as constexpr row tables;
// mem_setup_cpus turns the memory maps into two-level byte lookup tables whose
// entries ("memory elements") say: plain memory, a bank, or a handler.
//
// Lookup: the first-level table of the current CPU is indexed by the high
// address bits; an entry of 64 or more links to a 256-entry second-level table
// of a pool shared by all CPUs (only ranges that do not align to a first-level
// entry need one). Element numbers are shared by all tables:
//   0      plain memory of the CPU's region (mem_ram_base)
//   1-8    banks (mem_bank_base[n] minus the bank row's start)
//   9      unmapped, 10 nothing, 11 RAM+ROM store (writes), 12 ROM (writes)
//   13-63  handler functions, in the order they were registered, and the
//          memory of external blocks (map rows beyond a region's end)
// The word buses keep memory in host (little-endian) 16-bit order: the byte
// at big-endian address a lies at host offset a ^ 1.
#pragma once
#include <cstdint>

// A read handler takes the offset from its range's start and returns the value
// (a byte in the low bits; a 16-bit word on the word buses).
using MemReadFn = int (*)(int offset);
// A write handler takes the offset and the data. On the word buses the high
// 16 bits of the data are a mask of the bits to keep.
using MemWriteFn = void (*)(int offset, int data);
using PortReadFn = int (*)(int offset);
using PortWriteFn = void (*)(int offset, int data);

// Special handler codes of map rows.
enum MapCode : int {
  MAP_NOTHING = 0,
  MAP_RAM = -1,
  MAP_ROM = -2,
  MAP_RAM_ROM = -3,  // write maps only: store into both ROM and RAM images
  MAP_BANK1 = -10,
  MAP_BANK2 = -11,
  MAP_BANK3 = -12,
  MAP_BANK4 = -13,
  MAP_BANK5 = -14,
  MAP_BANK6 = -15,
  MAP_BANK7 = -16,
  MAP_BANK8 = -17,
};
inline constexpr int MAP_END = -1;  // start value of a list's end row
constexpr MapCode map_bank(int n) { return static_cast<MapCode>(-9 - n); }

// A row's handler: a MAP_* code or a function (fn set, code unused).
template <typename Fn>
struct MapHandler {
  int code = MAP_NOTHING;
  Fn fn = nullptr;
  constexpr MapHandler() = default;
  constexpr MapHandler(MapCode c) : code(c) {}
  constexpr MapHandler(Fn f) : code(1), fn(f) {}
  constexpr bool is_function() const { return fn != nullptr; }
};

struct MemReadRange {
  int start = MAP_END;
  int end = 0;  // inclusive
  MapHandler<MemReadFn> handler;
};

struct MemWriteRange {
  int start = MAP_END;
  int end = 0;
  MapHandler<MemWriteFn> handler;
  uint8_t** base_out = nullptr;  // receives the host pointer of `start`
  int* size_out = nullptr;       // receives end - start + 1
};

struct PortReadRange {
  int start = MAP_END;
  int end = 0;
  PortReadFn handler = nullptr;  // null reads 0
};

struct PortWriteRange {
  int start = MAP_END;
  int end = 0;
  PortWriteFn handler = nullptr;  // null drops the write
};

// Compile-time checks of a map table, for static_assert beside a driver's
// maps: only the last row is the end row, no range is inverted, and every
// handler is a function or a code valid for its direction.
// (A function row is told by its code: with the sanitizers on, comparing a
// function's address with null is no constant expression.)
constexpr bool mem_read_code_valid(const MapHandler<MemReadFn>& h) {
  return h.code == 1 || h.code == MAP_NOTHING || h.code == MAP_RAM || h.code == MAP_ROM ||
         (h.code <= MAP_BANK1 && h.code >= MAP_BANK8);
}
constexpr bool mem_write_code_valid(const MapHandler<MemWriteFn>& h) {
  return h.code == 1 || h.code == MAP_NOTHING || h.code == MAP_RAM || h.code == MAP_ROM ||
         h.code == MAP_RAM_ROM || (h.code <= MAP_BANK1 && h.code >= MAP_BANK8);
}
template <typename Row, unsigned long N>
constexpr bool map_rows_valid(const Row (&rows)[N]) {
  if (rows[N - 1].start != MAP_END) return false;
  for (unsigned long i = 0; i + 1 < N; ++i) {
    const Row& r = rows[i];
    if (r.start < 0 || r.end < r.start) return false;
    if constexpr (requires { r.base_out; }) {
      if (!mem_write_code_valid(r.handler)) return false;
    } else if constexpr (requires { r.handler.code; }) {
      if (!mem_read_code_valid(r.handler)) return false;
    }
  }
  return true;
}

// --- set-up and context (machine lifecycle and main loop) ---
bool mem_setup_cpus();
void mem_release();
void mem_switch_to_cpu(int cpu);
void mem_save_cpu_bases(int cpu);
// mem_switch_to_cpu for the slice loop: when `cpu`'s view is the live one its
// tables are not rebuilt, only its saved bases set back.
void mem_resume_cpu(int cpu);
namespace mem_detail {
extern int current_cpu;  // the context switched in, -1 for none
}
// The CPU whose view is the live one (-1 for none).
inline int mem_view_cpu() { return mem_detail::current_cpu; }

// --- memory elements and lookup tables ---
inline constexpr int MEM_ELEMENT_RAM = 0;
inline constexpr int MEM_ELEMENT_UNMAPPED = 9;
inline constexpr int MEM_ELEMENT_NOTHING = 10;
inline constexpr int MEM_ELEMENT_RAM_ROM = 11;
inline constexpr int MEM_ELEMENT_ROM = 12;
inline constexpr int MEM_ELEMENT_FIRST_HANDLER = 13;
inline constexpr int MEM_ELEMENTS = 64;     // per direction; entries >= 64 are links
inline constexpr int MEM_POOL_TABLES = 64;  // second-level tables shared by all CPUs
inline constexpr int MEM_POOL_ENTRIES = 256;

// The current CPU's first-level tables (set by mem_switch_to_cpu). Cores
// compare mem_read_lookup[pc >> 4] with mem_opcode_element to decide whether
// a jump must re-select the opcode base.
extern const uint8_t* mem_read_lookup;
extern const uint8_t* mem_write_lookup;
extern uint8_t mem_read_pool[MEM_POOL_TABLES][MEM_POOL_ENTRIES];
extern uint8_t mem_write_pool[MEM_POOL_TABLES][MEM_POOL_ENTRIES];
// Per element: the function, the address subtracted before it is called, and
// for memory held outside the region (external blocks) the host base of that
// memory (null for every other element).
extern MemReadFn mem_read_handler[MEM_ELEMENTS];
extern MemWriteFn mem_write_handler[MEM_ELEMENTS];
extern int mem_read_offset[MEM_ELEMENTS];
extern int mem_write_offset[MEM_ELEMENTS];
extern uint8_t* mem_read_host[MEM_ELEMENTS];
extern uint8_t* mem_write_host[MEM_ELEMENTS];

// --- globals the CPU cores read directly ---
extern uint8_t* mem_opcode_base;   // opcode bytes: mem_opcode_base[pc]
extern uint8_t* mem_operand_base;  // operand bytes
extern uint8_t* mem_ram_base;      // the current CPU's region
extern uint8_t* mem_rom_base;      // the current CPU's opcode image
extern int mem_ram_size;           // length of the current CPU's region
extern uint8_t* mem_bank_base[9];  // [0] current CPU's memory, [1..8] banks
extern uint8_t mem_opcode_element; // element of the current opcode base
// Drivers' name for the same byte: the bank (1-8) that opcodes are fetched
// from. A driver that re-points that bank sets it to 255 and re-selects the
// opcode base (mem_set_bank_base does both).
inline uint8_t& mem_opcode_bank = mem_opcode_element;
// Host pointer of region 0 while the image loader runs (drivers that install
// their own region 0 re-point it).
extern uint8_t* mem_current_base;

// --- bus routines (the CPU cores call these; a is masked to the bus width) ---
// The 16-bit byte bus is the hottest code of the system: one table load, RAM
// answered inline; everything else goes through the out-of-line part.
int bus16_read_slow(int a, unsigned element);
void bus16_write_slow(int a, int d, unsigned element);

// A handler's whole result is passed on (the PDP-1's handlers give 18-bit words).
inline int bus16_read_byte(int a) {
  a &= 0xffff;
  const unsigned e = mem_read_lookup[a >> 4];
  if (e == MEM_ELEMENT_RAM) [[likely]]
    return mem_ram_base[a];
  return bus16_read_slow(a, e);
}

inline void bus16_write_byte(int a, int d) {
  a &= 0xffff;
  const unsigned e = mem_write_lookup[a >> 4];
  if (e == MEM_ELEMENT_RAM) [[likely]] {
    mem_ram_base[a] = static_cast<uint8_t>(d);
    return;
  }
  bus16_write_slow(a, d, e);
}

void bus16_set_opcode_base(int pc);
// Re-selects the opcode base only when pc lies under another element than
// the one the base was selected for (what the cores do on every jump).
inline void bus16_reselect_opcode_base(int pc) {
  if (mem_read_lookup[(pc & 0xffff) >> 4] != mem_opcode_element) bus16_set_opcode_base(pc);
}

int bus16be_read_byte(int a);
int bus16be_read_word(int a);
void bus16be_write_byte(int a, int d);
void bus16be_write_word(int a, int d);
void bus16be_set_opcode_base(int pc);

int bus20_read_byte(int a);
void bus20_write_byte(int a, int d);
void bus20_set_opcode_base(int pc);

int bus21_read_byte(int a);
void bus21_write_byte(int a, int d);
void bus21_set_opcode_base(int pc);

int bus24_read_byte(int a);
int bus24_read_word(int a);
int bus24_read_long(int a);
void bus24_write_byte(int a, int d);
void bus24_write_word(int a, int d);
void bus24_write_long(int a, int d);
void bus24_set_opcode_base(int pc);

// A bus as a CpuCore row names it: its byte routines and the lookup geometry
// they are built for (first-level bits, second-level bits, low address bits
// below the lookup's unit; together the bus's address width).
struct CpuBusSpec {
  int (*read)(int a);
  void (*write)(int a, int d);
  void (*set_opcode_base)(int pc);
  int high_bits, low_bits, skip_bits;
};
inline constexpr CpuBusSpec bus16_spec{bus16_read_byte, bus16_write_byte, bus16_set_opcode_base, 12, 4, 0};
inline constexpr CpuBusSpec bus16be_spec{bus16be_read_byte, bus16be_write_byte, bus16be_set_opcode_base, 12, 3, 1};
inline constexpr CpuBusSpec bus20_spec{bus20_read_byte, bus20_write_byte, bus20_set_opcode_base, 12, 8, 0};
inline constexpr CpuBusSpec bus21_spec{bus21_read_byte, bus21_write_byte, bus21_set_opcode_base, 13, 8, 0};
inline constexpr CpuBusSpec bus24_spec{bus24_read_byte, bus24_write_byte, bus24_set_opcode_base, 15, 8, 1};
inline constexpr const CpuBusSpec* cpu_bus_specs[] = {&bus16_spec, &bus16be_spec, &bus20_spec, &bus21_spec,
                                                      &bus24_spec};

// --- I/O ports ---
int io_port_read(int port);
void io_port_write(int port, int data);
// Appends a row to a CPU's port list (in front of all others when `first` is
// nonzero); the list, or null when memory ran out.
PortReadRange* port_list_append(int cpu, int start, int end, PortReadFn handler, int first);
PortWriteRange* port_list_append_write(int cpu, int start, int end, PortWriteFn handler, int first);
// Run-time installs (in front of the map's rows); nonzero on success.
int port_install_read_handler(int cpu, int start, int end, PortReadFn handler);
int port_install_write_handler(int cpu, int start, int end, PortWriteFn handler);

// --- run-time changes (drivers) ---
void mem_set_bank_read_handler(int bank, MapHandler<MemReadFn> h);
void mem_set_bank_write_handler(int bank, MapHandler<MemWriteFn> h);
// Bank switch: bank 1-8 shows `base` from its row's first address on; when
// opcodes are being fetched from that bank the opcode base follows at once.
void mem_set_bank_base(int bank, uint8_t* base);
uint8_t* mem_install_read_handler(int cpu, int start, int end, MapHandler<MemReadFn> h);
uint8_t* mem_install_write_handler(int cpu, int start, int end, MapHandler<MemWriteFn> h);
using OpcodeHook = int (*)(int pc);  // new pc, or -1 when the hook set the bases
// Takes effect when the CPU's context is next switched in.
void mem_set_opcode_hook(int cpu, OpcodeHook hook);
// Host memory behind CPU address a (null when a has none).
uint8_t* mem_host_pointer(int cpu, int a);
// Host memory of the block that holds a: its external block, else the CPU's
// whole region; first and last receive the block's CPU address range.
uint8_t* mem_find_write_range(int cpu, int a, int* first, int* last);

// Host memory for map rows beyond the end of a CPU's region, made at set-up.
// The table ends at the first row without data.
struct MemExternalBlock {
  int start = 0, end = 0;  // CPU addresses, inclusive
  int region = 0;
  uint8_t* data = nullptr;  // zero-filled
};
inline constexpr int MEM_EXTERNAL_BLOCKS = 64;
extern MemExternalBlock mem_external_blocks[MEM_EXTERNAL_BLOCKS];

// The unmapped-access functions (element 9): those of the buses of 20 bits or
// fewer, and the wide ones used for every CPU when one has more address bits.
int mem_unmapped_read(int address);
void mem_unmapped_write(int address, int data);
int mem_unmapped_read_wide(int address);
void mem_unmapped_write_wide(int address, int data);

// Region accessors (ROM loading owns the regions): n 0-9 is the index, a larger
// n a kind number (first region of that kind).
uint8_t* mem_region_base(int n);
int mem_region_size(int n);
