// The Motorola 68000, with the 68010's vector base register and function-code
// registers. One register record serves one 68000 at a time; the emulation
// core swaps whole records around every slice.
//
// Execution is table driven: 65,536 handlers, one per opcode word, each
// serving one opcode pattern (operation, size and addressing modes fixed in
// the handler, register numbers taken from the opcode word when it runs).
// Opcode and extension words come straight from mem_opcode_base + PC while
// the PC lies in host memory of the element the base was selected for, and
// through bus24_read_word elsewhere; the memory is held as 16-bit words in
// host order on the 24-bit word bus. The PC is kept to 24 bits.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpuintrf.h"

// Register numbers of read_register, write_register and describe.
enum : int {
  M68000_REG_PC = 1,
  M68000_REG_ISP,
  M68000_REG_USP,
  M68000_REG_SR,
  M68000_REG_VBR,
  M68000_REG_SFC,
  M68000_REG_DFC,
  M68000_REG_D0,
  M68000_REG_A0 = M68000_REG_D0 + 8,
  M68000_REG_LAST = M68000_REG_A0 + 7,
};

// Bit 7 of the pending word: STOP has stopped the CPU. Bits 9-15: the
// asserted interrupt levels 1-7 (bit 8 + level).
inline constexpr uint32_t M68000_PENDING_STOPPED = 0x80;

// Internal condition codes: N, Z, V and C in the 68000's own bit positions.
inline constexpr uint32_t M68000_N = 8, M68000_Z = 4, M68000_V = 2, M68000_C = 1;

using M68000ResetHook = void (*)();

struct M68000Context {
  uint32_t d[8];
  uint32_t a[8];           // a[7] is the active stack pointer
  uint32_t isp;            // the supervisor SP while S is clear (a copy while S is set)
  uint32_t status_byte;    // SR bits 15-8 as last written: T, S, the mask
  uint32_t ccr_flags;      // N Z V C as M68000_N..M68000_C
  uint32_t x_flag;         // X in bit 0
  uint32_t pc;             // next opcode word outside a run
  uint32_t pending;        // bit 8 + n: level n asserted; bit 7 stopped
  IrqAckCallback irq_ack;  // vector for a level; negative: autovector
  uint32_t prev_pc;        // opcode of the last instruction that recorded it
  M68000ResetHook* reset_hook;  // called by RESET in supervisor mode; null: none
  uint32_t sfc, dfc;
  uint32_t usp;            // the user SP while S is set (a copy while S is clear)
  uint32_t vbr;
  uint32_t pc_page;        // PC bits 23-16 at the last opcode-base refresh
};

extern M68000Context m68000;
extern int m68000_cycles_left;

// What a handler tells the run loop: go on (the loop itself checks the
// counter), leave the run, run the interrupt check first (SR written), or run
// the opcode RESET fetched whatever the counter.
enum M68000Next : int { M68000_NEXT = 0, M68000_LEAVE = 1, M68000_CHECK_IRQ = 2, M68000_AGAIN = 3 };
using M68000Handler = int (*)(unsigned opcode);
extern std::array<M68000Handler, 0x10000> m68000_dispatch_table;

// Cycles of exception processing by vector (4 above the published times;
// vectors 48-255, reached through an acknowledge answer, cost an interrupt).
extern const std::array<uint8_t, 256> m68000_exception_cycles;

extern const CpuCore m68000_core;

void m68000_reset_core(const void* arg);
void m68000_shutdown();
int m68000_run(int cycles);
void m68000_run_threaded();
int m68000_read_context(void* buffer);
void m68000_write_context(const void* buffer);
unsigned m68000_read_pc();
void m68000_write_pc(unsigned value);
unsigned m68000_read_sp();
void m68000_write_sp(unsigned value);
unsigned m68000_read_register(int n);
void m68000_write_register(int n, unsigned value);
void m68000_drive_nmi(int state);
void m68000_drive_irq(int line, int state);
void m68000_install_irq_ack(IrqAckCallback callback);
const char* m68000_describe(const void* context, int request);
unsigned m68000_disassemble(char* buffer, unsigned pc);
void m68000_raise_irq(int level);
void m68000_clear_irq();
void m68000_set_reset_hook(M68000ResetHook* hook);

void m68000_build_dispatch_table();
// Exception processing: charges the vector, stacks SR and PC (the PC to be
// stacked already in m68000.pc) and loads the new PC, which the caller then
// passes to m68000_load_pc.
void m68000_raise_exception(int vector);
void m68000_check_interrupts();
// The level the interrupt check looks at (0: none).
int m68000_pending_level();
// The one place a computed or loaded PC enters: masks it to 24 bits and
// refreshes the opcode base when it left the fetch window (the part of the
// page of the last refresh under one memory element).
void m68000_load_pc(uint32_t pc);
// Selects the opcode base for the PC anew (after a call out of the core that
// may have changed the memory map).
void m68000_reload_fetch();

// SR as a 68000 program sees it, and the SR write of the SR-moving
// instructions (stack pointers exchanged when S changes).
uint32_t m68000_get_sr();
void m68000_set_sr(uint32_t sr);

// The shared handler of every unassigned opcode word: vector 4.
int m68000_illegal_opcode(unsigned opcode);

// --- the dispatch table's provenance (tests and tools) ---
// The family that claimed each opcode word (index into m68000_family_names;
// 0 is the illegal-instruction handler), filled by m68000_build_dispatch_table.
extern std::array<uint8_t, 0x10000> m68000_word_family;
extern const char* const m68000_family_names[];
int m68000_family_count();
// Words claimed by two rows while building (a table fault; 0 when sound).
int m68000_claim_conflicts();
