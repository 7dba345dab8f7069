// The setup menu: remapping of the default keys and joysticks and of the
// running system's controls, DIP switches, analog settings, joystick
// calibration, the coin and ticket counters, the information screens, the
// cheat menu and machine reset. Everything it changes lives in the
// default-input table and in Machine->ports and is saved with the settings
// when the machine stops.
//
// State: the main menu's position p (0-255) plus 256 x the open submenu's
// state; a submenu's state is 1 + its selected row, plus WAITING while it
// waits for a key or a calibration step. A submenu returns 0 to go back to
// the main menu and -1 to close the whole setup menu. (WAITING lies above
// any row number: a system's control list may have more than 255 rows.)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/host/input.h"
#include "core/host/options.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "input/settings.h"
#include "ui/ui.h"

namespace {

constexpr int WAITING = 0x10000;
constexpr const char* RETURN_ROW = "Return to Main Menu";

using SubmenuStep = int (*)(int state);

// Rows that act at once instead of opening a submenu.
enum class Action { submenu, cheat, reset, leave };

struct MainRow {
  const char* text;
  SubmenuStep step;
  Action action = Action::submenu;
};
std::vector<MainRow> main_rows;
int remembered = 0;  // the main menu's position at its last close

// ---- common list handling ----

enum class Nav { none, select, back, close };

// Moves the selection with wrap-around and reads the keys that leave a
// submenu: select on the last row or cancel goes back, the menu key closes.
Nav list_nav(int& sel, int total) {
  if (ui_key_pressed_repeat(UIKEY_DOWN, 8)) sel = (sel + 1) % total;
  if (ui_key_pressed_repeat(UIKEY_UP, 8)) sel = (sel + total - 1) % total;
  if (ui_key_pressed(UIKEY_SELECT)) return sel == total - 1 ? Nav::back : Nav::select;
  if (ui_key_pressed(UIKEY_CANCEL)) return Nav::back;
  if (ui_key_pressed(UIKEY_CONFIG_MENU)) return Nav::close;
  return Nav::none;
}

int leave(Nav nav) {
  ui_request_full_redraw();
  return nav == Nav::close ? -1 : 0;
}

// A list of rows being built for ui_draw_menu; the return row is appended.
struct MenuList {
  std::vector<const char*> items, values;
  std::vector<char> highlight;
  std::vector<std::string> texts;  // storage for built texts

  void add(const char* item, const char* value, bool hi = false) {
    items.push_back(item);
    values.push_back(value);
    highlight.push_back(hi ? 1 : 0);
  }
  int count() const { return int(items.size()); }
  void draw(int sel, int arrows) {
    items.push_back(RETURN_ROW);
    values.push_back(nullptr);
    highlight.push_back(0);
    items.push_back(nullptr);
    values.push_back(nullptr);
    ui_draw_menu(items.data(), values.data(), highlight.data(), sel, arrows);
    items.resize(items.size() - 2);
    values.resize(values.size() - 2);
    highlight.pop_back();
  }
};

bool row_visible(uint32_t type) {
  return !(type & IPF_DISABLED) && (run_options.cheat || !(type & IPF_CHEAT_ONLY));
}

uint16_t default_cancel_key() { return inputtype_default_key(UIKEY_CANCEL); }

// ---- keys and joysticks ----

// One list of assignable codes: the default-input rows or the system's rows,
// by key or by joystick code.
struct CodeMenu {
  bool general;  // default-input table, else Machine->ports
  bool joystick;
};

std::vector<int> code_rows(const CodeMenu& m) {
  std::vector<int> rows;
  if (m.general) {
    for (int i = 0; default_inputs[i].type != IPT_ROWS_END; i++) {
      const DefaultInput& d = default_inputs[i];
      const uint16_t code = m.joystick ? d.joy : d.key;
      if (d.name && code != KEYSEL_NONE && row_visible(d.type)) rows.push_back(i);
    }
  } else if (Machine->ports) {
    for (int i = 0; (Machine->ports[i].type & IPT_TYPE_MASK) != IPT_ROWS_END; i++) {
      const InputPort* r = &Machine->ports[i];
      const uint16_t code = m.joystick ? inport_row_joy(r) : inport_row_key(r);
      if (inport_row_name(r) && code != KEYSEL_NONE) rows.push_back(i);
    }
  }
  return rows;
}

// Reads the new code while waiting; true when the wait ended.
bool code_wait(const CodeMenu& m, uint16_t* field) {
  const uint16_t restore = m.general ? *field : KEYSEL_DEFAULT;
  if (!m.joystick) {
    const int key = key_poll_new();
    if (key == STDKEY_NONE) return false;
    // While the cancel key waits, it cannot be assigned: it keeps the row or
    // puts the system's row back to the general default.
    *field = key_is_down(default_cancel_key()) ? restore : uint16_t(key);
    return true;
  }
  if (ui_key_pressed(UIKEY_CANCEL)) {
    *field = restore;
    return true;
  }
  if (key_pressed_once(STDKEY_N)) {
    *field = STDJOY_NONE;
    return true;
  }
  const int joy = joy_poll_new();
  if (joy == STDJOY_NONE) return false;
  *field = uint16_t(joy);
  return true;
}

int code_menu_step(const CodeMenu& m, int state) {
  const std::vector<int> rows = code_rows(m);
  if (rows.empty()) return leave(Nav::back);
  const int total = int(rows.size()) + 1;
  const bool waiting = state > WAITING;
  int sel = ((state - 1) & (WAITING - 1)) % total;

  MenuList list;
  for (int i : rows) {
    if (m.general) {
      const DefaultInput& d = default_inputs[i];
      list.add(d.name, m.joystick ? joy_code_name(d.joy) : key_code_name(d.key));
    } else {
      const InputPort* r = &Machine->ports[i];
      const uint16_t own = m.joystick ? r->joy : r->key;
      list.add(inport_row_name(r), m.joystick ? joy_code_name(inport_row_joy(r)) : key_code_name(inport_row_key(r)),
               own != KEYSEL_DEFAULT);
    }
  }
  if (waiting && sel < int(rows.size())) list.values[size_t(sel)] = "    ";
  list.draw(sel, waiting ? 3 : 0);

  if (waiting) {
    uint16_t* field = m.general ? (m.joystick ? &default_inputs[rows[size_t(sel)]].joy : &default_inputs[rows[size_t(sel)]].key)
                                : (m.joystick ? &Machine->ports[rows[size_t(sel)]].joy : &Machine->ports[rows[size_t(sel)]].key);
    if (!code_wait(m, field)) return state;
    ui_request_full_redraw();
    return sel + 1;
  }
  const Nav nav = list_nav(sel, total);
  if (nav == Nav::select) {
    ui_request_full_redraw();
    return sel + 1 + WAITING;
  }
  if (nav != Nav::none) return leave(nav);
  return sel + 1;
}

int keys_general(int s) { return code_menu_step({true, false}, s); }
int joys_general(int s) { return code_menu_step({true, true}, s); }
int keys_machine(int s) { return code_menu_step({false, false}, s); }
int joys_machine(int s) { return code_menu_step({false, true}, s); }

// ---- DIP switches ----

bool is_setting(const InputPort& r) { return (r.type & IPT_TYPE_MASK) == IPT_DIP_SETTING; }

// The setting row of the switch's run whose value is the switch's, or -1.
int dip_current(int sw) {
  const InputPort* p = Machine->ports;
  for (int i = sw + 1; is_setting(p[i]); i++)
    if (p[i].default_value == p[sw].default_value) return i;
  return -1;
}

// The nearest visible setting of the run before or after row `from`, or -1.
int dip_neighbour(int sw, int from, int dir) {
  const InputPort* p = Machine->ports;
  for (int i = from + dir; i > sw && is_setting(p[i]); i += dir)
    if (row_visible(p[i].type)) return i;
  return -1;
}

int dip_step(int state) {
  std::vector<int> rows;
  InputPort* p = Machine->ports;
  for (int i = 0; p && (p[i].type & IPT_TYPE_MASK) != IPT_ROWS_END; i++)
    if ((p[i].type & IPT_TYPE_MASK) == IPT_DIP_NAME && p[i].name && row_visible(p[i].type)) rows.push_back(i);
  if (rows.empty()) return leave(Nav::back);
  const int total = int(rows.size()) + 1;
  int sel = (state - 1) % total;

  MenuList list;
  for (int sw : rows) {
    const int cur = dip_current(sw);
    list.add(p[sw].name, cur >= 0 ? p[cur].name : "INVALID");
  }
  int arrows = 0;
  if (sel < int(rows.size())) {
    const int sw = rows[size_t(sel)], cur = dip_current(sw);
    if (cur < 0)
      arrows = 3;
    else
      arrows = (dip_neighbour(sw, cur, -1) >= 0 ? 1 : 0) | (dip_neighbour(sw, cur, 1) >= 0 ? 2 : 0);
  }
  list.draw(sel, arrows);

  if (sel < int(rows.size())) {
    const int sw = rows[size_t(sel)];
    const int right = ui_key_pressed_repeat(UIKEY_RIGHT, 8);
    const int left = right ? 0 : ui_key_pressed_repeat(UIKEY_LEFT, 8);
    if (right || left) {
      const int cur = dip_current(sw);
      const int to = cur < 0 ? dip_neighbour(sw, sw, 1) : dip_neighbour(sw, cur, right ? 1 : -1);
      if (to >= 0) {
        p[sw].default_value = p[to].default_value & p[sw].mask;
        ui_request_full_redraw();
      }
    }
  }
  const Nav nav = list_nav(sel, total);
  if (nav != Nav::none && nav != Nav::select) return leave(nav);
  return sel + 1;
}

// ---- analog controls ----

std::vector<int> analog_rows() {
  std::vector<int> rows;
  const InputPort* p = Machine->ports;
  for (int i = 0; p && (p[i].type & IPT_TYPE_MASK) != IPT_ROWS_END; i++)
    if (ipt_is_analog(p[i].type) && (p[i + 1].type & IPT_TYPE_MASK) == IPT_ANALOG_EXT &&
        (run_options.cheat || !(p[i].type & IPF_CHEAT_ONLY)))
      rows.push_back(i);
  return rows;
}

// Moves one 8-bit field of an extension row's type word by d within 1-255.
void nudge_field(uint32_t& type, int shift, int d) {
  int v = int(type >> shift & 0xff) + d;
  v = v < 1 ? 1 : v > 255 ? 255 : v;
  type = (type & ~(0xffu << shift)) | uint32_t(v) << shift;
}

int analog_step(int state) {
  const std::vector<int> rows = analog_rows();
  if (rows.empty()) return leave(Nav::back);
  InputPort* p = Machine->ports;
  const int total = 3 * int(rows.size()) + 1;
  int sel = (state - 1) % total;

  MenuList list;
  list.texts.reserve(6 * rows.size());
  for (int a : rows) {
    const std::string name = inport_row_name(&p[a]) ? inport_row_name(&p[a]) : "";
    const uint32_t ext = p[a + 1].type;
    char buf[16];
    list.texts.push_back(name + " Key/Joy Speed");
    std::snprintf(buf, sizeof buf, "%d", int(ext >> 16 & 0xff));
    list.texts.push_back(buf);
    list.texts.push_back(name + " Reverse");
    list.texts.push_back(p[a].type & IPF_REVERSE ? "On" : "Off");
    list.texts.push_back(name + " Sensitivity");
    std::snprintf(buf, sizeof buf, "%3d%%", int(ext >> 8 & 0xff));
    list.texts.push_back(buf);
  }
  for (size_t i = 0; i < list.texts.size(); i += 2) list.add(list.texts[i].c_str(), list.texts[i + 1].c_str());
  list.draw(sel, sel < total - 1 ? 3 : 0);

  if (sel < total - 1) {
    const int right = ui_key_pressed_repeat(UIKEY_RIGHT, 8);
    const int left = right ? 0 : ui_key_pressed_repeat(UIKEY_LEFT, 8);
    if (right || left) {
      const int a = rows[size_t(sel / 3)], d = right ? 1 : -1;
      switch (sel % 3) {
        case 0: nudge_field(p[a + 1].type, 16, d); break;
        case 1: p[a].type ^= IPF_REVERSE; break;
        default: nudge_field(p[a + 1].type, 8, d); break;
      }
      ui_request_full_redraw();
    }
  }
  const Nav nav = list_nav(sel, total);
  if (nav != Nav::none && nav != Nav::select) return leave(nav);
  return sel + 1;
}

// ---- joystick calibration ----

const char* calibration_prompt = nullptr;

int calibration_step(int state) {
  if (state < WAITING) {
    osd_joy_calibration_begin();
    calibration_prompt = osd_joy_calibration_prompt();
    if (!calibration_prompt) {
      osd_joy_calibration_finish();
      return leave(Nav::back);
    }
    return 1 + WAITING;
  }
  ui_draw_message_window(calibration_prompt);
  if (ui_key_pressed(UIKEY_SELECT)) {
    osd_joy_calibration_step();
    calibration_prompt = osd_joy_calibration_prompt();
    ui_request_full_redraw();
    if (!calibration_prompt) {
      osd_joy_calibration_finish();
      return leave(Nav::back);
    }
  } else if (ui_key_pressed(UIKEY_CANCEL)) {
    return leave(Nav::back);
  }
  return state;
}

// ---- bookkeeping ----

int bookkeeping_step(int state) {
  char text[256];
  int n = 0;
  auto add = [&](const char* fmt, auto... args) {
    n += std::snprintf(text + n, sizeof text - size_t(n), fmt, args...);
  };
  add("Tickets dispensed: ");
  if (dispensed_tickets) add("%d\n\n", int(dispensed_tickets)); else add("NA\n\n");
  constexpr const char* coins[3] = {"Coin A: ", "Coin B: ", "Coin C: "};
  for (int c = 0; c < 3; c++) {
    add("%s", coins[c]);
    if (coin_count[c]) add("%d\n", int(coin_count[c])); else add("NA\n");
  }
  add("\n\t%c %s %c", UI_GLYPH_RIGHT_ARROW, RETURN_ROW, UI_GLYPH_LEFT_ARROW);
  ui_draw_message_window(text);
  if (ui_key_pressed(UIKEY_SELECT) || ui_key_pressed(UIKEY_CANCEL)) return leave(Nav::back);
  return state;
}

// ---- main menu ----

void run_cheat_menu() {
  ui_platform.set_audible(0);
  const uint16_t select_key = inputtype_default_key(UIKEY_SELECT);
  while (key_is_down(select_key)) ui_show_frame();
  cheat_main_menu();
  ui_platform.set_audible(1);
  ui_request_full_redraw();
}

}  // namespace

void ui_setup_menu_init() {
  main_rows.clear();
  main_rows.push_back({"Keys (general)", keys_general});
  main_rows.push_back({"Joystick (general)", joys_general});
  main_rows.push_back({"Keys (this machine)", keys_machine});
  main_rows.push_back({"Joystick (this machine)", joys_machine});
  main_rows.push_back({"Dip Switches", dip_step});
  if (!analog_rows().empty()) main_rows.push_back({"Analog Controls", analog_step});
  if (osd_joy_calibration_wanted()) main_rows.push_back({"Calibrate Joysticks", calibration_step});
  main_rows.push_back({"Bookkeeping Info", bookkeeping_step});
  main_rows.push_back({"Machine Information", ui_show_machine_info});
  main_rows.push_back({"Image Information", ui_show_image_info});
  main_rows.push_back({"Machine History", ui_show_history});
  if (run_options.cheat) main_rows.push_back({"Cheat", nullptr, Action::cheat});
  main_rows.push_back({"Reset Machine", nullptr, Action::reset});
  main_rows.push_back({"Return to Machine", nullptr, Action::leave});
  remembered = 0;
}

int ui_setup_menu_reopen_state() { return 1 + remembered; }

int ui_setup_menu_step(int state) {
  const int total = int(main_rows.size());
  if (total == 0) return 0;
  int p = ((state - 1) & 255) % total;
  const int sub = (state - 1) >> 8;
  if (sub) {
    const int r = main_rows[size_t(p)].step(sub);
    if (r < 0) {
      remembered = p;
      ui_request_full_redraw();
      return 0;
    }
    return 1 + p + 256 * r;
  }

  std::vector<const char*> items;
  for (const MainRow& r : main_rows) items.push_back(r.text);
  items.push_back(nullptr);
  ui_draw_menu(items.data(), nullptr, nullptr, p, 0);

  if (ui_key_pressed_repeat(UIKEY_DOWN, 8)) p = (p + 1) % total;
  if (ui_key_pressed_repeat(UIKEY_UP, 8)) p = (p + total - 1) % total;
  if (ui_key_pressed(UIKEY_SELECT)) {
    const MainRow& row = main_rows[size_t(p)];
    switch (row.action) {
      case Action::submenu: ui_request_full_redraw(); return 1 + p + 256;
      case Action::cheat: run_cheat_menu(); break;
      case Action::reset: ui_platform.request_reset(); break;
      case Action::leave:
        remembered = 0;
        ui_request_full_redraw();
        return 0;
    }
  } else if (ui_key_pressed(UIKEY_CANCEL) || ui_key_pressed(UIKEY_CONFIG_MENU)) {
    remembered = p;
    ui_request_full_redraw();
    return 0;
  }
  return 1 + p;
}
