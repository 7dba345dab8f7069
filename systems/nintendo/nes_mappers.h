// NES cartridge mappers: the catalogue of supported bank-switching chips, the
// bank layout each sets at reset, and their registers. Program banks switch
// by re-pointing the four 8 KB CPU slots (0x8000, 0xA000, 0xC000, 0xE000),
// character banks by rewriting the 1 KB page table nes_vrom_page; some
// mappers also set mirroring, a fixed name table and the scan-line counter.
#pragma once
#include <cstdint>

#include "core/memory.h"

struct NesMapperRow {
  int number;
  const char* name;
  MemWriteFn write;  // 0x8000-0xFFFF
};

inline constexpr int NES_MAPPER_ROWS = 29;  // the -1 end row included
extern const NesMapperRow nes_mapper_rows[NES_MAPPER_ROWS];
// The row of mapper `number`, or null when it is not supported.
const NesMapperRow* nes_mapper_find(int number);

// Offsets from the PRG base (region 0 + 0x10000) of slots 1-4, always inside
// the loaded PRG data.
extern int nes_prg_slot[4];

int nes_mapper_reset(int mapper);
void nes_mapper_dispatch_w(int offset, int data);
void nes_expansion_area_w(int offset, int data);
int nes_expansion_area_r(int offset);
// The mapper-34 and mapper-79 registers in the cartridge RAM window
// (offset from 0x6000).
void nes_mapper_battery_w(int offset, int data);
// The MMC2 latch follows the values written through 0x2007 (0xFD / 0xFE).
void nes_mmc2_latch(int value);
// Seeds the sequence of mapper 5's status reads (tests).
void nes_mapper5_seed(uint32_t seed);
