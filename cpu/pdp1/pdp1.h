// The Digital Equipment PDP-1: an 18-bit ones'-complement machine, as the
// rest of the system sees it (its CpuCore row, the live register record, the
// IOT hook and the register numbers).
//
// Memory words are whole 18-bit integers passed through the 16-bit bus: the
// PDP-1 machine's memory handlers return and take them unchanged. An in-out
// transfer (IOT) goes to the hook the machine installs. The PDP-1 has no
// interrupt lines here. A fault of the program (an undefined instruction or
// shift, more than 20 levels of indirection, an IOT with no hook) is logged
// and halts the CPU: it then consumes its slices until it is reset.
#pragma once
#include <cstdint>

#include "core/cpuintrf.h"

// Register numbers of read_register / write_register.
enum : int {
  PDP1_REG_PC = 1,
  PDP1_REG_AC,
  PDP1_REG_IO,
  PDP1_REG_Y,
  PDP1_REG_IB,
  PDP1_REG_OV,
  PDP1_REG_F,
  PDP1_REG_F1,  // program flags 1-6: 8-13
  PDP1_REG_F2,
  PDP1_REG_F3,
  PDP1_REG_F4,
  PDP1_REG_F5,
  PDP1_REG_F6,
  PDP1_REG_S1,  // sense switches 1-6: 14-19
  PDP1_REG_S2,
  PDP1_REG_S3,
  PDP1_REG_S4,
  PDP1_REG_S5,
  PDP1_REG_S6,
};
// The same by the names the machine's console gives them.
inline constexpr int PDP1_REG_FLAG1 = PDP1_REG_F1, PDP1_REG_FLAG2 = PDP1_REG_F2, PDP1_REG_FLAG3 = PDP1_REG_F3,
                     PDP1_REG_FLAG4 = PDP1_REG_F4, PDP1_REG_FLAG5 = PDP1_REG_F5, PDP1_REG_FLAG6 = PDP1_REG_F6;
inline constexpr int PDP1_REG_SENSE1 = PDP1_REG_S1, PDP1_REG_SENSE2 = PDP1_REG_S2, PDP1_REG_SENSE3 = PDP1_REG_S3,
                     PDP1_REG_SENSE4 = PDP1_REG_S4, PDP1_REG_SENSE5 = PDP1_REG_S5, PDP1_REG_SENSE6 = PDP1_REG_S6;

inline constexpr uint32_t PDP1_WORD_MASK = 0777777;
inline constexpr uint32_t PDP1_SIGN = 0400000;

// The live register record; read_context / write_context copy it whole.
// Every value is an 18-bit word in the low bits unless said.
struct Pdp1Context {
  uint32_t pc;  // incremented without wrap; the bus keeps reads inside 16 bits
  uint32_t ac;
  uint32_t io;
  uint32_t y;   // address part of the current instruction (bits 0-11)
  uint32_t ib;  // its indirect bit (bit 12)
  uint32_t ov;
  uint32_t f;   // program flags 1-6 in bits 0-5
  uint32_t flag1, flag2, flag3, flag4, flag5, flag6;
  uint32_t sense1, sense2, sense3, sense4, sense5, sense6;
  uint32_t halted;  // 1 after a program fault, until the next reset
};

// The IOT hook: the IO register and the instruction word; returns the
// transfer's cycles.
using Pdp1IotHook = int (*)(uint32_t* io, uint32_t word);

extern Pdp1Context pdp1;
extern int pdp1_cycles_left;
extern Pdp1IotHook pdp1_iot_hook;

extern const CpuCore pdp1_core;

void pdp1_reset_core(const void* arg);
void pdp1_shutdown();
int pdp1_run(int cycles);
// Executes one instruction word (the PC already past it); returns its cycles.
int pdp1_execute_one(uint32_t word);
int pdp1_read_context(void* buffer);
void pdp1_write_context(const void* buffer);
unsigned pdp1_read_pc();
void pdp1_write_pc(unsigned value);
unsigned pdp1_read_sp();
void pdp1_write_sp(unsigned value);
unsigned pdp1_read_register(int n);
void pdp1_write_register(int n, unsigned value);
void pdp1_drive_nmi(int state);
void pdp1_drive_irq(int line, int state);
void pdp1_install_irq_ack(IrqAckCallback callback);
const char* pdp1_describe(const void* context, int request);
unsigned pdp1_disassemble(char* buffer, unsigned pc);
// The default hook: logs and halts the CPU.
int pdp1_iot_missing(uint32_t* io, uint32_t word);
