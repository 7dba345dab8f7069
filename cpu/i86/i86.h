// The Intel 8086 in real mode, with the 80186's additions (PUSHA/POPA, BOUND,
// PUSH immediate, IMUL by an immediate, INS/OUTS, ENTER/LEAVE, shifts by an
// immediate count), for the PC/XT and Tandy 1000 machines.
//
// Registers: AX CX DX BX SP BP SI DI in the chip's encoding order, each word
// also addressed as two bytes (AL AH CL CH ...), four segment registers kept
// with their linear bases (selector x 16), IP, and the flags held unpacked as
// raw results of the last operation that set them (see i86_compose_flags).
//
// Memory: instruction bytes are read straight from the opcode base, which is
// re-selected when a transfer of control lands under another lookup element;
// data goes byte by byte through the 20-bit bus, words low byte first, every
// linear address masked with the address mask of the reset argument. I/O goes
// through the port routines, one call per byte.
//
// Interrupts: checked between instructions, the NMI (edge) before the IRQ
// line (level; its vector comes from the acknowledge callback). HLT keeps the
// CPU halted, consuming whole slices, until an NMI or an IRQ with IF set.
// Cycles are charged per instruction in steps (effective address, operand
// reads and writes, the operation), close to Intel's 8088 figures.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpuintrf.h"

// Register numbers of read_register / write_register.
enum : int {
  I86_REG_IP = 1,
  I86_REG_AX,
  I86_REG_CX,
  I86_REG_DX,
  I86_REG_BX,
  I86_REG_SP,
  I86_REG_BP,
  I86_REG_SI,
  I86_REG_DI,
  I86_REG_FLAGS,
  I86_REG_ES,
  I86_REG_CS,
  I86_REG_SS,
  I86_REG_DS,
  I86_REG_VECTOR,
  I86_REG_PENDING,
  I86_REG_NMI_STATE,
  I86_REG_IRQ_STATE,
};

// Word registers and segment registers by their encoding numbers.
enum : int { I86_AX, I86_CX, I86_DX, I86_BX, I86_SP, I86_BP, I86_SI, I86_DI };
enum : int { I86_ES, I86_CS, I86_SS, I86_DS };

inline constexpr uint8_t I86_PENDING_IRQ = 1;
inline constexpr uint8_t I86_PENDING_NMI = 2;

// The live register record; read_context / write_context copy it whole.
struct I86Context {
  union {
    uint16_t w[8];  // AX CX DX BX SP BP SI DI
    uint8_t b[16];  // AL AH CL CH DL DH BL BH
  } regs;
  uint32_t address_mask;  // applied to every linear address
  uint32_t ip;            // offset in CS; sequential fetching does not wrap it
  uint16_t flags;         // snapshot for the register interface only
  uint32_t seg_base[4];   // ES CS SS DS: selector x 16
  uint16_t sregs[4];
  IrqAckCallback irq_ack;
  int32_t aux_val;       // AF when nonzero
  int32_t overflow_val;  // OF when nonzero
  int32_t sign_val;      // SF when negative
  int32_t zero_val;      // ZF when zero
  int32_t carry_val;     // CF when nonzero
  int32_t parity_val;    // PF from the parity of its low byte
  uint8_t trap_flag, int_enable, dir_flag;
  uint8_t int_vector;  // register "V"; nothing else reads it
  uint8_t pending;     // I86_PENDING_IRQ, I86_PENDING_NMI
  int8_t nmi_state, irq_state;
  uint8_t halted;  // after HLT, until an interrupt is taken
};

extern I86Context i86;
extern int i86_cycles_left;
extern uint8_t i86_seg_override;     // a segment prefix is in force ...
extern uint32_t i86_override_base;   // ... with this base
extern uint32_t i86_ea;              // last effective address (linear, unmasked)
extern uint16_t i86_eo;              // and its 16-bit offset
extern std::array<uint8_t, 256> i86_parity_table;  // 1 for an even number of set bits

using I86Handler = void (*)();
extern const std::array<I86Handler, 256> i86_handlers;
extern const std::array<I86Handler, 192> i86_ea_calculators;
extern const std::array<const char*, 256> i86_mnemonics;  // "???" for undefined opcodes

extern const CpuCore i86_core;

void i86_reset_core(const void* arg);
void i86_shutdown();
int i86_run(int cycles);
int i86_read_context(void* buffer);
void i86_write_context(const void* buffer);
unsigned i86_read_pc();
void i86_write_pc(unsigned linear);
unsigned i86_read_sp();
void i86_write_sp(unsigned linear);
unsigned i86_read_register(int n);
void i86_write_register(int n, unsigned value);
void i86_drive_nmi(int state);
void i86_drive_irq(int line, int state);
void i86_install_irq_ack(IrqAckCallback callback);
const char* i86_describe(const void* context, int request);
const char* i86_describe_v30(const void* context, int request);
unsigned i86_disassemble(char* buffer, unsigned linear);

// FLAGS from the flag fields (bits 1 and 12-15 always set) and back.
uint16_t i86_compose_flags();
void i86_expand_flags(uint16_t flags);
// Pushes FLAGS, CS and IP and jumps through vector `number` (-1: the one the
// acknowledge callback gives); 56 cycles.
void i86_enter_interrupt(int number);
// Runs the instruction at CS:IP, then enters interrupt 1.
void i86_trap_step();
// Re-selects the opcode base for CS:IP when it lies under another element.
void i86_select_opcode_base();
