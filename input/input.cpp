/*
 * Answers questions about host keys and joystick inputs by finding a code's row in the current
 * host's list and asking that host about the row's raw code. Keys and joysticks run through the
 * same list logic, each with its own flags, and the free functions forward to one of the two
 * lists. The single-press, auto-repeat and polling queries share one seen-down flag per row, so a
 * press consumed by one of them is not new to the others until a query finds the input up.
 * Installing another host switches both lists at once.
 */
#include "input/input.h"

#include "core/driver.h"
#include "core/host/input.h"
#include "input/inptport.h"

namespace {

// The platform's own devices.
class PlatformHost final : public InputHost {
 public:
  const KeyCodeRow* key_table() override { return osd_key_code_table(); }
  int key_active(int raw) override { return osd_key_code_active(raw); }
  int await_key() override { return osd_await_key(); }
  const KeyCodeRow* joy_table() override { return osd_joy_code_table(); }
  int joy_active(int raw) override { return osd_joy_code_active(raw); }
  void sample_joysticks() override { osd_sample_joysticks(); }
  void analog_position(int player, int* x, int* y) override { osd_joy_analog_position(player, x, y); }
  void mouse_delta(int player, int* dx, int* dy) override { osd_mouse_delta(player, dx, dy); }
};
PlatformHost platform_host;
InputHost* host = &platform_host;

// One list (keys or joystick inputs) with its seen-down flags and the
// auto-repeat counter and stage shared by all its rows.
struct CodeList {
  // Member pointers, called through the current host, let the same code serve both lists and
  // follow a host change at once.
  const KeyCodeRow* (InputHost::*table)();
  int (InputHost::*active)(int);
  uint16_t other, none;
  bool seen[512];
  int repeat_counter, repeat_stage;

  // For a list whose table never changes (the platform's key table is a
  // constant; its joystick table is rebuilt in place as devices come and go),
  // the row of each code, indexed once per table: the raw codes (under 512)
  // and the standard codes (0xFF00 up), the first row whose raw or standard
  // code it is, -1 none. Every frame queries each port row's key.
  bool fixed_table;
  static constexpr int RAW_CODES = 512, STANDARD_FIRST = 0xff00, SLOTS = RAW_CODES + 256;
  const KeyCodeRow* indexed = nullptr;
  int16_t slot_row[SLOTS];

  // Maps a code to its place in slot_row: raw 30 gives 30, standard 0xff01 gives 512 + 1 = 513,
  // and a code outside both ranges gives -1.
  static int slot(int code) {
    if (code >= 0 && code < RAW_CODES) return code;
    if (code >= STANDARD_FIRST && code < STANDARD_FIRST + 256) return RAW_CODES + code - STANDARD_FIRST;
    return -1;
  }
  void index(const KeyCodeRow* r) {
    int n = 0;
    while (r[n].name && n < int(sizeof seen)) n++;
    for (int16_t& s : slot_row) s = -1;
    // Runs from the last row to the first so that, where rows share a code, the earliest one is
    // written last and wins, as in the linear search of find.
    for (int i = n - 1; i >= 0; i--) {
      if (slot(r[i].standard_code) >= 0) slot_row[slot(r[i].standard_code)] = int16_t(i);
      if (slot(r[i].code) >= 0) slot_row[slot(r[i].code)] = int16_t(i);
    }
    indexed = r;
  }

  const KeyCodeRow* rows() const { return (host->*table)(); }
  int find(int code) {
    const KeyCodeRow* r = rows();
    const int s = slot(code);
    if (fixed_table && s >= 0) {
      // A different table pointer, as after a host change, rebuilds the index; rows changed in
      // place would go unnoticed, hence the scan for the joystick list.
      if (r != indexed) index(r);
      return slot_row[s];
    }
    for (int i = 0; r[i].name && i < int(sizeof seen); i++)
      if (r[i].standard_code == code || r[i].code == code) return i;
    return -1;
  }
  bool down(int i) const { return (host->*active)(rows()[i].code) != 0; }
  int result_code(int i) const {
    const KeyCodeRow& r = rows()[i];
    // Rows without a standard code of their own all carry the same "other" code, so the raw code
    // is returned to tell them apart.
    return r.standard_code == other ? r.code : r.standard_code;
  }

  int is_down(int code) {
    int i = find(code);
    return i >= 0 && down(i);
  }
  int pressed_once(int code) {
    int i = find(code);
    if (i < 0) return 0;
    if (!down(i)) {
      // The flag is cleared when a query finds the input up; a release and new press between two
      // queries count as one long press.
      seen[i] = false;
      return 0;
    }
    bool fresh = !seen[i];
    seen[i] = true;
    return fresh;
  }
  int pressed_repeat(int code, int speed) {
    int i = find(code);
    if (i < 0) return 0;
    if (!down(i)) {
      seen[i] = false;
      return 0;
    }
    int answer = 0;
    if (!seen[i]) {
      // The first repeat waits three times as long as later ones. The counter is shared, so a
      // fresh press of another row restarts the wait.
      repeat_stage = 3;
      repeat_counter = 0;
      answer = 1;
    } else {
      int fps = Machine && Machine->setup ? Machine->setup->frame_rate : 60;
      // Counts calls, so it expects one per frame. With speed 8 at 60 frames per second the first
      // repeat comes on the 25th held call (above 8 * 3) and later ones every 9th; at 30 the
      // limits halve to 12 and 4.
      if (++repeat_counter > speed * repeat_stage * fps / 60) {
        repeat_stage = 1;
        repeat_counter = 0;
        answer = 1;
      }
    }
    seen[i] = true;
    return answer;
  }
  int poll_new() {
    const KeyCodeRow* r = rows();
    int n = 0;
    while (r[n].name && n < int(sizeof seen)) n++;
    // Released rows are cleared in a pass of their own because the search below returns at the
    // first new press. Further new presses stay unmarked and come out on later calls, in table
    // order.
    for (int i = 0; i < n; i++)
      if (!down(i)) seen[i] = false;
    for (int i = 0; i < n; i++)
      if (!seen[i] && down(i)) {
        seen[i] = true;
        return result_code(i);
      }
    return none;
  }
  const char* name(int code) {
    if (code == none) return "None";
    int i = find(code);
    return i >= 0 ? rows()[i].name : "n/a";
  }
  void reset() {
    for (bool& s : seen) s = false;
    repeat_counter = 0;
    repeat_stage = 3;
  }
};

CodeList keys{&InputHost::key_table, &InputHost::key_active, STDKEY_OTHER, STDKEY_NONE, {}, 0, 3, true, nullptr, {}};
CodeList joys{&InputHost::joy_table, &InputHost::joy_active, STDJOY_OTHER, STDJOY_NONE, {}, 0, 3, false, nullptr, {}};

}  // namespace

void input_set_host(InputHost* h) {
  host = h ? h : &platform_host;
  // The flags belong to rows of the previous host's tables, so they must not carry over. The host
  // is kept by pointer and must outlive its use here.
  input_codes_reset();
}
InputHost& input_host() { return *host; }

void input_codes_reset() {
  keys.reset();
  joys.reset();
}

int key_is_down(int code) { return keys.is_down(code); }
int key_pressed_once(int code) { return keys.pressed_once(code); }
int key_pressed_repeat(int code, int speed) { return keys.pressed_repeat(code, speed); }
int key_poll_new() { return keys.poll_new(); }
const char* key_code_name(int code) { return keys.name(code); }

int key_wait_code() {
  int raw = host->await_key();
  for (;;) {
    if (raw <= 0) return STDKEY_NONE;  // no keyboard to wait on: never hang
    const KeyCodeRow* r = keys.rows();
    for (int i = 0; r[i].name; i++)
      if (r[i].code == raw) {
        keys.seen[i] = true;  // counts as already pressed for the edge detection
        return keys.result_code(i);
      }
    // The raw code matched no row, so any newly pressed listed key is taken instead; failing that,
    // the wait starts again.
    int code = key_poll_new();
    if (code != STDKEY_NONE) return code;
    raw = host->await_key();
  }
}

int joy_is_down(int code) { return joys.is_down(code); }
int joy_pressed_once(int code) { return joys.pressed_once(code); }
int joy_pressed_repeat(int code, int speed) { return joys.pressed_repeat(code, speed); }
int joy_poll_new() { return joys.poll_new(); }
const char* joy_code_name(int code) { return joys.name(code); }

int ui_key_pressed(int input_type) {
  // When the key answers, the joystick is not queried and its seen flag stays as it was.
  if (key_pressed_once(inputtype_default_key(uint32_t(input_type)))) return 1;
  return joy_pressed_once(inputtype_default_joy(uint32_t(input_type)));
}

int ui_key_pressed_repeat(int input_type, int speed) {
  if (key_pressed_repeat(inputtype_default_key(uint32_t(input_type)), speed)) return 1;
  return joy_pressed_repeat(inputtype_default_joy(uint32_t(input_type)), speed);
}
