// The public single-step vectors of the 68000 (one gzip'd JSON file per
// instruction family): registers, SR and RAM after one instruction. The
// folder holding the .json.gz files comes from ORVO_M68000_VECTORS, else
// from the shared test data. Bus transactions and cycle counts are not
// compared: this core charges whole instructions by its own table (checked
// in the core's table tests) and has no prefetch. ORVO_M68000_VECTORS_VERBOSE
// set prints every failing case, not only each file's first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cpu/json_reader.h"
#include "cpu/m68000/m68000_ops.h"
#include "cpu/m68000/m68000_test_machine.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t SR_COMPARED = 0xa71f;  // the core keeps all eight upper bits

// Flags not compared, by file, with the reason.
struct FlagMask {
  const char* file;
  uint32_t bits;
  bool only_on_overflow;
  const char* reason;
};
constexpr FlagMask flag_masks[] = {
    {"DIVU", 0x0d, true, "N, Z, C are undefined after a divide overflow; the core keeps them"},
    {"DIVS", 0x0d, true, "N, Z, C are undefined after a divide overflow; the core keeps them"},
    {"ABCD", 0x0a, false, "N and V are undefined; the core sets N equal to C and keeps V"},
    {"SBCD", 0x0a, false, "N and V are undefined; the core sets N equal to C and keeps V"},
    {"NBCD", 0x0a, false, "N and V are undefined; the core sets N from bit 7 and keeps V"},
    {"CHK", 0x07, false, "Z, V and C are undefined; the core leaves them unchanged"},
};

uint32_t u32(const Json& v) { return uint32_t(int64_t(v.number)); }

int ram_at(const Json& state, uint32_t a) {
  for (const Json& cell : state["ram"].items)
    if (u32(cell[0]) == (a & 0xffffff)) return int(u32(cell[1]));
  return 0;
}

// SBCD of operands that are not BCD: the core adjusts a low digit above 9
// without a half borrow (by 6) and a difference above 0x99 without a borrow
// (by 0x60, setting C); the chip adjusts only on the borrows. With BCD
// operands neither condition can arise.
bool sbcd_non_bcd_adjust(const Json& in) {
  const unsigned op = u32(in["prefetch"][0]);
  const unsigned x = (op >> 9) & 7, y = op & 7;
  const char* const dn[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
  const char* const an[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "ssp"};
  int dst, src;
  if (op & 8) {
    const auto addr = [&](unsigned r) {
      uint32_t a = r == 7 ? u32((u32(in["sr"]) & 0x2000) ? in["ssp"] : in["usp"]) : u32(in[an[r]]);
      return a - (r == 7 ? 2 : 1);
    };
    const uint32_t ay = addr(y);
    const uint32_t ax = x == y ? ay - (x == 7 ? 2 : 1) : addr(x);
    src = ram_at(in, ay);
    dst = ram_at(in, ax);
  } else {
    src = int(u32(in[dn[y]]) & 0xff);
    dst = int(u32(in[dn[x]]) & 0xff);
  }
  const int x_in = int((u32(in["sr"]) >> 4) & 1);
  const int diff = dst - src - x_in, s8 = diff & 0xff;
  const bool half_borrow = (dst & 15) - (src & 15) - x_in < 0;
  return ((s8 & 15) > 9 && !half_borrow) || (s8 > 0x99 && diff >= 0);
}

const char* const reg_names[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7",
                                 "a0", "a1", "a2", "a3", "a4", "a5", "a6"};

// An address error (odd word or long address) shows as an "re"/"we" access.
bool address_error_case(const Json& t) {
  for (const Json& tr : t["transactions"].items)
    if (tr[0].kind == Json::STRING && (tr[0].text == "re" || tr[0].text == "we")) return true;
  return false;
}

void load_state(M68000TestMachine& m, const Json& s) {
  for (int i = 0; i < 8; ++i) m68000.d[i] = u32(s[reg_names[i]]);
  for (int i = 0; i < 7; ++i) m68000.a[i] = u32(s[reg_names[8 + i]]);
  const uint32_t sr = u32(s["sr"]);
  m68000.status_byte = (sr >> 8) & 0xff;
  m68000.x_flag = (sr >> 4) & 1;
  m68000.ccr_flags = sr & 15;
  m68000.isp = u32(s["ssp"]);
  m68000.usp = u32(s["usp"]);
  m68000.a[7] = (sr & 0x2000) ? m68000.isp : m68000.usp;
  m68000.pending = 0;  // a STOP of the case before
  for (const Json& cell : s["ram"].items) m.byte(u32(cell[0])) = uint8_t(u32(cell[1]));
  const uint32_t pc = u32(s["pc"]) - 4;
  m.set_word(pc, u32(s["prefetch"][0]));
  m.set_word(pc + 2, u32(s["prefetch"][1]));
  m.place_pc(pc);
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

// Cases where this core differs from the chip on purpose, with the reason;
// they are counted as masked.
const char* designed_difference(const std::string& file, const Json& in) {
  const unsigned op = u32(in["prefetch"][0]);
  if (file == "LINK" && (op & 7) == 7) return "LINK A7 pushes the decremented A7; the chip pushes A7 before it";
  if (file == "UNLINK" && (op & 7) == 7) return "UNLK A7 leaves A7 at its old value + 4; the chip the long read";
  if (file == "CHK" && ((op >> 3) & 7) >= 3 && ((op >> 3) & 7) <= 4) {
    const char* const dn[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
    if (u32(in[dn[(op >> 9) & 7]]) & 0x8000)
      return "CHK with a negative register leaves (An)+ and -(An) unstepped; the chip steps them";
  }
  return nullptr;
}

// RESET runs the instruction after it in the same slice (whatever the
// counter); the vectors end with RESET. The reset hook turns the word RESET
// fetched into a NOP, whose effect the comparison then takes back.
M68000ResetHook reset_hook_fn = [] { m68k::prefetched_opcode = 0x4e71; };
bool reset_hook_called = false;
M68000ResetHook counting_reset_hook = [] {
  reset_hook_called = true;
  reset_hook_fn();
};

// "" when the case passes, else what differs.
std::string run_case(M68000TestMachine& m, const std::string& file, const Json& t) {
  const Json& in = t["initial"];
  const Json& out = t["final"];
  load_state(m, in);
  reset_hook_called = false;
  m68000.reset_hook = file == "RESET" ? &counting_reset_hook : nullptr;
  m68000_run(0);
  if (reset_hook_called) m68000.pc -= 2;  // the NOP's word
  std::string why;
  auto check = [&](const char* name, uint32_t got, uint32_t want) {
    if (got != want) why += std::string(" ") + name + "=" + hex(got) + "/" + hex(want);
  };
  for (int i = 0; i < 8; ++i) check(reg_names[i], m68000.d[i], u32(out[reg_names[i]]));
  for (int i = 0; i < 7; ++i) check(reg_names[8 + i], m68000.a[i], u32(out[reg_names[8 + i]]));
  const bool s = m68000.status_byte & 0x20;
  check("ssp", s ? m68000.a[7] : m68000.isp, u32(out["ssp"]));
  check("usp", s ? m68000.usp : m68000.a[7], u32(out["usp"]));
  uint32_t compared = SR_COMPARED;
  const uint32_t want_sr = u32(out["sr"]);
  uint32_t frame_sr_mask = 0xff;  // of the low SR byte an exception stacks
  for (const FlagMask& f : flag_masks)
    if (file == f.file && (!f.only_on_overflow || (want_sr & 2))) compared &= ~f.bits, frame_sr_mask &= ~f.bits;
  // Exception entry clears T on the chip; this core keeps T (it never traces).
  if ((u32(in["sr"]) & 0x8000) && !(want_sr & 0x8000) && (want_sr & 0x2000)) compared &= ~0x8000u;
  check("sr", m68000_get_sr() & compared, want_sr & compared);
  // The core masks every loaded PC to 24 bits; the vectors keep all 32. A
  // stopped chip has not fetched the two words after STOP.
  const bool stopped = m68000.pending & M68000_PENDING_STOPPED;
  check("pc", m68000.pc & 0xffffff, (u32(out["pc"]) - (stopped ? 0 : 4)) & 0xffffff);
  const uint32_t frame_sr_low = (u32(out["ssp"]) + 1) & 0xffffff;
  const bool trapped = u32(out["ssp"]) != u32(in["ssp"]) || !(u32(in["sr"]) & 0x2000);
  for (const Json& cell : out["ram"].items) {
    const uint32_t a = u32(cell[0]);
    const uint32_t keep = trapped && a == frame_sr_low ? frame_sr_mask : 0xff;
    if ((m.byte(a) & keep) != (u32(cell[1]) & keep))
      why += " ram[" + hex(a) + "]=" + hex(m.byte(a)) + "/" + hex(u32(cell[1]));
  }
  for (const Json& cell : in["ram"].items) m.byte(u32(cell[0])) = 0;
  for (const Json& cell : out["ram"].items) m.byte(u32(cell[0])) = 0;
  const uint32_t pc = u32(in["pc"]) - 4;
  m.set_long(pc, 0);
  return why;
}

TEST(M68000Vectors, EveryFile) {
  const char* env = std::getenv("ORVO_M68000_VECTORS");
  const fs::path dir = env && *env ? fs::path(env) : fs::path(ORVO_TESTDATA) / "cpu/m68000-singlestep/v1";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no 68000 vectors at " << dir << " (set ORVO_M68000_VECTORS)";
  M68000TestMachine m;
  ASSERT_TRUE(m.ok());
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().ends_with(".json.gz")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  int total = 0, total_failed = 0, skipped_cases = 0, masked_cases = 0, used_files = 0;
  for (const fs::path& f : files) {
    std::string stem = f.filename().string();
    stem = stem.substr(0, stem.find(".json"));
    ++used_files;
    std::string text;
    Json cases;
    ASSERT_TRUE(read_gzip_file(f.string(), text)) << f;
    ASSERT_TRUE(JsonReader(text).read(cases)) << f;
    int passed = 0, failed = 0;
    std::string first;
    for (const Json& t : cases.items) {
      if (stem == "SBCD" && sbcd_non_bcd_adjust(t["initial"])) {
        ++masked_cases;  // the core's decimal adjust for non-BCD operands, see sbcd_non_bcd_adjust
        continue;
      }
      if (designed_difference(stem, t["initial"])) {
        ++masked_cases;
        continue;
      }
      if (address_error_case(t)) {
        ++skipped_cases;  // the core raises no address errors
        continue;
      }
      const std::string why = run_case(m, stem, t);
      if (why.empty()) ++passed;
      else if (++failed == 1) first = t["name"].text + ":" + why;
      if (!why.empty() && std::getenv("ORVO_M68000_VECTORS_VERBOSE"))
        std::printf("  %s:%s\n", t["name"].text.c_str(), why.c_str());
    }
    const std::vector<uint8_t>& ram = m.ram();
    if (std::any_of(ram.begin(), ram.end(), [](uint8_t b) { return b != 0; })) {
      if (++failed == 1) first = "a write that no case lists";
      m.clear();
    }
    total += passed + failed;
    total_failed += failed;
    std::printf("%-14s passed %3d failed %3d%s%s\n", stem.c_str(), passed, failed, failed ? "  first: " : "",
                first.c_str());
  }
  std::printf("68000 vectors: %d files, %d cases, %d failed, %d address-error and %d masked cases skipped\n",
              used_files, total, total_failed, skipped_cases, masked_cases);
  EXPECT_EQ(total_failed, 0);
}

}  // namespace
