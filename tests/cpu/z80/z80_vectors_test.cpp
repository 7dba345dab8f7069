// The public single-step vectors (cpu/z80-singlestep): every opcode file, 50
// cases each; registers, flags, RAM, port transfers and cycle counts. Fields
// where this core deliberately differs from the chip are masked below, each
// with its reason; the vector folder comes from ORVO_Z80_VECTORS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu/json_reader.h"
#include "cpu/z80/z80.h"
#include "cpu/z80/z80_masks.h"
#include "cpu/z80/z80_test_machine.h"

namespace {

namespace fs = std::filesystem;
using namespace z80_test;

void set_state(const Json& s) {
  edit([&](Z80Context& c) {
    c.pc.w = uint16_t(s.integer("pc"));
    c.sp.w = uint16_t(s.integer("sp"));
    c.af.w = uint16_t(s.integer("a") << 8 | s.integer("f"));
    c.bc.w = uint16_t(s.integer("b") << 8 | s.integer("c"));
    c.de.w = uint16_t(s.integer("d") << 8 | s.integer("e"));
    c.hl.w = uint16_t(s.integer("h") << 8 | s.integer("l"));
    c.ix.w = uint16_t(s.integer("ix"));
    c.iy.w = uint16_t(s.integer("iy"));
    c.af2.w = uint16_t(s.integer("af_"));
    c.bc2.w = uint16_t(s.integer("bc_"));
    c.de2.w = uint16_t(s.integer("de_"));
    c.hl2.w = uint16_t(s.integer("hl_"));
    c.i = uint8_t(s.integer("i"));
    c.r = uint8_t(s.integer("r"));
    c.r2 = uint8_t(s.integer("r") & 0x80);
    c.im = uint8_t(s.integer("im"));
    c.iff1 = uint8_t(s.integer("iff1"));
    c.iff2 = uint8_t(s.integer("iff2"));
    c.halt = 0;
    c.irq_state = c.nmi_state = 0;
    c.request_irq = c.service_irq = -1;
    c.irq_max = 0;
    c.extra_cycles = 0;
  });
}

// Runs one case; returns an empty text when it passes, else what differed.
std::string run_case(const std::string& stem, const Json& t) {
  const Json& in = *t.find("initial");
  const Json& out = *t.find("final");
  // RAM is all zero between cases (each case clears what it listed; the file
  // loop checks that nothing else was written).
  for (const Json& cell : in.find("ram")->items) ram[cell[0].as_int()] = uint8_t(cell[1].as_int());
  set_state(in);
  std::vector<std::pair<int, int>> reads_expected, writes_expected;
  if (const Json* ports = t.find("ports"))
    for (const Json& p : ports->items)
      (p[2].text == "r" ? reads_expected : writes_expected).emplace_back(p[0].as_int(), p[1].as_int());
  size_t next_read = 0;
  port_reads.clear();
  port_writes.clear();
  port_in = [&](int) { return next_read < reads_expected.size() ? reads_expected[next_read++].second : 0xff; };

  const int pc0 = in.integer("pc");
  int op = ram[pc0], second = ram[(pc0 + 1) & 0xffff];
  int cycles = z80_run(1);
  int extra_r = 0, extra_pc = 0, extra_cycles = 0;
  // An unaffected DD/FD pair steps back to its second byte, which runs next as a
  // plain opcode (counted in R a second time).
  if ((op == 0xdd || op == 0xfd) && is_xy_illegal(second)) {
    cycles += z80_run(1);
    extra_r += 1;
    op = second;
  }
  const Z80Context c = context();
  // HALT keeps PC on its own byte while halted (the chip has stepped past it);
  // an interrupt entry returns after the HALT in both.
  if (op == 0x76) extra_pc -= 1;
  // EI runs the following instruction (a NOP from the cleared RAM) within itself.
  if (op == 0xfb && in.integer("iff1") == 0) extra_pc += 1, extra_r += 1, extra_cycles += 4;
  // A repeating block instruction charges the next pass (21 cycles, and two R
  // steps for its two opcode fetches) before it finds the slice spent.
  const bool repeating = stem.size() == 5 && stem.compare(0, 4, "ed b") == 0 && c.pc.w == pc0;
  if (repeating) extra_r += 2, extra_cycles += 21;

  const Mask* m = mask_for(stem);
  std::string why;
  auto check = [&](const char* name, int got, int want) {
    if (got != want) why += std::string(" ") + name + "=" + std::to_string(got) + "/" + std::to_string(want);
  };
  auto skipped = [&](const char* name) {
    return m && std::find(m->skip.begin(), m->skip.end(), name) != m->skip.end();
  };
  // While a block instruction repeats, the chip puts bits 13 and 11 of PC into
  // bits 5 and 3 of F; the core keeps those of the single step.
  const uint8_t fmask = uint8_t(~((m ? m->flags : 0) | (repeating ? 0x28 : 0)));
  check("a", c.af.h, out.integer("a"));
  check("f", c.af.l & fmask, out.integer("f") & fmask);
  check("bc", c.bc.w, out.integer("b") << 8 | out.integer("c"));
  check("de", c.de.w, out.integer("d") << 8 | out.integer("e"));
  check("hl", c.hl.w, out.integer("h") << 8 | out.integer("l"));
  check("ix", c.ix.w, out.integer("ix"));
  check("iy", c.iy.w, out.integer("iy"));
  check("sp", c.sp.w, out.integer("sp"));
  check("pc", c.pc.w, (out.integer("pc") + extra_pc) & 0xffff);
  check("af'", c.af2.w, out.integer("af_"));
  check("bc'", c.bc2.w, out.integer("bc_"));
  check("de'", c.de2.w, out.integer("de_"));
  check("hl'", c.hl2.w, out.integer("hl_"));
  check("i", c.i, out.integer("i"));
  check("r", (c.r & 0x7f) | (c.r2 & 0x80), (out.integer("r") & 0x80) | ((out.integer("r") + extra_r) & 0x7f));
  check("im", c.im, out.integer("im"));
  if (!skipped("iff1")) check("iff1", c.iff1, out.integer("iff1"));
  check("iff2", c.iff2, out.integer("iff2"));
  if (!skipped("cycles")) check("cycles", cycles, int(t.find("cycles")->items.size()) + extra_cycles);
  for (const Json& cell : out.find("ram")->items) {
    const int a = cell[0].as_int();
    if (ram[a] != cell[1].as_int()) check(("ram[" + std::to_string(a) + "]").c_str(), ram[a], cell[1].as_int());
  }
  if (port_reads.size() != reads_expected.size()) why += " port reads " + std::to_string(port_reads.size());
  for (size_t i = 0; i < std::min(port_reads.size(), reads_expected.size()); ++i)
    check("in-port", port_reads[i].first, reads_expected[i].first);
  if (port_writes != writes_expected) why += " port writes differ";
  for (const char* side : {"initial", "final"})
    for (const Json& cell : t.find(side)->find("ram")->items) ram[cell[0].as_int()] = 0;
  return why;
}

// The opcode page of a file: "main", "cb", "dd", "ddcb", "ed", "fd" or "fdcb".
std::string page_of(const std::string& stem) {
  if (stem.find(' ') == std::string::npos) return "main";
  if (stem.compare(0, 5, "dd cb") == 0 || stem.compare(0, 5, "fd cb") == 0) return stem.substr(0, 2) + "cb";
  return stem.substr(0, 2);
}

// One test per opcode page, so that the pages run side by side.
class Z80Vectors : public ::testing::TestWithParam<const char*> {};

TEST_P(Z80Vectors, EveryOpcodeFile) {
  const char* env = std::getenv("ORVO_Z80_VECTORS");
  const fs::path dir = env && *env ? fs::path(env) : fs::path(ORVO_TESTDATA) / "cpu/z80-singlestep/v1";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no Z80 vectors at " << dir << " (set ORVO_Z80_VECTORS)";
  attach(true);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".gz" || e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  int total_failed = 0, total = 0, page_files = 0;
  for (const fs::path& f : files) {
    std::string stem = f.filename().string();
    stem = stem.substr(0, stem.find(".json"));
    if (page_of(stem) != GetParam()) continue;
    ++page_files;
    std::string text;
    Json cases;
    ASSERT_TRUE(read_gzip_file(f.string(), text)) << f;
    ASSERT_TRUE(JsonReader(text).read(cases)) << f;
    int passed = 0, failed = 0;
    std::string first;
    for (const Json& t : cases.items) {
      const std::string why = run_case(stem, t);
      if (why.empty()) ++passed;
      else if (++failed == 1) first = t.find("name")->text + ":" + why;
    }
    for (int a = 0; a < 0x10000; ++a)
      if (ram[a]) {  // a write that no case of the file lists
        if (++failed == 1) first = "stray write at " + std::to_string(a);
        ram[a] = 0;
      }
    total += passed + failed;
    total_failed += failed;
    if (failed) std::printf("%-14s passed %3d failed %3d  first: %s\n", stem.c_str(), passed, failed, first.c_str());
  }
  std::printf("Z80 vectors, page %s: %d files, %d cases, %d failed\n", GetParam(), page_files, total,
              total_failed);
  EXPECT_GT(page_files, 0);
  EXPECT_EQ(total_failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, Z80Vectors, ::testing::Values("main", "cb", "ed", "dd", "fd", "ddcb", "fdcb"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
