// Raw host key codes: the numbering of the DOS keyboard library the front end
// was first written for (its `key` array index). Drivers that scan the PC
// keyboard by scancode, the key table and the hotrod layout use these numbers;
// the SDL layer maps SDL scancodes onto them. 94-96 are unused.
#pragma once

enum HostKey : int {
  KEY_A = 1, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
  KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
  KEY_0 = 27, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
  KEY_0_PAD = 37, KEY_1_PAD, KEY_2_PAD, KEY_3_PAD, KEY_4_PAD, KEY_5_PAD, KEY_6_PAD, KEY_7_PAD,
  KEY_8_PAD, KEY_9_PAD,
  KEY_F1 = 47, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11,
  KEY_F12,
  KEY_ESC = 59,
  KEY_TILDE = 60,
  KEY_MINUS = 61,
  KEY_EQUALS = 62,
  KEY_BACKSPACE = 63,
  KEY_TAB = 64,
  KEY_OPENBRACE = 65,
  KEY_CLOSEBRACE = 66,
  KEY_ENTER = 67,
  KEY_COLON = 68,       // named ";" in the key table
  KEY_QUOTE = 69,       // named ":"
  KEY_BACKSLASH = 70,
  KEY_BACKSLASH2 = 71,  // the extra key left of Z on ISO keyboards, named "<"
  KEY_COMMA = 72,
  KEY_STOP = 73,
  KEY_SLASH = 74,
  KEY_SPACE = 75,
  KEY_INSERT = 76,
  KEY_DEL = 77,
  KEY_HOME = 78,
  KEY_END = 79,
  KEY_PGUP = 80,
  KEY_PGDN = 81,
  KEY_LEFT = 82,
  KEY_RIGHT = 83,
  KEY_UP = 84,
  KEY_DOWN = 85,
  KEY_SLASH_PAD = 86,
  KEY_ASTERISK = 87,
  KEY_MINUS_PAD = 88,
  KEY_PLUS_PAD = 89,
  KEY_DEL_PAD = 90,
  KEY_ENTER_PAD = 91,
  KEY_PRTSCR = 92,
  KEY_PAUSE = 93,
  KEY_LSHIFT = 97,
  KEY_RSHIFT = 98,
  KEY_LCONTROL = 99,
  KEY_RCONTROL = 100,
  KEY_ALT = 101,
  KEY_ALTGR = 102,
  KEY_LWIN = 103,
  KEY_RWIN = 104,
  KEY_MENU = 105,
  KEY_SCRLOCK = 106,
  KEY_NUMLOCK = 107,
  KEY_CAPSLOCK = 108,
  KEY_MAX = 109,  // size of a table indexed by key code
};
