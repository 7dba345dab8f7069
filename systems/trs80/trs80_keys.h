// The keyboard matrix rows shared by the TRS-80 and the Colour Genie (input
// ports 1-8: row r in port 1 + r, bit c = column c, set while held), with
// the few keys in which the two differ, and a small builder that puts a
// driver's port table together from parts.
#pragma once
#include <cstddef>

#include "input/inptport.h"
#include "input/input.h"

// A port table made of parts at compile time.
template <size_t N>
struct PortRows {
  InputPort rows[N] = {};
  size_t n = 0;
  template <size_t M>
  constexpr PortRows& add(const InputPort (&part)[M]) {
    for (const InputPort& p : part) rows[n++] = p;
    return *this;
  }
};

struct Trs80KeyVariant {
  uint32_t type;           // IPT_OTHER (TRS-80) or IPT_TILT_SWITCH (Colour Genie)
  uint16_t at_key;         // row 0 bit 0
  uint16_t backslash_key;  // row 3 bit 4
  const char* colon_name;  // row 5 bit 2
  const char* semicolon_name;
  const char* alt_name;  // row 7 bit 1
  bool f4_row;           // row 3 bit 7 also on F4
};

inline constexpr Trs80KeyVariant TRS80_KEYS = {IPT_OTHER, STDKEY_ASTERISK, STDKEY_F1, "5.2: :  *", "5.3: ;  +",
                                               "7.1: (ALT)", false};
inline constexpr Trs80KeyVariant CGENIE_KEYS = {IPT_TILT_SWITCH, KEYSEL_NONE, STDKEY_ASTERISK, "5.2: :  +",
                                                "5.3: ;  *", "7.1: MODSEL", true};

template <bool F4>
constexpr PortRows<73 + F4> trs80_key_rows(const Trs80KeyVariant& v) {
  auto key = [&](uint16_t mask, const char* name, uint16_t code) {
    return port_bit(mask, 0x00, v.type, name, code, KEYSEL_NONE);
  };
  const InputPort row0[] = {
      port_start(),  // 1: row 0
      key(0x01, "0.0: @   ", v.at_key), key(0x02, "0.1: A  a", STDKEY_A), key(0x04, "0.2: B  b", STDKEY_B),
      key(0x08, "0.3: C  c", STDKEY_C), key(0x10, "0.4: D  d", STDKEY_D), key(0x20, "0.5: E  e", STDKEY_E),
      key(0x40, "0.6: F  f", STDKEY_F), key(0x80, "0.7: G  g", STDKEY_G),
      port_start(),  // 2: row 1
      key(0x01, "1.0: H  h", STDKEY_H), key(0x02, "1.1: I  i", STDKEY_I), key(0x04, "1.2: J  j", STDKEY_J),
      key(0x08, "1.3: K  k", STDKEY_K), key(0x10, "1.4: L  l", STDKEY_L), key(0x20, "1.5: M  m", STDKEY_M),
      key(0x40, "1.6: N  n", STDKEY_N), key(0x80, "1.7: O  o", STDKEY_O),
      port_start(),  // 3: row 2
      key(0x01, "2.0: P  p", STDKEY_P), key(0x02, "2.1: Q  q", STDKEY_Q), key(0x04, "2.2: R  r", STDKEY_R),
      key(0x08, "2.3: S  s", STDKEY_S), key(0x10, "2.4: T  t", STDKEY_T), key(0x20, "2.5: U  u", STDKEY_U),
      key(0x40, "2.6: V  v", STDKEY_V), key(0x80, "2.7: W  w", STDKEY_W),
      port_start(),  // 4: row 3
      key(0x01, "3.0: X  x", STDKEY_X), key(0x02, "3.1: Y  y", STDKEY_Y), key(0x04, "3.2: Z  z", STDKEY_Z),
      key(0x08, "3.3: [  {", STDKEY_OPENBRACE), key(0x10, "3.4: \\  |", v.backslash_key),
      key(0x20, "3.5: ]  }", STDKEY_CLOSEBRACE), key(0x40, "3.6: ^  ~", STDKEY_TILDE),
      key(0x80, "3.7: _   ", STDKEY_EQUALS),
  };
  const InputPort f4[] = {key(0x80, "3.7: F4 F8", STDKEY_F4)};
  const InputPort row4[] = {
      port_start(),  // 5: row 4
      key(0x01, "4.0: 0   ", STDKEY_0), key(0x02, "4.1: 1  !", STDKEY_1), key(0x04, "4.2: 2  \"", STDKEY_2),
      key(0x08, "4.3: 3  #", STDKEY_3), key(0x10, "4.4: 4  $", STDKEY_4), key(0x20, "4.5: 5  %", STDKEY_5),
      key(0x40, "4.6: 6  &", STDKEY_6), key(0x80, "4.7: 7  '", STDKEY_7),
      port_start(),  // 6: row 5
      key(0x01, "5.0: 8  (", STDKEY_8), key(0x02, "5.1: 9  )", STDKEY_9), key(0x04, v.colon_name, STDKEY_COLON),
      key(0x08, v.semicolon_name, STDKEY_QUOTE), key(0x10, "5.4: ,  <", STDKEY_COMMA),
      key(0x20, "5.5: -  =", STDKEY_MINUS), key(0x40, "5.6: .  >", STDKEY_STOP), key(0x80, "5.7: /  ?", STDKEY_SLASH),
      port_start(),  // 7: row 6
      key(0x01, "6.0: ENTER", STDKEY_ENTER), key(0x02, "6.1: CLEAR", STDKEY_HOME), key(0x04, "6.2: BREAK", STDKEY_END),
      key(0x08, "6.3: UP", STDKEY_UP), key(0x10, "6.4: DOWN", STDKEY_DOWN), key(0x20, "6.5: LEFT", STDKEY_LEFT),
      key(0x20, "6.5: (BSP)", STDKEY_BACKSPACE), key(0x40, "6.6: RIGHT", STDKEY_RIGHT),
      key(0x80, "6.7: SPACE", STDKEY_SPACE),
      port_start(),  // 8: row 7
      key(0x01, "7.0: SHIFT", STDKEY_LSHIFT), key(0x02, v.alt_name, STDKEY_ALT), key(0x04, "7.2: (PGUP)", STDKEY_PGUP),
      key(0x08, "7.3: (PGDN)", STDKEY_PGDN), key(0x10, "7.4: (INS)", STDKEY_INSERT), key(0x20, "7.5: (DEL)", STDKEY_DEL),
      key(0x40, "7.6: (CTRL)", STDKEY_LCONTROL), key(0x80, "7.7: (ALTGR)", STDKEY_ALTGR),
  };
  PortRows<73 + F4> t;
  t.add(row0);
  if constexpr (F4) t.add(f4);
  t.add(row4);
  return t;
}
