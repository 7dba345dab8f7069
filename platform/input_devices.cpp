/*
 * Turns SDL keyboard and mouse events and joystick readings into the raw key and joystick codes
 * the emulator queries. input_open_devices registers an event watch that records keys and mouse in
 * `dev`, and the osd_ functions answer from that state. Joysticks are read through a
 * JoystickDriver instead: each device is laid out as numbered sticks and buttons, and plain ones
 * are scaled by a calibration kept in the configuration file. The joystick code table describes
 * the devices present, so it is rebuilt whenever input is opened or closed.
 */
#include "platform/input_devices.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/errorlog.h"
#include "core/host/options.h"
#include "input/inptport.h"
#include "platform/config_file.h"
#include "platform/keycodes.h"

namespace {

// ---- the key list: fixed, 105 rows; standard codes follow the row order ----

constexpr KeyCodeRow K(const char* name, int code, int std) { return {name, uint16_t(code), uint16_t(std)}; }

// A row with a null name ends the table. The Windows and menu keys have no standard code of their
// own and carry STDKEY_OTHER.
const KeyCodeRow key_table[] = {
    K("A", KEY_A, STDKEY_A), K("B", KEY_B, STDKEY_B), K("C", KEY_C, STDKEY_C), K("D", KEY_D, STDKEY_D),
    K("E", KEY_E, STDKEY_E), K("F", KEY_F, STDKEY_F), K("G", KEY_G, STDKEY_G), K("H", KEY_H, STDKEY_H),
    K("I", KEY_I, STDKEY_I), K("J", KEY_J, STDKEY_J), K("K", KEY_K, STDKEY_K), K("L", KEY_L, STDKEY_L),
    K("M", KEY_M, STDKEY_M), K("N", KEY_N, STDKEY_N), K("O", KEY_O, STDKEY_O), K("P", KEY_P, STDKEY_P),
    K("Q", KEY_Q, STDKEY_Q), K("R", KEY_R, STDKEY_R), K("S", KEY_S, STDKEY_S), K("T", KEY_T, STDKEY_T),
    K("U", KEY_U, STDKEY_U), K("V", KEY_V, STDKEY_V), K("W", KEY_W, STDKEY_W), K("X", KEY_X, STDKEY_X),
    K("Y", KEY_Y, STDKEY_Y), K("Z", KEY_Z, STDKEY_Z),
    K("0", KEY_0, STDKEY_0), K("1", KEY_1, STDKEY_1), K("2", KEY_2, STDKEY_2), K("3", KEY_3, STDKEY_3),
    K("4", KEY_4, STDKEY_4), K("5", KEY_5, STDKEY_5), K("6", KEY_6, STDKEY_6), K("7", KEY_7, STDKEY_7),
    K("8", KEY_8, STDKEY_8), K("9", KEY_9, STDKEY_9),
    K("0 PAD", KEY_0_PAD, STDKEY_0_PAD), K("1 PAD", KEY_1_PAD, STDKEY_1_PAD),
    K("2 PAD", KEY_2_PAD, STDKEY_2_PAD), K("3 PAD", KEY_3_PAD, STDKEY_3_PAD),
    K("4 PAD", KEY_4_PAD, STDKEY_4_PAD), K("5 PAD", KEY_5_PAD, STDKEY_5_PAD),
    K("6 PAD", KEY_6_PAD, STDKEY_6_PAD), K("7 PAD", KEY_7_PAD, STDKEY_7_PAD),
    K("8 PAD", KEY_8_PAD, STDKEY_8_PAD), K("9 PAD", KEY_9_PAD, STDKEY_9_PAD),
    K("F1", KEY_F1, STDKEY_F1), K("F2", KEY_F2, STDKEY_F2), K("F3", KEY_F3, STDKEY_F3),
    K("F4", KEY_F4, STDKEY_F4), K("F5", KEY_F5, STDKEY_F5), K("F6", KEY_F6, STDKEY_F6),
    K("F7", KEY_F7, STDKEY_F7), K("F8", KEY_F8, STDKEY_F8), K("F9", KEY_F9, STDKEY_F9),
    K("F10", KEY_F10, STDKEY_F10), K("F11", KEY_F11, STDKEY_F11), K("F12", KEY_F12, STDKEY_F12),
    K("ESC", KEY_ESC, STDKEY_ESC), K("~", KEY_TILDE, STDKEY_TILDE), K("-", KEY_MINUS, STDKEY_MINUS),
    K("=", KEY_EQUALS, STDKEY_EQUALS), K("BKSPACE", KEY_BACKSPACE, STDKEY_BACKSPACE),
    K("TAB", KEY_TAB, STDKEY_TAB), K("[", KEY_OPENBRACE, STDKEY_OPENBRACE),
    K("]", KEY_CLOSEBRACE, STDKEY_CLOSEBRACE), K("ENTER", KEY_ENTER, STDKEY_ENTER),
    K(";", KEY_COLON, STDKEY_COLON), K(":", KEY_QUOTE, STDKEY_QUOTE),
    K("\\", KEY_BACKSLASH, STDKEY_BACKSLASH), K("<", KEY_BACKSLASH2, STDKEY_BACKSLASH2),
    K(",", KEY_COMMA, STDKEY_COMMA), K(".", KEY_STOP, STDKEY_STOP), K("/", KEY_SLASH, STDKEY_SLASH),
    K("SPACE", KEY_SPACE, STDKEY_SPACE), K("INS", KEY_INSERT, STDKEY_INSERT),
    K("DEL", KEY_DEL, STDKEY_DEL), K("HOME", KEY_HOME, STDKEY_HOME), K("END", KEY_END, STDKEY_END),
    K("PGUP", KEY_PGUP, STDKEY_PGUP), K("PGDN", KEY_PGDN, STDKEY_PGDN),
    K("LEFT", KEY_LEFT, STDKEY_LEFT), K("RIGHT", KEY_RIGHT, STDKEY_RIGHT),
    K("UP", KEY_UP, STDKEY_UP), K("DOWN", KEY_DOWN, STDKEY_DOWN),
    K("/ PAD", KEY_SLASH_PAD, STDKEY_SLASH_PAD), K("* PAD", KEY_ASTERISK, STDKEY_ASTERISK),
    K("- PAD", KEY_MINUS_PAD, STDKEY_MINUS_PAD), K("+ PAD", KEY_PLUS_PAD, STDKEY_PLUS_PAD),
    K(". PAD", KEY_DEL_PAD, STDKEY_DEL_PAD), K("ENTER PAD", KEY_ENTER_PAD, STDKEY_ENTER_PAD),
    K("PRTSCR", KEY_PRTSCR, STDKEY_PRTSCR), K("PAUSE", KEY_PAUSE, STDKEY_PAUSE),
    K("LSHIFT", KEY_LSHIFT, STDKEY_LSHIFT), K("RSHIFT", KEY_RSHIFT, STDKEY_RSHIFT),
    K("LCTRL", KEY_LCONTROL, STDKEY_LCONTROL), K("RCTRL", KEY_RCONTROL, STDKEY_RCONTROL),
    K("ALT", KEY_ALT, STDKEY_ALT), K("ALTGR", KEY_ALTGR, STDKEY_ALTGR),
    K("LWIN", KEY_LWIN, STDKEY_OTHER), K("RWIN", KEY_RWIN, STDKEY_OTHER), K("MENU", KEY_MENU, STDKEY_OTHER),
    K("SCRLOCK", KEY_SCRLOCK, STDKEY_SCRLOCK), K("NUMLOCK", KEY_NUMLOCK, STDKEY_NUMLOCK),
    K("CAPSLOCK", KEY_CAPSLOCK, STDKEY_CAPSLOCK),
    K(nullptr, 0, 0),
};
// 105 keys and the end row.
static_assert(std::size(key_table) == 106);

// SDL scancode -> raw key code (0: none).
struct ScanMap {
  SDL_Scancode sdl;
  int key;
};
// Holds the keys that key_from_scancode does not compute from a range. The digit 0 is here because
// SDL places it after 9. Two scancodes share KEY_BACKSLASH, as the key beside Enter differs
// between keyboards.
constexpr ScanMap scan_map[] = {
    {SDL_SCANCODE_0, KEY_0}, {SDL_SCANCODE_KP_0, KEY_0_PAD},
    {SDL_SCANCODE_F11, KEY_F11}, {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_ESCAPE, KEY_ESC}, {SDL_SCANCODE_GRAVE, KEY_TILDE}, {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUALS}, {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE}, {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_LEFTBRACKET, KEY_OPENBRACE}, {SDL_SCANCODE_RIGHTBRACKET, KEY_CLOSEBRACE},
    {SDL_SCANCODE_RETURN, KEY_ENTER}, {SDL_SCANCODE_SEMICOLON, KEY_COLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_QUOTE}, {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, KEY_BACKSLASH}, {SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH2},
    {SDL_SCANCODE_COMMA, KEY_COMMA}, {SDL_SCANCODE_PERIOD, KEY_STOP}, {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_SPACE, KEY_SPACE}, {SDL_SCANCODE_INSERT, KEY_INSERT}, {SDL_SCANCODE_DELETE, KEY_DEL},
    {SDL_SCANCODE_HOME, KEY_HOME}, {SDL_SCANCODE_END, KEY_END}, {SDL_SCANCODE_PAGEUP, KEY_PGUP},
    {SDL_SCANCODE_PAGEDOWN, KEY_PGDN}, {SDL_SCANCODE_LEFT, KEY_LEFT}, {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_UP, KEY_UP}, {SDL_SCANCODE_DOWN, KEY_DOWN}, {SDL_SCANCODE_KP_DIVIDE, KEY_SLASH_PAD},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_ASTERISK}, {SDL_SCANCODE_KP_MINUS, KEY_MINUS_PAD},
    {SDL_SCANCODE_KP_PLUS, KEY_PLUS_PAD}, {SDL_SCANCODE_KP_PERIOD, KEY_DEL_PAD},
    {SDL_SCANCODE_KP_ENTER, KEY_ENTER_PAD}, {SDL_SCANCODE_PRINTSCREEN, KEY_PRTSCR},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE}, {SDL_SCANCODE_LSHIFT, KEY_LSHIFT}, {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
    {SDL_SCANCODE_LCTRL, KEY_LCONTROL}, {SDL_SCANCODE_RCTRL, KEY_RCONTROL}, {SDL_SCANCODE_LALT, KEY_ALT},
    {SDL_SCANCODE_RALT, KEY_ALTGR}, {SDL_SCANCODE_LGUI, KEY_LWIN}, {SDL_SCANCODE_RGUI, KEY_RWIN},
    {SDL_SCANCODE_APPLICATION, KEY_MENU}, {SDL_SCANCODE_SCROLLLOCK, KEY_SCRLOCK},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK}, {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK},
};

// The ranges need the KEY_ codes to run in the same unbroken order as SDL's scancodes:
// SDL_SCANCODE_C gives KEY_A + 2. A key found nowhere gives 0, which the event watch ignores.
int key_from_scancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return KEY_A + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KEY_1 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return KEY_1_PAD + (sc - SDL_SCANCODE_KP_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return KEY_F1 + (sc - SDL_SCANCODE_F1);
  for (const ScanMap& m : scan_map)
    if (m.sdl == sc) return m.key;
  return 0;
}

// ---- device state, kept by the event watch ----

struct Devices {
  // Set only while the event watch is registered; without it neither keys nor mouse can report.
  bool watching = false;
  uint8_t key[KEY_MAX] = {};
  // Pressed since the last input update: a tap shorter than a frame (down
  // and up within one pump of events) still reads as held until the next.
  uint8_t tapped[KEY_MAX] = {};
  // A ring of 16 entries that holds at most 15 presses, because equal head and tail mean empty.
  int key_queue[16] = {};  // presses not yet taken by osd_await_key
  int queue_head = 0, queue_tail = 0;
  int mouse_buttons = 0;  // bits 1, 2, 4
  // Relative motion summed up until read_mouse_mickeys takes it.
  int mickey_x = 0, mickey_y = 0;
  // PAUSE pulses
  int pause_state = 0, pause_countdown = 0;
  // trackball halves
  bool mouse_second_call = false;
  // The part of the motion that osd_mouse_delta keeps back for its second call.
  int mouse_rest_x = 0, mouse_rest_y = 0;
  int led_bits = 0, led_updates = 0;
};
Devices dev;

// SDL calls this for events as they arrive, so `dev` changes while events are pumped, whoever
// pumps them. The events stay in SDL's queue for other readers, and SDL ignores the result of a
// watch.
int SDLCALL input_event_watch(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int k = key_from_scancode(e->key.keysym.scancode);
      if (!k) break;
      bool down = e->type == SDL_KEYDOWN;
      if (k == KEY_PAUSE) {
        // The PC's PAUSE key sends no release: its state flips with each press.
        if (down && !e->key.repeat) dev.key[k] ^= 1;
        break;
      }
      if (down) dev.tapped[k] = 1;
      // Auto-repeat is left out, so holding a key down answers osd_await_key only once.
      if (down && !e->key.repeat) {
        int next = (dev.queue_head + 1) % 16;
        // A full queue drops the new press and keeps the older ones: with head 15 and tail 0,
        // `next` is 0 and nothing is stored.
        if (next != dev.queue_tail) {
          dev.key_queue[dev.queue_head] = k;
          dev.queue_head = next;
        }
      }
      // A release clears only this state; `tapped` stays set until input_keys_next_update.
      dev.key[k] = down;
      break;
    }
    case SDL_MOUSEMOTION:
      // Added up rather than stored, since several motion events may come between two reads.
      dev.mickey_x += e->motion.xrel;
      dev.mickey_y += e->motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Any other button gives 0, which changes no bit below.
      int bit = e->button.button == SDL_BUTTON_LEFT ? 1 : e->button.button == SDL_BUTTON_RIGHT ? 2
              : e->button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
      if (e->type == SDL_MOUSEBUTTONDOWN) dev.mouse_buttons |= bit;
      else dev.mouse_buttons &= ~bit;
      break;
    }
    default:
      break;
  }
  return 1;
}

// ---- joysticks ----
// A game controller gets the controller layout: stick 1 the left stick (whose
// directions also follow the d-pad, as players of digital games expect),
// stick 2 the right stick, stick 3 the two triggers, and the 11 face, menu,
// stick and shoulder buttons. Any other joystick is sticks of paired axes,
// then one stick per hat, then its buttons.

constexpr int MAX_JOYSTICKS = 7;  // the joystick number has 3 bits; 0 is none
// Half of full deflection. The comparisons are strict, so a position of exactly 16384 does not yet
// count as a direction.
constexpr int AXIS_THRESHOLD = 16384;

// A stick is either one or two neighbouring axes starting at first_axis, or one hat; first_axis
// tells which, and `hat` is -1 for a stick made of axes.
struct Stick {
  int first_axis;  // the device's axis, or -1 for a hat
  int hat;
  int axes;
  const char* axis_names[2];
  bool dpad;  // the directions also follow the controller's d-pad
  char name[24];
};

// An axis's measured centre and ends; positions are scaled from them.
struct AxisCalibration {
  // With these values calibrated() returns the raw position unchanged, so a joystick that was
  // never measured still works.
  int min = -32768, centre = 0, max = 32767;
};

// Owns its device: assigning a fresh Joystick destroys the device object and clears the layout and
// calibration. Entry j - 1 is joystick number j in the codes.
struct Joystick {
  std::unique_ptr<JoystickDevice> device;
  bool pad = false;
  int sticks = 0;
  Stick stick[31];  // the stick number has 5 bits
  int buttons = 0;
  int flags = 0;                          // JOYFLAG_CALIBRATE
  std::vector<AxisCalibration> axis_cal;  // one per device axis (plain joysticks)
  std::vector<AxisCalibration> measured;  // the steps of a calibration under way
  int cal_step = 0;                       // 0 centre, 1 top left, 2 bottom right
  bool announced = false;                 // a controller's "needs no calibration" was shown
};
// Only the first num_joysticks entries hold a device.
Joystick joysticks[MAX_JOYSTICKS];
int num_joysticks = 0;
JoystickDriver* joystick_driver = nullptr;  // null: SDL's
bool joystick_installed = false;
// The joystick the calibration prompt has reached; install_joysticks sets it back to 0.
int calibration_index = 0;
// Returned by osd_joy_calibration_prompt, so the text lasts only until the next prompt overwrites
// it.
char calibration_text[160];

JoystickDriver& driver() { return joystick_driver ? *joystick_driver : sdl_joystick_driver(); }

// Entry k - 1 names button k, so the order must follow the controller's button numbers; the
// assertion below checks only how many there are.
constexpr const char* pad_button_names[] = {"A",      "B",      "X",  "Y",  "Back", "Guide",
                                            "Start",  "LStick", "RStick", "LB", "RB"};
static_assert(std::size(pad_button_names) == PAD_BUTTONS);

// Each row's name points into joy_names, so the two arrays are filled together, row by row.
KeyCodeRow joy_table[JOY_TABLE_ROWS];
char joy_names[JOY_TABLE_ROWS][JOY_NAME_LENGTH + 1];

struct StdJoyPair {
  int code;
  uint16_t standard;
};
// Built at compile time: 4 joysticks with 4 directions and 6 buttons each make 40 rows, and a row
// with code 0 ends the search.
constexpr auto std_joy_map = [] {
  struct {
    StdJoyPair rows[41];
  } m{};
  int i = 0;
  for (int n = 1; n <= 4; n++) {
    m.rows[i++] = {joycode_axis(n, 1, 1, 1), stdjoy_left(n)};
    m.rows[i++] = {joycode_axis(n, 1, 1, 2), stdjoy_right(n)};
    m.rows[i++] = {joycode_axis(n, 1, 2, 1), stdjoy_up(n)};
    m.rows[i++] = {joycode_axis(n, 1, 2, 2), stdjoy_down(n)};
    for (int k = 1; k <= 6; k++) m.rows[i++] = {joycode_button(n, k), stdjoy_button(n, k)};
  }
  m.rows[i] = {0, 0};
  return m;
}();
// Pins the packing that osd_joy_code_active takes apart: 0x4109 is joystick 1 in the low 3 bits,
// stick 1 in the next 5, axis 1 in the next 6 and direction 1 in the top 2. 0x8209 has axis 2 and
// direction 2.
static_assert(std_joy_map.rows[0].code == 0x4109 && std_joy_map.rows[3].code == 0x8209);

// Lists the mouse buttons first, then the sticks and buttons of each installed joystick. It must
// run again when the set of joysticks changes, or the table would name devices that are gone.
void build_joy_table() {
  int n = 0;
  auto add = [&](int code, const char* fmt, auto... args) {
    if (n >= JOY_TABLE_ROWS - 1) return;  // the last row is the end row
    std::snprintf(joy_names[n], sizeof joy_names[n], fmt, args...);
    joy_table[n] = {joy_names[n], uint16_t(code), STDJOY_OTHER};
    // Codes outside std_joy_map, such as those of a second stick or a fifth joystick, keep
    // STDJOY_OTHER.
    for (const StdJoyPair* p = std_joy_map.rows; p->code; p++)
      if (p->code == code) {
        joy_table[n].standard_code = p->standard;
        break;
      }
    n++;
  };
  add(JOYCODE_MOUSE_BUTTON1, "MOUSE B%d", 1);
  add(JOYCODE_MOUSE_BUTTON2, "MOUSE B%d", 2);
  add(JOYCODE_MOUSE_BUTTON3, "MOUSE B%d", 3);
  for (int j = 1; j <= num_joysticks; j++) {
    const Joystick& js = joysticks[j - 1];
    for (int s = 1; s <= js.sticks; s++) {
      const Stick& st = js.stick[s - 1];
      for (int a = 1; a <= st.axes; a++) {
        // Direction 1 is the minus end of the axis (left or up), direction 2 the plus end.
        add(joycode_axis(j, s, a, 1), "J%d %s %s -", j, st.name, st.axis_names[a - 1]);
        add(joycode_axis(j, s, a, 2), "J%d %s %s +", j, st.name, st.axis_names[a - 1]);
      }
    }
    for (int k = 1; k <= js.buttons; k++) {
      if (js.pad) add(joycode_button(j, k), "J%d %s", j, pad_button_names[k - 1]);
      else add(joycode_button(j, k), "J%d B%d", j, k);
    }
  }
  joy_table[n] = {nullptr, 0, 0};
}

// Each pair needs its second axis right after the first, because only first_axis is stored. The
// calibrate flag stays clear and axis_cal empty, so controller positions are used raw.
void lay_out_pad(Joystick& js) {
  js.pad = true;
  js.stick[0] = {PAD_LEFT_X, -1, 2, {"X", "Y"}, true, "Left"};
  js.stick[1] = {PAD_RIGHT_X, -1, 2, {"X", "Y"}, false, "Right"};
  js.stick[2] = {PAD_TRIGGER_LEFT, -1, 2, {"L", "R"}, false, "Triggers"};
  js.sticks = 3;
  js.buttons = PAD_BUTTONS;
}

// Expects a fresh Joystick, since the sticks are counted up from js.sticks. A device with 5 axes
// and 1 hat becomes "Stick 1" (axes 0 and 1), "Stick 2" (axes 2 and 3), "Stick 3" with the single
// axis 4, and "Hat 1".
void lay_out_plain(Joystick& js) {
  const JoystickDevice& d = *js.device;
  const int axes = std::max(0, d.axes());
  for (int a = 0; a < axes && js.sticks < 31; a += 2) {
    Stick& s = js.stick[js.sticks++];
    bool single = axes - a == 1;
    s = {a, -1, single ? 1 : 2, {single ? "Axis" : "X", "Y"}, false, {}};
    std::snprintf(s.name, sizeof s.name, "Stick %d", js.sticks);
  }
  const int hats = std::max(0, d.hats());
  for (int t = 0; t < hats && js.sticks < 31; t++) {
    Stick& s = js.stick[js.sticks++];
    s = {-1, t, 2, {"X", "Y"}, false, {}};
    std::snprintf(s.name, sizeof s.name, "Hat %d", t + 1);
  }
  // The number of a button has 6 bits in a joystick code, so 63 is the highest.
  js.buttons = std::min(63, std::max(0, d.buttons()));
  // Covers all axes of the device, even those past the last stick, because calibration measures
  // and stores each of them.
  js.axis_cal.assign(size_t(axes), AxisCalibration{});
  // Until its centre and range are known, a stick's raw positions are used.
  if (axes > 0) js.flags = JOYFLAG_CALIBRATE;
}

// install_joystick: opens the driver's devices; false when there are none.
bool install_joysticks() {
  num_joysticks = 0;
  calibration_index = 0;
  for (std::unique_ptr<JoystickDevice>& d : driver().install()) {
    if (num_joysticks == MAX_JOYSTICKS) break;
    Joystick& js = joysticks[num_joysticks++];
    // Clears what an earlier device left in this slot; the layout functions rely on a stick count
    // of 0 and clear flags.
    js = Joystick{};
    js.device = std::move(d);
    if (js.device->controller()) lay_out_pad(js);
    else lay_out_plain(js);
  }
  // Set even when no device was found, so that remove_joysticks still shuts the driver down.
  joystick_installed = true;
  return num_joysticks > 0;
}

// Can be called when nothing is installed. The device objects are destroyed before the driver that
// supplied them is told to remove itself.
void remove_joysticks() {
  for (Joystick& js : joysticks) js = Joystick{};
  num_joysticks = 0;
  if (joystick_installed) driver().remove();
  joystick_installed = false;
}

// ---- calibration data in orvo.cfg ----
// [joystick] joytype = the configured type; per joystick n: "joystickN" its
// device id and "joystickN_axes" min, centre and max of every axis.

constexpr const char* CAL_SECTION = "joystick";

// Accepts only text that is a decimal number to its last character and lies within lo..hi: "12x"
// fails. On failure `*out` is not written.
bool parse_int(const char* text, long lo, long hi, long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would look like a new one.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The stored axes of one joystick: 3 numbers per axis, each in range and in
// order; anything else leaves the joystick uncalibrated.
bool parse_axes(const char* text, size_t axes, std::vector<AxisCalibration>* out) {
  if (!text) return false;
  std::vector<AxisCalibration> cal;
  const char* p = text;
  while (*p) {
    int v[3];
    // "-32000 120 32100 -31000 0 31500" gives two axes. Text that ends within a group of three
    // leaves strtol nothing to read, so `end` equals `p` and the whole text is refused.
    for (int& x : v) {
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(p, &end, 10);
      if (end == p || errno || n < -32768 || n > 32767) return false;
      x = int(n);
      p = end;
    }
    // Strictly rising values keep both sides of the centre wider than 0, which calibrated()
    // divides by.
    if (!(v[0] < v[1] && v[1] < v[2])) return false;
    cal.push_back({v[0], v[1], v[2]});
    while (*p == ' ') p++;
  }
  // The count must fit this device. The caller's values are replaced only here, after everything
  // has passed.
  if (cal.size() != axes) return false;
  *out = std::move(cal);
  return true;
}

// load_joystick_data: false when there are none or no joystick answers;
// else the joysticks are installed and `stored_type` is the type they were
// measured with.
bool load_joystick_data(int* stored_type) {
  long type;
  // Checked before any device is opened: without a stored type there is no calibration to load.
  if (!parse_int(config_get_string(CAL_SECTION, "joytype", nullptr), INT32_MIN, INT32_MAX, &type)) return false;
  if (!install_joysticks()) return false;
  *stored_type = int(type);
  for (int j = 0; j < num_joysticks; j++) {
    Joystick& js = joysticks[j];
    // Controllers and joysticks without axes never carry the flag and need no stored data.
    if (!(js.flags & JOYFLAG_CALIBRATE)) continue;
    char key[32];
    std::snprintf(key, sizeof key, "joystick%d", j + 1);
    const char* id = config_get_string(CAL_SECTION, key, nullptr);
    if (!id || js.device->id() != id) continue;  // measured on another device
    std::snprintf(key, sizeof key, "joystick%d_axes", j + 1);
    // Clearing the flag on success is what keeps the prompt from asking for this joystick again.
    if (parse_axes(config_get_string(CAL_SECTION, key, nullptr), js.axis_cal.size(), &js.axis_cal))
      js.flags &= ~JOYFLAG_CALIBRATE;
  }
  return true;
}

void save_joystick_data() {
  // Stored so that the next input_open_devices can tell whether the data belongs to the configured
  // type.
  config_set_int(CAL_SECTION, "joytype", platform_options.joystick);
  // Runs over all slots, not just the installed joysticks, so that entries of devices no longer
  // present are removed.
  for (int j = 0; j < MAX_JOYSTICKS; j++) {
    char key[32], axes_key[32];
    std::snprintf(key, sizeof key, "joystick%d", j + 1);
    std::snprintf(axes_key, sizeof axes_key, "joystick%d_axes", j + 1);
    const Joystick& js = joysticks[j];
    if (j >= num_joysticks || js.pad || js.axis_cal.empty() || (js.flags & JOYFLAG_CALIBRATE)) {
      config_set_string(CAL_SECTION, key, nullptr);  // nothing measured: no stale data
      config_set_string(CAL_SECTION, axes_key, nullptr);
      continue;
    }
    std::string axes;
    for (const AxisCalibration& c : js.axis_cal) {
      char three[40];
      // The space goes before every group but the first, giving the form parse_axes reads back.
      std::snprintf(three, sizeof three, "%s%d %d %d", axes.empty() ? "" : " ", c.min, c.centre, c.max);
      axes.append(three);
    }
    config_set_string(CAL_SECTION, key, js.device->id().c_str());
    config_set_string(CAL_SECTION, axes_key, axes.c_str());
  }
  config_file_flush();
}

// ---- positions ----

// A plain joystick's axis scaled by its calibration to -32768..32767.
int calibrated(const AxisCalibration& c, int raw) {
  // Each side of the centre has its own scale, so the centre gives 0 and both ends full deflection
  // even when the centre is off the middle. With min -20000, centre 1000 and max 30000, raw -9500
  // gives -10500 * 32768 / 21000 = -16384. Positions beyond the measured ends are clamped.
  if (raw < c.centre) return std::max(-32768, int(int64_t(raw - c.centre) * 32768 / std::max(1, c.centre - c.min)));
  return std::min(32767, int(int64_t(raw - c.centre) * 32767 / std::max(1, c.max - c.centre)));
}

// Position of axis a (1-based) of a stick, -32768..32767.
int stick_axis_value(const Joystick& js, const Stick& s, int a) {
  const JoystickDevice& d = *js.device;
  if (s.first_axis >= 0) {
    const int i = s.first_axis + a - 1;
    const int raw = d.axis(i);
    return js.pad || size_t(i) >= js.axis_cal.size() ? raw : calibrated(js.axis_cal[size_t(i)], raw);
  }
  const int hat = d.hat(s.hat);
  // A hat has no positions in between: it reads as full deflection or 0, both well clear of
  // AXIS_THRESHOLD.
  if (a == 1) return hat & JOY_HAT_LEFT ? -32768 : hat & JOY_HAT_RIGHT ? 32767 : 0;
  return hat & JOY_HAT_UP ? -32768 : hat & JOY_HAT_DOWN ? 32767 : 0;
}

// Direction 1 (minus: left, up) or 2 (plus: right, down) of axis a.
bool stick_direction(const Joystick& js, const Stick& s, int a, int dir) {
  int v = stick_axis_value(js, s, a);
  if (dir == 1 ? v < -AXIS_THRESHOLD : v > AXIS_THRESHOLD) return true;
  if (!s.dpad) return false;
  const int b = a == 1 ? (dir == 1 ? PAD_DPAD_LEFT : PAD_DPAD_RIGHT) : (dir == 1 ? PAD_DPAD_UP : PAD_DPAD_DOWN);
  return js.device->button(b);
}

void read_mouse_mickeys(int* x, int* y) {
  *x = dev.mickey_x;
  *y = dev.mickey_y;
  // Cleared on reading, so each movement is reported only once.
  dev.mickey_x = dev.mickey_y = 0;
}

}  // namespace

// The joysticks must go first, while driver() still names the driver that opened them. The caller
// keeps ownership of `d`, which has to outlive its use here; null goes back to SDL's driver.
void input_use_joystick_driver(JoystickDriver* d) {
  remove_joysticks();
  joystick_driver = d;
}

void input_open_devices() {
  dev = Devices{};
  // SDL answers 0 for success. On failure `watching` stays false, and the other functions go by
  // that.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    SDL_AddEventWatch(input_event_watch, nullptr);
    dev.watching = true;
  }
  remove_joysticks();
  if (platform_options.joystick != 0) {
    // Switching the option off when no joystick is found makes the later queries skip joysticks
    // altogether.
    auto install_or_drop = [] {
      if (!install_joysticks()) {
        std::printf("Joystick not found.\n");
        platform_options.joystick = 0;
      }
    };
    int stored_type = 0;
    // A false answer may mean no stored type or no joystick, so installing is tried again before
    // giving up.
    if (!load_joystick_data(&stored_type)) {
      logerror("No calibration data found\n");
      install_or_drop();
    } else if (stored_type != platform_options.joystick) {
      // Loading has already applied the values measured with the other type; removing and
      // installing again discards them, and the joysticks wait for calibration.
      logerror("Calibration data is from different joystick\n");
      remove_joysticks();
      install_or_drop();
    }
    if (platform_options.joystick != 0)
      logerror("Installed %s %s\n", driver().name(), driver().description());
    else
      logerror("Joystick not found\n");
  }
  // Comes after the joysticks are settled, because the rows follow num_joysticks.
  build_joy_table();
  // The mouse needs nothing installed; without SDL's events it cannot report.
  if (platform_options.use_mouse && !dev.watching) platform_options.use_mouse = 0;
}

// The watch is taken off before its event subsystem is shut down, and `watching` is cleared last
// because both steps test it. The rebuilt table holds only the mouse buttons.
void input_close_devices() {
  if (dev.watching) SDL_DelEventWatch(input_event_watch, nullptr);
  remove_joysticks();
  if (dev.watching) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  dev.watching = false;
  build_joy_table();
}

const KeyCodeRow* osd_key_code_table() { return key_table; }

// To be called once per input update. Keys still down go on reading as held through `key`; only
// taps already released disappear.
void input_keys_next_update() { std::memset(dev.tapped, 0, sizeof dev.tapped); }

int osd_key_code_active(int scancode) {
  // Every code up to and including Caps Lock can be held.
  if (scancode < 0 || scancode > KEY_CAPSLOCK) return 0;
  if (scancode != KEY_PAUSE) return dev.key[scancode] | dev.tapped[scancode];
  // PAUSE: each change of its state reads as held for 11 queries.
  int d = dev.key[KEY_PAUSE] ^ dev.pause_state;
  if (!d) return 0;
  // The first query sets the countdown to 10 and the next ten lower it. The one that reaches 0
  // adopts the new state but still answers held, so the twelfth query returns 0.
  if (dev.pause_countdown <= 0) {
    dev.pause_countdown = 10;
  } else if (--dev.pause_countdown == 0) {
    dev.pause_state = dev.key[KEY_PAUSE];
  }
  return d;
}

// Waits for a new press and returns its raw key code, or 0 when there is nothing to wait for.
// Presses made before the call do not count.
int osd_await_key() {
  dev.queue_tail = dev.queue_head;  // empty the key buffer
  if (!dev.watching || !SDL_WasInit(SDL_INIT_VIDEO)) {
    // No window yet (the ROM loader asks before the display opens): a
    // terminal's Return stands for the key; without a terminal the wait
    // ends at once, so a run from a script never hangs.
    if (!isatty(STDIN_FILENO)) return 0;
    int c;
    // Reads the whole line, so that leftover characters do not answer a later question. End of
    // input gives 0 rather than a key.
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
    return c == EOF ? 0 : KEY_ENTER;
  }
  for (;;) {
    // Pumping is what runs the event watch, which fills the queue tested next.
    SDL_PumpEvents();
    if (dev.queue_tail != dev.queue_head) {
      int k = dev.key_queue[dev.queue_tail];
      dev.queue_tail = (dev.queue_tail + 1) % 16;
      return k;
    }
    // SDL_HasEvent only looks: the quit event stays queued for whoever handles it afterwards.
    if (SDL_HasEvent(SDL_QUIT)) return KEY_ESC;  // a closed window ends the wait
    // A short sleep keeps the wait from occupying a whole processor core.
    SDL_Delay(5);
  }
}

const KeyCodeRow* osd_joy_code_table() {
  // Allows a call before input_open_devices; once built, the first row always has a name.
  if (!joy_table[0].name) build_joy_table();
  return joy_table;
}

// Undoes the packing of the codes: 0x8209 gives joystick 1, stick 1, axis 2, direction 2, which is
// down. The mouse codes are compared first, before the bits are read as a joystick number.
int osd_joy_code_active(int joycode) {
  if (joycode == JOYCODE_MOUSE_BUTTON1) return dev.mouse_buttons & 1;
  if (joycode == JOYCODE_MOUSE_BUTTON2) return dev.mouse_buttons & 2;
  if (joycode == JOYCODE_MOUSE_BUTTON3) return dev.mouse_buttons & 4;
  int j = joycode & 7;
  // A code kept for a joystick that is not installed reads as not pressed.
  if (j == 0 || j > num_joysticks) return 0;
  const Joystick& js = joysticks[j - 1];
  int s = joycode >> 3 & 31;
  int n = joycode >> 8 & 63;
  // Stick 0 marks a button code. Buttons count from 1 in the codes and from 0 on the device.
  if (s == 0) {
    if (n < 1 || n > js.buttons) return 0;
    return js.device->button(n - 1);
  }
  if (s > js.sticks || n < 1 || n > js.stick[s - 1].axes) return 0;
  int dir = joycode >> 14 & 3;
  return (dir == 1 || dir == 2) && stick_direction(js, js.stick[s - 1], n, dir);
}

// The query functions do not poll the driver themselves; that happens here and in
// osd_joy_calibration_step.
void osd_sample_joysticks() {
  if (platform_options.joystick != 0 && joystick_installed) driver().poll();
}

int osd_joy_calibration_wanted() { return platform_options.joystick != 0; }

// Installing afresh sets the calibrate flag on every plain joystick with axes and puts
// calibration_index back to 0, so earlier measurements are dropped. Returns -1 when there is no
// joystick.
int osd_joy_calibration_begin() {
  remove_joysticks();
  return install_joysticks() ? 0 : -1;
}

// The next step: the joysticks that wait for calibration in turn; a game
// controller is named once, as needing none.
const char* osd_joy_calibration_prompt() {
  static constexpr const char* steps[] = {"Centre the joystick", "Move the joystick to the top left",
                                          "Move the joystick to the bottom right"};
  // The index moves on only past joysticks with nothing left to ask, so repeated calls give the
  // same prompt until osd_joy_calibration_step is called. Null means that all are done.
  for (; calibration_index < num_joysticks; calibration_index++) {
    const Joystick& js = joysticks[calibration_index];
    // Cut to 24 bytes so that the name and the instruction fit calibration_text.
    const std::string name = js.device->name().substr(0, 24);
    if (js.flags & JOYFLAG_CALIBRATE) {
      std::snprintf(calibration_text, sizeof calibration_text, "J%d %s\n\n%s", calibration_index + 1, name.c_str(),
                    steps[js.cal_step]);
      return calibration_text;
    }
    if (js.pad && !js.announced) {
      std::snprintf(calibration_text, sizeof calibration_text, "J%d %s\n\nGame controller:\nno calibration needed",
                    calibration_index + 1, name.c_str());
      return calibration_text;
    }
  }
  return nullptr;
}

// Measures every axis of the joystick at the prompt's step. A range that
// does not enclose its centre fails, and the joystick starts over.
int osd_joy_calibration_step() {
  // Called for its effect as well: it moves calibration_index to the joystick that is waiting.
  if (osd_joy_calibration_prompt() == nullptr) return -1;
  Joystick& js = joysticks[calibration_index];
  if (!(js.flags & JOYFLAG_CALIBRATE)) {
    // Confirms the controller's message, so the next prompt goes on to the following joystick.
    js.announced = true;
    return 0;
  }
  driver().poll();
  const size_t axes = js.axis_cal.size();
  // Measured into a separate list, so a failed round leaves axis_cal untouched.
  if (js.cal_step == 0) js.measured.assign(axes, AxisCalibration{});
  for (size_t i = 0; i < axes; i++) {
    // The raw position, not the scaled one, because the scale is what is being measured.
    const int v = js.device->axis(int(i));
    AxisCalibration& m = js.measured[i];
    (js.cal_step == 0 ? m.centre : js.cal_step == 1 ? m.min : m.max) = v;
  }
  if (++js.cal_step < 3) return 0;
  // Reset before the check, so a failed joystick, still flagged, is prompted again from the centre
  // step. An axis that did not move, with centre and minimum both 100, fails this way.
  js.cal_step = 0;
  for (const AxisCalibration& m : js.measured)
    if (!(m.min < m.centre && m.centre < m.max)) return -1;
  js.axis_cal = js.measured;
  js.flags &= ~JOYFLAG_CALIBRATE;
  return 0;
}

// Joysticks not fully calibrated by now have their stored entries removed.
void osd_joy_calibration_finish() { save_joystick_data(); }

void osd_mouse_delta(int player, int* dx, int* dy) {
  if (player != 0 || !platform_options.use_mouse) {
    *dx = *dy = 0;
    return;
  }
  // The motion is split over two calls: 7 counts give 3 now and 4 the next time, so no odd count
  // is lost. Only the first call of each pair reads the mouse; calls for other players do not
  // disturb the pairing.
  if (!dev.mouse_second_call) {
    int x, y;
    read_mouse_mickeys(&x, &y);
    *dx = x / 2;
    *dy = y / 2;
    dev.mouse_rest_x = x - *dx;
    dev.mouse_rest_y = y - *dy;
  } else {
    *dx = dev.mouse_rest_x;
    *dy = dev.mouse_rest_y;
  }
  dev.mouse_second_call = !dev.mouse_second_call;
}

// Player 0 reads joystick 1, and only its first stick. Both results are 0 when there is no such
// joystick.
void osd_joy_analog_position(int player, int* x, int* y) {
  *x = *y = 0;
  if (player < 0 || player + 1 > num_joysticks || platform_options.joystick == 0) return;
  const Joystick& js = joysticks[player];
  if (js.sticks == 0) return;
  // Brings the 16-bit position down to 8 bits: -32768 gives -128 and 32767 gives 127.
  auto scale = [](int v) { return std::clamp(v / 256, -128, 128); };
  *x = scale(stick_axis_value(js, js.stick[0], 1));
  // A stick with a single axis leaves y at 0.
  if (js.stick[0].axes > 1) *y = scale(stick_axis_value(js, js.stick[0], 2));
}

void osd_adjust_default_keys(DefaultInput* table) {
  if (!platform_options.hotrod) return;
  for (DefaultInput* d = table; d->type != IPT_ROWS_END; d++) {
    // Changes the table in place. The switch on the type comes second and wins: an IPT_RSTICK_UP
    // row whose key was STDKEY_UP is first given KEY_8_PAD and ends with KEY_R.
    switch (d->key) {
      case STDKEY_UP: d->key = KEY_8_PAD; break;
      case STDKEY_DOWN: d->key = KEY_2_PAD; break;
      case STDKEY_LEFT: d->key = KEY_4_PAD; break;
      case STDKEY_RIGHT: d->key = KEY_6_PAD; break;
      default: break;
    }
    switch (d->type) {
      case UIKEY_SELECT: d->key = KEY_LCONTROL; break;
      case IPT_RSTICK_UP: d->key = KEY_R; break;
      case IPT_RSTICK_DOWN: d->key = KEY_F; break;
      case IPT_RSTICK_LEFT: d->key = KEY_D; break;
      case IPT_RSTICK_RIGHT: d->key = KEY_G; break;
      case IPT_LSTICK_UP: d->key = KEY_8_PAD; break;
      case IPT_LSTICK_DOWN: d->key = KEY_2_PAD; break;
      case IPT_LSTICK_LEFT: d->key = KEY_4_PAD; break;
      case IPT_LSTICK_RIGHT: d->key = KEY_6_PAD; break;
      default: break;
    }
  }
}

void osd_keyboard_led(int led, int on) {
  static constexpr int bits[3] = {0x200, 0x400, 0x100};
  if (led < 0 || led > 2) return;
  // Only the lowest bit of `on` counts, so 2 switches the light off.
  int value = on & 1 ? dev.led_bits | bits[led] : dev.led_bits & ~bits[led];
  // Setting a light to the state it already has is not counted as an update.
  if (value == dev.led_bits) return;
  dev.led_bits = value;
  dev.led_updates++;  // where the host keyboard's lights would be set
}

int input_led_bits() { return dev.led_bits; }
int input_led_updates() { return dev.led_updates; }
