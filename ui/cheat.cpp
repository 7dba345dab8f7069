// Cheat records, activation and the per-frame work of the cheat engine.
//
// Types (a type of 500-544 acts as the type 500 lower and links the cheat to
// the one before it; n in the delays is 60, 120 or 300 frames):
//   0        write the value every frame
//   1        write once, then drop the cheat
//   2-4      write, then skip n frames
//   5-7      wait for the game to change the byte, then after n frames put it back
//   8-11     wait for a change; two frames later put the value back unless
//            the byte dropped by exactly 1-4 from the changed value
//   20-24    as 0-4, setting the mask's bits;  40-44 the same clearing them
//   60-65    (value chosen at activation) wait for a change, then write once
//   70-75    (value chosen at activation) write once
// A waiting cheat is armed by adding 1000 to its type.
#include "ui/cheat.h"

#include <cstring>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/host/options.h"
#include "input/inptport.h"
#include "input/input.h"
#include "ui/cheat_engine.h"
#include "ui/ui.h"

CheatState cheat;

namespace {

int core_cpu_count() { return cpu_count(); }
int core_address_bits(int cpu) { return slotinfo_address_bits(cpu); }

// The cheat's CPU is made current for the access (its memory context and
// banks) and the one before it again afterwards.
int core_read(int cpu, int address) {
  const int previous = cpu_enter(cpu);
  const int value = cpu_core_of(cpu)->bus_read(address) & 0xff;
  cpu_leave(cpu, previous);
  return value;
}
void core_write(int cpu, int address, int data) {
  const int previous = cpu_enter(cpu);
  cpu_core_of(cpu)->bus_write(address, data & 0xff);
  cpu_leave(cpu, previous);
}
const MemWriteRange* core_write_map(int cpu) {
  return Machine->setup && cpu >= 0 && cpu < MAX_CPU ? Machine->setup->cpus[cpu].write_map : nullptr;
}

constexpr CheatBus core_bus = {core_cpu_count, core_address_bits, core_read, core_write, core_write_map};

// The frames a timed type skips: 60, 120 or 300 by its place in its group.
constexpr int delay_frames(int step) { return step == 0 ? 60 : step == 1 ? 120 : 300; }

bool is_bit_type(int type) {
  const int t = type >= 500 && type < 1000 ? type - 500 : type;
  return (t >= 20 && t <= 24) || (t >= 40 && t <= 44);
}

void append_active(const CheatEntry& c) {
  cheat.active[cheat.active_count] = c;
  cheat.active[cheat.active_count].countdown = 0;
  cheat.active_count++;
}

// What one active record does in this frame; false when it is done and
// leaves the active list.
bool apply_one(CheatEntry& c) {
  int t = c.type;
  if ((t >= 500 && t <= 544) || (t >= 1505 && t <= 1511)) t -= 500;
  const int cpu = c.cpu, a = c.address, d = c.data & 0xff;
  switch (t) {
    case 1: cheat_write(cpu, a, d); return false;
    case 2: case 3: case 4:
      cheat_write(cpu, a, d);
      c.countdown = delay_frames(t - 2);
      return true;
    case 5: case 6: case 7:
      if (cheat_read(cpu, a) != d) {
        c.type += CHEAT_ARMED;
        c.countdown = delay_frames(t - 5);
      }
      return true;
    case 1005: case 1006: case 1007:
      cheat_write(cpu, a, d);
      c.type -= CHEAT_ARMED;
      return true;
    case 8: case 9: case 10: case 11:
      if (cheat_read(cpu, a) != d) {
        c.type += CHEAT_ARMED;
        c.countdown = 1;
        c.backup = cheat_read(cpu, a);
      }
      return true;
    case 1008: case 1009: case 1010: case 1011:
      // A byte that went down by the type's step since it changed is the
      // game counting on its own: it is left alone once.
      if (cheat_read(cpu, a) != c.backup - (t - 1007)) cheat_write(cpu, a, d);
      c.type -= CHEAT_ARMED;
      return true;
    case 20: cheat_write(cpu, a, cheat_read(cpu, a) | d); return true;
    case 21: cheat_write(cpu, a, cheat_read(cpu, a) | d); return false;
    case 22: case 23: case 24:
      cheat_write(cpu, a, cheat_read(cpu, a) | d);
      c.countdown = delay_frames(t - 22);
      return true;
    case 40: cheat_write(cpu, a, cheat_read(cpu, a) & ~d); return true;
    case 41: cheat_write(cpu, a, cheat_read(cpu, a) & ~d); return false;
    case 42: case 43: case 44:
      cheat_write(cpu, a, cheat_read(cpu, a) & ~d);
      c.countdown = delay_frames(t - 42);
      return true;
    case 60: case 61: case 62: case 63: case 64: case 65:
      c.type += CHEAT_ARMED;
      c.countdown = 1;
      c.backup = cheat_read(cpu, a);
      return true;
    case 1060: case 1061: case 1062: case 1063: case 1064: case 1065:
      if (cheat_read(cpu, a) == c.backup) return true;
      cheat_write(cpu, a, d);
      return false;
    case 70: case 71: case 72: case 73: case 74: case 75:
      cheat_write(cpu, a, d);
      return false;
    default: return true;
  }
}

void draw_toggle_message() {
  if (cheat.message_frames <= 0) return;
  if (--cheat.message_frames > 0) {
    cheat_text_line(0, 0, (cheat_rows() / 2) * cheat_font_h(), "Cheats %s", cheat.enabled ? "On" : "Off");
    return;
  }
  ui_clear_screen();
  if (Machine->setup && Machine->setup->vh_draw) Machine->setup->vh_draw(Machine->screen, 1);
}

// A menu opened from a hot key runs with the sound muted.
template <typename Screen>
void muted(Screen screen) {
  ui_platform.set_audible(0);
  screen();
  ui_platform.set_audible(1);
  ui_request_full_redraw();
}

}  // namespace

CheatBus cheat_bus = core_bus;
void cheat_bus_reset() { cheat_bus = core_bus; }

bool cheat_cpu_valid(int cpu) { return cpu >= 0 && cpu < cheat_bus.cpu_count(); }
int cheat_address_mask(int cpu) {
  const int bits = cheat_bus.address_bits(cpu);
  return bits <= 0 || bits >= 31 ? 0x7fffffff : int((1u << bits) - 1);
}
int cheat_address_digits(int cpu) { return (cheat_bus.address_bits(cpu) + 3) / 4; }
int cheat_read(int cpu, int address) { return cheat_bus.read(cpu, address) & 0xff; }
void cheat_write(int cpu, int address, int data) { cheat_bus.write(cpu, address, data & 0xff); }

CheatEntry cheat_blank_entry() {
  CheatEntry c;
  std::strcpy(c.name, "---- New Cheat ----");
  return c;
}

void cheat_set_limits(CheatEntry* c) {
  const int t = c->type;
  c->minimum = (t == 62 || t == 65 || t == 72 || t == 75) ? 1 : 0;
  if (cheat_is_value_type(t)) {
    c->maximum = c->data;
    c->data = 0;
  } else {
    c->maximum = 255;
  }
  if (t == CHEAT_TYPE_COMMENT) c->address = c->data = 0;
  if (t == CHEAT_TYPE_WATCH) c->data = 0;
}

void cheat_active_remove(int index) {
  if (index < 0 || index >= cheat.active_count) return;
  for (int i = index; i + 1 < cheat.active_count; i++) cheat.active[i] = cheat.active[i + 1];
  cheat.active_count--;
}

bool cheat_is_active(int index) {
  CheatEntry& c = cheat.list[index];
  for (int i = 0; i < cheat.active_count; i++) {
    CheatEntry& a = cheat.active[i];
    const int type = a.type >= CHEAT_ARMED ? a.type - CHEAT_ARMED : a.type;
    if (type != c.type || a.address != c.address) continue;
    if (!(type >= 60 && type <= 99) && a.data != c.data) continue;
    std::memcpy(a.name, c.name, sizeof a.name);
    return true;
  }
  return false;
}

void cheat_toggle(int index) {
  if (index < 0 || index >= cheat.count) return;
  const CheatEntry& s = cheat.list[index];
  if (s.type == CHEAT_TYPE_COMMENT) {
    cheat_message("Comment NOT Activated");
    return;
  }
  if (s.type == CHEAT_TYPE_WATCH) return;
  for (int i = 0; i < cheat.active_count; i++) {
    const CheatEntry& a = cheat.active[i];
    if (a.address != s.address) continue;
    if (is_bit_type(a.type) && (a.type != s.type || a.data != s.data)) continue;
    cheat_active_remove(i);
    while (i < cheat.active_count && cheat_is_linked(cheat.active[i].type)) cheat_active_remove(i);
    return;
  }
  if (cheat.active_count >= CHEAT_ACTIVE_MAX) {
    cheat_message("(Limit Of Active Cheats)");
    return;
  }
  CheatEntry copy = s;
  copy.countdown = 0;
  if (cheat_is_value_type(s.type)) {
    copy.data = cheat_read(s.cpu, s.address);
    const int t = s.type;
    const int bcd = (t >= 63 && t <= 65) || (t >= 73 && t <= 75);
    const int as_stored = t == 60 || t == 63 || t == 70 || t == 73;
    const int v = cheat_value_prompt(copy.data, bcd, as_stored, 1, 0, s.minimum, s.maximum, "%03d",
                                     "Enter the new Value:", 0);
    if (v < 0) return;
    copy.data = v;
  }
  append_active(copy);
  cheat.enabled = cheat.used = 1;
  for (int k = index + 1; k < cheat.count && cheat_is_linked(cheat.list[k].type) &&
                          cheat.active_count < CHEAT_ACTIVE_MAX;
       k++)
    append_active(cheat.list[k]);
}

void cheat_all_off() { cheat.active_count = 0; }

void cheat_all_on() {
  cheat_all_off();
  for (int i = 0; i < cheat.count; i++) {
    if (cheat_is_line_only(cheat.list[i].type)) continue;
    if (cheat.active_count >= CHEAT_ACTIVE_MAX) {
      cheat_message("(Limit Of Active Cheats)");
      break;
    }
    append_active(cheat.list[i]);
    cheat.enabled = cheat.used = 1;
  }
}

void cheat_apply_active() {
  if (cheat.enabled != 1) return;
  for (int i = 0; i < cheat.active_count; i++) {
    CheatEntry& c = cheat.active[i];
    if (c.type == 0 || c.type == 500) {
      cheat_write(c.cpu, c.address, c.data);
      continue;
    }
    if (c.countdown) {
      c.countdown--;
      continue;
    }
    // A record that leaves moves the later ones up; the one now at this
    // place is handled from the next frame on.
    if (!apply_one(c)) cheat_active_remove(i);
  }
}

void cheat_frame_apply_only() {
  watch_line_draw(0, -1);
  cheat_apply_active();
  draw_toggle_message();
}

void cheat_engine_open() {
  cheat.enabled = cheat.used = 0;
  cheat.message_frames = 0;
  cheat.active_count = 0;
  cheat.several_cpus = cheat_bus.cpu_count() > 1;
  search_engine_reset();
  watch_reset();
  cheat_files_load_all(0);
}

void cheat_engine_close() {
  search_engine_free();
  cheat.active_count = 0;
}

void cheat_frame_update() {
  watch_line_draw(0, -1);
  cheat_apply_active();
  if (ui_key_pressed(UIKEY_CHEAT_TOGGLE) && cheat.active_count > 0) {
    cheat.enabled ^= 1;
    cheat.message_frames = (Machine->setup ? Machine->setup->frame_rate : 60) / 2;
  }
  draw_toggle_message();
  if (key_pressed_once(STDKEY_INSERT)) watch_state.shown = 1;
  if (key_pressed_once(STDKEY_DEL)) {
    watch_state.shown = 0;
    ui_request_full_redraw();
  }
  if (key_pressed_once(STDKEY_HOME)) muted(cheat_main_menu);
  if (key_pressed_once(STDKEY_END)) muted([] { search_continue(1, 0); });
}
