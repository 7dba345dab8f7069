// The Kaypro's key planes: ASCII of every key under shift, ctrl and caps
// lock, built from the plain and the shifted plane.
#include "systems/kaypro/kaypro.h"

namespace {

constexpr int kKeys = 80;
using Plane = char[kKeys + 1];

// Rows 0-9, eight keys each; rows 7-9 (line feed, pad, arrows) are the same
// in every plane.
constexpr Plane kPlain =
    "\x1b" "1234567"
    "890-=`\x08\x09"
    "qwertyui"
    "op[]\x0d\x7f\0\0"
    "asdfghjk"
    "l;'\\\0zxc"
    "vbnm,./\0"
    "\x0a -,\x0d.01"
    "23456789"
    "\x0b\x0d\x08\x0c\0\0\0\0";
constexpr Plane kShifted =
    "\x1b!@#$%^&"
    "*()_+~\x08\x09"
    "QWERTYUI"
    "OP{}\x0d\x7f\0\0"
    "ASDFGHJK"
    "L:\"|\0ZXC"
    "VBNM<>?\0"
    "\x0a -,\x0d.01"
    "23456789"
    "\x0b\x0d\x08\x0c\0\0\0\0";

constexpr bool letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr int plane_code(int modifiers, int i) {
  const int shift = modifiers & 1, ctrl = modifiers & 2, caps = modifiers & 4;
  const int plain = uint8_t(kPlain[i]);
  if (i >= 56) return plain;
  if (!shift && !ctrl) return caps && letter(plain) ? plain - 32 : plain;
  if (!ctrl) return uint8_t(kShifted[i]);
  if (!shift) return letter(plain) || plain == '[' || plain == '\\' || plain == ']' ? plain & 0x1f : plain;
  const int s = uint8_t(kShifted[i]);
  if (letter(s) || s == '{' || s == '|' || s == '}') return s & 0x1f;
  if (s == '@') return 0x00;
  if (s == '^') return 0x1e;
  if (s == '_') return 0x1f;
  if (s == '<' || s == '>' || s == '?') return plain;
  return s;
}

struct Planes {
  uint8_t code[8][kKeys];
};
constexpr Planes make_planes() {
  Planes p{};
  for (int m = 0; m < 8; ++m)
    for (int i = 0; i < kKeys; ++i) p.code[m][i] = uint8_t(plane_code(m, i));
  return p;
}
constexpr Planes kPlanes = make_planes();
static_assert(kPlanes.code[3][8 * 0 + 2] == 0x00 && kPlanes.code[3][8 * 2 + 0] == 0x11);
static_assert(kPlanes.code[2][8 * 3 + 2] == 0x1b && kPlanes.code[4][8 * 4] == 'A' && kPlanes.code[5][8 * 4] == 'A');
static_assert(kPlanes.code[3][8 * 6 + 4] == ',' && kPlanes.code[7][8 * 9 + 1] == 0x0d);

}  // namespace

int kaypro_key_code(int modifiers, int row, int bit) {
  if (row < 0 || row > 9 || bit < 0 || bit > 7) return 0;
  return kPlanes.code[modifiers & 7][row * 8 + bit];
}
