// The public single-step vectors (one gzip'd JSON file per opcode, NMOS 6502
// with its undocumented opcodes, and WDC 65C02): registers, flags, RAM and
// cycle counts after one instruction. The folder holding nmos6502/ and
// wdc65c02/ comes from ORVO_6502_VECTORS, else from the shared test data.
// Only the core's deliberate differences from the silicon are masked; each
// mask says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/json_reader.h"
#include "cpu/m6502/test_machine.h"

namespace {

// One bit for each compared part of the result, so rows can be combined with OR. The flag register
// has no bit here because p is masked flag by flag. F_ALL is the sum 1 + 2 + ... + 64, and
// run_vectors does not run an opcode whose rows add up to it.
enum Field : unsigned {
  F_PC = 1, F_S = 2, F_A = 4, F_X = 8, F_Y = 16, F_RAM = 32, F_CYCLES = 64,
  F_ALL = 127,
};

// When a mask applies, judged from a case's initial state (null: always).
using MaskCondition = bool (*)(const Json& initial);

// Looks at D as it stands before the instruction, which is the mode the arithmetic runs in.
bool decimal(const Json& in) { return in["p"].as_int() & M6502_D; }
// The address wraps to 16 bits, so the byte after 0xFFFF is looked up at 0. A cell the case does
// not list reads as 0, as it does in the cleared RAM of the machine.
int ram_at(const Json& in, int address) {
  for (const Json& cell : in["ram"].items)
    if (cell[0].as_int() == (address & 0xffff)) return cell[1].as_int();
  return 0;
}
// abs,X / abs,Y whose index carries into the high byte.
template <char Index>
bool index_crosses_page(const Json& in) {
  // The byte after the opcode is the low half of the operand address. With 0xF0 there, an index of
  // 0x0F gives 0xFF and stays in the page, while 0x20 gives 0x110 and crosses.
  return ram_at(in, in["pc"].as_int() + 1) + in[Index == 'x' ? "x" : "y"].as_int() > 0xff;
}

struct Mask {
  int opcode;
  unsigned fields;  // whole fields not compared
  uint8_t p_bits;   // flag bits not compared
  MaskCondition when;
  // Held as a pointer and not copied, so the text must outlive the table; the rows here pass
  // string literals.
  const char* reason;
};

// An opcode may have several rows, and run_case joins those that apply. On the NMOS runs 0x7D has
// its cycles masked in every case, but N and Z only in decimal ones, so binary cases still check
// both flags.
struct Masks {
  std::vector<Mask> rows;
  void add(std::initializer_list<int> ops, unsigned fields, uint8_t p_bits, MaskCondition when,
           const char* reason) {
    for (int op : ops) rows.push_back({op, fields, p_bits, when, reason});
  }
};

// --- masks shared by the NMOS runs (M6502 and M6510) ---
void add_nmos_masks(Masks& m) {
  m.add({0x08, 0x48, 0x28, 0x68}, F_CYCLES, 0, nullptr, "own counts: PHP/PHA take 2, PLP/PLA take 2");
  m.add({0x8E}, F_CYCLES, 0, nullptr, "own count: STX abs takes 5");
  m.add({0x91}, F_CYCLES, 0, nullptr, "own count: STA (zp),Y takes the page-crossing cycle");
  m.add({0x19, 0x1D, 0x39, 0x3D, 0x59, 0x5D, 0x79, 0x7D, 0xB9, 0xBC, 0xBD, 0xBE, 0xD9, 0xDD, 0xF9, 0xFD},
        F_CYCLES, 0, nullptr, "own counts: abs,X and abs,Y reads take no page-crossing cycle");
  m.add({0x6C}, F_CYCLES, 0, nullptr, "own count: JMP (abs) takes 5");
  // With no whole field masked, the pushed bytes, the new PC and the cycle count of BRK are still
  // compared.
  m.add({0x00}, 0, M6502_D, nullptr, "BRK clears D on every model of this core");
  m.add({0x28, 0x40}, 0, M6502_B, nullptr, "PLP/RTI keep the pulled B as an ordinary bit of p");
  m.add({0x61, 0x65, 0x69, 0x6D, 0x71, 0x75, 0x79, 0x7D, 0xE1, 0xE5, 0xE9, 0xED, 0xF1, 0xF5, 0xF9, 0xFD}, 0,
        M6502_N | M6502_Z, decimal, "decimal ADC/SBC: N and Z describe the adjusted result");
}

// --- the 6510's undocumented opcodes ---
void add_6510_masks(Masks& m) {
  m.add({0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2, 0x9E}, F_ALL, 0, nullptr,
        "undefined on this core (JAM or SHX on the chip): a logged one-byte no-operation");
  m.add({0x03, 0x13, 0x1B, 0x1F, 0x23, 0x33, 0x3B, 0x3F, 0x43, 0x53, 0x5B, 0x5F, 0x63, 0x73, 0x7B, 0x7F,
         0xC3, 0xD3, 0xDB, 0xE3, 0xF3, 0xFB, 0x93, 0x9F, 0xAF, 0xBB, 0xBF},
        F_CYCLES, 0, nullptr, "own counts of the undocumented read-modify-write, load and store forms");
  m.add({0x04, 0x0C, 0x14, 0x1C, 0x34, 0x3C, 0x44, 0x54, 0x5C, 0x64, 0x74, 0x7C, 0xD4, 0xDC, 0xF4, 0xFC},
        F_CYCLES, 0, nullptr, "own count: every undocumented no-operation takes 2");
  m.add({0x83, 0x87, 0x8F, 0x97}, 0, M6502_N | M6502_Z, nullptr, "SAX sets N and Z from A & X on this core");
  // Adds to the cycle row 0x93 already has above; PC, the registers and the other flags stay
  // compared.
  m.add({0x93}, F_RAM, M6502_N | M6502_Z, nullptr, "SHA (zp),Y stores plain A & X and sets N and Z on this core");
  m.add({0x63, 0x67, 0x6F, 0x73, 0x77, 0x7B, 0x7F, 0xE3, 0xE7, 0xEF, 0xF3, 0xF7, 0xFB, 0xFF, 0xEB}, 0,
        M6502_N | M6502_Z, decimal, "decimal RRA/ISB/SBC: N and Z describe the adjusted result");
  m.add({0x6B}, 0, M6502_C | M6502_V, nullptr, "ARR takes C from bit 0 and leaves V on this core");
  // Joins the row above in decimal cases only. In binary mode A, N and Z of ARR must still match.
  m.add({0x6B}, F_A, M6502_N | M6502_Z, decimal, "ARR has no decimal adjustment on this core");
  m.add({0x9B, 0x9F}, F_RAM, 0, index_crosses_page<'y'>,
        "TAS/SHA abs,Y write at the indexed address (the chip garbles its high byte when Y crosses a page)");
  m.add({0x9C}, F_RAM, 0, index_crosses_page<'x'>,
        "SHY writes at the indexed address (the chip garbles its high byte when X crosses a page)");
  m.add({0x8B}, F_A, M6502_N | M6502_Z, nullptr, "ANE: the chip's result depends on an analogue constant");
  m.add({0xAB}, F_A | F_X, M6502_N | M6502_Z, nullptr, "LXA loads the operand without any part of the old A");
}

// --- the 65C02 ---
void add_65c02_masks(Masks& m, const std::vector<int>& undefined) {
  // PC is masked because the instruction lengths differ. Registers, flags and RAM are still
  // compared, so these opcodes do run and must change nothing the vectors leave alone.
  for (int op : undefined)
    m.rows.push_back({op, F_PC | F_CYCLES, 0, nullptr,
                      "undefined on this core: a one-byte, two-cycle no-operation (the chip's are 1-3 bytes)"});
  m.add({0x08, 0x48, 0x28, 0x68, 0x8E, 0x91}, F_CYCLES, 0, nullptr, "the NMOS table's own counts, kept on this CPU");
  m.add({0x19, 0x1D, 0x39, 0x3C, 0x3D, 0x59, 0x5D, 0x79, 0x7D, 0xB9, 0xBC, 0xBD, 0xBE, 0xD9, 0xDD, 0xF9, 0xFD},
        F_CYCLES, 0, nullptr, "own counts: abs,X and abs,Y reads take no page-crossing cycle");
  m.add({0x1E, 0x3E, 0x5E, 0x7E}, F_CYCLES, 0, nullptr, "the NMOS count of abs,X shifts (7), kept on this CPU");
  // The page wrap means a pointer at 0x12FF takes its high byte from 0x1200, not 0x1300. PC is
  // masked for every case of this opcode, whether or not its pointer ends a page.
  m.add({0x6C}, F_PC | F_CYCLES, 0, nullptr, "JMP (abs) keeps the NMOS page wrap and count on this CPU");
  m.add({0x61, 0x65, 0x69, 0x6D, 0x71, 0x72, 0x75, 0x79, 0x7D, 0xE1, 0xE5, 0xE9, 0xED, 0xF1, 0xF2, 0xF5, 0xF9, 0xFD},
        F_CYCLES, 0, decimal, "decimal ADC/SBC take no extra cycle on this core");
  m.add({0x04, 0x0C, 0x14, 0x1C, 0x12, 0x32, 0x52, 0x72, 0x92, 0xB2, 0xD2, 0xF2, 0x64, 0x7C}, F_CYCLES, 0, nullptr,
        "own counts of TSB, TRB, (zp), STZ zp and JMP (abs,X)");
  // Each turn covers one bit number: n = 0 gives 0x0F and 0x8F, n = 7 gives 0x7F and 0xFF.
  for (int n = 0; n < 8; ++n)
    m.add({0x0F + 0x10 * n, 0x8F + 0x10 * n}, F_CYCLES, 0, nullptr, "own count: BBR/BBS take 5 plus the branch");
  m.add({0x89}, 0, M6502_N | M6502_V, nullptr, "BIT # sets N and V from the operand on this core");
  m.add({0x28, 0x40}, 0, M6502_B, nullptr, "PLP/RTI keep the pulled B as an ordinary bit of p");
}

std::vector<int> undefined_opcodes(const M6502MnemonicTable& names) {
  std::vector<int> v;
  for (int i = 0; i < 256; ++i)
    if (std::string(names[size_t(i)]) == "???") v.push_back(i);
  return v;
}

// --- the runner ---
std::string vector_root() {
  // A set variable replaces the shared path outright; there is no second look there when it holds
  // no vectors.
  if (const char* env = std::getenv("ORVO_6502_VECTORS")) return env;
  return std::string(ORVO_TESTDATA) + "/cpu/6502-singlestep";
}

// Opening the file serves only to see that it exists. An empty result tells run_vectors to pass
// over the opcode.
std::string opcode_file(const std::string& set, int opcode) {
  char name[32];
  std::snprintf(name, sizeof name, "%02x.json.gz", opcode);
  for (const char* sub : {"/v1/", "/"}) {
    std::string path = vector_root() + "/" + set + sub + name;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      return path;
    }
  }
  return "";
}

struct OpcodeResult {
  int passed = 0, failed = 0;
  std::string first_failure;
};

void load_state(M6502TestMachine& tm, const Json& s) {
  m6502.pc = unsigned(s["pc"].as_int());
  // The core keeps the stack page in sp, so an S of 0xFD becomes 0x1FD; the comparison in run_case
  // strips it again.
  m6502.sp = 0x100 | unsigned(s["s"].as_int());
  m6502.a = uint8_t(s["a"].as_int());
  m6502.x = uint8_t(s["x"].as_int());
  m6502.y = uint8_t(s["y"].as_int());
  m6502.p = uint8_t(s["p"].as_int());
  // Writes just the listed cells and relies on the rest of RAM being zero already.
  for (const Json& cell : s["ram"].items) tm.ram()[cell[0].as_int() & 0xffff] = uint8_t(cell[1].as_int());
}

// Runs one case; returns the names of the unmasked fields that differ.
std::string run_case(M6502TestMachine& tm, const M6502HandlerTable& table, const Json& tc,
                     const std::vector<const Mask*>& masks) {
  const Json& in = tc["initial"];
  const Json& out = tc["final"];
  // Wipes the handler pointer too, so the table has to be set after this, and the registers after
  // that.
  std::memset(&m6502, 0, sizeof m6502);
  m6502.handlers = table.data();
  load_state(tm, in);
  unsigned fields = 0;
  uint8_t p_bits = 0;
  for (const Mask* m : masks)
    if (!m->when || m->when(in)) fields |= m->fields, p_bits |= m->p_bits;

  // The first instruction uses up a budget of one cycle, so exactly one runs and its count is
  // returned.
  int used = m6502_run(1);
  std::string diff;
  auto check = [&](unsigned field, const char* name, int got, int want) {
    if (!(fields & field) && got != want) diff += std::string(name) + " ";
  };
  check(F_PC, "pc", int(m6502.pc & 0xffff), out["pc"].as_int());
  check(F_S, "s", int(m6502.sp & 0xff), out["s"].as_int());
  check(F_A, "a", m6502.a, out["a"].as_int());
  check(F_X, "x", m6502.x, out["x"].as_int());
  check(F_Y, "y", m6502.y, out["y"].as_int());
  // XOR leaves the bits that differ, then the masked ones drop out. A p of 0xB1 against an
  // expected 0x31 is reported as "p^80".
  if (int bits = (m6502.p ^ out["p"].as_int()) & ~p_bits & 0xff) {
    char t[16];
    std::snprintf(t, sizeof t, "p^%02X ", bits);
    diff += t;
  }
  // The vector lists its cycles one by one, so the length of the list is the expected count.
  check(F_CYCLES, "cycles", used, int(tc["cycles"].items.size()));
  // Each differing cell adds its own "ram", so the word can appear more than once.
  for (const Json& cell : out["ram"].items)
    check(F_RAM, "ram", tm.ram()[cell[0].as_int() & 0xffff], cell[1].as_int());
  // Leave the RAM clear for the next case.
  for (const Json* list : {&in["ram"], &out["ram"]})
    for (const Json& cell : list->items) tm.ram()[cell[0].as_int() & 0xffff] = 0;
  return diff;
}

// Runs every opcode file of `set` on `table`; prints the opcodes that did not
// pass wholly and returns the number of failed cases (-1: no vector files).
int run_vectors(int cpu_type, const M6502HandlerTable& table, const std::string& set, const Masks& masks) {
  // One machine serves the whole set, which works because run_case clears the cells it used.
  M6502TestMachine tm(cpu_type);
  int failed = 0, files = 0, skipped = 0, partly_masked = 0;
  for (int op = 0; op < 256; ++op) {
    std::string path = opcode_file(set, op);
    if (path.empty()) continue;
    std::string text;
    Json cases;
    if (!read_gzip_file(path, text) || !JsonReader(text).read(cases)) {
      ADD_FAILURE() << "cannot read " << path;
      continue;
    }
    // Counts files that were read and parsed, including those of opcodes skipped below.
    ++files;
    // Points into masks.rows, which must not grow while the run goes on.
    std::vector<const Mask*> op_masks;
    unsigned whole = 0;
    // The union takes in conditional rows as well, without asking their condition.
    for (const Mask& m : masks.rows)
      if (m.opcode == op) op_masks.push_back(&m), whole |= m.fields;
    if (whole == F_ALL) {
      ++skipped;
      continue;
    }
    partly_masked += !op_masks.empty();
    OpcodeResult res;
    for (const Json& tc : cases.items) {
      std::string diff = run_case(tm, table, tc, op_masks);
      if (diff.empty()) {
        ++res.passed;
      } else {
        // The old count is 0 only at the first failure, so later ones do not replace the text.
        if (!res.failed++) res.first_failure = tc["name"].text + ": " + diff;
      }
    }
    if (res.failed) {
      std::printf("%s opcode %02X: %d passed, %d failed (first: %s)\n", set.c_str(), op, res.passed, res.failed,
                  res.first_failure.c_str());
      failed += res.failed;
    }
  }
  std::printf("%s: %d opcode files, %d not run (undefined here), %d with masked fields, %d cases failed\n",
              set.c_str(), files, skipped, partly_masked, failed);
  return files ? failed : -1;
}

void expect_passes(int failed) {
  // GTEST_SKIP returns from this function, so a result of -1 never reaches the comparison below.
  if (failed < 0) GTEST_SKIP() << "no vectors under " << vector_root() << " (set ORVO_6502_VECTORS)";
  EXPECT_EQ(failed, 0) << "cases failed";
}

TEST(M6502Vectors, Nmos6502DocumentedOpcodes) {
  Masks masks;
  add_nmos_masks(masks);
  // Masking everything keeps these opcodes from running here; the 6510 test covers them on the
  // same vector set.
  for (int op : undefined_opcodes(m6502_mnemonics))
    masks.rows.push_back({op, F_ALL, 0, nullptr, "undefined on the M6502: a logged one-byte no-operation"});
  expect_passes(run_vectors(CPU_M6502, m6502_handlers, "nmos6502", masks));
}

TEST(M6502Vectors, M6510UndocumentedOpcodes) {
  Masks masks;
  add_nmos_masks(masks);
  add_6510_masks(masks);
  expect_passes(run_vectors(CPU_M6510, m6510_handlers, "nmos6502", masks));
}

TEST(M6502Vectors, Wdc65C02) {
  Masks masks;
  // Starts without the NMOS rows, so D after BRK and N and Z after decimal arithmetic are compared
  // on this CPU.
  add_65c02_masks(masks, undefined_opcodes(m65c02_mnemonics));
  expect_passes(run_vectors(CPU_M65C02, m65c02_handlers, "wdc65c02", masks));
}

}  // namespace
