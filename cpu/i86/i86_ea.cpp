// The 8086's 24 effective-address forms as 192 calculators, one per ModRM byte
// 0x00-0xBF (each form eight times, once per reg field). A calculator fetches
// the displacement, charges the form's cycles (Intel's 8086 EA times) and
// leaves the 16-bit offset in i86_eo and segment base + offset in i86_ea.
// BP-based forms use SS, the rest DS; a segment prefix replaces either.
#include <cstddef>
#include <utility>

#include "cpu/i86/i86_core.h"

using namespace i86_detail;

namespace {

struct EaForm {
  int8_t base, index;  // word registers, -1 for none
  uint8_t stack;       // default segment SS
  uint8_t cycles;      // without, with a displacement
  uint8_t cycles_disp;
};

// r/m  base index  SS  cycles (mod 0, mod 1/2)
constexpr EaForm ea_forms[8] = {
    {I86_BX, I86_SI, 0, 7, 11},  // BX + SI
    {I86_BX, I86_DI, 0, 8, 12},  // BX + DI
    {I86_BP, I86_SI, 1, 8, 12},  // BP + SI
    {I86_BP, I86_DI, 1, 7, 11},  // BP + DI
    {I86_SI, -1, 0, 5, 9},       // SI
    {I86_DI, -1, 0, 5, 9},       // DI
    {I86_BP, -1, 1, 6, 9},       // BP + disp (mod 0: disp16 in DS)
    {I86_BX, -1, 0, 5, 9},       // BX
};

template <unsigned M>
void ea_calc() {
  constexpr unsigned mod = M >> 6, rm = M & 7;
  constexpr EaForm f = ea_forms[rm];
  unsigned offset;
  bool stack = f.stack;
  if constexpr (mod == 0 && rm == 6) {
    offset = fetch16();
    stack = false;
    clk(6);
  } else {
    offset = reg16(f.base);
    if constexpr (f.index >= 0) offset += reg16(f.index);
    if constexpr (mod == 1) offset += fetch_s8();
    if constexpr (mod == 2) offset += fetch16();
    clk(mod == 0 ? f.cycles : f.cycles_disp);
  }
  i86_eo = uint16_t(offset);
  const uint32_t base = i86_seg_override ? i86_override_base : r.seg_base[stack ? I86_SS : I86_DS];
  i86_ea = base + i86_eo;
}

template <std::size_t... M>
constexpr std::array<I86Handler, 192> make_calculators(std::index_sequence<M...>) {
  return {ea_calc<M>...};
}

}  // namespace

constinit const std::array<I86Handler, 192> i86_ea_calculators = make_calculators(std::make_index_sequence<192>());
