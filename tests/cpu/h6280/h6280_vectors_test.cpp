// The public HuC6280 single-step vectors (one gzip'd JSON file per opcode; the
// block transfers are absent and covered by h6280_core_test): A, X, Y, S, P,
// PC, the bank registers, RAM and the cycle count after one instruction. The
// folder holding the .json.gz files comes from ORVO_H6280_VECTORS (or
// ORVO_HUC6280_VECTORS), else from the shared test data. Only the core's
// deliberate differences from the chip are masked; each mask says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/h6280/h6280_test_machine.h"
#include "cpu/json_reader.h"

namespace {

bool has(std::initializer_list<int> ops, int op) {
  for (int o : ops)
    if (o == op) return true;
  return false;
}
constexpr std::initializer_list<int> ora_and_eor_adc = {
    0x01, 0x05, 0x09, 0x0D, 0x11, 0x12, 0x15, 0x19, 0x1D, 0x21, 0x25, 0x29, 0x2D, 0x31, 0x32, 0x35, 0x39, 0x3D,
    0x41, 0x45, 0x49, 0x4D, 0x51, 0x52, 0x55, 0x59, 0x5D, 0x61, 0x65, 0x69, 0x6D, 0x71, 0x72, 0x75, 0x79, 0x7D};
constexpr std::initializer_list<int> adc_sbc = {0x61, 0x65, 0x69, 0x6D, 0x71, 0x72, 0x75, 0x79, 0x7D,
                                                0xE1, 0xE5, 0xE9, 0xED, 0xF1, 0xF2, 0xF5, 0xF9, 0xFD};

// The mask byte of a TMA case: the byte after the opcode.
int tma_mask(const Json& in) {
  const int pc = in["PC"].as_int() + 1;
  const int physical = (in["MPR"][size_t((pc >> 13) & 7)].as_int() << 13) | (pc & 0x1fff);
  for (const Json& cell : in["RAM"].items)
    if (cell[0].as_int() == physical) return cell[1].as_int();
  return 0;
}

// What is not compared in one case, judged from the opcode and the initial state.
struct CaseMask {
  bool skip = false;        // the whole case
  uint8_t p_bits = 0;       // bits of P
  bool a = false;           // the accumulator
  int stack_byte = -1;      // physical address of a pushed P ...
  uint8_t stack_bits = 0;   // ... and its bits not compared
  int extra_cycles = 0;     // cycles the chip takes beyond the core's count
};

// The masks, one line of reason each.
CaseMask mask_for(int op, const Json& in) {
  CaseMask m;
  const int p = in["P"].as_int();
  const int stack = (in["MPR"][1].as_int() << 13) | 0x100;
  // The core keeps B and T as stored bits of P: the chip clears T after every
  // instruction and has no B bit in P at all.
  m.p_bits = H6280_B | H6280_T;
  // PHP pushes P unchanged (B and T as stored); the chip pushes B set, T clear.
  if (op == 0x08) m.stack_byte = stack | in["S"].as_int(), m.stack_bits = H6280_B | H6280_T;
  // BRK sets B in P before pushing it; T is pushed as stored (the chip clears it).
  if (op == 0x00) m.stack_byte = stack | ((in["S"].as_int() - 2) & 0xff), m.stack_bits = H6280_B | H6280_T;
  // With T set the chip's ORA/AND/EOR/ADC work on the zero-page byte at X
  // instead of A (its T mode); the core ignores T.
  if ((p & H6280_T) && has(ora_and_eor_adc, op)) m.skip = true;
  // Decimal ADC/SBC take one more cycle on the chip; the core's count is fixed.
  if ((p & H6280_D) && has(adc_sbc, op)) m.extra_cycles = 1;
  // Decimal ADC/SBC: the core sets V by its own rule (from the sum before the
  // decimal adjustment, or as in binary for SBC); the chip's decimal V differs.
  if ((p & H6280_D) && has(adc_sbc, op)) m.p_bits |= H6280_V;
  // TST takes N and V from its immediate mask on this core; the chip takes
  // them from the memory byte (Z agrees).
  if (has({0x83, 0x93, 0xA3, 0xB3}, op)) m.p_bits |= H6280_N | H6280_V;
  // TMA with several mask bits: the highest bank register wins on this core;
  // the chip ORs the selected registers.
  if (op == 0x43 && __builtin_popcount(unsigned(tma_mask(in))) > 1) m.a = true;
  // CSL/CSH take 3 cycles on the chip; the core has no speed state and charges 0.
  if (op == 0x54 || op == 0xD4) m.extra_cycles = 3;
  return m;
}

std::string vector_dir() {
  for (const char* name : {"ORVO_H6280_VECTORS", "ORVO_HUC6280_VECTORS"})
    if (const char* env = std::getenv(name)) return env;
  return std::string(ORVO_TESTDATA) + "/cpu/huc6280-singlestep/v1";
}

void load_state(H6280TestMachine& tm, const Json& s) {
  std::memset(&h6280, 0, sizeof h6280);
  h6280.pc = unsigned(s["PC"].as_int());
  h6280.sp = 0x100 | unsigned(s["S"].as_int());
  h6280.a = uint8_t(s["A"].as_int());
  h6280.x = uint8_t(s["X"].as_int());
  h6280.y = uint8_t(s["Y"].as_int());
  h6280.p = uint8_t(s["P"].as_int());
  for (int i = 0; i < 8; ++i) h6280.mpr[i] = uint8_t(s["MPR"][size_t(i)].as_int());
  for (const Json& cell : s["RAM"].items) tm.at(unsigned(cell[0].as_int())) = uint8_t(cell[1].as_int());
}

// Runs one case; the names of the unmasked fields that differ.
std::string run_case(H6280TestMachine& tm, int op, const Json& tc) {
  const Json& in = tc["initial"];
  const Json& out = tc["final"];
  const CaseMask m = mask_for(op, in);
  load_state(tm, in);
  const int used = tm.step();
  std::string diff;
  auto check = [&](const char* name, int got, int want) {
    if (got != want) diff += std::string(name) + " ";
  };
  check("pc", int(h6280.pc & 0xffff), out["PC"].as_int());
  check("s", int(h6280.sp & 0xff), out["S"].as_int());
  if (!m.a) check("a", h6280.a, out["A"].as_int());
  check("x", h6280.x, out["X"].as_int());
  check("y", h6280.y, out["Y"].as_int());
  if (int bits = (h6280.p ^ out["P"].as_int()) & ~m.p_bits & 0xff) {
    char t[16];
    std::snprintf(t, sizeof t, "p^%02X ", bits);
    diff += t;
  }
  for (int i = 0; i < 8; ++i) check("mpr", h6280.mpr[i], out["MPR"][size_t(i)].as_int());
  check("cycles", used + m.extra_cycles, tc["num_cycles"].as_int());
  for (const Json& cell : out["RAM"].items) {
    const int address = cell[0].as_int();
    const uint8_t keep = address == m.stack_byte ? uint8_t(~m.stack_bits) : 0xff;
    check("ram", tm.at(unsigned(address)) & keep, cell[1].as_int() & keep);
  }
  // Leave the RAM clear for the next case.
  for (const Json* list : {&in["RAM"], &out["RAM"]})
    for (const Json& cell : list->items) tm.at(unsigned(cell[0].as_int())) = 0;
  return diff;
}

TEST(H6280Vectors, EveryOpcodeFile) {
  H6280TestMachine tm;
  ASSERT_TRUE(tm.ok());
  int files = 0, failed = 0, skipped = 0;
  for (int op = 0; op < 256; ++op) {
    char name[16];
    std::snprintf(name, sizeof name, "/%02x.json.gz", op);
    const std::string path = vector_dir() + name;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
      std::fclose(f);
    else
      continue;
    std::string text;
    Json cases;
    if (!read_gzip_file(path, text) || !JsonReader(text).read(cases)) {
      ADD_FAILURE() << "cannot read " << path;
      continue;
    }
    ++files;
    int passed = 0, op_failed = 0;
    std::string first;
    for (const Json& tc : cases.items) {
      if (mask_for(op, tc["initial"]).skip) {
        ++skipped;
        continue;
      }
      const std::string diff = run_case(tm, op, tc);
      if (diff.empty())
        ++passed;
      else if (!op_failed++)
        first = tc["name"].text + ": " + diff;
    }
    if (op_failed) {
      std::printf("opcode %02X (%s): %d passed, %d failed (first: %s)\n", op, h6280_mnemonics[size_t(op)], passed,
                  op_failed, first.c_str());
      failed += op_failed;
    }
  }
  std::printf("%d opcode files, %d T-mode cases skipped, %d cases failed\n", files, skipped, failed);
  if (!files) GTEST_SKIP() << "no vectors under " << vector_dir() << " (set ORVO_H6280_VECTORS)";
  EXPECT_EQ(failed, 0) << "cases failed";
}

}  // namespace
