// Zilog Z80 CPU core: registers, context record, daisy-chain devices, register
// numbers and the CpuCore row. The Z80 has a main register set (AF BC DE HL),
// an alternate set swapped whole by EX AF,AF' and EXX, two index registers
// (IX, IY, whose halves the undocumented opcodes reach), SP, PC, the interrupt
// vector base I and the refresh counter R (seven counting bits; bit 7 only
// changes when R is loaded). Interrupts: NMI (to 0066h) and one maskable line
// in modes 0 (opcode on the data bus), 1 (RST 38h) and 2 (vector table at I),
// optionally through a daisy chain of up to four peripheral devices.
#pragma once
#include <cstdint>

#include "core/cpuintrf.h"

// One register pair in a 32-bit word: only the low 16 bits are the register,
// low byte first (F, C, E, L, the low index byte; then A, B, D, H, the high
// index byte). A 16-bit increment wraps without touching the upper half.
union Z80Pair {
  uint32_t d;
  struct {
    uint16_t w, w_upper;
  };
  struct {
    uint8_t l, h, l_upper, h_upper;
  };
};
static_assert(sizeof(Z80Pair) == 4);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Z80Pair assumes a little-endian host");

// A device of the interrupt daisy chain (a Z80 CTC or PIO channel group). The
// CpuSlot.reset_arg of a Z80 points at a list of them, ended by device_arg -1.
struct Z80DaisyDevice {
  void (*reset_hook)(int device_arg);  // may be null
  int (*ack_hook)(int device_arg);     // interrupt taken: returns the vector byte
  void (*reti_hook)(int device_arg);   // RETI ended this device's service
  int device_arg;                      // chip number; -1 ends a list
};

inline constexpr int Z80_DAISY_MAX = 4;
inline constexpr int Z80_DAISY_PENDING = 0x01;
inline constexpr int Z80_DAISY_IN_SERVICE = 0x02;

// The complete state of one Z80. The framework keeps one copy per CPU and
// swaps it with z80_read_context / z80_write_context.
struct Z80Context {
  Z80Pair prev_pc;  // address of the instruction being executed; -1 after an interrupt entry
  Z80Pair pc, sp;
  Z80Pair af, bc, de, hl, ix, iy;
  Z80Pair af2, bc2, de2, hl2;
  uint8_t r;   // refresh counter, +1 per opcode fetch (prefixes included)
  uint8_t r2;  // bit 7 of R as last written
  uint8_t iff1, iff2;
  uint8_t halt;  // 1 while sitting on a HALT
  uint8_t im;
  uint8_t i;
  uint8_t irq_max;      // daisy devices taken at reset (0: no chain)
  int8_t request_irq;   // daisy device to take next, -1 none
  int8_t service_irq;   // daisy device in service (RETI reports to it), -1 none
  uint8_t nmi_state;
  uint8_t irq_state;
  uint8_t int_state[Z80_DAISY_MAX];
  Z80DaisyDevice daisy[Z80_DAISY_MAX];
  IrqAckCallback irq_callback;
  int extra_cycles;  // interrupt-entry cycles not yet charged
};

// Register numbers of read_register / write_register.
enum Z80Register : int {
  Z80_REG_PC = 1,
  Z80_REG_SP,
  Z80_REG_AF,
  Z80_REG_BC,
  Z80_REG_DE,
  Z80_REG_HL,
  Z80_REG_IX,
  Z80_REG_IY,
  Z80_REG_AF2,
  Z80_REG_BC2,
  Z80_REG_DE2,
  Z80_REG_HL2,
  Z80_REG_R,
  Z80_REG_I,
  Z80_REG_IM,
  Z80_REG_IFF1,
  Z80_REG_IFF2,
  Z80_REG_HALT,
  Z80_REG_NMI_STATE,
  Z80_REG_IRQ_STATE,
  Z80_REG_DC0,
  Z80_REG_DC1,
  Z80_REG_DC2,
  Z80_REG_DC3,
};

// Remaining cycles of the running slice (CpuCore.cycles_left); may end below 0.
extern int z80_cycles_left;
// Effective address of the instruction being executed (scratch, never saved).
extern uint32_t z80_ea;
// 1 only while EI runs the following instruction with an interrupt pending.
extern int z80_after_ei;

void z80_reset_core(const void* daisy_list);
void z80_shutdown();
int z80_run(int cycles);
int z80_read_context(void* buffer);
void z80_write_context(const void* buffer);
unsigned z80_read_pc();
void z80_write_pc(unsigned pc);
unsigned z80_read_sp();
void z80_write_sp(unsigned sp);
unsigned z80_read_register(int n);
void z80_write_register(int n, unsigned value);
void z80_drive_nmi(int state);
void z80_drive_irq(int line, int state);
void z80_install_irq_ack(IrqAckCallback callback);
void z80_accept_interrupt();
void z80_save_state(StateFile* file);
void z80_load_state(StateFile* file);
const char* z80_describe(const void* context, int request);
unsigned z80_disassemble(char* buffer, unsigned pc);

extern const CpuCore z80_core;
