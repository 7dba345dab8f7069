// The PDP-1's typewriter keyboard (the Soroban console typewriter), read by
// TYI: one FIO-DEC code of 6 bits per key, the same code in both cases; the
// case is a state of its own, changed by the Upper Case and Lower Case codes
// that the typewriter sends. Here the left Shift key sends the case change
// (so holding it flips the case every frame) and every other key is looked
// up by the PC key that types it in the current case.
#include <bit>
#include <cstdint>
#include <iterator>

#include "input/input.h"
#include "systems/pdp1/pdp1.h"

namespace {

// The paper-tape code of a FIO-DEC character: the code's bits 0-3 in
// channels 1-4, its bits 4-5 in channels 6-7, and the odd-parity hole in
// channel 5.
constexpr uint16_t tape(uint16_t code) {
  const uint16_t holes = uint16_t((code & 017) | (code & 060) << 1);
  return std::popcount(holes) % 2 ? holes : uint16_t(holes | 020);
}

struct {
  int code = 0;   // the code TYI reads next
  int upper = 0;  // the case: 0 lower, 1 upper
} typewriter;

}  // namespace

// Legend: FIO-DEC code (octal), tape code, PC key in lower case, in upper
// case (0: none), the character in lower case, in upper case.
// clang-format off
constexpr Pdp1TypewriterKey pdp1_typewriter_keys[] = {
    {PDP1_NO_CODE, 0000,       0,                0,                "Tape Feed",                   "Tape Feed"},
    {PDP1_NO_CODE, 0177,       STDKEY_DEL,       STDKEY_DEL,       "Delete",                      "Delete"},
    {000,          tape(000),  STDKEY_SPACE,     STDKEY_SPACE,     "Space",                       "Space"},
    {001,          tape(001),  STDKEY_1,         STDKEY_SLASH,     "1",                           "\""},
    {002,          tape(002),  STDKEY_2,         STDKEY_2,         "2",                           "'"},
    {003,          tape(003),  STDKEY_3,         STDKEY_3,         "3",                           "~"},
    {004,          tape(004),  STDKEY_4,         STDKEY_4,         "4",                           "(implies)"},
    {005,          tape(005),  STDKEY_5,         STDKEY_5,         "5",                           "(or)"},
    {006,          tape(006),  STDKEY_6,         STDKEY_6,         "6",                           "(and)"},
    {007,          tape(007),  STDKEY_7,         STDKEY_7,         "7",                           "<"},
    {010,          tape(010),  STDKEY_8,         STDKEY_8,         "8",                           ">"},
    {011,          tape(011),  STDKEY_9,         STDKEY_9,         "9",                           "(up arrow)"},
    {013,          tape(013),  0,                0,                "Stop Code",                   "Stop Code"},
    {020,          tape(020),  STDKEY_0,         STDKEY_0,         "0",                           "(right arrow)"},
    {021,          tape(021),  STDKEY_SLASH,     STDKEY_SLASH,     "/",                           "?"},
    {022,          tape(022),  STDKEY_S,         STDKEY_S,         "s",                           "S"},
    {023,          tape(023),  STDKEY_T,         STDKEY_T,         "t",                           "T"},
    {024,          tape(024),  STDKEY_U,         STDKEY_U,         "u",                           "U"},
    {025,          tape(025),  STDKEY_V,         STDKEY_V,         "v",                           "V"},
    {026,          tape(026),  STDKEY_W,         STDKEY_W,         "w",                           "W"},
    {027,          tape(027),  STDKEY_X,         STDKEY_X,         "x",                           "X"},
    {030,          tape(030),  STDKEY_Y,         STDKEY_Y,         "y",                           "Y"},
    {031,          tape(031),  STDKEY_Z,         STDKEY_Z,         "z",                           "Z"},
    {033,          tape(033),  STDKEY_COMMA,     STDKEY_COMMA,     ",",                           "="},
    {034,          tape(034),  0,                0,                "black",                       "black"},
    {035,          tape(035),  0,                0,                "red",                         "red"},
    {036,          tape(036),  STDKEY_TAB,       STDKEY_TAB,       "tab",                         "tab"},
    {040,          tape(040),  0,                0,                " (non-spacing middle dot)",   "_"},
    {041,          tape(041),  STDKEY_J,         STDKEY_J,         "j",                           "J"},
    {042,          tape(042),  STDKEY_K,         STDKEY_K,         "k",                           "K"},
    {043,          tape(043),  STDKEY_L,         STDKEY_L,         "l",                           "L"},
    {044,          tape(044),  STDKEY_M,         STDKEY_M,         "m",                           "M"},
    {045,          tape(045),  STDKEY_N,         STDKEY_N,         "n",                           "N"},
    {046,          tape(046),  STDKEY_O,         STDKEY_O,         "o",                           "O"},
    {047,          tape(047),  STDKEY_P,         STDKEY_P,         "p",                           "P"},
    {050,          tape(050),  STDKEY_Q,         STDKEY_Q,         "q",                           "Q"},
    {051,          tape(051),  STDKEY_R,         STDKEY_R,         "r",                           "R"},
    {054,          tape(054),  STDKEY_MINUS,     STDKEY_MINUS,     "-",                           "+"},
    {055,          tape(055),  STDKEY_CLOSEBRACE, STDKEY_CLOSEBRACE, ")",                         "]"},
    {056,          tape(056),  STDKEY_BACKSLASH, STDKEY_BACKSLASH, " (non-spacing overstrike)",   "|"},
    {057,          tape(057),  STDKEY_OPENBRACE, STDKEY_OPENBRACE, "(",                           "["},
    {061,          tape(061),  STDKEY_A,         STDKEY_A,         "a",                           "A"},
    {062,          tape(062),  STDKEY_B,         STDKEY_B,         "b",                           "B"},
    {063,          tape(063),  STDKEY_C,         STDKEY_C,         "c",                           "C"},
    {064,          tape(064),  STDKEY_D,         STDKEY_D,         "d",                           "D"},
    {065,          tape(065),  STDKEY_E,         STDKEY_E,         "e",                           "E"},
    {066,          tape(066),  STDKEY_F,         STDKEY_F,         "f",                           "F"},
    {067,          tape(067),  STDKEY_G,         STDKEY_G,         "g",                           "G"},
    {070,          tape(070),  STDKEY_H,         STDKEY_H,         "h",                           "H"},
    {071,          tape(071),  STDKEY_I,         STDKEY_I,         "i",                           "I"},
    {072,          tape(072),  0,                STDKEY_LSHIFT,    "Lower Case",                  "Lower Case"},
    {073,          tape(073),  STDKEY_STOP,      STDKEY_STOP,      ".",                           "(multiply)"},
    {074,          tape(074),  STDKEY_LSHIFT,    0,                "Upper Case",                  "Upper Case"},
    {075,          tape(075),  STDKEY_BACKSPACE, STDKEY_BACKSPACE, "Backspace",                   "Backspace"},
    {077,          tape(077),  STDKEY_ENTER,     STDKEY_ENTER,     "Carriage Return",             "Carriage Return"},
    {PDP1_TYPEWRITER_END, 0,   0,                0,                nullptr,                       nullptr},
};
// clang-format on

namespace {

// The table's checks: 55 keys and the end row, each code (but "none") once,
// the codes 6 bits wide, and the rows other parts rely on.
consteval bool typewriter_table_valid() {
  constexpr int keys = 55;
  if (std::size(pdp1_typewriter_keys) != keys + 1) return false;
  if (pdp1_typewriter_keys[keys].code != PDP1_TYPEWRITER_END) return false;
  bool seen[64] = {};
  for (int i = 0; i < keys; ++i) {
    const Pdp1TypewriterKey& k = pdp1_typewriter_keys[i];
    if (k.code == PDP1_NO_CODE) continue;
    if (k.code > 077 || seen[k.code]) return false;
    seen[k.code] = true;
  }
  const Pdp1TypewriterKey& a = pdp1_typewriter_keys[41];
  const Pdp1TypewriterKey& cr = pdp1_typewriter_keys[54];
  return a.code == 061 && a.lower_key == STDKEY_A && a.upper_key == STDKEY_A && cr.code == 077 &&
         cr.lower_key == STDKEY_ENTER && pdp1_typewriter_keys[2].code == 0;
}
static_assert(typewriter_table_valid());
static_assert(tape(001) == 001 && tape(003) == 023 && tape(0) == 020);

}  // namespace

int pdp1_typewriter_scan() {
  typewriter.code = 0;
  if (key_is_down(STDKEY_LSHIFT)) {
    typewriter.code = typewriter.upper ? PDP1_LOWER_CASE : PDP1_UPPER_CASE;
    typewriter.upper ^= 1;
    return 1;
  }
  for (const Pdp1TypewriterKey* k = pdp1_typewriter_keys; k->code != PDP1_TYPEWRITER_END; ++k) {
    const uint16_t key = typewriter.upper ? k->upper_key : k->lower_key;
    if (key && key_is_down(key)) {
      typewriter.code = k->code;
      return 1;
    }
  }
  return 0;
}

int pdp1_typewriter_code() { return typewriter.code; }
void pdp1_typewriter_set_code(int code) { typewriter.code = code; }
int pdp1_typewriter_case() { return typewriter.upper; }
void pdp1_typewriter_reset() { typewriter = {}; }
