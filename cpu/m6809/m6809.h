// The Motorola 6809: the core as the rest of the system sees it (its CpuCore
// row, the live register record, the interrupt lines and register numbers).
//
// One live register set; the scheduler swaps a CPU's saved record in and out
// with write_context / read_context. The three interrupt lines are looked at
// only at check points (write_context, an active drive_irq, writing CC, and
// ANDCC, ORCC, CWAI, SYNC, RTI, PULS/PULU of CC), never per instruction; the
// NMI is taken on its edge, once S has been loaded by LDS or LEAS.
#pragma once
#include <cstdint>

#include "core/cpuintrf.h"

// Interrupt codes a driver's interrupt routine returns for a 6809.
inline constexpr int M6809_INT_NONE = 0;
inline constexpr int M6809_INT_IRQ = 1;
inline constexpr int M6809_INT_FIRQ = 2;
inline constexpr int M6809_INT_NMI = 4;

inline constexpr int M6809_IRQ_LINE = 0;
inline constexpr int M6809_FIRQ_LINE = 1;

// Register numbers of read_register / write_register.
enum : int {
  M6809_REG_PC = 1,
  M6809_REG_S,
  M6809_REG_CC,
  M6809_REG_A,
  M6809_REG_B,
  M6809_REG_U,
  M6809_REG_X,
  M6809_REG_Y,
  M6809_REG_DP,
  M6809_REG_NMI_STATE,
  M6809_REG_IRQ_STATE,
  M6809_REG_FIRQ_STATE,
};

// Condition-code bits.
inline constexpr uint8_t M6809_CC_E = 0x80, M6809_CC_F = 0x40, M6809_CC_H = 0x20, M6809_CC_I = 0x10,
                         M6809_CC_N = 0x08, M6809_CC_Z = 0x04, M6809_CC_V = 0x02, M6809_CC_C = 0x01;

// int_state flags.
inline constexpr uint8_t M6809_WAIT_CWAI = 0x08;  // after CWAI, everything already stacked
inline constexpr uint8_t M6809_WAIT_SYNC = 0x10;  // in SYNC, waiting for a line
inline constexpr uint8_t M6809_NMI_ARMED = 0x20;  // S loaded since reset: NMIs are taken

// The live register record; read_context / write_context copy it whole.
// 16-bit registers sit in 32-bit words whose upper half stays 0.
struct M6809Context {
  uint32_t pc;
  uint32_t ppc;  // first byte of the instruction being executed
  uint32_t d;    // A is the high byte, B the low byte
  uint32_t dp;   // DP x 256
  uint32_t u, s, x, y;
  uint8_t cc;
  uint8_t ireg;          // first opcode byte (0x10 / 0x11 for a prefixed one)
  uint8_t irq_state[2];  // line 0 IRQ, line 1 FIRQ, as last driven
  int32_t extra_cycles;  // interrupt entries not yet charged
  IrqAckCallback irq_callback;
  uint8_t int_state;
  uint8_t nmi_state;
};

extern M6809Context m6809;
extern int m6809_cycles_left;
// Effective address of the current instruction (scratch, not saved).
extern unsigned m6809_ea;

extern const CpuCore m6809_core;

void m6809_reset_core(const void* arg);
void m6809_shutdown();
int m6809_run(int cycles);
int m6809_read_context(void* buffer);
void m6809_write_context(const void* buffer);
unsigned m6809_read_pc();
void m6809_write_pc(unsigned value);
unsigned m6809_read_sp();
void m6809_write_sp(unsigned value);
unsigned m6809_read_register(int n);
void m6809_write_register(int n, unsigned value);
void m6809_drive_nmi(int state);
void m6809_drive_irq(int line, int state);
void m6809_install_irq_ack(IrqAckCallback callback);
void m6809_save_state(StateFile* file);
void m6809_load_state(StateFile* file);
const char* m6809_describe(const void* context, int request);
unsigned m6809_disassemble(char* buffer, unsigned pc);
// Takes a pending unmasked FIRQ (before an IRQ); ends a SYNC wait when
// either line is active.
void m6809_check_irq_lines();
