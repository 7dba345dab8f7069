// The 2A03 table: the NES's CPU is an NMOS 6502 whose decimal adjust was left
// out of the chip, so ADC and SBC add and subtract in binary whatever D holds.
// D itself is still set, cleared, pushed, pulled and shown as on the 6502.
// Every other entry is the 6502's own handler, undefined opcodes included.
#include "cpu/m6502/m6502_run.h"

using namespace m6502_ops;

namespace {

// Legend as in m6502_table.h.
constexpr std::array<OpPatch, 16> binary_patches = {{
    {0x61, {"ADC", read<6, Izx, adc_binary>}},
    {0x65, {"ADC", read<3, Zpg, adc_binary>}},
    {0x69, {"ADC", imm<2, adc_binary>}},
    {0x6D, {"ADC", read<4, Abs, adc_binary>}},
    {0x71, {"ADC", read<5, Izy, adc_binary>}},
    {0x75, {"ADC", read<4, Zpx, adc_binary>}},
    {0x79, {"ADC", read<4, Aby, adc_binary>}},
    {0x7D, {"ADC", read<4, Abx, adc_binary>}},
    {0xE1, {"SBC", read<6, Izx, sbc_binary>}},
    {0xE5, {"SBC", read<3, Zpg, sbc_binary>}},
    {0xE9, {"SBC", imm<2, sbc_binary>}},
    {0xED, {"SBC", read<4, Abs, sbc_binary>}},
    {0xF1, {"SBC", read<5, Izy, sbc_binary>}},
    {0xF5, {"SBC", read<4, Zpx, sbc_binary>}},
    {0xF9, {"SBC", read<4, Aby, sbc_binary>}},
    {0xFD, {"SBC", read<4, Abx, sbc_binary>}},
}};

constexpr OpTable n2a03_rows = patched(m6502_rows, binary_patches);
static_assert(count_undefined(n2a03_rows) == 105);

// The patches replace exactly the 6502's ADC and SBC rows.
constexpr bool replaces_adc_sbc() {
  for (const OpPatch& p : binary_patches) {
    const char* was = m6502_rows[p.opcode].name;
    if (was[0] != p.row.name[0] || was[1] != p.row.name[1] || was[2] != p.row.name[2]) return false;
  }
  return true;
}
static_assert(replaces_adc_sbc());

}  // namespace

constinit const M6502HandlerTable n2a03_handlers = handlers_of(n2a03_rows);
constinit const M6502MnemonicTable n2a03_mnemonics = names_of(n2a03_rows);
int m6502_ops::run_2a03(int cycles) { return run_rows<n2a03_rows>(cycles); }
