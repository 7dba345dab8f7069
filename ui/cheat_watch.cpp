// Memory watches: up to 20 bytes shown side by side on one line over the
// running game, and the "Memory Watch" screen that sets them. A watch whose
// address has every bit of its CPU's width set is disabled.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/driver.h"
#include "input/input.h"
#include "ui/cheat_engine.h"
#include "ui/ui.h"

// Keeps a fixed table of CPU and address pairs in watch_state and turns it into a line of hex
// bytes, read afresh at each draw. One marked-up string is built, then walked once to measure it
// and once to draw it, so placement and drawing agree. The screen loop redraws the list, waits for
// a key, edits the selected watch in place and then works out again whether the line is set and
// shown. Watches can also be copied into the cheat list with the value they hold at that moment.
WatchState watch_state;

namespace {

// The line's text: values separated by one space; the highlighted watch's
// digits between the markers '+' and '-', which switch the colour.
int line_text(char* text, int highlighted) {
  // The count of enabled watches is returned so that a caller can skip an empty line.
  int n = 0, count = 0;
  for (int i = 0; i < WATCH_COUNT; i++) {
    const Watch& w = watch_state.watches[i];
    if (watch_disabled(w)) continue;
    // The post-increment puts a space before every value but the first, so disabled watches leave
    // no gap.
    if (count++) text[n++] = ' ';
    if (i == highlighted) text[n++] = '+';
    n += std::snprintf(text + n, 8, "%02X", unsigned(cheat_read(w.cpu, w.address)));
    if (i == highlighted) text[n++] = '-';
  }
  text[n] = 0;
  return count;
}

// A space is half a cell and the colour markers take no width, so highlighting a watch does not
// move the line. With a 6 pixel font, "3F +A0-" is 12 + 3 + 12 = 27 pixels.
int line_width(const char* text) {
  int w = 0;
  for (const char* p = text; *p; p++) {
    if (*p == ' ') w += cheat_font_w() / 2;
    else if (*p != '+' && *p != '-') w += cheat_font_w();
  }
  return w;
}

// The text a watch shows in the screen's list and in the cheats it makes.
void watch_text(char* text, size_t size, const Watch& w) {
  int n = std::snprintf(text, size, cheat_address_format(w.cpu, 0), unsigned(w.address));
  // The CPU number is appended only if the address was written whole; n is negative on a format
  // error and reaches size when the text was cut.
  if (cheat.several_cpus && n >= 0 && size_t(n) < size) std::snprintf(text + n, size - size_t(n), "  (%01X)", w.cpu);
}

// The marker value depends on the CPU, so set w.cpu before calling this.
void disable(Watch& w) { w.address = cheat_address_mask(w.cpu); }

bool any_enabled() {
  return std::any_of(std::begin(watch_state.watches), std::end(watch_state.watches),
                     [](const Watch& w) { return !watch_disabled(w); });
}

// F1 and F6: a watch becomes a cheat of the list.
bool save_as_cheat(const Watch& w) {
  if (cheat.count >= CHEAT_LIST_MAX) return false;
  CheatEntry c = cheat_blank_entry();
  c.cpu = w.cpu;
  c.address = w.address;
  // The byte is read once, here, and goes into both the cheat's data and its name, so the two
  // agree.
  c.data = cheat_read(w.cpu, w.address);
  char address[24];
  std::snprintf(address, sizeof address, cheat_address_format(w.cpu, 0), unsigned(w.address));
  if (cheat.several_cpus)
    std::snprintf(c.name, sizeof c.name, "%s (%01X) = %02X", address, w.cpu, unsigned(c.data));
  else
    std::snprintf(c.name, sizeof c.name, "%s = %02X", address, unsigned(c.data));
  cheat.list[cheat.count++] = c;
  return true;
}

}  // namespace

bool watch_disabled(const Watch& w) { return w.address == cheat_address_mask(w.cpu); }

// The CPU is set first because the disabled address is taken from that CPU's mask.
void watch_reset() {
  for (Watch& w : watch_state.watches) {
    w.cpu = 0;
    disable(w);
  }
  watch_state.x = watch_state.y = 0;
  watch_state.set = watch_state.shown = 0;
}

// Slots are numbered from 1 here, leaving 0 to mean that none is free; callers subtract 1 to index
// the table.
int watch_first_free() {
  for (int i = 0; i < WATCH_COUNT; i++)
    if (watch_disabled(watch_state.watches[i])) return i + 1;
  return 0;
}

// Returns the slot number from 1, or 0 when the CPU is not valid or the table is full. The address
// is cut to the CPU's width, and adding a watch also turns the line on.
int watch_add(int cpu, int address) {
  if (!cheat_cpu_valid(cpu)) return 0;
  const int n = watch_first_free();
  if (!n) return 0;
  watch_state.watches[n - 1] = {cpu, address & cheat_address_mask(cpu)};
  watch_state.set = watch_state.shown = 1;
  return n;
}

void watch_line_draw(int erase_first, int highlighted) {
  if (!watch_state.set || !watch_state.shown) return;
  // Six characters a watch leave room for the space, two digits and both markers.
  char text[WATCH_COUNT * 6 + 1];
  if (!line_text(text, highlighted)) return;
  const int width = line_width(text);
  while (watch_state.x > 0 && watch_state.x + width > Machine->ui_width) watch_state.x--;
  // The strip is erased over the whole width, since the line may have been longer or further along
  // when it was last drawn.
  if (erase_first) ui_fill_rect(0, watch_state.y, Machine->ui_width, cheat_font_h(), 0);
  int x = watch_state.x, color = 0;
  for (const char* p = text; *p; p++) {
    if (*p == '+' || *p == '-') {
      color = *p == '+';
      continue;
    }
    if (*p == ' ') {
      x += cheat_font_w() / 2;
      continue;
    }
    const char one[2] = {*p, 0};
    cheat_draw_at(one, x, watch_state.y, color);
    x += cheat_font_w();
  }
}

// Runs its own loop until Esc or Tab. Edits go straight into watch_state, so leaving the screen
// keeps them and there is no way to cancel.
void watch_menu() {
  static constexpr const char* help[] = {
      "<+>: +1 byte    <->: -1 byte", "<9>: Prev CPU  <0>: Next CPU", "<Delete>: disable a watch",
      "<Enter>: copy previous watch", "<I><J><K><L>: move watch pos.", "(All \"F\"s = watch disabled)"};
  static int selected = 0;
  const int h = cheat_font_h();
  const int cpus = std::max(1, cheat_bus.cpu_count());
  for (;;) {
    cheat_wipe();
    const int list_top = 2 * h;
    const int visible = std::clamp(cheat_rows() - 12, 1, WATCH_COUNT);
    // The list scrolls just far enough to keep the selection on its last row: with 10 rows visible
    // and selected = 12, first is 3.
    const int first = std::clamp(selected - visible + 1, 0, WATCH_COUNT - visible);
    for (int i = first; i < first + visible; i++) {
      char text[40];
      watch_text(text, sizeof text, watch_state.watches[i]);
      if (i == selected)
        cheat_text_highlight(0, list_top + (i - first) * h, text);
      else
        cheat_text_line(0, 0, list_top + (i - first) * h, "%s", text);
    }
    int y = list_top + (visible + 1) * h;
    for (const char* line : help) {
      cheat_text_line(0, 0, y, "%s", line);
      y += h;
    }
    // The line is previewed even while it is switched off: both flags are forced on for this one
    // draw and then put back.
    const bool was_set = watch_state.set, was_shown = watch_state.shown;
    watch_state.set = watch_state.shown = 1;
    watch_line_draw(0, selected);
    watch_state.set = was_set;
    watch_state.shown = was_shown;

    Watch& w = watch_state.watches[selected];
    const int mask = cheat_address_mask(w.cpu);
    const int key = cheat_next_key();
    if (key == STDKEY_NONE) continue;
    switch (key) {
      case STDKEY_UP: selected = (selected + WATCH_COUNT - 1) % WATCH_COUNT; break;
      case STDKEY_DOWN: selected = (selected + 1) % WATCH_COUNT; break;
      case STDKEY_LEFT: case STDKEY_MINUS: case STDKEY_MINUS_PAD:
        // Stepping wraps round: down from 0 gives the mask, which is the disabled address, and up
        // from the mask gives 0.
        w.address = w.address > 0 ? w.address - 1 : mask;
        break;
      case STDKEY_RIGHT: case STDKEY_EQUALS: case STDKEY_PLUS_PAD:
        w.address = w.address < mask ? w.address + 1 : 0;
        break;
      // At the ends of the range the address stops at the first or last byte.
      case STDKEY_PGUP: w.address = std::min(w.address + 0x100, mask); break;
      case STDKEY_PGDN: w.address = std::max(w.address - 0x100, 0); break;
      case STDKEY_1: case STDKEY_2: case STDKEY_3: case STDKEY_4:
      case STDKEY_5: case STDKEY_6: case STDKEY_7: case STDKEY_8:
        w.address = cheat_step_digit(w.cpu, w.address, key - STDKEY_1 + 1);
        break;
      case STDKEY_0: case STDKEY_9:
        if (cpus > 1) {
          const bool was_disabled = watch_disabled(w);
          // Adding cpus - 1 steps back without a negative remainder: with 3 CPUs, 0 goes to 2.
          w.cpu = (w.cpu + (key == STDKEY_0 ? 1 : cpus - 1)) % cpus;
          // The disabled address differs with the CPU's width, so it is set again for the new CPU;
          // otherwise the old marker could become an ordinary address.
          if (was_disabled) disable(w);
          w.address &= cheat_address_mask(w.cpu);
        }
        break;
      case STDKEY_I: watch_state.y = std::max(watch_state.y - 1, 0); break;
      case STDKEY_K: watch_state.y = std::min(watch_state.y + 1, Machine->ui_height - h); break;
      case STDKEY_J: watch_state.x = std::max(watch_state.x - 1, 0); break;
      case STDKEY_L: {
        char text[WATCH_COUNT * 6 + 1];
        line_text(text, -1);
        // The line moves right only if it still fits one pixel further on.
        if (watch_state.x + 1 + line_width(text) <= Machine->ui_width) watch_state.x++;
        break;
      }
      case STDKEY_DEL: disable(w); break;
      case STDKEY_ENTER:
        if (selected > 0) w = watch_state.watches[selected - 1];
        break;
      case STDKEY_F1: {
        char text[40];
        watch_text(text, sizeof text, w);
        if (save_as_cheat(w))
          cheat_message("%s Added", text);
        else
          cheat_message("%s Not Added (Cheat List Is Full.)", text);
        break;
      }
      case STDKEY_F3: {
        char text[16];
        std::snprintf(text, sizeof text, "%X", unsigned(w.address));
        if (cheat_text_entry(0, (cheat_rows() - 2) * h, text, cheat_address_digits(w.cpu), 1) == 1)
          w.address = int(std::strtoul(text, nullptr, 16)) & mask;
        break;
      }
      case STDKEY_F4:
        if (!cheat_shift_held()) {
          // Copies the selected watch into the first free slot; with a full table nothing happens.
          const int n = watch_first_free();
          if (n) watch_state.watches[n - 1] = w;
        }
        break;
      case STDKEY_F6: {
        int added = 0;
        // Watches that no longer fit in the cheat list are not counted, so the message gives the
        // number really added.
        for (const Watch& each : watch_state.watches)
          if (!watch_disabled(each) && save_as_cheat(each)) added++;
        cheat_message("%d Added", added);
        break;
      }
      case STDKEY_F7:
        for (Watch& each : watch_state.watches) disable(each);
        break;
      case STDKEY_F10: cheat_help_topic(CheatHelpTopic::watch); break;
      case STDKEY_ESC: case STDKEY_TAB:
        cheat.message[0] = 0;
        cheat_wipe();
        return;
      default: break;
    }
    // Reached only after a key, and it follows every edit: disabling the last watch clears set,
    // and enabling one also shows a line that was hidden.
    watch_state.set = any_enabled();
    if (watch_state.set) watch_state.shown = 1;
  }
}
