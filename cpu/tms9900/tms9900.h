// The Texas Instruments TMS9900: the 16-bit processor of the TI-99/4A, as the
// rest of the system sees it (its CpuCore row, the live register record, the
// group handlers and the CRU reader).
//
// The TMS9900 keeps its sixteen registers in memory: R0-R15 are the words at
// WP, WP + 2 .. WP + 30. The chip itself holds only WP, PC and ST. Memory is
// the big-endian 16-bit word bus; the CRU (serial bit I/O) and the external
// instruction codes (IDLE 0x2000, RSET 0x3000, CKON 0x5000, CKOF 0x6000,
// LREX 0x7000) are I/O ports. Interrupts arrive only as line states: the line
// carries a level 0-15 (from the acknowledge callback), taken when it is not
// above the ST mask; a level-0 request held active is taken after every
// instruction. Drivers drive the line with ASSERT and CLEAR: a HOLD is cleared
// by the acknowledge inside drive_irq, and the next context write drops it.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpuintrf.h"

// Status bits; bits 0-3 are the interrupt mask.
inline constexpr uint16_t TMS9900_ST_LGT = 0x8000;  // logical greater than
inline constexpr uint16_t TMS9900_ST_AGT = 0x4000;  // arithmetic greater than
inline constexpr uint16_t TMS9900_ST_EQ = 0x2000;
inline constexpr uint16_t TMS9900_ST_C = 0x1000;
inline constexpr uint16_t TMS9900_ST_OV = 0x0800;
inline constexpr uint16_t TMS9900_ST_OP = 0x0400;  // odd parity of the last byte result
inline constexpr uint16_t TMS9900_ST_X = 0x0200;   // inside an XOP
inline constexpr uint16_t TMS9900_ST_MASK = 0x000f;

// External instruction codes on the I/O ports.
inline constexpr int TMS9900_IDLE_CODE = 0x2000;
inline constexpr int TMS9900_RSET_CODE = 0x3000;
inline constexpr int TMS9900_CKON_CODE = 0x5000;
inline constexpr int TMS9900_CKOF_CODE = 0x6000;
inline constexpr int TMS9900_LREX_CODE = 0x7000;

// Register numbers of read_register / write_register.
enum : int {
  TMS9900_REG_PC = 1,
  TMS9900_REG_WP,
  TMS9900_REG_ST,
  TMS9900_REG_IR,
};

inline constexpr int TMS9900_NO_LEVEL = 16;

// The live register record; read_context / write_context copy it whole.
struct Tms9900Context {
  uint16_t wp;
  uint16_t pc;
  uint16_t st;
  uint16_t ir;                 // the instruction word being executed
  int32_t interrupt_pending;   // 1: an interrupt is taken after this instruction
  int32_t irq_state;           // last state given for the interrupt line
  int32_t irq_level;           // level of the pending request, TMS9900_NO_LEVEL for none
  IrqAckCallback irq_callback;
  int32_t load_state;          // the LOAD (non-maskable) line
  int32_t idle;                // 1 while IDLE waits for an interrupt
};

extern Tms9900Context tms9900;
extern int tms9900_cycles_left;
// The last byte result; OP is its odd parity, folded into ST when ST is seen.
extern uint8_t tms9900_parity_byte;

using Tms9900Handler = void (*)(uint16_t ir);
// Indexed by the instruction word >> 9.
extern const std::array<Tms9900Handler, 128> tms9900_group_handlers;

extern const CpuCore tms9900_core;

void tms9900_reset_core(const void* arg);
void tms9900_shutdown();
int tms9900_run(int cycles);
int tms9900_read_context(void* buffer);
void tms9900_write_context(const void* buffer);
unsigned tms9900_read_pc();
void tms9900_write_pc(unsigned value);
unsigned tms9900_read_sp();
void tms9900_write_sp(unsigned value);
unsigned tms9900_read_register(int n);
void tms9900_write_register(int n, unsigned value);
void tms9900_drive_nmi(int state);
void tms9900_drive_irq(int line, int state);
void tms9900_install_irq_ack(IrqAckCallback callback);
const char* tms9900_describe(const void* context, int request);
unsigned tms9900_disassemble(char* buffer, unsigned pc);

// interrupt_pending from the lines and the mask.
void tms9900_check_interrupt();
// BLWP, XOP, interrupts and LOAD: WP and PC from the vector, the old WP, PC
// and ST into R13-R15 of the new workspace.
void tms9900_switch_context(unsigned vector);
// `count` CRU bits from bit `address` on, lowest first.
int tms9900_cru_read(int address, int count);
// ST with OP computed from the parity byte.
uint16_t tms9900_status();
