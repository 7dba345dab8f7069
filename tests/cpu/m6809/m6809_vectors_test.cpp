// Single-step vectors for the 6809, when a set is at hand: one JSON file
// (optionally gzip'd) per opcode, each case an "initial" and a "final" state
// (pc, s, u, x, y, dp, a, b, cc, ram as [address, value] pairs) and the
// instruction's bus "cycles". The folder comes from ORVO_6809_VECTORS, else
// the shared test data's cpu/6809-singlestep; no public set is packaged
// there today, so the test skips with a message and the core is judged by
// the hand-made cases and sbc09's test09.
//
// Masked, each on purpose (this core's rules, not the silicon's):
// - EXG/TFR between a 16-bit and an 8-bit register moves 0xFF both ways;
// - undefined indexed post-bytes give EA 0 at no cost;
// - undefined opcodes are logged one- or two-byte no-operations, no trap;
// - CWAI and SYNC end the slice, so their counts in one run differ.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "cpu/json_reader.h"
#include "cpu/m6809/m6809_table.h"
#include "cpu/m6809/test_machine.h"

namespace {

using namespace m6809_table;

std::string vector_root() {
  if (const char* env = std::getenv("ORVO_6809_VECTORS")) return env;
  return std::string(ORVO_TESTDATA) + "/cpu/6809-singlestep";
}

int ram_at(const Json& s, unsigned address) {
  for (const Json& cell : s["ram"].items)
    if (unsigned(cell[0].as_int()) == (address & 0xffff)) return cell[1].as_int();
  return -1;
}

// The instruction's opcode map entry, judged from the bytes at the initial PC.
const M6809Op* entry_of(const Json& in, unsigned& at) {
  at = unsigned(in["pc"].as_int());
  const int first = ram_at(in, at);
  if (first == 0x10 || first == 0x11) {
    const int second = ram_at(in, ++at);
    if (second < 0) return nullptr;
    return &(first == 0x10 ? m6809_page2 : m6809_page3)[size_t(second)];
  }
  return first < 0 ? nullptr : &m6809_page1[size_t(first)];
}

// Why a case is left out, or null.
const char* masked(const Json& in) {
  unsigned at = 0;
  const M6809Op* op = entry_of(in, at);
  if (!op) return "opcode bytes missing";
  const int first = ram_at(in, unsigned(in["pc"].as_int()));
  if (op->mode == ill) return "undefined opcode: a logged no-operation here";
  if (first == 0x13 || first == 0x3C) return "SYNC and CWAI end the slice";
  if ((first == 0x1E || first == 0x1F) && ((ram_at(in, at + 1) >> 4 ^ ram_at(in, at + 1)) & 8))
    return "EXG/TFR of mixed sizes moves 0xFF";
  if (op->mode == idx) {
    const int pb = ram_at(in, at + 1);
    if (pb >= 0x80 && ((pb & 15) == 7 || (pb & 15) == 10 || (pb & 15) == 14)) return "undefined post-byte: EA 0";
  }
  return nullptr;
}

void load(M6809TestMachine& tm, const Json& s) {
  m6809.pc = unsigned(s["pc"].as_int());
  m6809.s = unsigned(s["s"].as_int());
  m6809.u = unsigned(s["u"].as_int());
  m6809.x = unsigned(s["x"].as_int());
  m6809.y = unsigned(s["y"].as_int());
  m6809.dp = unsigned(s["dp"].as_int()) << 8;
  m6809.d = unsigned(s["a"].as_int()) << 8 | unsigned(s["b"].as_int());
  m6809.cc = uint8_t(s["cc"].as_int());
  for (const Json& cell : s["ram"].items) tm.ram()[cell[0].as_int() & 0xffff] = uint8_t(cell[1].as_int());
}

std::string compare(M6809TestMachine& tm, const Json& out, int used, int want_cycles) {
  std::string diff;
  auto check = [&](const char* name, unsigned got, const Json& want) {
    if (got != unsigned(want.as_int())) diff += std::string(name) + " ";
  };
  check("pc", m6809.pc, out["pc"]);
  check("s", m6809.s, out["s"]);
  check("u", m6809.u, out["u"]);
  check("x", m6809.x, out["x"]);
  check("y", m6809.y, out["y"]);
  check("dp", m6809.dp >> 8, out["dp"]);
  check("a", m6809.d >> 8, out["a"]);
  check("b", m6809.d & 0xff, out["b"]);
  check("cc", m6809.cc, out["cc"]);
  for (const Json& cell : out["ram"].items)
    if (tm.ram()[cell[0].as_int() & 0xffff] != cell[1].as_int()) {
      diff += "ram ";
      break;
    }
  if (want_cycles && used != want_cycles) diff += "cycles ";
  return diff;
}

TEST(M6809Vectors, SingleStep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(vector_root(), ec)) GTEST_SKIP() << "no 6809 vectors under " << vector_root() << " (set ORVO_6809_VECTORS)";
  M6809TestMachine tm;
  int files = 0, failed = 0, left_out = 0;
  for (const auto& f : fs::directory_iterator(vector_root(), ec)) {
    const std::string path = f.path().string(), name = f.path().filename().string();
    std::string text;
    const bool gz = name.size() > 8 && name.ends_with(".json.gz");
    if (!gz && !name.ends_with(".json")) continue;
    if (!read_gzip_file(path, text)) {  // plain files read as they are
      ADD_FAILURE() << "cannot read " << path;
      continue;
    }
    Json cases;
    if (!JsonReader(text).read(cases)) {
      ADD_FAILURE() << "cannot parse " << path;
      continue;
    }
    ++files;
    for (const Json& tc : cases.items) {
      if (masked(tc["initial"])) {
        ++left_out;
        continue;
      }
      std::memset(&m6809, 0, sizeof m6809);
      load(tm, tc["initial"]);
      const int used = m6809_run(1);
      const std::string diff = compare(tm, tc["final"], used, int(tc["cycles"].items.size()));
      if (!diff.empty() && failed++ < 20) ADD_FAILURE() << name << " " << tc["name"].text << ": " << diff;
      for (const Json* list : {&tc["initial"]["ram"], &tc["final"]["ram"]})
        for (const Json& cell : list->items) tm.ram()[cell[0].as_int() & 0xffff] = 0;
    }
  }
  if (!files) GTEST_SKIP() << "no 6809 vector files under " << vector_root();
  std::printf("6809 vectors: %d files, %d cases left out by the masks, %d failed\n", files, left_out, failed);
  EXPECT_EQ(failed, 0);
}

}  // namespace
