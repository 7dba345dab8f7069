// MOVE and MOVEA (opcode lines 1, 2 and 3): one handler per size, source
// kind and destination kind. The source is read completely before the
// destination's extension words are fetched, so MOVE.L (A0)+,(A0)+ writes
// at A0 + 4. Charge: 4 + source EA time + destination EA time, a -(An)
// destination counting like a -(An) source (2 above the published figure).
//
// MOVE.B An,<ea> (source mode 1 with byte size) is undefined on the 68000;
// this core runs it through the register-source handler (the low byte of An).
#include "cpu/m68000/m68000_ops.h"

namespace m68k {
namespace {

template <int S, Ea Src, Ea Dst>
int move(unsigned op) {
  if constexpr (in_memory(Src) || Dst != DN) record_prev_pc();
  const uint32_t v = read_operand<S, Src>(op);
  logic_flags<S>(v);
  const unsigned r = (op >> 9) & 7;
  if constexpr (Dst == DN)
    set_low<S>(dreg(r), v);
  else
    write_mem<S>(ea_address<S, Dst>(r), v);
  return charge(4 + ea_time(S, Src) + ea_time(S, Dst));
}

template <int S, Ea Src>
int movea(unsigned op) {
  if constexpr (in_memory(Src)) record_prev_pc();
  uint32_t v = read_operand<S, Src>(op);
  if constexpr (S == 2) v = sext16(v);
  areg(op >> 9) = v;
  return charge(4 + ea_time(S, Src));
}

// The destination field (register in bits 11-9, mode in bits 8-6) as kind.
constexpr int dest_kind(unsigned op, int size) {
  const unsigned field = ((op >> 3) & 0x38) | ((op >> 9) & 7);
  const int k = ea_kind(field, size);
  return k == AN || k == DN || (k >= AW && k <= AL) || (k >= AI && k <= IX) || k == PI7 || k == PD7
             ? k
             : int(EA_KINDS);
}

using MoveGrid = std::array<std::array<M68000Handler, EA_KINDS>, EA_KINDS>;  // [source][destination]

template <int S, Ea Src, Ea Dst>
constexpr M68000Handler move_entry() {
  if constexpr (Src == AN || Dst == IMM || Dst == PCDI || Dst == PCIX) return nullptr;
  else if constexpr (Dst == AN) {
    if constexpr (S == 1) return nullptr;  // no MOVEA.B
    else return &movea<S, Src>;
  } else return &move<S, Src, Dst>;
}

template <int S, size_t I>
constexpr std::array<M68000Handler, EA_KINDS> move_row() {
  return []<size_t... J>(std::index_sequence<J...>) {
    return std::array<M68000Handler, EA_KINDS>{move_entry<S, Ea(I), Ea(J)>()...};
  }(std::make_index_sequence<EA_KINDS>{});
}

template <int S>
constexpr MoveGrid move_grid() {
  return []<size_t... I>(std::index_sequence<I...>) {
    return MoveGrid{move_row<S, I>()...};
  }(std::make_index_sequence<EA_KINDS>{});
}

// Lines 1, 3, 2 carry sizes 1, 2, 4.
const MoveGrid byte_grid = move_grid<1>(), word_grid = move_grid<2>(), long_grid = move_grid<4>();

void claim_size(Claims& c, unsigned line, int size, const MoveGrid& g) {
  for (unsigned low = 0; low < 0x1000; ++low) {
    const unsigned op = (line << 12) | low;
    const int src = ea_kind(op & 0x3f, size);
    const int dst = dest_kind(op, size);
    if (src == EA_KINDS || dst == EA_KINDS) continue;
    // A word or long source through (A7)+ / -(A7) uses the common kinds.
    const int s = src == AN ? int(DN) : src;
    if (M68000Handler h = g[s][dst]) c.word(op, h);
  }
}

}  // namespace

void m68000_claim_move(Claims& c) {
  claim_size(c, 1, 1, byte_grid);
  claim_size(c, 3, 2, word_grid);
  claim_size(c, 2, 4, long_grid);
}

}  // namespace m68k
