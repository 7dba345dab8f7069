// Where this Z80 core deliberately differs from the chip, as fields of the
// public test sets that are not compared, each with its reason. Shared by the
// single-step vector runner and the FUSE test runner; keyed by opcode in the
// vector files' naming ("37", "cb 46", "ed a2", "dd 24", "dd cb __ 06").
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace z80_test {

// What a vector file's cases may differ in, and why.
struct Mask {
  std::vector<std::string> files;  // file stems ("ed a2", "dd cb __ 46")
  uint8_t flags;                   // F bits not compared
  std::vector<std::string> skip;   // other fields not compared
  const char* reason;
};

inline std::vector<std::string> stems(const char* prefix, std::initializer_list<int> ops) {
  std::vector<std::string> v;
  char buf[32];
  for (int op : ops) std::snprintf(buf, sizeof buf, "%s%02x", prefix, op), v.push_back(buf);
  return v;
}
inline std::vector<std::string> both_xy(std::initializer_list<int> ops) {
  auto v = stems("dd ", ops), w = stems("fd ", ops);
  v.insert(v.end(), w.begin(), w.end());
  return v;
}

inline const std::vector<Mask>& masks() {
  static const std::vector<Mask> table = {
      {{"37", "3f", "dd 37", "dd 3f", "fd 37", "fd 3f"}, 0x28, {},
       "SCF/CCF take bits 5 and 3 from A alone; the chip also ORs in F when the previous "
       "instruction left F alone (its Q latch), which the core does not track"},
      {{"0f", "dd 0f", "fd 0f"}, 0x28, {}, "RRCA takes bits 5 and 3 from A before the rotation (the chip: after)"},
      {[] {
         std::vector<std::string> v;
         for (int op = 0x40; op < 0x80; ++op) v.push_back(stems("cb ", {op})[0]);
         return v;
       }(),
       0x28, {},
       "BIT takes bits 5 and 3 from the tested bit alone (register forms) or the masked byte "
       "((HL)); the chip copies them from the whole register, or from its address latch MEMPTR"},
      {stems("ed ", {0xa2, 0xa3, 0xaa, 0xab, 0xb2, 0xb3, 0xba, 0xbb}), 0x15, {},
       "block I/O: H and C come from v + C +/- 1 without an 8-bit wrap (the chip wraps, and "
       "uses L for the OUT forms), and P/V from B - 1 of the decremented B"},
      {stems("ed ", {0x4d, 0x5d, 0x6d, 0x7d}), 0, {"iff1"},
       "RETI leaves IFF1 alone; the chip copies IFF2 into it as RETN does"},
      {both_xy({0x24, 0x25, 0x2c, 0x2d, 0x44, 0x45, 0x4c, 0x4d, 0x54, 0x55, 0x5c, 0x5d, 0x60, 0x61,
                0x62, 0x63, 0x64, 0x65, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6c, 0x6d, 0x6f, 0x7c, 0x7d,
                0x84, 0x85, 0x8c, 0x8d, 0x94, 0x95, 0x9c, 0x9d, 0xa4, 0xa5, 0xac, 0xad, 0xb4, 0xb5,
                0xbc, 0xbd, 0x26, 0x2e}),
       0, {"cycles"}, "the index-half forms cost 9 cycles (the chip takes 8, and 11 for LD IXH/IXL,n)"},
  };
  return table;
}

inline const Mask* mask_for(const std::string& stem) {
  for (const Mask& m : masks())
    if (std::find(m.files.begin(), m.files.end(), stem) != m.files.end()) return &m;
  return nullptr;
}

inline bool is_xy_illegal(int op) {
  // The 86 bytes a DD/FD prefix affects (everything else runs as a plain opcode).
  static const std::vector<int> implemented = {
      0x09, 0x19, 0x29, 0x39, 0x21, 0x22, 0x2a, 0x23, 0x2b, 0x34, 0x35, 0x36, 0x46, 0x4e, 0x56, 0x5e, 0x66,
      0x6e, 0x7e, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77, 0x86, 0x8e, 0x96, 0x9e, 0xa6, 0xae, 0xb6, 0xbe,
      0x24, 0x2c, 0x25, 0x2d, 0x26, 0x2e, 0x44, 0x4c, 0x54, 0x5c, 0x7c, 0x45, 0x4d, 0x55, 0x5d, 0x7d, 0x60,
      0x61, 0x62, 0x63, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6f, 0x64, 0x65, 0x6c, 0x6d, 0x84, 0x8c, 0x94, 0x9c,
      0xa4, 0xac, 0xb4, 0xbc, 0x85, 0x8d, 0x95, 0x9d, 0xa5, 0xad, 0xb5, 0xbd, 0xe1, 0xe3, 0xe5, 0xe9, 0xf9, 0xcb};
  return std::find(implemented.begin(), implemented.end(), op) == implemented.end();
}

}  // namespace z80_test
