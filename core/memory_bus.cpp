// The bus routines of every bus width, the element functions and the opcode
// base selection. A routine looks the address up in the current CPU's tables:
// memory elements are answered from host memory, every other element calls
// its function with the address minus the element's offset.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "core/cpuintrf.h"
#include "core/errorlog.h"
#include "core/memory_internal.h"

static_assert(std::endian::native == std::endian::little,
              "the word buses keep memory in little-endian host order");

namespace mem_detail {

int log_cpu() { return cpu_current(); }
unsigned log_pc() { return cpu_read_pc(); }

// Element 0 as a function (a bank set to MAP_RAM) and the RAM+ROM store stay
// inside the region: the offset is the absolute address.
int read_ram(int offset) {
  return unsigned(offset) < unsigned(mem_ram_size) ? mem_ram_base[offset] : 0;
}
void write_ram(int offset, int data) {
  if (unsigned(offset) < unsigned(mem_ram_size)) mem_ram_base[offset] = uint8_t(data);
}
int read_nothing(int) { return 0; }
void write_nothing(int, int) {}
void write_ram_rom(int offset, int data) {
  if (unsigned(offset) >= unsigned(mem_ram_size)) return;
  mem_rom_base[offset] = uint8_t(data);
  mem_ram_base[offset] = uint8_t(data);
}
void write_rom(int offset, int data) {
  if (errorlog)
    logerror("CPU #%d PC %04x: warning - write %02x to ROM address %04x\n", log_cpu(), log_pc(), data,
             offset);
}

template <int N>
int read_bank(int offset) {
  return mem_bank_base[N][offset];
}
template <int N>
void write_bank(int offset, int data) {
  mem_bank_base[N][offset] = uint8_t(data);
}
const MemReadFn bank_read[9] = {read_ram,      read_bank<1>, read_bank<2>, read_bank<3>, read_bank<4>,
                                read_bank<5>,  read_bank<6>, read_bank<7>, read_bank<8>};
const MemWriteFn bank_write[9] = {write_ram,     write_bank<1>, write_bank<2>, write_bank<3>, write_bank<4>,
                                  write_bank<5>, write_bank<6>, write_bank<7>, write_bank<8>};

OpcodeHook current_hook = nullptr;
void (*current_set_opcode_base)(int pc) = bus16_set_opcode_base;

}  // namespace mem_detail

using namespace mem_detail;

// --- unmapped accesses ---
// A program run away through unmapped memory makes one of these calls for
// each access: the CPU and PC that the log line names cost calls of their
// own, so they are asked for only while the log is open.

// Buses of 20 address bits or fewer: the region's byte at the address, which
// is never read or written past the region's end.
int mem_unmapped_read(int address) {
  const int value = unsigned(address) < unsigned(mem_ram_size) ? mem_ram_base[address] : 0;
  if (errorlog)
    logerror("CPU #%d PC %04x: warning - read %02x from unmapped memory address %04x\n", log_cpu(),
             log_pc(), value, address);
  return value;
}

void mem_unmapped_write(int address, int data) {
  if (errorlog)
    logerror("CPU #%d PC %04x: warning - write %02x to unmapped memory address %04x\n", log_cpu(),
             log_pc(), data, address);
  if (unsigned(address) < unsigned(mem_ram_size)) mem_ram_base[address] = uint8_t(data);
}

int mem_unmapped_read_wide(int address) {
  if (errorlog)
    logerror("CPU #%d PC %08x: warning - read unmapped memory address %08x\n", log_cpu(), log_pc(),
             address);
  return 0;
}

void mem_unmapped_write_wide(int address, int data) {
  if (errorlog)
    logerror("CPU #%d PC %08x: warning - write %02x to unmapped memory address %08x\n", log_cpu(),
             log_pc(), data, address);
}

// --- global state ---

namespace {
// The tables of a CPU that is not set up: every address unmapped. Large enough
// for the first level of every bus.
constexpr auto unmapped_table = [] {
  std::array<uint8_t, 1 << 15> t{};
  t.fill(MEM_ELEMENT_UNMAPPED);
  return t;
}();

// The bases stand on a part of a long range in a fetch window (see
// fetch_window below), and no other base was selected since it was read.
bool window_partial = false;

}  // namespace

namespace mem_detail {
const uint8_t* unmapped_lookup() { return unmapped_table.data(); }

void reset_function_tables(bool wide_unmapped) {
  window_partial = false;
  for (int i = 0; i < MEM_ELEMENTS; ++i) {
    mem_read_handler[i] = i <= 8 ? bank_read[i] : nullptr;
    mem_write_handler[i] = i <= 8 ? bank_write[i] : nullptr;
    mem_read_offset[i] = mem_write_offset[i] = 0;
    mem_read_host[i] = mem_write_host[i] = nullptr;
  }
  mem_read_handler[MEM_ELEMENT_UNMAPPED] = wide_unmapped ? mem_unmapped_read_wide : mem_unmapped_read;
  mem_write_handler[MEM_ELEMENT_UNMAPPED] = wide_unmapped ? mem_unmapped_write_wide : mem_unmapped_write;
  mem_read_handler[MEM_ELEMENT_NOTHING] = read_nothing;
  mem_write_handler[MEM_ELEMENT_NOTHING] = write_nothing;
  // 11 and 12 are write elements; their read side is kept harmless.
  mem_read_handler[MEM_ELEMENT_RAM_ROM] = mem_read_handler[MEM_ELEMENT_ROM] = read_nothing;
  mem_write_handler[MEM_ELEMENT_RAM_ROM] = write_ram_rom;
  mem_write_handler[MEM_ELEMENT_ROM] = write_rom;
}
}  // namespace mem_detail

const uint8_t* mem_read_lookup = unmapped_table.data();
const uint8_t* mem_write_lookup = unmapped_table.data();
uint8_t mem_read_pool[MEM_POOL_TABLES][MEM_POOL_ENTRIES];
uint8_t mem_write_pool[MEM_POOL_TABLES][MEM_POOL_ENTRIES];
MemReadFn mem_read_handler[MEM_ELEMENTS];
MemWriteFn mem_write_handler[MEM_ELEMENTS];
int mem_read_offset[MEM_ELEMENTS];
int mem_write_offset[MEM_ELEMENTS];
uint8_t* mem_read_host[MEM_ELEMENTS];
uint8_t* mem_write_host[MEM_ELEMENTS];

uint8_t* mem_opcode_base = nullptr;
uint8_t* mem_operand_base = nullptr;
uint8_t* mem_ram_base = nullptr;
uint8_t* mem_rom_base = nullptr;
int mem_ram_size = 0;
uint8_t* mem_bank_base[9] = {};
uint8_t mem_opcode_element = 0;
uint8_t* mem_current_base = nullptr;

// Before the first set-up every CPU context reads as unmapped.
static const bool function_tables_ready = (reset_function_tables(false), true);

// --- lookup geometry ---

namespace {

// A bus's lookup: first-level index a >> (low + skip), second-level index
// (a >> skip) & ((1 << low) - 1); addresses are kept to the bus's width.
template <const CpuBusSpec& Bus>
struct Geometry {
  static constexpr int Low = Bus.low_bits, Skip = Bus.skip_bits;
  static constexpr unsigned mask = (1u << (Bus.high_bits + Low + Skip)) - 1;
  static unsigned element(const uint8_t* table, const uint8_t (*pool)[MEM_POOL_ENTRIES], unsigned a) {
    unsigned e = table[a >> (Low + Skip)];
    if (e >= MEM_ELEMENTS) e = pool[e - MEM_ELEMENTS][(a >> Skip) & ((1u << Low) - 1)];
    return e;
  }
  static unsigned read_element(unsigned a) { return element(mem_read_lookup, mem_read_pool, a); }
  static unsigned write_element(unsigned a) { return element(mem_write_lookup, mem_write_pool, a); }
};

using Bus16 = Geometry<bus16_spec>;
using Bus16be = Geometry<bus16be_spec>;
using Bus20 = Geometry<bus20_spec>;
using Bus21 = Geometry<bus21_spec>;
using Bus24 = Geometry<bus24_spec>;
static_assert(Bus16::mask == 0xffff && Bus16be::mask == 0xffff && Bus20::mask == 0xfffff &&
              Bus21::mask == 0x1fffff && Bus24::mask == 0xffffff);

// Host memory of an element for the buses that answer banks directly:
// elements 0-8 and memory held in external blocks; null for the rest.
inline uint8_t* read_memory(unsigned e) {
  if (e == MEM_ELEMENT_RAM) return mem_ram_base;
  if (e <= 8) return mem_bank_base[e];
  return mem_read_host[e];
}
inline uint8_t* write_memory(unsigned e) {
  if (e == MEM_ELEMENT_RAM) return mem_ram_base;
  if (e <= 8) return mem_bank_base[e];
  return mem_write_host[e];
}

inline unsigned load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void store16(uint8_t* p, unsigned v) {
  const uint16_t w = uint16_t(v);
  std::memcpy(p, &w, 2);
}

// Byte buses whose banks go through their functions (16 and 20 bits).
template <class G>
int byte_bus_read(unsigned a, unsigned e) {
  if (e >= MEM_ELEMENTS) e = G::element(mem_read_lookup, mem_read_pool, a);
  if (e == MEM_ELEMENT_RAM) return mem_ram_base[a];
  if (uint8_t* h = mem_read_host[e]) return h[a - mem_read_offset[e]];
  return mem_read_handler[e](int(a) - mem_read_offset[e]);
}

template <class G>
void byte_bus_write(unsigned a, int d, unsigned e) {
  if (e >= MEM_ELEMENTS) e = G::element(mem_write_lookup, mem_write_pool, a);
  if (e == MEM_ELEMENT_RAM) {
    mem_ram_base[a] = uint8_t(d);
  } else if (uint8_t* h = mem_write_host[e]) {
    h[a - mem_write_offset[e]] = uint8_t(d);
  } else {
    mem_write_handler[e](int(a) - mem_write_offset[e], d);
  }
}

// Big-endian word buses (16 and 24 bits): memory in host 16-bit order. These
// buses have no address line 0, so a word access at an odd address moves the
// word at the even one below it; taken as it stood, the last odd address of
// an element would reach a byte past its memory.
template <class G>
struct WordBus {
  static int read_byte(unsigned a) {
    a &= G::mask;
    const unsigned e = G::read_element(a);
    const int offset = mem_read_offset[e];
    if (uint8_t* p = read_memory(e)) return p[(a - offset) ^ 1];
    const int word = mem_read_handler[e](int(a & ~1u) - offset);
    return (a & 1) ? word & 0xff : (word >> 8) & 0xff;
  }
  static int read_word(unsigned a) {
    a &= G::mask;
    const unsigned e = G::read_element(a);
    const int offset = mem_read_offset[e];
    if (uint8_t* p = read_memory(e)) return int(load16(p + ((a & ~1u) - offset)));
    return mem_read_handler[e](int(a) - offset);
  }
  static void write_byte(unsigned a, int d) {
    a &= G::mask;
    const unsigned e = G::write_element(a);
    const int offset = mem_write_offset[e];
    if (uint8_t* p = write_memory(e)) {
      p[(a - offset) ^ 1] = uint8_t(d);
      return;
    }
    // The handler gets the even offset and a mask of the byte lane to keep.
    const int data = (a & 1) ? int((d & 0xff) | 0xff000000u) : ((d & 0xff) << 8) | 0x00ff0000;
    mem_write_handler[e](int(a & ~1u) - offset, data);
  }
  static void write_word(unsigned a, int d) {
    a &= G::mask;
    const unsigned e = G::write_element(a);
    const int offset = mem_write_offset[e];
    if (uint8_t* p = write_memory(e)) {
      store16(p + ((a & ~1u) - offset), unsigned(d));
      return;
    }
    mem_write_handler[e](int(a) - offset, d & 0xffff);
  }
};

// Code under a function element has no host memory to point the bases at.
// Its bytes are read through the element's function into the fetch window,
// which stands for the bus's whole address space (0xFF outside the element's
// range around pc), so that a core indexing the bases with any pc stays inside
// it. The window is read again each time the bases are selected for the
// element, that is on every jump into it from elsewhere and at every slice.
// Each bus has a window of its own.
//
// A range of up to FETCH_SPAN bytes (an I/O page, a mirror of RAM or of the
// screen) is read whole; of a longer one only the FETCH_SPAN bytes around pc,
// and the bases then stand for no element, so that each jump of the core
// comes back here: a target inside the part read keeps it (as a jump inside
// a whole range would), one outside reads the part around it. A program
// astray in a 56 KB mirror costs a few KB when it moves, not the mirror at
// every jump and slice.
//
// The memory system's own elements are not read through their functions: the
// nothing element and the unmapped one of the wide buses hold zeros, which a
// window already holding them for the same range keeps; the unmapped element
// of the narrow buses holds the region's bytes. A program run away into them
// then costs no call, and no log line, per byte of a range it may never reach.
constexpr unsigned FETCH_SPAN = 0x2000;

struct FetchWindow {
  std::vector<uint8_t> bytes;
  unsigned first = 1, last = 0;  // the range read into it, empty while first > last
  bool zeros = false;            // that range holds zeros alone
  MemReadFn handler = nullptr;   // the element it was read from
  int offset = 0;
};

template <class G>
FetchWindow& window_of() {
  static FetchWindow w;
  return w;
}

// The range of element e around pc, at most `span` bytes of it centred on
// pc: whole first-level blocks where the first-level table names e itself,
// units of the bus where a second-level table does. True when that is the
// element's whole range.
template <class G>
bool element_extent(unsigned e, unsigned pc, unsigned span, unsigned* first_out, unsigned* last_out) {
  constexpr unsigned unit = 1u << G::Skip, block = 1u << (G::Low + G::Skip);
  const auto element_at = [](unsigned a, unsigned* table) {
    const unsigned t = mem_read_lookup[a >> (G::Low + G::Skip)];
    *table = t;
    return t < MEM_ELEMENTS ? t : unsigned(mem_read_pool[t - MEM_ELEMENTS][(a >> G::Skip) & ((1u << G::Low) - 1)]);
  };
  unsigned first = pc & ~(unit - 1), last = first + unit - 1;
  const unsigned low = first > span / 2 ? first - span / 2 : 0;
  const unsigned high = std::min<unsigned>(G::mask, first + span / 2 - 1);
  bool whole = true;
  unsigned t = 0;
  while (first > 0 && element_at(first - 1, &t) == e) {
    if (first == low) {
      whole = false;
      break;
    }
    first = std::max(low, t < MEM_ELEMENTS ? (first - 1) & ~(block - 1) : first - unit);
  }
  while (last < G::mask && element_at(last + 1, &t) == e) {
    if (last == high) {
      whole = false;
      break;
    }
    last = std::min(high, t < MEM_ELEMENTS ? (last + 1) | (block - 1) : last + unit);
  }
  *first_out = first;
  *last_out = last;
  return whole;
}

// The window for pc under element e; *whole is false when it holds only a
// part of the element's range. `reuse`: the bases have stood on the window
// since it was read.
template <class G>
[[gnu::noinline, gnu::cold]] uint8_t* fetch_window(unsigned e, unsigned pc, bool reuse, bool* whole) {
  constexpr unsigned unit = 1u << G::Skip;
  FetchWindow& w = window_of<G>();
  const size_t space = size_t(G::mask) + 1;
  if (w.bytes.size() != space) {
    w.bytes.assign(space, 0xff);
    w.first = 1, w.last = 0;
  }
  uint8_t* window = w.bytes.data();
  const MemReadFn read = mem_read_handler[e];
  const int offset = mem_read_offset[e];
  const unsigned at = pc & ~(unit - 1);
  if (reuse && w.handler == read && w.offset == offset && w.first <= at && at + unit - 1 <= w.last) {
    *whole = false;
    return window;
  }
  unsigned first = 0, last = 0;
  *whole = element_extent<G>(e, pc, FETCH_SPAN, &first, &last);
  const bool zeros = read == read_nothing || read == mem_unmapped_read_wide;
  if (zeros && w.zeros && first == w.first && last == w.last) return window;
  if (w.first <= w.last) std::memset(window + w.first, 0xff, w.last - w.first + 1);
  w.first = first, w.last = last, w.zeros = zeros, w.handler = read, w.offset = offset;
  if (zeros) {
    std::memset(window + first, 0, last - first + 1);
  } else if (read == mem_unmapped_read) {
    // The region's byte at the address, as the function answers.
    for (unsigned a = first; a <= last; a += unit) {
      const unsigned in_region = a - unsigned(offset);
      window[a] = in_region < unsigned(mem_ram_size) ? mem_ram_base[in_region] : 0;
      if constexpr (unit == 2) window[a + 1] = 0;
    }
  } else {
    for (unsigned a = first; a <= last; a += unit) {
      const int value = read(int(a) - offset);
      if constexpr (unit == 1) {
        window[a] = uint8_t(value);
      } else {  // word buses keep memory in host 16-bit order
        window[a] = uint8_t(value);
        window[a + 1] = uint8_t(value >> 8);
      }
    }
  }
  return window;
}

// Points the opcode and operand bases at the memory behind pc.
template <class G>
void set_opcode_base(int pc) {
  const bool on_partial_window = window_partial;
  window_partial = false;
  if (current_hook) {
    pc = current_hook(pc);
    if (pc == -1) return;  // the hook has set the bases itself
  }
  const unsigned e = G::read_element(unsigned(pc) & G::mask);
  mem_opcode_element = uint8_t(e);
  if (e == MEM_ELEMENT_RAM) {
    mem_operand_base = mem_ram_base;
    mem_opcode_base = mem_rom_base;
  } else if (e <= 8) {
    mem_operand_base = mem_bank_base[e] - mem_read_offset[e];
    if (mem_ram_base == mem_rom_base) mem_opcode_base = mem_operand_base;
  } else if (mem_read_host[e]) {
    mem_operand_base = mem_opcode_base = mem_read_host[e] - mem_read_offset[e];
  } else {
    if (errorlog) logerror("CPU #%d PC %04x: warning - op-code execute on mapped i/o\n", log_cpu(), log_pc());
    // The 24-bit bus's core, the 68000, reads code under a handler through
    // the bus word by word and never indexes the bases there; a window
    // would read the handler's whole range (megabytes of unmapped space)
    // at every slice and jump, so the bases stay as they are.
    if constexpr (G::mask == Bus24::mask) return;
    bool whole = true;
    mem_operand_base = mem_opcode_base = fetch_window<G>(e, unsigned(pc) & G::mask, on_partial_window, &whole);
    window_partial = !whole;
    if (!whole) mem_opcode_element = 0xff;
  }
}

}  // namespace

// --- 16-bit byte bus (the inline part is in memory.h) ---

int bus16_read_slow(int a, unsigned element) { return byte_bus_read<Bus16>(unsigned(a), element); }
void bus16_write_slow(int a, int d, unsigned element) { byte_bus_write<Bus16>(unsigned(a), d, element); }
void bus16_set_opcode_base(int pc) { set_opcode_base<Bus16>(pc); }

// --- 16-bit big-endian word bus ---

int bus16be_read_byte(int a) { return WordBus<Bus16be>::read_byte(unsigned(a)); }
int bus16be_read_word(int a) { return WordBus<Bus16be>::read_word(unsigned(a)); }
void bus16be_write_byte(int a, int d) { WordBus<Bus16be>::write_byte(unsigned(a), d); }
void bus16be_write_word(int a, int d) { WordBus<Bus16be>::write_word(unsigned(a), d); }
void bus16be_set_opcode_base(int pc) { set_opcode_base<Bus16be>(pc); }

// --- 20-bit byte bus ---

int bus20_read_byte(int a) {
  const unsigned x = unsigned(a) & Bus20::mask;
  return byte_bus_read<Bus20>(x, mem_read_lookup[x >> (Bus20::Low + Bus20::Skip)]);
}
void bus20_write_byte(int a, int d) {
  const unsigned x = unsigned(a) & Bus20::mask;
  byte_bus_write<Bus20>(x, d, mem_write_lookup[x >> (Bus20::Low + Bus20::Skip)]);
}
void bus20_set_opcode_base(int pc) { set_opcode_base<Bus20>(pc); }

// --- 21-bit byte bus: banks answered directly, plain offsets ---

int bus21_read_byte(int a) {
  const unsigned x = unsigned(a) & Bus21::mask;
  const unsigned e = Bus21::read_element(x);
  if (uint8_t* p = read_memory(e)) return p[x - mem_read_offset[e]];
  return mem_read_handler[e](int(x) - mem_read_offset[e]);
}
void bus21_write_byte(int a, int d) {
  const unsigned x = unsigned(a) & Bus21::mask;
  const unsigned e = Bus21::write_element(x);
  if (uint8_t* p = write_memory(e)) {
    p[x - mem_write_offset[e]] = uint8_t(d);
    return;
  }
  mem_write_handler[e](int(x) - mem_write_offset[e], d);
}
// The H6280 translates its banks itself: the bases are always its region.
void bus21_set_opcode_base(int) {
  mem_operand_base = mem_ram_base;
  mem_opcode_base = mem_rom_base;
}

// --- 24-bit big-endian word bus ---

int bus24_read_byte(int a) { return WordBus<Bus24>::read_byte(unsigned(a)); }
int bus24_read_word(int a) { return WordBus<Bus24>::read_word(unsigned(a)); }
void bus24_write_byte(int a, int d) { WordBus<Bus24>::write_byte(unsigned(a), d); }
void bus24_write_word(int a, int d) { WordBus<Bus24>::write_word(unsigned(a), d); }
void bus24_set_opcode_base(int pc) { set_opcode_base<Bus24>(pc); }

namespace {
// The memory holding both words of an aligned long, or null when the two
// words lie under different elements or under a handler, or the long is not
// aligned (two word accesses, each of which finds its even word).
uint8_t* long_memory(const uint8_t* table, const uint8_t (*pool)[MEM_POOL_ENTRIES], unsigned a,
                     bool write, int* offset) {
  if (a & 3) return nullptr;
  const unsigned e = Bus24::element(table, pool, a);
  if (Bus24::element(table, pool, (a + 2) & Bus24::mask) != e) return nullptr;
  *offset = write ? mem_write_offset[e] : mem_read_offset[e];
  return write ? write_memory(e) : read_memory(e);
}
}  // namespace

// The high word lives at a, the low word at a + 2.
int bus24_read_long(int a) {
  const unsigned x = unsigned(a) & Bus24::mask;
  int offset = 0;
  if (uint8_t* p = long_memory(mem_read_lookup, mem_read_pool, x, false, &offset)) {
    uint32_t v;
    std::memcpy(&v, p + (x - offset), 4);
    return int(std::rotl(v, 16));  // host order holds the low word first
  }
  const unsigned high = unsigned(bus24_read_word(int(x)));
  const unsigned low = unsigned(bus24_read_word(int((x + 2) & Bus24::mask)));
  return int((high << 16) + (low & 0xffff));
}

void bus24_write_long(int a, int d) {
  const unsigned x = unsigned(a) & Bus24::mask;
  int offset = 0;
  if (uint8_t* p = long_memory(mem_write_lookup, mem_write_pool, x, true, &offset)) {
    const uint32_t v = std::rotl(uint32_t(d), 16);
    std::memcpy(p + (x - offset), &v, 4);
    return;
  }
  bus24_write_word(int(x), int(uint32_t(d) >> 16));
  bus24_write_word(int((x + 2) & Bus24::mask), d & 0xffff);
}
