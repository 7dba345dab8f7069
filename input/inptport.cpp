/*
 * Turns host keys, joysticks and mice into the 16-bit port values a machine reads, following the
 * rows of Machine->ports. Lookups of default codes go to a live table that starts as a copy of a
 * constant one. inports_update builds the digital bits; inports_vblank_done then takes back the
 * vertical-blank bits, samples the host's analog devices and moves the analog positions, and
 * inport_read blends such a position into the port's value at the moment of the read. They share
 * the state st, set up on first use. inports_update has to come first, since it finds the analog
 * rows that the later steps work on.
 */
#include "input/inptport.h"

#include <cmath>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/interrupts.h"
#include "input/input.h"

// ---- the default-input table ----

namespace {

constexpr uint16_t NO_KEY = STDKEY_NONE;
constexpr uint16_t NO_JOY = STDJOY_NONE;

// Wraps the array in a struct because a function cannot return a bare array, and the table is made
// by a constexpr function.
struct DefaultInputTable {
  DefaultInput rows[DEFAULT_INPUT_ROWS];
};

constexpr DefaultInputTable make_default_inputs() {
  DefaultInputTable t{};
  int n = 0;
  // Rows land in the order of the calls. That order matters: scan_default returns the first match,
  // and an analog control's second row is found as the one right after its first.
  auto row = [&](uint32_t type, const char* name, uint16_t key, uint16_t joy) { t.rows[n++] = {type, name, key, joy}; };
  // User interface.
  row(UIKEY_CONFIG_MENU, "Config Menu", STDKEY_TAB, NO_JOY);
  row(UIKEY_OSD, "On Screen Display", STDKEY_TILDE, NO_JOY);
  row(UIKEY_PAUSE, "Pause", STDKEY_P, NO_JOY);
  row(UIKEY_RESET, "Reset Game", STDKEY_F3, NO_JOY);
  row(UIKEY_GFX_VIEWER, "Show Gfx", STDKEY_F4, NO_JOY);
  row(UIKEY_SKIP_LESS, "Frameskip Dec", STDKEY_F8, NO_JOY);
  row(UIKEY_SKIP_MORE, "Frameskip Inc", STDKEY_F9, NO_JOY);
  row(UIKEY_THROTTLE, "Throttle", STDKEY_F10, NO_JOY);
  row(UIKEY_FPS, "Show FPS", STDKEY_F11, NO_JOY);
  row(UIKEY_SNAPSHOT, "Save Snapshot", STDKEY_F12, NO_JOY);
  row(UIKEY_CHEAT_TOGGLE, "Toggle Cheat", STDKEY_F5, NO_JOY);
  row(UIKEY_UP, "UI Up", STDKEY_UP, stdjoy_up(1));
  row(UIKEY_DOWN, "UI Down", STDKEY_DOWN, stdjoy_down(1));
  row(UIKEY_LEFT, "UI Left", STDKEY_LEFT, stdjoy_left(1));
  row(UIKEY_RIGHT, "UI Right", STDKEY_RIGHT, stdjoy_right(1));
  row(UIKEY_SELECT, "UI Select", STDKEY_ENTER, stdjoy_button(1, 1));
  row(UIKEY_CANCEL, "UI Cancel", STDKEY_ESC, NO_JOY);
  // Coins, tilt, starts.
  row(IPT_COIN_A, "Coin A", STDKEY_3, NO_JOY);
  row(IPT_COIN_B, "Coin B", STDKEY_4, NO_JOY);
  row(IPT_COIN_C, "Coin C", STDKEY_5, NO_JOY);
  row(IPT_COIN_D, "Coin D", STDKEY_6, NO_JOY);
  row(IPT_TILT_SWITCH, "Tilt", STDKEY_T, NO_JOY);
  row(IPT_START_P1, "1 Player Start", STDKEY_1, NO_JOY);
  row(IPT_START_P2, "2 Players Start", STDKEY_2, NO_JOY);
  row(IPT_START_P3, "3 Players Start", STDKEY_7, NO_JOY);
  row(IPT_START_P4, "4 Players Start", STDKEY_8, NO_JOY);
  // Player 1.
  row(IPT_STICK_UP, "P1 Up", STDKEY_UP, stdjoy_up(1));
  row(IPT_STICK_DOWN, "P1 Down", STDKEY_DOWN, stdjoy_down(1));
  row(IPT_STICK_LEFT, "P1 Left", STDKEY_LEFT, stdjoy_left(1));
  row(IPT_STICK_RIGHT, "P1 Right", STDKEY_RIGHT, stdjoy_right(1));
  constexpr const char* p1_buttons[8] = {"P1 Button 1", "P1 Button 2", "P1 Button 3", "P1 Button 4",
                                         "P1 Button 5", "P1 Button 6", "P1 Button 7", "P1 Button 8"};
  constexpr uint16_t p1_button_keys[8] = {STDKEY_LCONTROL, STDKEY_ALT, STDKEY_SPACE, STDKEY_LSHIFT,
                                          STDKEY_Z, STDKEY_X, STDKEY_C, STDKEY_V};
  // Buttons 7 and 8 get a key only: joystick codes stop at button 6.
  for (int b = 0; b < 8; b++)
    row(IPT_FIRE1 + b, p1_buttons[b], p1_button_keys[b], b < 6 ? stdjoy_button(1, b + 1) : NO_JOY);
  row(IPT_RSTICK_UP, "P1 Right/Up", STDKEY_I, stdjoy_button(1, 2));
  row(IPT_RSTICK_DOWN, "P1 Right/Down", STDKEY_K, stdjoy_button(1, 3));
  row(IPT_RSTICK_LEFT, "P1 Right/Left", STDKEY_J, stdjoy_button(1, 1));
  row(IPT_RSTICK_RIGHT, "P1 Right/Right", STDKEY_L, stdjoy_button(1, 4));
  row(IPT_LSTICK_UP, "P1 Left/Up", STDKEY_E, stdjoy_up(1));
  row(IPT_LSTICK_DOWN, "P1 Left/Down", STDKEY_D, stdjoy_down(1));
  row(IPT_LSTICK_LEFT, "P1 Left/Left", STDKEY_S, stdjoy_left(1));
  row(IPT_LSTICK_RIGHT, "P1 Left/Right", STDKEY_F, stdjoy_right(1));
  // Player 2.
  row(IPT_STICK_UP | IPF_P2, "P2 Up", STDKEY_R, stdjoy_up(2));
  row(IPT_STICK_DOWN | IPF_P2, "P2 Down", STDKEY_F, stdjoy_down(2));
  row(IPT_STICK_LEFT | IPF_P2, "P2 Left", STDKEY_D, stdjoy_left(2));
  row(IPT_STICK_RIGHT | IPF_P2, "P2 Right", STDKEY_G, stdjoy_right(2));
  constexpr const char* p2_buttons[8] = {"P2 Button 1", "P2 Button 2", "P2 Button 3", "P2 Button 4",
                                         "P2 Button 5", "P2 Button 6", "P2 Button 7", "P2 Button 8"};
  constexpr uint16_t p2_button_keys[8] = {STDKEY_A, STDKEY_S, STDKEY_Q, STDKEY_W, NO_KEY, NO_KEY, NO_KEY, NO_KEY};
  for (int b = 0; b < 8; b++)
    row((IPT_FIRE1 + b) | IPF_P2, p2_buttons[b], p2_button_keys[b], b < 6 ? stdjoy_button(2, b + 1) : NO_JOY);
  row(IPT_RSTICK_UP | IPF_P2, "P2 Right/Up", NO_KEY, NO_JOY);
  row(IPT_RSTICK_DOWN | IPF_P2, "P2 Right/Down", NO_KEY, NO_JOY);
  row(IPT_RSTICK_LEFT | IPF_P2, "P2 Right/Left", NO_KEY, NO_JOY);
  row(IPT_RSTICK_RIGHT | IPF_P2, "P2 Right/Right", NO_KEY, NO_JOY);
  row(IPT_LSTICK_UP | IPF_P2, "P2 Left/Up", NO_KEY, NO_JOY);
  row(IPT_LSTICK_DOWN | IPF_P2, "P2 Left/Down", NO_KEY, NO_JOY);
  row(IPT_LSTICK_LEFT | IPF_P2, "P2 Left/Left", NO_KEY, NO_JOY);
  row(IPT_LSTICK_RIGHT | IPF_P2, "P2 Left/Right", NO_KEY, NO_JOY);
  // Players 3 and 4.
  row(IPT_STICK_UP | IPF_P3, "P3 Up", STDKEY_I, stdjoy_up(3));
  row(IPT_STICK_DOWN | IPF_P3, "P3 Down", STDKEY_K, stdjoy_down(3));
  row(IPT_STICK_LEFT | IPF_P3, "P3 Left", STDKEY_J, stdjoy_left(3));
  row(IPT_STICK_RIGHT | IPF_P3, "P3 Right", STDKEY_L, stdjoy_right(3));
  row(IPT_FIRE1 | IPF_P3, "P3 Button 1", STDKEY_RCONTROL, stdjoy_button(3, 1));
  row(IPT_FIRE2 | IPF_P3, "P3 Button 2", STDKEY_RSHIFT, stdjoy_button(3, 2));
  row(IPT_FIRE3 | IPF_P3, "P3 Button 3", STDKEY_ENTER, stdjoy_button(3, 3));
  row(IPT_FIRE4 | IPF_P3, "P3 Button 4", NO_KEY, stdjoy_button(3, 4));
  row(IPT_STICK_UP | IPF_P4, "P4 Up", NO_KEY, stdjoy_up(4));
  row(IPT_STICK_DOWN | IPF_P4, "P4 Down", NO_KEY, stdjoy_down(4));
  row(IPT_STICK_LEFT | IPF_P4, "P4 Left", NO_KEY, stdjoy_left(4));
  row(IPT_STICK_RIGHT | IPF_P4, "P4 Right", NO_KEY, stdjoy_right(4));
  row(IPT_FIRE1 | IPF_P4, "P4 Button 1", NO_KEY, stdjoy_button(4, 1));
  row(IPT_FIRE2 | IPF_P4, "P4 Button 2", NO_KEY, stdjoy_button(4, 2));
  row(IPT_FIRE3 | IPF_P4, "P4 Button 3", NO_KEY, stdjoy_button(4, 3));
  row(IPT_FIRE4 | IPF_P4, "P4 Button 4", NO_KEY, stdjoy_button(4, 4));
  // Pedals, each followed by its auto-release row.
  constexpr uint32_t player_bits[4] = {IPF_P1, IPF_P2, IPF_P3, IPF_P4};
  constexpr const char* pedals[4][2] = {{"Pedal 1", "P1 Auto Release <Y/N>"}, {"Pedal 2", "P2 Auto Release <Y/N>"},
                                        {"Pedal 3", "P3 Auto Release <Y/N>"}, {"Pedal 4", "P4 Auto Release <Y/N>"}};
  constexpr uint16_t pedal_keys[4] = {STDKEY_LCONTROL, STDKEY_A, STDKEY_RCONTROL, NO_KEY};
  for (int p = 0; p < 4; p++) {
    row(IPT_PEDAL_AXIS | player_bits[p], pedals[p][0], pedal_keys[p], stdjoy_button(p + 1, 1));
    // The key here is a setting, not a key to hold: update_analog_port compares the pedal's second
    // code with STDKEY_Y to decide whether the pedal falls back by itself.
    row(IPT_AUTO_RELEASE | player_bits[p], pedals[p][1], STDKEY_Y, NO_JOY);
  }
  // Analog controls, each followed by its increasing row of the same name.
  struct Analog {
    uint32_t type;
    const char* names[4];
    bool vertical;
  };
  constexpr Analog analogs[6] = {
      {IPT_PADDLE_AXIS, {"Paddle", "Paddle 2", "Paddle 3", "Paddle 4"}, false},
      {IPT_DIAL_AXIS, {"Dial", "Dial 2", "Dial 3", "Dial 4"}, false},
      {IPT_TRACK_X, {"Track X", "Track X 2", "Track X 3", "Track X 4"}, false},
      {IPT_ADSTICK_X, {"AD Stick X", "AD Stick X 2", "AD Stick X 3", "AD Stick X 4"}, false},
      {IPT_TRACK_Y, {"Track Y", "Track Y 2", "Track Y 3", "Track Y 4"}, true},
      {IPT_ADSTICK_Y, {"AD Stick Y", "AD Stick Y 2", "AD Stick Y 3", "AD Stick Y 4"}, true},
  };
  constexpr uint16_t x_keys[4][2] = {{STDKEY_LEFT, STDKEY_RIGHT}, {STDKEY_D, STDKEY_G}, {STDKEY_J, STDKEY_L},
                                     {NO_KEY, NO_KEY}};
  constexpr uint16_t y_keys[4][2] = {{STDKEY_UP, STDKEY_DOWN}, {STDKEY_R, STDKEY_F}, {STDKEY_I, STDKEY_K},
                                     {NO_KEY, NO_KEY}};
  for (const Analog& a : analogs)
    for (int p = 0; p < 4; p++) {
      // For vertical controls up is the decreasing direction and down the increasing one; for the
      // others it is left and right.
      const uint16_t* k = a.vertical ? y_keys[p] : x_keys[p];
      uint16_t dec_joy = a.vertical ? stdjoy_up(p + 1) : stdjoy_left(p + 1);
      uint16_t inc_joy = a.vertical ? stdjoy_down(p + 1) : stdjoy_right(p + 1);
      row(a.type | player_bits[p], a.names[p], k[0], dec_joy);
      // Has to stay directly behind the decreasing row: effective_code and inport_row_name find
      // the defaults of an IPT_ANALOG_EXT row by adding one to the index of the control's own row.
      row((a.type + IPT_ANALOG_INC_OFFSET) | player_bits[p], a.names[p], k[1], inc_joy);
    }
  row(IPT_OTHER, "UNKNOWN", KEYSEL_NONE, KEYSEL_NONE);
  // The end row is also what a lookup returns for a type it doesn't find, so such a type gets code
  // 0, which code_usable rejects, and a null name.
  row(IPT_ROWS_END, nullptr, 0, 0);
  // The table is built at compile time, where reaching a throw is an error, so adding or dropping
  // a row without adjusting DEFAULT_INPUT_ROWS stops the build.
  if (n != DEFAULT_INPUT_ROWS) throw "default-input table size";
  return t;
}

constexpr DefaultInputTable builtin_table = make_default_inputs();
static_assert(builtin_table.rows[DEFAULT_INPUT_ROWS - 2].type == IPT_OTHER);
// The live table is constant-initialised: it is valid before any code runs.
DefaultInputTable live_table = builtin_table;

}  // namespace

const DefaultInput* const builtin_default_inputs = builtin_table.rows;
// A reference to the whole array, so that its size stays part of the type. Codes changed through
// it take effect at the next lookup, while builtin_default_inputs keeps the original ones.
DefaultInput (&default_inputs)[DEFAULT_INPUT_ROWS] = live_table.rows;

namespace {

// ---- run-time state ----

struct PortState {
  uint16_t value[MAX_INPUT_PORTS];
  // Bits that inports_update flipped for IPT_VBLANK rows, kept so that inports_vblank_done can
  // flip the same ones back.
  uint16_t vblank_bits[MAX_INPUT_PORTS];
  int analog_row[MAX_INPUT_PORTS];  // index into Machine->ports, -1 none
  // Positions are kept in units before sensitivity: the port shows position * sensitivity / 100.
  // At 50 %, a stored 256 reads as 128. The previous position is the start of the blend in
  // inport_refresh_analog.
  int analog_current[MAX_INPUT_PORTS], analog_previous[MAX_INPUT_PORTS];
  bool analog_init[MAX_INPUT_PORTS];
  // Whether the row counted as held at the last update; a press is new only when this is 0.
  // Indexed by PortSpan::state plus the row's offset in its port.
  uint8_t pressed[MAX_INPUT_ROWS];
  // Updates for which an impulse row still has to flip its bits.
  uint8_t impulse[MAX_INPUT_ROWS];
  // The frame number at which the direction went down, 0 while it is up.
  int dir_start[4][3][4];  // player, stick (main, right, left), direction (up, down, left, right)
  int frame;
  int mouse_x[4], mouse_y[4];
  int joy_x[4], joy_y[4], joy_prev_x[4], joy_prev_y[4];
};
PortState st;
bool st_ready = false;

void reset_state() {
  st = PortState{};
  for (int p = 0; p < MAX_INPUT_PORTS; p++) {
    st.analog_row[p] = -1;
    st.analog_init[p] = true;
  }
  // Counting starts at 1 because 0 in dir_start means that the direction is not held.
  st.frame = 1;
  st_ready = true;
}

uint32_t row_type(const InputPort& r) { return r.type & IPT_TYPE_MASK; }

bool code_usable(uint16_t code) { return code != 0 && code != KEYSEL_NONE; }
bool key_down(uint16_t code) { return code_usable(code) && key_is_down(code); }
bool joy_down(uint16_t code) { return code_usable(code) && joy_is_down(code); }

// Gives the index of the end row when no row has the type, so the result can be used as an index
// without a check.
int scan_default(uint32_t type) {
  int i = 0;
  while (default_inputs[i].type != IPT_ROWS_END && default_inputs[i].type != type) i++;
  return i;
}

// Each frame looks up every port row's default: the row of each plain type
// with its player bits (the type in bits 0-7, the player in bits 8-9), as the
// scan finds it in the built-in table. The live table's rows only ever change
// their codes, so the row found here is the one the scan would find there; a
// type without a row, or a row whose type differs, falls back to the scan.
constexpr int DEFAULT_SLOTS = 1024;
constexpr int default_slot(uint32_t type) {
  // Any flag besides type and player has no slot. Otherwise type 5 of the second player (1 in bits
  // 16-17) becomes 5 | 0x100, slot 261.
  if (type & ~(IPT_TYPE_MASK | IPF_PLAYER_MASK)) return -1;
  return int((type & IPT_TYPE_MASK) | (type & IPF_PLAYER_MASK) >> 8);
}
struct DefaultIndex {
  uint8_t row[DEFAULT_SLOTS];
};
constexpr DefaultIndex make_default_index() {
  DefaultIndex x{};
  const DefaultInput* rows = builtin_table.rows;
  int end = 0;
  while (rows[end].type != IPT_ROWS_END) end++;
  // Slots without a row point at the end row, whose type then fails the comparison in
  // find_default.
  for (uint8_t& r : x.row) r = uint8_t(end);
  // Runs backwards so that of two rows with the same type the earlier one is written last and
  // wins, as it does in the scan.
  for (int i = end - 1; i >= 0; i--)
    if (default_slot(rows[i].type) >= 0) x.row[default_slot(rows[i].type)] = uint8_t(i);
  return x;
}
// Row indices are stored in a byte, so 255 is the highest that fits.
static_assert(DEFAULT_INPUT_ROWS <= 256);
constexpr DefaultIndex default_index = make_default_index();

int find_default(uint32_t type) {
  const int slot = default_slot(type);
  if (slot < 0) return scan_default(type);
  const int i = default_index.row[slot];
  return default_inputs[i].type == type ? i : scan_default(type);
}

// The effective key or joystick code of a row (the rule is the same for both).
uint16_t effective_code(const InputPort* row, uint16_t InputPort::*field, uint16_t DefaultInput::*dfield) {
  const InputPort* base = Machine ? Machine->ports : nullptr;
  const InputPort* r = row;
  while (r->*field == KEYSEL_AS_ABOVE && base && r > base) r--;
  // Still "as above" after the walk means that the first row was reached or there is no machine to
  // walk in: nothing is left to inherit from.
  if (r->*field == KEYSEL_AS_ABOVE) return KEYSEL_NONE;
  bool ext = row_type(*r) == IPT_ANALOG_EXT;
  // An extension row keeps settings in its own type field, so the flags and the player come from
  // the control in the row before it.
  uint32_t type = ext && base && r > base ? r[-1].type : r->type;
  // These tests come before the row's own code is looked at, so a disabled row, or a cheat row
  // with cheats off, stays dead even if it has a key of its own.
  if (type & IPF_DISABLED) return KEYSEL_NONE;
  if (type & IPF_CHEAT_ONLY && !run_options.cheat) return KEYSEL_NONE;
  if (r->*field != KEYSEL_DEFAULT) return r->*field;
  int d = find_default((type & IPT_TYPE_MASK) | (type & IPF_PLAYER_MASK));
  // Steps to the increasing (or auto-release) row behind the control's own. The test keeps a type
  // that wasn't found from stepping past the end of the table.
  if (ext && default_inputs[d].type != IPT_ROWS_END) d++;
  return default_inputs[d].*dfield;
}

// The sensitivity of an analog control (its extension row); 0 would divide
// by zero, so such a row counts as 100 %.
int sensitivity_of(const InputPort& ext) {
  int s = int(ext.type >> 8 & 0xff);
  return s ? s : 100;
}

// One recorded value: both bytes must arrive, or the live value stays.
bool read16(OsdFile* f, uint16_t* v) {
  uint8_t b[2];
  if (osd_fgetbytes(f, b, 2) != 2) return false;
  *v = uint16_t(b[0] << 8 | b[1]);
  return true;
}
void write16(OsdFile* f, uint16_t v) {
  // High byte first, the order in which read16 puts the value together again.
  const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  osd_fputbytes(f, b, 2);
}

// Rows of one port: [begin, end) in Machine->ports, and the per-row state
// index of its first row (PORT_START rows have no state).
struct PortSpan {
  int begin, end, state;
};

// The table begins with PORT_START (checked by the caller).
int port_spans(const InputPort* ports, PortSpan* spans) {
  int n = 0, state = 0, i = 0;
  while (row_type(ports[i]) == PORT_START) {
    // Steps over the PORT_START row itself. If it is row 0 and five rows follow, the first span is
    // [1, 6) with state 0, and the next port begins at row 7 with state 5.
    int begin = ++i;
    while (row_type(ports[i]) != IPT_ROWS_END && row_type(ports[i]) != PORT_START) i++;
    if (n < MAX_INPUT_PORTS) spans[n++] = {begin, i, state};  // ports past the 16th are ignored
    // Counts rows of kinds that are not polled too, so that a row's state index is simply the
    // span's state plus its offset.
    state += i - begin;
  }
  return n;
}

// Notes for each stick direction since when it has been held. It covers the rows of all spans
// before update_port looks at the first, because the directions of one stick may lie in different
// ports.
void direction_pass(const InputPort* ports, const PortSpan* spans, int nports) {
  for (int p = 0; p < nports; p++)
    for (int i = spans[p].begin; i < spans[p].end; i++) {
      uint32_t t = row_type(ports[i]);
      if (t < IPT_STICK_UP || t > IPT_LSTICK_RIGHT) continue;
      uint16_t key = inport_row_key(&ports[i]), joy = inport_row_joy(&ports[i]);
      // An unbound row says nothing about the stick and must not clear a start time that another
      // row of the same direction has set.
      if (!code_usable(key) && !code_usable(joy)) continue;
      // The types run in groups of four, one group per stick: offset 6 from IPT_STICK_UP is stick
      // 1, direction 2, that is left on the right stick.
      int stick = int(t - IPT_STICK_UP) / 4, dir = int(t - IPT_STICK_UP) % 4;
      int player = int(ports[i].type >> 16 & 3);
      int& start = st.dir_start[player][stick][dir];
      if (key_down(key) || joy_down(joy)) {
        // Only the first frame of a hold is stored, so the number tells which of two held
        // directions is newer.
        if (start == 0) start = st.frame;
      } else {
        start = 0;
      }
    }
  st.frame++;
}

// Whether a stick direction that is down may drive its bits.
bool direction_applies(uint32_t type) {
  int t = int((type & IPT_TYPE_MASK) - IPT_STICK_UP);
  int stick = t / 4, dir = t % 4, player = int(type >> 16 & 3);
  const int* starts = st.dir_start[player][stick];
  // Directions pair up as 0/1 and 2/3, so flipping the lowest bit gives the opposite one. With
  // both held, neither drives its bits.
  if (starts[dir ^ 1]) return false;  // up against down, left against right
  if (!(type & IPF_4WAY)) return true;
  // On a 4-way stick only the direction pressed last counts: up held since frame 10 gives way to
  // right pressed at frame 15 and comes back when right is let go. If two went down in the same
  // frame, the one with the lower index wins.
  int newest = 0;
  for (int d = 1; d < 4; d++)
    if (starts[d] > starts[newest]) newest = d;
  return newest == dir;
}

bool warned_rows = false;

void update_port(InputPort* ports, const PortSpan& span, int port) {
  // Two passes over the rows: the first lays down the resting level of all bits, the second flips
  // the bits of active inputs. Flipping serves both polarities: mask 0x01 resting at 1 reads 0
  // when pressed, resting at 0 it reads 1.
  uint16_t& value = st.value[port];
  for (int i = span.begin; i < span.end; i++) {
    uint32_t t = row_type(ports[i]);
    // The mask and default_value of an extension row are the limits of an analog control, not port
    // bits, and would spoil the value here.
    if (t == IPT_DIP_SETTING || t == IPT_ANALOG_EXT) continue;
    value = uint16_t((value & ~ports[i].mask) | (ports[i].default_value & ports[i].mask));
  }
  for (int i = span.begin; i < span.end; i++) {
    InputPort& r = ports[i];
    uint32_t t = row_type(r);
    int s = span.state + (i - span.begin);
    if (t == IPT_DIP_SETTING || t == IPT_ANALOG_EXT) continue;
    if (t == IPT_VBLANK) {
      value ^= r.mask;
      st.vblank_bits[port] ^= r.mask;
      if (Machine && Machine->setup && Machine->setup->vblank_duration == 0)
        logerror("Warning: you are using IPT_VBLANK with vblank_duration = 0. You need to increase "
                 "vblank_duration for IPT_VBLANK to work.\n");
      continue;
    }
    if (ipt_is_analog(t)) {
      if (i + 1 >= span.end || row_type(ports[i + 1]) != IPT_ANALOG_EXT) continue;  // no settings row: inert
      // One entry per port, so a later analog row in the same port takes the place of an earlier
      // one.
      st.analog_row[port] = i;
      if (st.analog_init[port]) {
        st.analog_init[port] = false;
        int sens = sensitivity_of(ports[i + 1]);
        // Puts the control at rest: a default of 128 at sensitivity 50 is stored as 256. Setting
        // both positions alike keeps the first read from blending in from an old one.
        st.analog_current[port] = st.analog_previous[port] = r.default_value * 100 / sens;
      }
      continue;
    }
    if (s >= MAX_INPUT_ROWS) {  // past the per-row state: such rows are not polled
      if (!warned_rows) logerror("Too many input port rows (more than %d)\n", MAX_INPUT_ROWS);
      warned_rows = true;
      continue;
    }
    bool down = key_down(inport_row_key(&r)) || joy_down(inport_row_joy(&r));
    if (down) {
      // Reset, impulse and latch act on the press itself and not again while the input is held.
      bool fresh = !st.pressed[s];
      if (r.type & IPF_RESET_CPU && fresh) cpu_drive_reset_line(0, LINE_STATE_PULSE);
      if (r.type & IPF_IMPULSE) {
        if ((r.type & IPF_IMPULSE_LENGTH) == 0)
          logerror("error in input port definition: IPF_IMPULSE with length = 0\n");
        // Only loads the counter; the flipping is done below, after the branch for released
        // inputs, so that the pulse runs on when the key is let go early.
        if (fresh) st.impulse[s] = uint8_t(r.type >> 8);
      } else if (r.type & IPF_LATCH) {
        if (fresh) {
          r.default_value ^= r.mask;  // the latch state lives in the row and is saved with it
          // The first pass has already used the old default_value, so this update needs its own
          // flip; later ones get the new level from the first pass.
          value ^= r.mask;
        }
      } else if (t >= IPT_STICK_UP && t <= IPT_LSTICK_RIGHT) {
        if (direction_applies(r.type)) value ^= r.mask;
      } else {
        value ^= r.mask;
      }
      st.pressed[s] = 1;
    } else {
      st.pressed[s] = 0;
    }
    if (r.type & IPF_IMPULSE && st.impulse[s] > 0) {
      st.impulse[s]--;
      // Keeps the row counted as held while the pulse runs, so a second press during it does not
      // restart it. With length 3, the bits are flipped in the update of the press and in the two
      // after it.
      st.pressed[s] = 1;
      value ^= r.mask;
    }
  }
}

}  // namespace

void inports_reset() {
  reset_state();
  // Lets the message about too many rows be logged once more after a reset.
  warned_rows = false;
}

// Makes the next inports_update put the analog controls back to their default positions, leaving
// the other input state alone.
void inports_mark_analog_init() {
  if (!st_ready) reset_state();
  for (bool& f : st.analog_init) f = true;
}

uint16_t inport_row_key(const InputPort* row) { return effective_code(row, &InputPort::key, &DefaultInput::key); }
uint16_t inport_row_joy(const InputPort* row) { return effective_code(row, &InputPort::joy, &DefaultInput::joy); }

const char* inport_row_name(const InputPort* row) {
  if (row->name != IP_NAME_DEFAULT) return row->name;
  const InputPort* base = Machine ? Machine->ports : nullptr;
  bool ext = row_type(*row) == IPT_ANALOG_EXT;
  // Follows the same path as effective_code: an extension row borrows the type of the control
  // above it and takes the name of the table row after that control's.
  uint32_t type = ext && base && row > base ? row[-1].type : row->type;
  int d = find_default((type & IPT_TYPE_MASK) | (type & IPF_PLAYER_MASK));
  if (ext && default_inputs[d].type != IPT_ROWS_END) d++;
  return default_inputs[d].name;
}

// The type is looked up as given: it should hold only the type and player bits, since with other
// flags it has to match a table row exactly or ends at the end row, giving code 0.
uint16_t inputtype_default_key(uint32_t type) { return default_inputs[find_default(type)].key; }
uint16_t inputtype_default_joy(uint32_t type) { return default_inputs[find_default(type)].joy; }

void inports_update() {
  if (!st_ready) reset_state();
  // Ports that the machine does not define read as 0, and the analog rows are found afresh at each
  // update.
  for (int p = 0; p < MAX_INPUT_PORTS; p++) {
    st.value[p] = 0;
    st.vblank_bits[p] = 0;
    st.analog_row[p] = -1;
  }
  InputPort* ports = Machine ? Machine->ports : nullptr;
  // Returns before playback and recording, so without ports no data is taken from or added to
  // either file.
  if (!ports || row_type(ports[0]) == IPT_ROWS_END) return;
  if (row_type(ports[0]) != PORT_START) {
    logerror("Error in InputPort definition: expecting PORT_START\n");
    return;
  }
  PortSpan spans[MAX_INPUT_PORTS];
  int nports = port_spans(ports, spans);
  direction_pass(ports, spans, nports);
  for (int p = 0; p < nports; p++) update_port(ports, spans[p], p);

  // Comes after the live update so that recorded values replace it. All entries are read, defined
  // or not, which keeps the block in the file the same size for any machine.
  if (run_options.playback)
    for (uint16_t& v : st.value) {
      uint16_t recorded;
      if (read16(run_options.playback, &recorded)) v = recorded;
    }
  // Runs after playback, so a recording made during a playback holds the values the machine really
  // sees.
  if (run_options.record)
    for (uint16_t v : st.value) write16(run_options.record, v);
}

void inports_vblank_done() {
  if (!st_ready) reset_state();
  for (int p = 0; p < MAX_INPUT_PORTS; p++)
    if (st.vblank_bits[p]) {
      st.value[p] ^= st.vblank_bits[p];
      // Cleared so that a second call before the next update does not flip the bits in again.
      st.vblank_bits[p] = 0;
    }
  InputHost& host = input_host();
  host.sample_joysticks();
  for (int player = 0; player < 4; player++) {
    // The old position is kept because update_analog_port needs to notice the frame in which a
    // stick returns to zero.
    st.joy_prev_x[player] = st.joy_x[player];
    st.joy_prev_y[player] = st.joy_y[player];
    host.analog_position(player, &st.joy_x[player], &st.joy_y[player]);
    host.mouse_delta(player, &st.mouse_x[player], &st.mouse_y[player]);
  }
  for (int p = 0; p < MAX_INPUT_PORTS; p++)
    if (st.analog_row[p] >= 0) update_analog_port(p);
}

// Moves one control by a frame's worth of mouse, key and joystick input. It does not touch the
// port value; inport_refresh_analog does that when the port is read.
void update_analog_port(int port) {
  if (port < 0 || port >= MAX_INPUT_PORTS || st.analog_row[port] < 0 || !Machine || !Machine->ports) return;
  const InputPort& R = Machine->ports[st.analog_row[port]];
  // The next row is sure to be the extension: update_port sets analog_row only if an
  // IPT_ANALOG_EXT row follows within the same port.
  const InputPort& E = (&R)[1];
  if (R.type & IPF_CHEAT_ONLY && !run_options.cheat) return;
  int sens = sensitivity_of(E);
  // The extension's type field packs the settings: sensitivity in bits 8-15, the step per frame
  // for keys in bits 16-23, the limit on movement in bits 24-31.
  int delta = int(E.type >> 16 & 0xff);
  int clip = int(E.type >> 24 & 0xff);
  int minimum = E.mask, maximum = E.default_value;
  // A minimum above the maximum stands for a negative number: 0x80 to 0x7f in an 8-bit port
  // becomes -128 to 127.
  if (minimum > maximum) minimum -= R.mask <= 0xff ? 256 : 65536;
  int centre = R.default_value * 100 / sens;
  uint16_t dec_key = inport_row_key(&R), dec_joy = inport_row_joy(&R);
  uint16_t inc_key = inport_row_key(&E), inc_joy = inport_row_joy(&E);

  bool vertical = false, bounded = false, stick = false;
  switch (row_type(R)) {
    case IPT_PADDLE_AXIS: bounded = true; break;
    case IPT_DIAL_AXIS:
    case IPT_TRACK_X: break;
    case IPT_TRACK_Y: vertical = true; break;
    case IPT_ADSTICK_X: bounded = stick = true; break;
    case IPT_ADSTICK_Y: vertical = bounded = stick = true; break;
    case IPT_PEDAL_AXIS: vertical = bounded = true; break;
    default: logerror("Oops, polling non analog device in update_analog_port()????\n"); break;
  }
  int player = int(R.type >> 16 & 3);
  int& current = st.analog_current[port];
  st.analog_previous[port] = current;

  // Goes back to the default before this frame's movement is added, so the control shows only that
  // movement. Sensitivity 50, default 128, position 300: it reads 150, 22 too high, which is 44
  // stored units, leaving 256. Sticks return in their own way below.
  if (R.type & IPF_CENTER && !stick) current -= (current * sens / 100 - R.default_value) * 100 / sens;

  int move = vertical ? st.mouse_y[player] : st.mouse_x[player];
  if (key_down(dec_key)) move -= delta;
  if (joy_down(dec_joy)) move -= delta;
  if (row_type(R) == IPT_PEDAL_AXIS) {
    // Works because of the sign change that follows. With a step of 10, the pressed pedal gives
    // -10 and so rises by 10; released with auto-release on, it gets 10 and so falls by 10;
    // without auto-release it stays where it is.
    if (move == 0 && inc_key == STDKEY_Y) move = delta;  // "Auto Release" set to Y
    move = -move;
  } else {
    if (key_down(inc_key)) move += delta;
    if (joy_down(inc_joy)) move += delta;
  }
  // The limit is in port units, the movement in stored ones. At sensitivity 50 and limit 10, a
  // movement of 40 would show as 20 and is cut to 20 stored units. A limit of 0 means none.
  if (clip > 0) {
    if (move * sens / 100 < -clip) move = -clip * 100 / sens;
    else if (move * sens / 100 > clip) move = clip * 100 / sens;
  }
  if (R.type & IPF_REVERSE) move = -move;

  if (stick) {
    // With no input a centring stick creeps back towards its default: at sensitivity 50 by 2
    // stored units a frame, one step of the port.
    if (move == 0 && R.type & IPF_CENTER) {
      if (current > centre) move = -100 / sens;
      else if (current < centre) move = 100 / sens;
    }
    int p = vertical ? st.joy_y[player] : st.joy_x[player];
    int prev = vertical ? st.joy_prev_y[player] : st.joy_prev_x[player];
    // A deflected host stick sets the position outright and overrides keys and mouse. The test of
    // the previous position adds the one frame after release, in which a zero deflection puts the
    // control exactly at its default.
    if (p != 0 || prev != 0) {
      move = 0;
      // The movement that was reversed above has just been dropped, so the stick's own value needs
      // reversing here.
      if (R.type & IPF_REVERSE) p = -p;
      double scale = R.mask > 0xff ? 32768.0 : 128.0;
      // Sensitivity bends the response: 100 is linear, 50 squares it. Half deflection (64 of 128)
      // then gives a quarter of the way: from default 128 towards maximum 255 that is 159.75,
      // stored as 319 and read as 159.
      double exponent = 100.0 / sens;
      double target = p > 0 ? std::pow(p / scale, exponent) * (maximum - R.default_value)
                            : std::pow(-p / scale, exponent) * (minimum - R.default_value);
      current = int((target + R.default_value) * 100 / sens);
    }
  }
  current += move;
  // Dials and trackballs are not held to the limits; their position runs on and wraps when the
  // port's mask cuts it, 260 reading as 4 under mask 0xff.
  if (bounded) {
    if (current * sens / 100 < minimum) current = minimum * 100 / sens;
    if (current * sens / 100 > maximum) current = maximum * 100 / sens;
  }
}

void inport_refresh_analog(int port) {
  if (port < 0 || port >= MAX_INPUT_PORTS || st.analog_row[port] < 0 || !Machine || !Machine->ports) return;
  const InputPort& R = Machine->ports[st.analog_row[port]];
  int sens = sensitivity_of((&R)[1]);
  int previous = st.analog_previous[port];
  // The control moves once per frame but may be read several times within it, so the read gets a
  // point between the previous and the current position.
  int position = previous + cpu_scale_by_frame_position(st.analog_current[port] - previous);
  uint16_t& value = st.value[port];
  value = uint16_t((value & ~R.mask) | (R.mask & (position * sens / 100)));
  // Each read of an analog port takes one more value from the playback file, and each adds one to
  // a recording. Playback therefore matches only if the machine reads its analog ports in the same
  // order and number as when recording.
  if (run_options.playback) {
    uint16_t recorded;
    if (read16(run_options.playback, &recorded)) value = recorded;
  }
  if (run_options.record) write16(run_options.record, value);
}

uint16_t inport_read(int port) {
  if (port < 0 || port >= MAX_INPUT_PORTS) return 0;
  if (!st_ready) reset_state();
  // Only ports with an analog row are worked out on reading; the others return what the last
  // update or vertical blank left.
  if (st.analog_row[port] >= 0) inport_refresh_analog(port);
  return st.value[port];
}

// Read handlers with a fixed port each; the argument is ignored.
int inport0_r(int) { return inport_read(0); }
int inport1_r(int) { return inport_read(1); }
int inport2_r(int) { return inport_read(2); }
int inport3_r(int) { return inport_read(3); }
int inport4_r(int) { return inport_read(4); }
int inport5_r(int) { return inport_read(5); }
int inport6_r(int) { return inport_read(6); }
int inport7_r(int) { return inport_read(7); }
int inport8_r(int) { return inport_read(8); }
int inport9_r(int) { return inport_read(9); }
int inport10_r(int) { return inport_read(10); }
int inport11_r(int) { return inport_read(11); }
int inport12_r(int) { return inport_read(12); }
int inport13_r(int) { return inport_read(13); }
int inport14_r(int) { return inport_read(14); }
int inport15_r(int) { return inport_read(15); }
