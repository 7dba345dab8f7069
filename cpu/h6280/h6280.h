// The HuC6280: Hudson's 65C02 derivative of the PC-Engine. Besides the 65C02
// instruction set it has a memory mapper of eight bank registers (MPR0-MPR7)
// that turns the 16-bit logical address into a 21-bit physical one, three
// maskable interrupt sources (IRQ1, IRQ2, the timer) with a mask register, an
// NMI, a timer, and instructions of its own (register swaps and clears, ST0-ST2
// to the video chip's ports, TAM/TMA, TST, BSR, the block transfers, CSL/CSH,
// SET).
//
// Memory: opcode and operand bytes are read straight from the CPU region's
// opcode image at the translated address, so that region must cover the whole
// 2 MB space (the memory set-up refuses a smaller one). Every data access goes
// through the 21-bit bus.
#pragma once
#include <array>
#include <cstdint>

#include "core/cpuintrf.h"

// Interrupt codes a driver's interrupt routine returns for a HuC6280.
inline constexpr int H6280_INT_NONE = 0;
inline constexpr int H6280_INT_NMI = 1;
inline constexpr int H6280_INT_TIMER = 2;
inline constexpr int H6280_INT_IRQ1 = 3;
inline constexpr int H6280_INT_IRQ2 = 4;

// The maskable lines.
inline constexpr int H6280_IRQ1_LINE = 0;
inline constexpr int H6280_IRQ2_LINE = 1;
inline constexpr int H6280_TIMER_LINE = 2;

// Register numbers of read_register / write_register.
enum : int {
  H6280_REG_PC = 1,
  H6280_REG_S,
  H6280_REG_P,
  H6280_REG_A,
  H6280_REG_X,
  H6280_REG_Y,
  H6280_REG_IM,
  H6280_REG_TMR,
  H6280_REG_NMI_STATE,
  H6280_REG_IRQ1_STATE,
  H6280_REG_IRQ2_STATE,
  H6280_REG_IRQT_STATE,
};

// Status bits.
inline constexpr uint8_t H6280_N = 0x80, H6280_V = 0x40, H6280_T = 0x20, H6280_B = 0x10,
                         H6280_D = 0x08, H6280_I = 0x04, H6280_Z = 0x02, H6280_C = 0x01;

// Interrupt-mask bits (a set bit masks the source).
inline constexpr uint8_t H6280_MASK_IRQ2 = 0x01, H6280_MASK_IRQ1 = 0x02, H6280_MASK_TIMER = 0x04;

// Vectors: offsets in the bank of MPR7.
inline constexpr unsigned H6280_VECTOR_IRQ2 = 0x1ff6, H6280_VECTOR_IRQ1 = 0x1ff8,
                          H6280_VECTOR_TIMER = 0x1ffa, H6280_VECTOR_NMI = 0x1ffc,
                          H6280_VECTOR_RESET = 0x1ffe;

// The physical address space, which the CPU's region must cover.
inline constexpr int H6280_SPACE_SIZE = 0x200000;

// The live register record; read_context / write_context copy it whole.
struct H6280Context {
  uint32_t ppc;  // address of the instruction being executed
  uint32_t pc;   // the low 16 bits are the logical address
  uint32_t sp;   // 0x100 + S
  uint32_t zp;   // zero-page offset of the current instruction
  uint32_t ea;   // effective logical address of the current instruction
  uint8_t a, x, y, p;
  uint8_t mpr[8];
  uint8_t irq_mask;
  uint8_t timer_status;
  int32_t timer_value;
  uint32_t timer_load;
  int32_t extra_cycles;  // interrupt entries not yet charged to a slice
  uint32_t nmi_state;
  uint32_t irq_state[3];  // IRQ1, IRQ2, timer
  IrqAckCallback irq_callback;
};

extern H6280Context h6280;
extern int h6280_cycles_left;

using H6280Handler = void (*)();
extern const std::array<H6280Handler, 256> h6280_handlers;
// Mnemonics in opcode order ("???" for the illegal opcodes).
extern const std::array<const char*, 256> h6280_mnemonics;

extern const CpuCore h6280_core;

void h6280_reset_core(const void* arg);
void h6280_shutdown();
int h6280_run(int cycles);
int h6280_read_context(void* buffer);
void h6280_write_context(const void* buffer);
unsigned h6280_read_pc();
void h6280_write_pc(unsigned value);
unsigned h6280_read_sp();
void h6280_write_sp(unsigned value);
unsigned h6280_read_register(int n);
void h6280_write_register(int n, unsigned value);
void h6280_drive_nmi(int state);
void h6280_drive_irq(int line, int state);
void h6280_install_irq_ack(IrqAckCallback callback);
const char* h6280_describe(const void* context, int request);
unsigned h6280_disassemble(char* buffer, unsigned pc);

// Interrupt entry through a vector offset (line < 0: the NMI, no acknowledge),
// and the check that enters the first pending unmasked source when I is clear.
void h6280_enter_interrupt(unsigned vector, int line);
void h6280_check_pending();

// The timer and interrupt-mask registers as memory-map handlers.
int h6280_read_irq_mask_port(int offset);
int h6280_read_timer_port(int offset);
void h6280_write_timer_port(int offset, int data);
