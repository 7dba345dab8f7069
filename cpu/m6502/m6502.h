// The 6502 family: one core for the NMOS 6502, the CMOS 65C02, the 6510 and
// the NES's 2A03 (a 6502 without decimal mode). The four types share the
// register record, the run loop, interrupts and register access; they differ
// only in the opcode table their reset selects, their name and their
// register-display layout. Because the record carries the table, CPUs of
// different types can run side by side in one machine.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpuintrf.h"

inline constexpr uint8_t M6502_SUBTYPE_6502 = 0;
inline constexpr uint8_t M6502_SUBTYPE_65C02 = 1;
inline constexpr uint8_t M6502_SUBTYPE_6510 = 2;
inline constexpr uint8_t M6502_SUBTYPE_2A03 = 3;

// Interrupt codes a driver's interrupt routine returns for a 6502-family CPU.
inline constexpr int M6502_INT_NONE = 0;
inline constexpr int M6502_INT_IRQ = 1;
inline constexpr int M6502_INT_NMI = 2;

// Register numbers of read_register / write_register.
enum : int {
  M6502_REG_PC = 1,
  M6502_REG_S,
  M6502_REG_P,
  M6502_REG_A,
  M6502_REG_X,
  M6502_REG_Y,
  M6502_REG_EA,
  M6502_REG_ZP,
  M6502_REG_NMI_STATE,
  M6502_REG_IRQ_STATE,
  M6502_REG_SUBTYPE,
};

// Status bits.
inline constexpr uint8_t M6502_N = 0x80, M6502_V = 0x40, M6502_R = 0x20, M6502_B = 0x10,
                         M6502_D = 0x08, M6502_I = 0x04, M6502_Z = 0x02, M6502_C = 0x01;

// The registers of a running core (m6502_ops.h); every opcode handler works on them.
struct M6502Live;
using M6502Handler = void (*)(M6502Live&);

// The live register record; read_context / write_context copy it whole.
struct M6502Context {
  uint8_t subtype;
  const M6502Handler* handlers;  // 256 opcode handlers of this type
  uint32_t ppc;                  // address of the instruction being executed
  uint32_t pc;  // the low 16 bits are the address
  uint32_t sp;  // 0x0100 + S
  uint32_t zp;  // zero-page pointer or operand of the current instruction (low byte)
  uint32_t ea;   // effective address of the current instruction
  uint8_t a, x, y, p;
  uint8_t pending_irq;  // an IRQ request waits to be looked at after the next instruction
  uint8_t after_cli;    // the last instruction cleared I while the line was active
  uint8_t nmi_state;
  uint8_t irq_state;
  IrqAckCallback irq_callback;
};

extern M6502Context m6502;

// A register word with its low 16 bits or low byte replaced, as stepping PC,
// S or the zero-page pointer does; the rest of the word is kept.
constexpr uint32_t with_low16(uint32_t word, unsigned v) { return (word & 0xffff0000u) | (v & 0xffffu); }
constexpr uint32_t with_low8(uint32_t word, unsigned v) { return (word & 0xffffff00u) | (v & 0xffu); }
extern int m6502_cycles_left;

using M6502HandlerTable = std::array<M6502Handler, 256>;
using M6502MnemonicTable = std::array<const char*, 256>;
extern const M6502HandlerTable m6502_handlers, m65c02_handlers, m6510_handlers, n2a03_handlers;
// Mnemonics in opcode order ("???" for undefined opcodes).
extern const M6502MnemonicTable m6502_mnemonics, m65c02_mnemonics, m6510_mnemonics, n2a03_mnemonics;

extern const CpuCore m6502_core, m65c02_core, m6510_core, n2a03_core;

void m6502_reset_core(const void* arg);
void m65c02_reset_core(const void* arg);
void m6510_reset_core(const void* arg);
void n2a03_reset_core(const void* arg);
int m6502_run(int cycles);
int m6502_read_context(void* buffer);
void m6502_write_context(const void* buffer);
unsigned m6502_read_pc();
void m6502_write_pc(unsigned value);
unsigned m6502_read_sp();
void m6502_write_sp(unsigned value);
unsigned m6502_read_register(int n);
void m6502_write_register(int n, unsigned value);
void m6502_drive_nmi(int state);
void m6502_drive_irq(int line, int state);
void m6502_install_irq_ack(IrqAckCallback callback);
void m6502_save_state(StateFile* file);
void m6502_load_state(StateFile* file);
const char* m6502_describe(const void* context, int request);
const char* m65c02_describe(const void* context, int request);
const char* m6510_describe(const void* context, int request);
const char* n2a03_describe(const void* context, int request);
unsigned m6502_disassemble(char* buffer, unsigned pc);
