// Memory-map dispatch: every memory and I/O-port access of every emulated CPU.
// Drivers give each CPU read, write and port maps as constexpr row tables;
// mem_setup_cpus turns the memory maps into two-level byte lookup tables whose
// entries ("memory elements") say: plain memory, a bank, or a handler.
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

// --- set-up and context (machine lifecycle and main loop) ---
bool mem_setup_cpus();
void mem_release();
void mem_switch_to_cpu(int cpu);
void mem_save_cpu_bases(int cpu);

// --- globals the CPU cores read directly ---
extern uint8_t* mem_opcode_base;   // opcode bytes: mem_opcode_base[pc]
extern uint8_t* mem_operand_base;  // operand bytes
extern uint8_t* mem_ram_base;      // the current CPU's region
extern uint8_t* mem_rom_base;      // the current CPU's opcode image
extern uint8_t* mem_bank_base[9];  // [0] current CPU's memory, [1..8] banks
extern uint8_t mem_opcode_element; // element of the current opcode base
// Host pointer of region 0 while the image loader runs (drivers that install
// their own region 0 re-point it).
extern uint8_t* mem_current_base;

// --- bus routines (the CPU cores call these; a is masked to the bus width) ---
int bus16_read_byte(int a);
void bus16_write_byte(int a, int d);
void bus16_set_opcode_base(int pc);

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

// --- I/O ports ---
int io_port_read(int port);
void io_port_write(int port, int data);

// --- run-time changes (drivers) ---
void mem_set_bank_read_handler(int bank, MapHandler<MemReadFn> h);
void mem_set_bank_write_handler(int bank, MapHandler<MemWriteFn> h);
uint8_t* mem_install_read_handler(int cpu, int start, int end, MapHandler<MemReadFn> h);
uint8_t* mem_install_write_handler(int cpu, int start, int end, MapHandler<MemWriteFn> h);
using OpcodeHook = int (*)(int pc);  // new pc, or -1 when the hook set the bases
void mem_set_opcode_hook(int cpu, OpcodeHook hook);
uint8_t* mem_host_pointer(int cpu, int a);

// The unmapped-access functions (element 9) of the 16-bit byte bus.
int mem_unmapped_read(int address);
void mem_unmapped_write(int address, int data);

// Region accessors (ROM loading owns the regions).
uint8_t* mem_region_base(int n);
int mem_region_size(int n);
