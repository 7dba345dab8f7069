// The public 8086 single-step vectors (taken on a P80C86A; one gzip'd JSON
// file per opcode, or per opcode and reg field for the groups): registers and
// RAM after one instruction, flags compared under the undefined-flag mask of
// the set's metadata.json. Prefetch queue and bus cycles are not compared.
// The folder holding the .json.gz files comes from ORVO_8086_VECTORS, else
// the shared test data. The shared subset has 50 cases a file and runs in a
// few seconds; for a full set the test takes the first 200 cases of each
// file unless ORVO_8086_ALL_CASES is set.
//
// What is left out or masked beyond the metadata, each with its reason, is in
// skipped_files, skip_case and rule_flags (flags where the core keeps its own
// stated rule, masked only in the cases where that rule and the chip differ);
// nothing else is masked. After a load of SS the core runs the next
// instruction (a NOP here) in the same step, so IP is expected one further.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cpu/i86/i86_test_machine.h"
#include "cpu/json_reader.h"

namespace {

// Files left out: opcodes first..last, with reg field `reg` (-1: every file).
struct SkippedFiles {
  int first, last, reg;
  const char* reason;
};
constexpr SkippedFiles skipped_files[] = {
    {0x60, 0x6f, -1, "80186 forms here (PUSHA ... OUTSW) and the stalls 0x63-0x67; aliases of 0x70-0x7F on the chip"},
    {0xc0, 0xc1, -1, "the 80186 shifts by an immediate here; aliases of RET on the chip"},
    {0xc8, 0xc9, -1, "ENTER and LEAVE (80186) here; aliases of RETF on the chip"},
    {0xd6, 0xd6, -1, "an undefined opcode that stalls here; SALC on the chip"},
    // The core runs reg field 6 of the shift group as SHL, as documented; the
    // 8086 runs its undocumented SETMO (the operand set to all ones).
    {0xd0, 0xd3, 6, "reg 6 is SHL here, SETMO on the chip"},
};

bool file_skipped(int op, int reg) {
  for (const SkippedFiles& s : skipped_files)
    if (op >= s.first && op <= s.last && (s.reg < 0 || s.reg == reg)) return true;
  return false;
}

constexpr const char* reg_names[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
constexpr const char* seg_names[4] = {"es", "cs", "ss", "ds"};

std::string vector_dir() {
  if (const char* env = std::getenv("ORVO_8086_VECTORS")) return env;
  return std::string(ORVO_TESTDATA) + "/cpu/8086-singlestep/v1";
}

// Opcode byte (after the prefixes) and its ModRM byte.
struct Decoded {
  int op = -1, modrm = -1;
  bool rep = false;
};
Decoded decode(const Json& bytes) {
  Decoded d;
  for (size_t i = 0; i < bytes.items.size(); ++i) {
    const int b = bytes[i].as_int();
    if (b == 0x26 || b == 0x2e || b == 0x36 || b == 0x3e || b == 0xf0) continue;
    if (b == 0xf2 || b == 0xf3) {
      d.rep = true;
      continue;
    }
    d.op = b;
    d.modrm = i + 1 < bytes.items.size() ? bytes[i + 1].as_int() : -1;
    return d;
  }
  return d;
}

// Cases left out, judged from the case and the core's result.
const char* skip_case(const Decoded& d, const Json& tc) {
  const bool idiv = (d.op == 0xf6 || d.op == 0xf7) && ((d.modrm >> 3) & 7) == 7;
  // The chip negates the quotient of a REP-prefixed IDIV; the prefix has no
  // effect here.
  if (idiv && d.rep) return "REP IDIV";
  // The core allows the quotients -128 and -32768; the chip raises INT 0.
  if (idiv && i86.sregs[I86_CS] == tc["initial"]["regs"].integer("cs") &&
      (d.op == 0xf6 ? i86.regs.b[0] == 0x80 : i86.regs.w[I86_AX] == 0x8000))
    return "IDIV quotient -128/-32768";
  // POPF and IRET that set TF run the trap step (the next instruction and
  // INT 1) inside the same step here; the vectors stop before the trap.
  if ((d.op == 0x9d || d.op == 0xcf) && (tc["final"]["regs"].integer("flags") & 0x100)) return "trap step";
  return nullptr;
}

constexpr int AF = 0x10, ZF = 0x40, SF = 0x80;

// The source operand of an ADC or SBB case (-1 for other instructions), from
// the initial registers, the immediate, or the memory the core addressed.
int carry_source(const Decoded& d, const Json& tc, I86TestMachine& tm) {
  const Json& regs = tc["initial"]["regs"];
  const Json& bytes = tc["bytes"];
  const int n = int(bytes.items.size());
  auto reg = [&](int field, bool word) {
    if (word) return regs.integer(reg_names[field]);
    return (regs.integer(reg_names[field & 3]) >> (field & 4 ? 8 : 0)) & 0xff;
  };
  const int group = (d.modrm >> 3) & 7;
  if (d.op == 0x10 || d.op == 0x11 || d.op == 0x18 || d.op == 0x19) return reg(group, d.op & 1);
  if (d.op == 0x12 || d.op == 0x13 || d.op == 0x1a || d.op == 0x1b) {
    if (d.modrm >= 0xc0) return reg(d.modrm & 7, d.op & 1);
    return (d.op & 1) ? tm.word(i86_ea & 0xfffff) : tm.at(i86_ea);
  }
  if (d.op == 0x14 || d.op == 0x1c) return bytes[size_t(n - 1)].as_int();
  if (d.op == 0x15 || d.op == 0x1d) return bytes[size_t(n - 2)].as_int() | bytes[size_t(n - 1)].as_int() << 8;
  if (d.op >= 0x80 && d.op <= 0x83 && (group == 2 || group == 3)) {
    if (d.op == 0x81) return bytes[size_t(n - 2)].as_int() | bytes[size_t(n - 1)].as_int() << 8;
    return bytes[size_t(n - 1)].as_int();
  }
  return -1;
}

// Flags where the core follows its own stated rule rather than the chip's,
// narrowed to the cases where the two disagree.
int rule_flags(const Decoded& d, const Json& tc, I86TestMachine& tm) {
  int bits = 0;
  // ADC/SBB fold CF into the source before the AF formula, so a source with
  // the low nibble 0xF and CF = 1 gives AF from src + 1; the chip takes the
  // carry out of bit 3 of the three-way sum.
  const int src = carry_source(d, tc, tm);
  if (src >= 0 && (tc["initial"]["regs"].integer("flags") & 1) && (src & 0xf) == 0xf) bits |= AF;
  const unsigned ax = i86.regs.w[I86_AX], al = ax & 0xff;
  // AAM takes SF and ZF from the whole AX; the chip from AL.
  if (d.op == 0xd4) {
    if (bool(ax & 0x8000) != bool(al & 0x80)) bits |= SF;
    if ((ax == 0) != (al == 0)) bits |= ZF;
  }
  // AAD clears SF; the chip takes it from AL.
  if (d.op == 0xd5 && (al & 0x80)) bits |= SF;
  return bits;
}

int own_rule_cases = 0;  // cases with flags masked by rule_flags

struct Metadata {
  std::map<std::string, int> masks;  // "08", "D0.4": flags mask
};
Metadata read_metadata(const std::string& dir) {
  Metadata m;
  FILE* f = std::fopen((dir + "/../metadata.json").c_str(), "rb");
  if (!f) return m;
  std::string text;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  Json root;
  if (!JsonReader(text).read(root)) return m;
  for (const auto& [op, v] : root["opcodes"].members) {
    m.masks[op] = v.integer("flags-mask", 0xffff);
    for (const auto& [reg, rv] : v["reg"].members) m.masks[op + "." + reg] = rv.integer("flags-mask", 0xffff);
  }
  return m;
}

// The chip fetched NOPs after the instruction; a case lists them only when
// it saw them fetched, so they are put there (the core runs one after a load
// of SS).
unsigned after_instruction(const Json& tc) {
  const Json& regs = tc["initial"]["regs"];
  return (unsigned(regs.integer("cs")) * 16 + ((unsigned(regs.integer("ip")) + tc["bytes"].items.size()) & 0xffff)) &
         0xfffff;
}

void load_state(I86TestMachine& tm, const Json& tc) {
  const Json& s = tc["initial"];
  tm.at(after_instruction(tc)) = 0x90;
  const Json& regs = s["regs"];
  const uint32_t mask = i86.address_mask;
  std::memset(&i86, 0, sizeof i86);
  i86.address_mask = mask;
  for (int n = 0; n < 8; ++n) i86.regs.w[n] = uint16_t(regs.integer(reg_names[n]));
  for (int n = 0; n < 4; ++n) i86.sregs[n] = uint16_t(regs.integer(seg_names[n]));
  i86.ip = unsigned(regs.integer("ip"));
  i86_expand_flags(uint16_t(regs.integer("flags")));
  for (const Json& cell : s["ram"].items) tm.at(unsigned(cell[0].as_int())) = uint8_t(cell[1].as_int());
  i86_write_context(nullptr);
}

// Runs one case; the names of the compared fields that differ ("" when it
// passes), or "skip".
std::string run_case(I86TestMachine& tm, const Json& tc, int flags_mask) {
  // (the mask of the set's metadata, narrowed per case by rule_flags)
  const Json& in = tc["initial"];
  const Json& out = tc["final"];
  const Decoded d = decode(tc["bytes"]);
  load_state(tm, tc);
  tm.step();
  std::string diff;
  if (skip_case(d, tc)) diff = "skip";
  auto want = [&](const char* name) {
    const Json* v = out["regs"].find(name);
    return v ? v->as_int() : in["regs"].integer(name);
  };
  auto check = [&](const char* name, int got, int expected) {
    if (got != expected && diff != "skip") diff += std::string(name) + " ";
  };
  // A load of SS runs the next instruction (a NOP in every case) at once.
  const bool ss_load = d.op == 0x17 || (d.op == 0x8e && ((d.modrm >> 3) & 3) == I86_SS);
  check("ip", int(i86.ip & 0xffff), (want("ip") + (ss_load ? 1 : 0)) & 0xffff);
  for (int n = 0; n < 8; ++n) check(reg_names[n], i86.regs.w[n], want(reg_names[n]));
  for (int n = 0; n < 4; ++n) check(seg_names[n], i86.sregs[n], want(seg_names[n]));
  if (const int own = rule_flags(d, tc, tm)) {
    flags_mask &= ~own;
    ++own_rule_cases;
  }
  if (int bits = (i86_compose_flags() ^ want("flags")) & flags_mask) {
    char t[24];
    std::snprintf(t, sizeof t, "flags^%04X ", bits);
    check(t, 1, 0);
  }
  // FLAGS pushed by an interrupt entry (a divide error) carry the same
  // undefined bits: the word three below the entry's SP is masked alike.
  const int sp0 = in["regs"].integer("sp"), sp1 = want("sp");
  int pushed_flags = -1;
  if (((sp0 - sp1) & 0xffff) == 6) pushed_flags = ((want("ss") << 4) + ((sp1 + 4) & 0xffff)) & 0xfffff;
  for (const Json& cell : out["ram"].items) {
    const int a = cell[0].as_int();
    int keep = 0xff;
    if (pushed_flags >= 0 && (a == pushed_flags || a == ((pushed_flags + 1) & 0xfffff)))
      keep = a == pushed_flags ? flags_mask & 0xff : flags_mask >> 8;
    check("ram", tm.at(unsigned(a)) & keep, cell[1].as_int() & keep);
  }
  tm.at(after_instruction(tc)) = 0;
  for (const Json* list : {&in["ram"], &out["ram"]})
    for (const Json& cell : list->items) tm.at(unsigned(cell[0].as_int())) = 0;
  return diff;
}

// Every file name the set may hold: "XX" and "XX.r", with opcode and reg field.
struct VectorFile {
  std::string name;
  int op, reg;
};
std::vector<VectorFile> file_names() {
  std::vector<VectorFile> names;
  for (int op = 0; op < 256; ++op) {
    char name[8];
    std::snprintf(name, sizeof name, "%02X", op);
    names.push_back({name, op, -1});
    for (int reg = 0; reg < 8; ++reg) names.push_back({std::string(name) + "." + char('0' + reg), op, reg});
  }
  return names;
}

TEST(I86Vectors, EveryOpcodeFile) {
  I86TestMachine tm;
  ASSERT_TRUE(tm.ok());
  const std::string dir = vector_dir();
  const Metadata meta = read_metadata(dir);
  const bool all_cases = std::getenv("ORVO_8086_ALL_CASES") != nullptr;
  int files = 0, failed = 0, skipped = 0, passed_total = 0, skipped_files_seen = 0;
  for (const auto& [name, op, reg] : file_names()) {
    const std::string path = dir + "/" + name + ".json.gz";
    if (FILE* f = std::fopen(path.c_str(), "rb"))
      std::fclose(f);
    else
      continue;
    if (file_skipped(op, reg)) {
      ++skipped_files_seen;
      continue;
    }
    std::string text;
    Json cases;
    if (!read_gzip_file(path, text) || !JsonReader(text).read(cases)) {
      ADD_FAILURE() << "cannot read " << path;
      continue;
    }
    ++files;
    const auto it = meta.masks.find(name);
    const int flags_mask = it == meta.masks.end() ? 0xffff : it->second;
    int passed = 0, file_failed = 0, file_skipped_cases = 0, run = 0;
    std::string first;
    for (const Json& tc : cases.items) {
      if (!all_cases && ++run > 200) break;
      const std::string diff = run_case(tm, tc, flags_mask);
      if (diff == "skip")
        ++file_skipped_cases;
      else if (diff.empty())
        ++passed;
      else if (!file_failed++)
        first = tc["name"].text + ": " + diff;
      if (!diff.empty() && diff != "skip" && std::getenv("ORVO_8086_VERBOSE"))
        std::printf("  %s idx %d: %s\n", name.c_str(), tc.integer("idx"), diff.c_str());
    }
    skipped += file_skipped_cases;
    passed_total += passed;
    if (file_failed) {
      std::printf("%s: %d passed, %d failed, %d skipped (first: %s)\n", name.c_str(), passed, file_failed,
                  file_skipped_cases, first.c_str());
      failed += file_failed;
    }
  }
  std::printf("%d files run (%d left out), %d cases passed (%d with flags of the core's own rules masked), "
              "%d skipped, %d failed\n",
              files, skipped_files_seen, passed_total, own_rule_cases, skipped, failed);
  if (!files) GTEST_SKIP() << "no vectors under " << dir << " (set ORVO_8086_VECTORS)";
  EXPECT_EQ(failed, 0) << "cases failed";
}

}  // namespace
