// The 68000's frame: the register record, reset, the run loop, interrupts and
// exception processing, the opcode-base refresh, register access, describe
// and disassemble, and the core's row of the CPU table.
//
// Quirks kept on purpose: only S and the mask of the status byte act (T and
// the unimplemented bits are stored and read back); there are no bus, address
// or trace exceptions; interrupt lines change between slices only.
//
// Interrupts keep one pending bit per level (bits 8-15 of the pending word,
// bit 8 + n for level n): the highest level above the mask is taken (7
// always), and clearing a line drops only its own level, so a lower line
// neither replaces nor clears a masked higher one. STOP stays stopped until
// an interrupt is taken.
#include "cpu/m68000/m68000.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "core/memory.h"
#include "cpu/m68000/m68000_ops.h"

M68000Context m68000;
int m68000_cycles_left;

// 4 above the published exception times, 2 above the interrupt time.
const std::array<uint8_t, 256> m68000_exception_cycles = [] {
  std::array<uint8_t, 256> t{};
  t[4] = 38;  // illegal instruction
  t[5] = 42;  // divide by zero
  t[6] = 44;  // CHK
  t[7] = 38;  // TRAPV
  t[8] = 38;  // privilege violation
  t[10] = t[11] = 38;  // line A, line F
  for (int v = 24; v <= 31; ++v) t[v] = 46;  // spurious, autovectors 1-7
  for (int v = 32; v <= 47; ++v) t[v] = 38;  // TRAP #0-#15
  for (int v = 48; v <= 255; ++v) t[v] = 46;  // vectors an acknowledge answers: as an interrupt
  return t;
}();

namespace {

void exchange_stacks_for(uint32_t new_status) {
  const bool was = m68000.status_byte & 0x20, now = new_status & 0x20;
  if (was && !now) {
    m68000.isp = m68000.a[7];
    m68000.a[7] = m68000.usp;
  } else if (!was && now) {
    m68000.usp = m68000.a[7];
    m68000.a[7] = m68000.isp;
  }
}

}  // namespace

uint32_t m68000_get_sr() {
  return (m68000.status_byte << 8) | ((m68000.x_flag & 1) << 4) | (m68000.ccr_flags & 15);
}

void m68000_set_sr(uint32_t sr) {
  const uint32_t status = (sr >> 8) & 0xff;
  exchange_stacks_for(status);
  m68000.status_byte = status;
  m68000.x_flag = (sr >> 4) & 1;
  m68000.ccr_flags = sr & 15;
}

int m68000_pending_level() {
  const uint32_t levels = (m68000.pending >> 8) & 0xfe;
  return levels ? std::bit_width(levels) - 1 : 0;
}

// --- the fetch window ---

namespace m68k {

uint32_t fetch_first = 0, fetch_limit = 0;

}  // namespace m68k

namespace {

unsigned fetch_element = 0xffff;  // element and page the window was built for
uint32_t fetch_page = 0xffffffff;

unsigned read_element(uint32_t a) {
  unsigned e = mem_read_lookup[a >> 9];
  if (e >= MEM_ELEMENTS) e = mem_read_pool[e - MEM_ELEMENTS][(a >> 1) & 0xff];
  return e;
}

// Whether the opcode base selected for element e points at its host memory
// (a bank's only while opcodes and operands share one image).
bool host_memory(unsigned e) {
  if (e == MEM_ELEMENT_RAM) return mem_opcode_base != nullptr;
  if (e <= 8) return mem_bank_base[e] != nullptr && mem_ram_base == mem_rom_base;
  return e < MEM_ELEMENTS && mem_read_host[e] != nullptr;
}

// Builds the window around pc for the current opcode base: the words of pc's
// page under pc's element, clipped to the region for the region's own memory.
void build_window(uint32_t pc) {
  using namespace m68k;
  const unsigned e = read_element(pc);
  const uint32_t page = pc & 0xff0000;
  fetch_element = e;
  fetch_page = page >> 16;
  fetch_first = fetch_limit = 0;
  if (!host_memory(e)) return;
  uint32_t first = pc & ~1u, end = first + 2;  // [first, end)
  while (first > page) {
    const uint32_t a = first - 2;
    const unsigned t = mem_read_lookup[a >> 9];
    if (t < MEM_ELEMENTS) {
      if (t != e) break;
      first = a & ~0x1ffu;  // the whole 512-byte block
    } else if (mem_read_pool[t - MEM_ELEMENTS][(a >> 1) & 0xff] == e) {
      first = a;
    } else {
      break;
    }
  }
  while (end < page + 0x10000) {
    const unsigned t = mem_read_lookup[end >> 9];
    if (t < MEM_ELEMENTS) {
      if (t != e) break;
      end = (end | 0x1ffu) + 1;
    } else if (mem_read_pool[t - MEM_ELEMENTS][(end >> 1) & 0xff] == e) {
      end += 2;
    } else {
      break;
    }
  }
  if (e == MEM_ELEMENT_RAM) end = std::min<uint32_t>(end, uint32_t(std::max(mem_ram_size, 0)) & ~1u);
  if (end >= first + 2) {
    fetch_first = first;
    fetch_limit = end - first - 1;  // a word at pc needs pc + 1 inside
  }
}

// The opcode-base refresh: selects the base for pc when pc left the element
// or the page of the last selection, then rebuilds the window. At the entry
// of a run the base stands as the emulation core selected it for the PC,
// unless it was selected for another element since.
void refresh_fetch(uint32_t pc, bool entry = false) {
  const unsigned e = read_element(pc);
  const uint32_t page = pc >> 16;
  // Code under a handler is read through the bus, word by word, so the base
  // is not selected for it (that would read the handler's whole range).
  const bool moved = e != mem_opcode_element || (!entry && (e != fetch_element || page != fetch_page));
  if (moved && host_memory(e)) {
    m68000.pc_page = page;
    bus24_set_opcode_base(int(pc));
  }
  build_window(pc);
}

}  // namespace

namespace m68k {

unsigned fetch_outside(uint32_t pc) {
  if (read_element(pc) != fetch_element || (pc >> 16) != fetch_page) {
    refresh_fetch(pc);
    if (pc - fetch_first < fetch_limit) {
      uint16_t w;
      std::memcpy(&w, mem_opcode_base + pc, 2);
      return w;
    }
  }
  return unsigned(bus24_read_word(int(pc & ~1u))) & 0xffff;
}

}  // namespace m68k

void m68000_load_pc(uint32_t pc) {
  m68000.pc = pc & 0xffffff;
  if (m68000.pc - m68k::fetch_first >= m68k::fetch_limit) refresh_fetch(m68000.pc);
}

void m68000_reload_fetch() {
  fetch_element = 0xffff;
  refresh_fetch(m68000.pc & 0xffffff);
}

// --- reset and run ---

void m68000_reset_core(const void*) {
  std::memset(&m68000, 0, sizeof m68000);
  m68000_reload_fetch();  // the base the memory-context switch selected for address 0
  const auto word = [](unsigned a) { return m68k::peek16(a); };
  const uint32_t sp = (word(0) << 16) | word(2);
  const uint32_t pc = (word(4) << 16) | word(6);
  m68000.a[7] = m68000.isp = sp;
  m68000.pc = pc & 0xffffff;
  m68000.status_byte = 0x27;
  m68000_build_dispatch_table();
}

void m68000_shutdown() {}

namespace {
// An interrupt the check would take now.
bool interrupt_due() {
  const int level = m68000_pending_level();
  return level == 7 || level > int(m68000.status_byte & 7);
}
}  // namespace

int m68000_run(int cycles) {
  if ((m68000.pending & M68000_PENDING_STOPPED) && !interrupt_due()) return cycles;
  m68000_cycles_left = cycles;
  m68000_run_threaded();
  return cycles - m68000_cycles_left;
}

unsigned m68k::prefetched_opcode;

void m68000_run_threaded() {
  // The emulation core or a debugger may have selected the opcode base anew.
  refresh_fetch(m68000.pc & 0xffffff, true);
  m68000_check_interrupts();
  if (m68000_cycles_left >= 0 && !(m68000.pending & M68000_PENDING_STOPPED)) {
    unsigned op = m68k::fetch16();
    for (;;) {
      const int next = m68000_dispatch_table[op](op);
      if (next == M68000_NEXT) [[likely]] {
        if (m68000_cycles_left < 0) break;
        op = m68k::fetch16();
        continue;
      }
      if (next == M68000_LEAVE) break;
      if (next == M68000_AGAIN) {  // RESET: the word it fetched runs whatever the counter
        op = m68k::prefetched_opcode;
        continue;
      }
      if (m68000_cycles_left >= 0 && m68000_pending_level()) m68000_check_interrupts();
      if (m68000_cycles_left < 0) break;
      op = m68k::fetch16();
    }
  }
  if (m68000.status_byte & 0x20)
    m68000.isp = m68000.a[7];
  else
    m68000.usp = m68000.a[7];
}

// --- exceptions and interrupts ---

void m68000_raise_exception(int vector) {
  vector &= 0xff;
  m68000_cycles_left -= m68000_exception_cycles[vector];
  const uint32_t sr = m68000_get_sr();
  if (!(m68000.status_byte & 0x20)) {
    m68000.status_byte |= 0x20;
    m68000.usp = m68000.a[7];
    m68000.a[7] = m68000.isp;
  }
  m68000.a[7] -= 6;
  bus24_write_word(int(m68000.a[7] & 0xffffff), int(sr));
  bus24_write_long(int((m68000.a[7] + 2) & 0xffffff), int(m68000.pc));
  m68000.pc = uint32_t(bus24_read_long(int((m68000.vbr + 4u * unsigned(vector)) & 0xffffff)));
}

void m68000_check_interrupts() {
  const int level = m68000_pending_level();
  if (level == 0 || !interrupt_due()) return;
  m68000.pending &= ~(M68000_PENDING_STOPPED | (0x100u << level));
  const int answer = m68000.irq_ack ? m68000.irq_ack(level) : -1;
  m68k::exception(answer < 0 ? 24 + level : answer);
  m68000.status_byte = (m68000.status_byte & ~7u) | uint32_t(level);
}

void m68000_drive_irq(int line, int state) {
  if (line < 1 || line > 7) return;  // level 0 is no request; there are no others
  const int level = line;
  if (state == LINE_STATE_CLEAR) {
    m68000.pending &= ~(0x100u << level);
    return;
  }
  m68000.pending |= 0x100u << level;
  m68000_cycles_left = -1;
  m68000_run_threaded();
}

void m68000_drive_nmi(int state) { m68000_drive_irq(7, state); }

void m68000_raise_irq(int level) { m68000_drive_irq(level, LINE_STATE_ASSERT); }
void m68000_clear_irq() { m68000.pending &= M68000_PENDING_STOPPED; }
void m68000_set_reset_hook(M68000ResetHook* hook) { m68000.reset_hook = hook; }
void m68000_install_irq_ack(IrqAckCallback callback) { m68000.irq_ack = callback; }

int m68000_illegal_opcode(unsigned) {
  m68k::set_pc_relative(m68000.pc - 2);
  m68k::exception(4);
  return m68000_cycles_left > 0 ? M68000_NEXT : M68000_LEAVE;
}

// --- context and registers ---

int m68000_read_context(void* buffer) {
  if (buffer) std::memcpy(buffer, &m68000, sizeof m68000);
  return int(sizeof m68000);
}

void m68000_write_context(const void* buffer) {
  if (buffer) std::memcpy(&m68000, buffer, sizeof m68000);
}

unsigned m68000_read_pc() { return m68000.pc; }
void m68000_write_pc(unsigned value) { m68000.pc = value & 0xffffff; }
unsigned m68000_read_sp() { return m68000.isp; }
void m68000_write_sp(unsigned value) { m68000.isp = value; }

namespace {

uint32_t register_of(const M68000Context& c, int n) {
  switch (n) {
    case CPU_REG_LAST_PC: return c.prev_pc;
    case M68000_REG_PC: return c.pc;
    case M68000_REG_ISP: return c.isp;
    case M68000_REG_USP: return c.usp;
    case M68000_REG_SR: return (c.status_byte << 8) | ((c.x_flag & 1) << 4) | (c.ccr_flags & 15);
    case M68000_REG_VBR: return c.vbr;
    case M68000_REG_SFC: return c.sfc;
    case M68000_REG_DFC: return c.dfc;
    default: break;
  }
  if (n >= M68000_REG_D0 && n < M68000_REG_A0) return c.d[n - M68000_REG_D0];
  if (n >= M68000_REG_A0 && n <= M68000_REG_LAST) return c.a[n - M68000_REG_A0];
  return 0;
}

// The stack long -2 - n: ISP + 4n, or -1 when it lies beyond the bus.
long stack_address(int n) {
  const uint64_t a = uint64_t(m68000.isp) + 4ull * uint64_t(-2 - n);
  return a <= 0xfffffc ? long(a) : -1;
}

}  // namespace

unsigned m68000_read_register(int n) {
  if (n <= CPU_REG_STACK_BASE) {
    const long a = stack_address(n);
    return a < 0 ? 0 : unsigned(bus24_read_long(int(a)));
  }
  return register_of(m68000, n);
}

void m68000_write_register(int n, unsigned value) {
  if (n <= CPU_REG_STACK_BASE) {
    const long a = stack_address(n);
    if (a >= 0) bus24_write_long(int(a), int(value));
    return;
  }
  switch (n) {
    case M68000_REG_PC: m68000.pc = value & 0xffffff; return;
    case M68000_REG_ISP: m68000.isp = value; return;
    case M68000_REG_USP: m68000.usp = value; return;
    case M68000_REG_SR: m68000_set_sr(value); return;
    case M68000_REG_VBR: m68000.vbr = value; return;
    case M68000_REG_SFC: m68000.sfc = value; return;
    case M68000_REG_DFC: m68000.dfc = value; return;
    default: break;
  }
  if (n >= M68000_REG_D0 && n < M68000_REG_A0) m68000.d[n - M68000_REG_D0] = value;
  else if (n >= M68000_REG_A0 && n <= M68000_REG_LAST) m68000.a[n - M68000_REG_A0] = value;
}

// --- describe and disassemble ---

const char* m68000_describe(const void* context, int request) {
  static char buffers[32][48];
  static int which = 0;
  char* out = buffers[which];
  which = (which + 1) & 31;
  out[0] = 0;
  M68000Context c;
  std::memcpy(&c, context ? context : &m68000, sizeof c);
  static const char* const names[] = {"",    "PC",  "ISP", "USP", "SR",  "VBR", "SFC", "DFC",
                                      "D0",  "D1",  "D2",  "D3",  "D4",  "D5",  "D6",  "D7",
                                      "A0",  "A1",  "A2",  "A3",  "A4",  "A5",  "A6",  "A7"};
  if (request == M68000_REG_PC) {
    std::snprintf(out, 48, "PC:%06X", register_of(c, request));
  } else if (request > M68000_REG_PC && request <= M68000_REG_LAST) {
    std::snprintf(out, 48, "%s:%08X", names[request], register_of(c, request));
  } else if (request == CORE_INFO_FLAGS) {
    const uint32_t sr = register_of(c, M68000_REG_SR);
    const char* letters = "T?S??III???XNZVC";
    for (int i = 0; i < 16; ++i) out[i] = (sr >> (15 - i)) & 1 ? letters[i] : '.';
    out[16] = 0;
  } else {
    static const uint8_t layout[] = {M68000_REG_PC, M68000_REG_ISP, 255,
                                     M68000_REG_SR, M68000_REG_USP, 255,
                                     M68000_REG_D0 + 0, M68000_REG_A0 + 0, 255,
                                     M68000_REG_D0 + 1, M68000_REG_A0 + 1, 255,
                                     M68000_REG_D0 + 2, M68000_REG_A0 + 2, 255,
                                     M68000_REG_D0 + 3, M68000_REG_A0 + 3, 255,
                                     M68000_REG_D0 + 4, M68000_REG_A0 + 4, 255,
                                     M68000_REG_D0 + 5, M68000_REG_A0 + 5, 255,
                                     M68000_REG_D0 + 6, M68000_REG_A0 + 6, 255,
                                     M68000_REG_D0 + 7, M68000_REG_A0 + 7, 0};
    static const uint8_t window[] = {48, 0, 32, 13, 0, 0, 47, 13, 0, 14, 47, 8, 48, 14, 32, 8, 0, 23, 80, 1};
    switch (request) {
      case CORE_INFO_NAME: return "68000";
      case CORE_INFO_FAMILY: return "Motorola 68K";
      case CORE_INFO_VERSION: return "0.16";
      case CORE_INFO_SOURCE: return "src/cpu/m68000/m68000";
      case CORE_INFO_CREDITS: return "ORVO 68000 core: table-driven, threaded dispatch";
      case CORE_INFO_REGISTER_LAYOUT: return reinterpret_cast<const char*>(layout);
      case CORE_INFO_WINDOW_LAYOUT: return reinterpret_cast<const char*>(window);
      default: break;
    }
  }
  return out;
}

unsigned m68000_disassemble(char* buffer, unsigned pc) {
  pc &= 0xffffff;
  if (mem_read_lookup[pc >> (bus24_spec.low_bits + bus24_spec.skip_bits)] != mem_opcode_element)
    bus24_set_opcode_base(int(pc));
  std::snprintf(buffer, 8, "$%04X", m68k::peek16(pc));
  return 2;
}

// --- the core's row ---

constinit const CpuCore m68000_core = cpu_row_on(bus24_spec, {
    .type_id = CPU_68000,
    .reset = m68000_reset_core,
    .shutdown = m68000_shutdown,
    .run = m68000_run,
    .read_context = m68000_read_context,
    .write_context = m68000_write_context,
    .read_pc = m68000_read_pc,
    .write_pc = m68000_write_pc,
    .read_sp = m68000_read_sp,
    .write_sp = m68000_write_sp,
    .read_register = m68000_read_register,
    .write_register = m68000_write_register,
    .drive_nmi = m68000_drive_nmi,
    .drive_irq = m68000_drive_irq,
    .install_irq_ack = m68000_install_irq_ack,
    .internal_interrupt = nullptr,
    .save_state = nullptr,
    .load_state = nullptr,
    .describe = m68000_describe,
    .disassemble = m68000_disassemble,
    .irq_lines = 8,
    .default_irq_vector = -1,
    .cycles_left = &m68000_cycles_left,
    .none_code = 0,
    .irq_code = -1,
    .nmi_code = -1,
    .address_shift = 0,
    .address_bits = 24,
    .big_endian = 1,
    .align_unit = 2,
    .max_instruction_bytes = 10,
});
static_assert(m68000_exception_cycles.size() == 256);
