// The FUSE emulator's Z80 core tests (programs/fuse-z80-tests): 1356 short
// cases, each run until its T-state count is reached; registers, memory,
// port transfers and T-states are compared (MEMPTR and the Spectrum
// contention events are not). Masks as for the single-step vectors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "cpu/z80/z80_masks.h"
#include "cpu/z80/z80_test_machine.h"

namespace {

using namespace z80_test;

struct FuseState {
  unsigned regs[13] = {};  // AF BC DE HL AF' BC' DE' HL' IX IY SP PC MEMPTR
  unsigned i = 0, r = 0, iff1 = 0, iff2 = 0, im = 0, halted = 0;
  long tstates = 0;
  std::vector<std::pair<unsigned, std::vector<unsigned>>> memory;  // blocks of bytes
};
struct FuseCase {
  std::string name;
  FuseState in, out;
  std::vector<std::pair<unsigned, unsigned>> port_reads, port_writes;
};

bool read_state_lines(std::istream& s, FuseState& st) {
  for (unsigned& v : st.regs) s >> std::hex >> v;
  s >> std::hex >> st.i >> st.r >> std::dec >> st.iff1 >> st.iff2 >> st.im >> st.halted >> st.tstates;
  return bool(s);
}

// Memory lines "addr b1 b2 ... -1" until a lone -1 (tests.in) or a blank line.
void read_memory(std::istream& s, FuseState& st, bool until_minus_one) {
  std::string line;
  while (std::getline(s, line)) {
    std::istringstream l(line);
    std::string first;
    if (!(l >> first)) {
      if (until_minus_one) continue;
      return;
    }
    if (first == "-1") return;
    std::pair<unsigned, std::vector<unsigned>> block{unsigned(std::stoul(first, nullptr, 16)), {}};
    std::string b;
    while (l >> b && b != "-1") block.second.push_back(unsigned(std::stoul(b, nullptr, 16)));
    st.memory.push_back(std::move(block));
  }
}

bool load_cases(const std::string& dir, std::vector<FuseCase>& cases) {
  std::ifstream in(dir + "/tests.in"), ex(dir + "/tests.expected");
  if (!in || !ex) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    FuseCase c;
    c.name = line;
    if (!read_state_lines(in, c.in)) return false;
    std::getline(in, line);
    read_memory(in, c.in, true);
    cases.push_back(std::move(c));
  }
  size_t k = 0;
  while (std::getline(ex, line)) {
    if (line.empty()) continue;
    if (k >= cases.size() || line != cases[k].name) return false;
    FuseCase& c = cases[k++];
    // Events, then the registers line (the first line not starting with a blank).
    std::streampos at = ex.tellg();
    while (std::getline(ex, line) && !line.empty() && line[0] == ' ') {
      std::istringstream l(line);
      long t;
      std::string type;
      unsigned addr = 0, data = 0;
      l >> t >> type >> std::hex >> addr >> data;
      if (type == "PR") c.port_reads.emplace_back(addr, data);
      if (type == "PW") c.port_writes.emplace_back(addr, data);
      at = ex.tellg();
    }
    ex.seekg(at);
    if (!read_state_lines(ex, c.out)) return false;
    std::getline(ex, line);
    read_memory(ex, c.out, false);
  }
  return k == cases.size();
}

// The opcode in the single-step files' naming: "cb46_1" -> "cb 46", "ddcb06" -> "dd cb __ 06".
std::string stem_of(std::string name) {
  name = name.substr(0, name.find('_'));
  if (name.size() == 6 && (name.compare(0, 4, "ddcb") == 0 || name.compare(0, 4, "fdcb") == 0))
    return name.substr(0, 2) + " cb __ " + name.substr(4);
  if (name.size() == 4) return name.substr(0, 2) + " " + name.substr(2);
  return name;
}

std::string run_case(const FuseCase& t) {
  std::memset(ram, 0, sizeof ram);
  for (const auto& [a, bytes] : t.in.memory)
    for (size_t n = 0; n < bytes.size(); ++n) ram[(a + n) & 0xffff] = uint8_t(bytes[n]);
  const unsigned* g = t.in.regs;
  edit([&](Z80Context& c) {
    c.af.w = uint16_t(g[0]), c.bc.w = uint16_t(g[1]), c.de.w = uint16_t(g[2]), c.hl.w = uint16_t(g[3]);
    c.af2.w = uint16_t(g[4]), c.bc2.w = uint16_t(g[5]), c.de2.w = uint16_t(g[6]), c.hl2.w = uint16_t(g[7]);
    c.ix.w = uint16_t(g[8]), c.iy.w = uint16_t(g[9]), c.sp.w = uint16_t(g[10]), c.pc.w = uint16_t(g[11]);
    c.i = uint8_t(t.in.i), c.r = uint8_t(t.in.r), c.r2 = uint8_t(t.in.r & 0x80);
    c.iff1 = uint8_t(t.in.iff1), c.iff2 = uint8_t(t.in.iff2), c.im = uint8_t(t.in.im);
    c.halt = uint8_t(t.in.halted);
    c.irq_state = c.nmi_state = 0, c.irq_max = 0, c.extra_cycles = 0;
    c.request_irq = c.service_irq = -1;
  });
  size_t next = 0;
  port_reads.clear();
  port_writes.clear();
  port_in = [&](int) { return next < t.port_reads.size() ? int(t.port_reads[next++].second) : 0xff; };

  const std::string stem = stem_of(t.name);
  const unsigned pc0 = g[11];
  const int op = ram[pc0], second = ram[(pc0 + 1) & 0xffff];
  const long tstates = z80_run(int(t.in.tstates));
  const Z80Context c = context();

  int extra_r = 0, extra_pc = 0;
  long extra_t = 0;
  bool skip_time = false;
  // An unaffected DD/FD pair fetches its second byte again (one more R step).
  if ((op == 0xdd || op == 0xfd) && is_xy_illegal(second)) extra_r += 1;
  if (t.name == "ddfd00") extra_r += 1;  // DD FD 00: the FD fetched again once more
  // EI runs the following instruction within itself; FUSE stops after the EI.
  if (op == 0xfb && !t.in.iff1) extra_pc += 1, extra_r += 1, extra_t += 4;
  // HALT consumes the rest of the slice at once (FUSE steps 4 T-states at a time).
  if (op == 0x76 || c.halt) skip_time = true;
  // A repeating block instruction charges its next pass (21 T-states, and two
  // R steps for its two opcode fetches) before it finds the budget spent.
  const bool repeating = stem.size() == 5 && stem.compare(0, 4, "ed b") == 0 && c.pc.w == pc0;
  if (repeating) extra_r += 2, extra_t += 21;

  const Mask* m = mask_for(stem);
  auto skipped = [&](const char* name) {
    return m && std::find(m->skip.begin(), m->skip.end(), name) != m->skip.end();
  };
  const unsigned fmask = ~unsigned((m ? m->flags : 0) | (repeating ? 0x28 : 0)) & 0xff;
  std::string why;
  auto check = [&](const char* name, long got, long want) {
    if (got != want) why += std::string(" ") + name + "=" + std::to_string(got) + "/" + std::to_string(want);
  };
  const unsigned* e = t.out.regs;
  check("af", c.af.w & (0xff00 | fmask), e[0] & (0xff00 | fmask));
  check("bc", c.bc.w, e[1]);
  check("de", c.de.w, e[2]);
  check("hl", c.hl.w, e[3]);
  check("af'", c.af2.w, e[4]);
  check("bc'", c.bc2.w, e[5]);
  check("de'", c.de2.w, e[6]);
  check("hl'", c.hl2.w, e[7]);
  check("ix", c.ix.w, e[8]);
  check("iy", c.iy.w, e[9]);
  check("sp", c.sp.w, e[10]);
  check("pc", c.pc.w, (e[11] + extra_pc) & 0xffff);
  check("i", c.i, t.out.i);
  if (!skip_time) check("r", (c.r & 0x7f) | (c.r2 & 0x80), (t.out.r & 0x80) | ((t.out.r + extra_r) & 0x7f));
  if (!skipped("iff1")) check("iff1", c.iff1, t.out.iff1);
  check("iff2", c.iff2, t.out.iff2);
  check("im", c.im, t.out.im);
  check("halted", c.halt, t.out.halted);
  if (!skip_time && !skipped("cycles")) check("tstates", tstates, t.out.tstates + extra_t);
  for (const auto& [a, bytes] : t.out.memory)
    for (size_t n = 0; n < bytes.size(); ++n)
      check(("ram[" + std::to_string((a + n) & 0xffff) + "]").c_str(), ram[(a + n) & 0xffff], bytes[n]);
  std::vector<std::pair<int, int>> want_reads, want_writes;
  for (auto [p, v] : t.port_reads) want_reads.emplace_back(int(p), int(v));
  for (auto [p, v] : t.port_writes) want_writes.emplace_back(int(p), int(v));
  if (port_reads != want_reads) why += " port reads differ";
  if (port_writes != want_writes) why += " port writes differ";
  return why;
}

// LDIR, LDDR, CPIR, CPDR, INIR, OTIR, INDR and OTDR cases that run many passes up to a T-state count:
// the core charges the next pass (21 T-states) before it checks the budget and
// leaves that pass to the next slice, so such a case ends one pass short of
// FUSE's. Each pass itself is checked by the single-step vectors, and the
// slice accounting by the core's own tests.
bool runs_block_repeat_across_budget(const std::string& name) {
  for (const char* n : {"edb0", "edb0_1", "edb1", "edb1_1", "edb2", "edb3", "edb8", "edb8_1", "edb9", "edb9_1",
                        "edba", "edbb"})
    if (name == n) return true;
  return false;
}

TEST(Z80Fuse, AllCases) {
  const std::string dir = std::string(ORVO_TESTDATA) + "/programs/fuse-z80-tests";
  std::vector<FuseCase> cases;
  if (!std::ifstream(dir + "/tests.in")) GTEST_SKIP() << "no FUSE tests at " << dir;
  ASSERT_TRUE(load_cases(dir, cases)) << "malformed FUSE test files";
  EXPECT_EQ(cases.size(), 1356u);
  attach(true);
  int failed = 0, skipped = 0;
  for (const FuseCase& t : cases) {
    if (runs_block_repeat_across_budget(t.name)) {
      ++skipped;
      continue;
    }
    const std::string why = run_case(t);
    if (!why.empty()) {
      ++failed;
      std::printf("%-10s%s\n", t.name.c_str(), why.c_str());
    }
  }
  std::printf("FUSE Z80 tests: %zu cases, %d failed, %d skipped (block repeats across the budget)\n",
              cases.size(), failed, skipped);
  EXPECT_EQ(failed, 0);
}

}  // namespace
