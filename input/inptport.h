// Input ports: an emulated machine sees its controls as up to 16 ports of 8
// or 16 bits. A driver describes them as a list of InputPort rows; the core
// copies the list into Machine->ports, where the user's settings may change
// it. Once per emulated frame the host's keys, joysticks and mouse become the
// port values: plain bits, impulses, latches, vertical-blank bits, four-way
// sticks and analog controls (paddles, dials, trackballs, sticks, pedals).
//
// A bit is flipped against its default while its control is down, so a bit
// whose default is 1 reads 0 while pressed (the usual active-low wiring).
#pragma once
#include <cstdint>

// Input types: bits 0-7 of InputPort.type.
enum InputType : uint32_t {
  IPT_ROWS_END = 1,
  PORT_START = 2,
  IPT_STICK_UP = 3, IPT_STICK_DOWN, IPT_STICK_LEFT, IPT_STICK_RIGHT,
  IPT_RSTICK_UP = 7, IPT_RSTICK_DOWN, IPT_RSTICK_LEFT, IPT_RSTICK_RIGHT,
  IPT_LSTICK_UP = 11, IPT_LSTICK_DOWN, IPT_LSTICK_LEFT, IPT_LSTICK_RIGHT,
  IPT_FIRE1 = 15, IPT_FIRE2, IPT_FIRE3, IPT_FIRE4, IPT_FIRE5, IPT_FIRE6, IPT_FIRE7, IPT_FIRE8,
  IPT_PADDLE_AXIS = 24, IPT_DIAL_AXIS, IPT_TRACK_X, IPT_TRACK_Y, IPT_ADSTICK_X, IPT_ADSTICK_Y,
  IPT_PEDAL_AXIS,
  IPT_COIN_A = 32, IPT_COIN_B, IPT_COIN_C, IPT_COIN_D,
  IPT_START_P1 = 36, IPT_START_P2, IPT_START_P3, IPT_START_P4,
  IPT_TILT_SWITCH = 41,
  IPT_DIP_NAME = 42,
  IPT_DIP_SETTING = 43,
  IPT_VBLANK = 44,
  IPT_OTHER = 45,
  IPT_ANALOG_EXT = 46,
  UIKEY_CONFIG_MENU = 47, UIKEY_OSD, UIKEY_PAUSE, UIKEY_RESET, UIKEY_GFX_VIEWER,
  UIKEY_SKIP_LESS, UIKEY_SKIP_MORE, UIKEY_THROTTLE, UIKEY_FPS, UIKEY_SNAPSHOT,
  UIKEY_CHEAT_TOGGLE, UIKEY_UP, UIKEY_DOWN, UIKEY_LEFT, UIKEY_RIGHT, UIKEY_SELECT,
  UIKEY_CANCEL,
  IPT_ANALOG_INC_OFFSET = 46,  // default-input row of an analog type's increasing direction
  IPT_AUTO_RELEASE = 76,
};
static_assert(UIKEY_SELECT == 0x3e && UIKEY_CANCEL == 63);

// Flags and fields of InputPort.type.
inline constexpr uint32_t IPT_TYPE_MASK = 0x000000ff;
inline constexpr uint32_t IPF_IMPULSE_LENGTH = 0x0000ff00;
inline constexpr uint32_t IPF_PLAYER_MASK = 0x00030000;
inline constexpr uint32_t IPF_P1 = 0;
inline constexpr uint32_t IPF_P2 = 0x10000;
inline constexpr uint32_t IPF_P3 = 0x20000;
inline constexpr uint32_t IPF_P4 = 0x30000;
inline constexpr uint32_t IPF_4WAY = 0x00080000;
inline constexpr uint32_t IPF_IMPULSE = 0x00100000;
inline constexpr uint32_t IPF_LATCH = 0x00200000;
inline constexpr uint32_t IPF_REVERSE = 0x00400000;
inline constexpr uint32_t IPF_CENTER = 0x00800000;
inline constexpr uint32_t IPF_RESET_CPU = 0x02000000;
inline constexpr uint32_t IPF_CHEAT_ONLY = 0x40000000;
inline constexpr uint32_t IPF_DISABLED = 0x80000000;

// Key and joystick selectors.
inline constexpr uint16_t KEYSEL_DEFAULT = 0xffff;   // the default-input table's code
inline constexpr uint16_t KEYSEL_NONE = 0xfffe;      // no code
inline constexpr uint16_t KEYSEL_AS_ABOVE = 0xfffd;  // the nearest earlier row's code

// The name of a row that takes its name from the default-input table.
inline constexpr char ip_name_default_tag[] = "(default)";
inline constexpr const char* IP_NAME_DEFAULT = ip_name_default_tag;

inline constexpr int MAX_INPUT_PORTS = 16;
inline constexpr int MAX_INPUT_ROWS = 1024;  // rows of a table, PORT_START rows not counted

// One row. An analog control is a pair: the analog row (mask, centre, type
// with player/IPF_REVERSE/IPF_CENTER, the decreasing key and joystick) and the
// IPT_ANALOG_EXT row after it (minimum in mask, maximum in default,
// sensitivity in bits 8-15, delta in 16-23, clip in 24-31 of its type, the
// increasing key and joystick).
struct InputPort {
  uint16_t mask = 0;
  uint16_t default_value = 0;
  uint32_t type = 0;
  const char* name = IP_NAME_DEFAULT;
  uint16_t key = KEYSEL_DEFAULT;
  uint16_t joy = KEYSEL_DEFAULT;
  uint32_t reserved[2] = {};
};

// Small builders so that driver tables read as one row per line.
constexpr InputPort port_start() { return {.mask = 0, .default_value = 0, .type = PORT_START, .name = nullptr}; }
constexpr InputPort port_end() { return {.mask = 0, .default_value = 0, .type = IPT_ROWS_END, .name = nullptr}; }
constexpr InputPort port_bit(uint16_t mask, uint16_t def, uint32_t type, const char* name = IP_NAME_DEFAULT,
                             uint16_t key = KEYSEL_DEFAULT, uint16_t joy = KEYSEL_DEFAULT) {
  return {.mask = mask, .default_value = def, .type = type, .name = name, .key = key, .joy = joy};
}
constexpr InputPort port_impulse(uint16_t mask, uint16_t def, uint32_t type, int length,
                                 const char* name = IP_NAME_DEFAULT) {
  return port_bit(mask, def, type | IPF_IMPULSE | uint32_t(length & 0xff) << 8, name);
}
constexpr InputPort port_dip_name(uint16_t mask, uint16_t def, const char* name) {
  return {.mask = mask, .default_value = def, .type = IPT_DIP_NAME, .name = name,
          .key = KEYSEL_NONE, .joy = KEYSEL_NONE};
}
constexpr InputPort port_dip_setting(uint16_t value, const char* name) {
  return {.mask = 0, .default_value = value, .type = IPT_DIP_SETTING, .name = name,
          .key = KEYSEL_NONE, .joy = KEYSEL_NONE};
}
constexpr InputPort port_analog(uint16_t mask, uint16_t centre, uint32_t type,
                                uint16_t key = KEYSEL_DEFAULT, uint16_t joy = KEYSEL_DEFAULT) {
  return {.mask = mask, .default_value = centre, .type = type, .name = IP_NAME_DEFAULT, .key = key, .joy = joy};
}
constexpr InputPort port_analog_ext(uint16_t minimum, uint16_t maximum, int sensitivity, int delta,
                                    int clip = 0, uint16_t key = KEYSEL_DEFAULT,
                                    uint16_t joy = KEYSEL_DEFAULT) {
  return {.mask = minimum, .default_value = maximum,
          .type = IPT_ANALOG_EXT | uint32_t(sensitivity & 0xff) << 8 | uint32_t(delta & 0xff) << 16 |
                  uint32_t(clip & 0xff) << 24,
          .name = IP_NAME_DEFAULT, .key = key, .joy = joy};
}

constexpr bool ipt_is_analog(uint32_t type) {
  return (type & IPT_TYPE_MASK) >= IPT_PADDLE_AXIS && (type & IPT_TYPE_MASK) <= IPT_PEDAL_AXIS;
}

// Compile-time check of a driver's table: it begins with PORT_START (or is
// empty), ends with IPT_ROWS_END, every analog row is followed by its
// extension row with a sensitivity above 0, and the row count fits.
template <int N>
consteval bool ports_valid(const InputPort (&rows)[N]) {
  if ((rows[N - 1].type & IPT_TYPE_MASK) != IPT_ROWS_END) return false;
  if (N > 1 && (rows[0].type & IPT_TYPE_MASK) != PORT_START) return false;
  int counted = 0;
  for (int i = 0; i < N - 1; i++) {
    uint32_t t = rows[i].type & IPT_TYPE_MASK;
    if (t == IPT_ROWS_END) return false;
    if (t != PORT_START) counted++;
    if (ipt_is_analog(t)) {
      if ((rows[i + 1].type & IPT_TYPE_MASK) != IPT_ANALOG_EXT) return false;
      if ((rows[i + 1].type & 0xff00) == 0) return false;
    }
    if (t == IPT_ANALOG_EXT && (i == 0 || !ipt_is_analog(rows[i - 1].type))) return false;
  }
  return counted <= MAX_INPUT_ROWS;
}

// One row of the default-input table.
struct DefaultInput {
  uint32_t type;  // with player bits
  const char* name;
  uint16_t key;
  uint16_t joy;
};
inline constexpr int DEFAULT_INPUT_ROWS = 140;  // the end row included
extern DefaultInput (&default_inputs)[DEFAULT_INPUT_ROWS];
// The table as built in, before any layout rewrite or user change.
extern const DefaultInput* const builtin_default_inputs;

// Per frame, from the core.
void inports_update();
void inports_vblank_done();
// Forgets the run-time state (port values, pressed flags, frame counter...):
// a new machine. Every port's analog position is marked for re-initialisation.
void inports_reset();
void inports_mark_analog_init();

// Port reads.
uint16_t inport_read(int port);
int inport0_r(int offset);
int inport1_r(int offset);
int inport2_r(int offset);
int inport3_r(int offset);
int inport4_r(int offset);
int inport5_r(int offset);
int inport6_r(int offset);
int inport7_r(int offset);
int inport8_r(int offset);
int inport9_r(int offset);
int inport10_r(int offset);
int inport11_r(int offset);
int inport12_r(int offset);
int inport13_r(int offset);
int inport14_r(int offset);
int inport15_r(int offset);

void update_analog_port(int port);
void inport_refresh_analog(int port);

// Effective codes and name of a row of Machine->ports.
uint16_t inport_row_key(const InputPort* row);
uint16_t inport_row_joy(const InputPort* row);
const char* inport_row_name(const InputPort* row);
uint16_t inputtype_default_key(uint32_t type);
uint16_t inputtype_default_joy(uint32_t type);

// Input recording and playback go to and come from the run's open files
// (RunOptions.record, RunOptions.playback), after the front end's 32-byte
// header: 16 port values at every update and one value at every read of an
// analog port, big-endian 16 bits each.
