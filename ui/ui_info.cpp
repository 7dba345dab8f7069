// Information screens: the usage notice confirmed by typing O and K, the
// known problems of the system with its working clones, the machine
// information (CPUs, sound chips, screen), the loaded image and the system's
// history text. All are message windows answered with the UI keys.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/cpuintrf.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/sndintrf.h"
#include "ui/ui.h"

// Array of driver pointers ended by a null pointer. ui_show_warnings searches it for working
// clones and lists none while it is null.
const SystemDriver* const* ui_system_list = nullptr;
// Returns 0 on success; another result, or a null pointer here, makes history_load show "History
// not available".
int (*ui_history_loader)(const SystemDriver*, char*, int) = datafile_load_history;

namespace {

// These flags bring up the problem list. SYSTEM_IS_COMPUTER is not among them: it changes the
// heading but opens no list by itself.
constexpr int PROBLEM_FLAGS =
    SYSTEM_BROKEN | SYSTEM_COLORS_WRONG | SYSTEM_COLORS_IMPERFECT | SYSTEM_SILENT | SYSTEM_SOUND_IMPERFECT;

// A text built piece by piece, printf style.
struct Text {
  std::string s;
  // One call appends at most 511 characters and cuts the rest, while s itself can grow. The format
  // attribute counts the hidden this as argument 1, hence 2 and 3.
  void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    s += buf;
  }
  // A clock as megahertz with millionths, or below 1 MHz kilohertz with thousandths.
  void clock(const char* lead, int hz) {
    // 3579545 Hz gives 3.579545 MHz and 384000 Hz gives 384.000 kHz; without the zero padding
    // 1000050 Hz would read 1.50 MHz.
    if (hz >= 1000000)
      add("%s%d.%06d MHz", lead, hz / 1000000, hz % 1000000);
    else
      add("%s%d.%03d kHz", lead, hz / 1000, hz % 1000);
  }
};

std::string return_line() {
  return std::string("\n\t") + UI_GLYPH_RIGHT_ARROW + " Return to Main Menu " + UI_GLYPH_LEFT_ARROW;
}

// An unset hook counts as not interactive. The waiting loops below then end after one frame, and
// confirm_ok takes the text as confirmed.
bool interactive() { return ui_platform.interactive && ui_platform.interactive(); }

// The O-then-K answer of the usage notice and the problem list: 1 on cancel.
int confirm_ok(const char* text) {
  int stage = 0;
  for (;;) {
    ui_draw_message_window(text);
    ui_show_frame();
    if (!interactive()) break;
    if (ui_key_pressed(UIKEY_CANCEL) || ui_window_closed()) return 1;
    // Every key is polled each frame so that only new presses count.
    const bool o = key_pressed_once(STDKEY_O) | ui_key_pressed(UIKEY_LEFT);
    const bool k = key_pressed_once(STDKEY_K) | ui_key_pressed(UIKEY_RIGHT);
    // One stage per frame: if O and K are both new in the same frame, K has to be pressed again.
    if (stage == 0 && o)
      stage = 1;
    else if (stage == 1 && k)
      break;
  }
  ui_clear_screen();
  ui_show_frame();
  return 0;
}

// A start-up screen: the whole area, until a new key or joystick input.
void until_any_input(const std::string& text) {
  ui_clear_screen();
  for (;;) {
    ui_draw_message_window(text.c_str());
    ui_show_frame();
    if (!interactive() || ui_window_closed()) return;
    const bool key = key_poll_new() != STDKEY_NONE;
    if (key || joy_poll_new() != STDJOY_NONE) return;
  }
}

// A menu-form screen: select or cancel go back, the menu key closes.
int menu_answer(int state) {
  if (ui_key_pressed(UIKEY_SELECT) || ui_key_pressed(UIKEY_CANCEL)) {
    ui_request_full_redraw();
    return 0;
  }
  if (ui_key_pressed(UIKEY_CONFIG_MENU)) {
    ui_request_full_redraw();
    return -1;
  }
  // An unchanged positive state keeps the screen open for the next frame.
  return state;
}

// The one image name given for all devices, or null.
const char* single_image_name() {
  const char* found = nullptr;
  int n = 0;
  auto scan = [&](const std::string* names, int count) {
    for (int i = 0; i < count; i++)
      if (!names[i].empty()) {
        found = names[i].c_str();
        n++;
      }
  };
  scan(run_options.rom_names, run_options.rom_count);
  scan(run_options.floppy_names, run_options.floppy_count);
  scan(run_options.hard_disk_names, run_options.hard_disk_count);
  scan(run_options.cassette_names, run_options.cassette_count);
  // Two names, even for different devices, give null, as does a single name while the recorded
  // image length is 0.
  return n == 1 && image_crc_info.length != 0 ? found : nullptr;
}

std::string image_info_text(const char* name) {
  Text t;
  t.add("%s\n\n", Machine->game->description);
  t.add("Image Name:\n%s \n\nImage CRC:\n%-8x\n\nImage Length:\n%d bytes\n", name,
        unsigned(image_crc_info.crc), int(image_crc_info.length));
  return t.s;
}

std::string machine_info_text(bool startup) {
  const SystemDriver* g = Machine->game;
  const MachineSetup* m = Machine->setup;
  Text t;
  t.add("%s\n%s %s\n\nCPU:\n", g->description, g->year, g->manufacturer);
  // Without a setup the text stops at the CPU heading, with neither the key prompt nor the return
  // line.
  if (!m) return t.s;
  for (int i = 0; i < MAX_CPU; i++) {
    const CpuSlot& c = m->cpus[i];
    // An unused CPU slot is skipped, so a later CPU is still listed; the sound list below ends at
    // its first empty slot.
    if ((c.type & CPU_TYPE_MASK) == CPU_DUMMY) continue;
    t.clock((std::string(coreinfo_name(c.type & CPU_TYPE_MASK)) + " ").c_str(), c.clock);
    if (c.type & CPU_SOUND_ONLY) t.add(" (sound)");
    t.add("\n");
  }
  t.add("\nSound%s:\n", m->sound_flags & SOUND_STEREO_OUTPUT ? " (stereo)" : "");
  for (int i = 0; i < MAX_SOUND && m->sounds[i].kind != 0; i++) {
    const SoundSlot& s = m->sounds[i];
    if (snd_slot_chip_count(&s) > 1) t.add("%dx", snd_slot_chip_count(&s));
    t.add("%s", snd_slot_chip_name(&s));
    if (int hz = snd_slot_chip_clock(&s)) t.clock(" ", hz);
    t.add("\n");
  }
  if (m->video_flags & VIDEO_IS_VECTOR) {
    t.add("\nVector Game\n");
  } else {
    const PixelRect& v = m->visible_rect;
    t.add("\nScreen resolution:\n");
    // Both edges belong to the picture, hence + 1: columns 0 to 255 give 256.
    t.add("%d x %d (%s) %d Hz\n", v.max_x - v.min_x + 1, v.max_y - v.min_y + 1,
          g->flags & ORIENT_TRANSPOSE ? "V" : "H", m->frame_rate);
  }
  if (startup)
    t.add("\n\tORVO %s\n\tPress any key", orvo_version_text);
  else
    t.s += return_line();
  return t.s;
}

// ---- history ----

std::vector<std::string> history_lines;
// Keeps the wrapped text between frames. ui_show_history resets it on leaving, so the next opening
// loads it again.
bool history_loaded = false;

// Breaks a text into lines of at most `limit` characters at the last space.
std::vector<std::string> wrap_lines(const std::string& text, int limit) {
  // limit must be above 0, or the hard cut below would remove nothing and loop forever;
  // history_load passes at least 8.
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    while (int(line.size()) > limit) {
      // The search starts at index limit, one past the longest line, so with limit 8 "abcdefgh ij"
      // splits into "abcdefgh" and "ij".
      size_t cut = line.rfind(' ', size_t(limit));
      // A space at index 0 would give an empty line, so it counts as no space and the line is cut
      // hard at limit.
      if (cut == std::string::npos || cut == 0) {
        out.push_back(line.substr(0, size_t(limit)));
        line.erase(0, size_t(limit));
      } else {
        out.push_back(line.substr(0, cut));
        line.erase(0, cut + 1);
      }
    }
    out.push_back(line);
    if (end == text.size()) break;
    pos = end + 1;
  }
  return out;
}

void history_load() {
  std::vector<char> buffer(8192, 0);
  std::string text;
  if (ui_history_loader && ui_history_loader(Machine->game, buffer.data(), int(buffer.size())) == 0) {
    // Ends the string even if the loader filled the whole buffer.
    buffer.back() = 0;
    text = buffer.data();
    // One blank line before the return line (which begins with a newline).
    if (text.empty() || text.back() != '\n') text += "\n";
    text += return_line();
  } else {
    text = std::string("\tHistory not available\n\n\t") + UI_GLYPH_RIGHT_ARROW + " Return to Main Menu " +
           UI_GLYPH_LEFT_ARROW;
  }
  // The wrap leaves tab-led (centred) lines alone: they are short.
  history_lines = wrap_lines(text, std::max(Machine->ui_width / std::max(Machine->ui_font_width, 1) - 3, 8));
  history_loaded = true;
}

}  // namespace

int ui_show_disclaimer() {
  char text[512];
  std::snprintf(text, sizeof text,
                "Usage of emulators in conjunction with ROMs you don't own is forbidden by copyright law.\n\n"
                "IF YOU ARE NOT LEGALLY ENTITLED TO PLAY \"%s\" ON THIS EMULATOR, PRESS ESC.\n\n"
                "Otherwise, type OK to continue",
                Machine->game->description);
  return confirm_ok(text);
}

// Returns 1 if the user cancels the problem list, else 0 after the machine and image screens,
// which cannot cancel the start.
int ui_show_warnings() {
  const SystemDriver* g = Machine->game;
  if (g->flags & PROBLEM_FLAGS) {
    Text t;
    if (g->flags & SYSTEM_IS_COMPUTER)
      t.add("The emulated system is a computer: \n\nThe keyboard emulation may not be 100%% accurate.\n");
    else
      t.add("There are known problems with this system:\n\n");
    if (g->flags & SYSTEM_COLORS_IMPERFECT) t.add("The colors aren't 100%% accurate.\n");
    if (g->flags & SYSTEM_COLORS_WRONG) t.add("The colors are completely wrong.\n");
    if (g->flags & SYSTEM_SOUND_IMPERFECT) t.add("The sound emulation isn't 100%% accurate.\n");
    if (g->flags & SYSTEM_SILENT) t.add("The game lacks sound.\n");
    if (g->flags & SYSTEM_BROKEN) {
      // An assignment, not add: the heading and the colour and sound notes collected so far are
      // replaced.
      t.s = "THIS SYSTEM DOESN'T WORK PROPERLY";
      const SystemDriver* parent = g->cloneof ? g->cloneof : g;
      bool first = true;
      for (const SystemDriver* const* d = ui_system_list; d && *d; d++) {
        // Keeps the parent and its direct clones unless they are broken. The running system is
        // broken here, so it does not list itself.
        if ((*d != parent && (*d)->cloneof != parent) || ((*d)->flags & SYSTEM_BROKEN)) continue;
        if (first) t.add("\n\nThere are working clones of this game. They are:\n\n");
        first = false;
        t.add("%s\n", (*d)->name);
      }
    }
    t.add("\n\nType OK to continue");
    if (confirm_ok(t.s.c_str())) return 1;
  }
  ui_clear_screen();
  ui_show_machine_info(0);
  ui_show_image_info(0);
  ui_clear_screen();
  for (int i = 0; i < 4; i++) ui_show_frame();
  return 0;
}

void ui_machine_info_text(char* buffer, int size, int startup) {
  if (size <= 0) return;
  std::snprintf(buffer, size_t(size), "%s", machine_info_text(startup != 0).c_str());
}

int ui_show_machine_info(int state) {
  if (state == 0) {
    until_any_input(machine_info_text(true));
    return 0;
  }
  ui_draw_message_window(machine_info_text(false).c_str());
  return menu_answer(state);
}

// With no single image this returns 0 undrawn: start-up moves on, and the setup menu falls back to
// its main list.
int ui_show_image_info(int state) {
  const char* name = single_image_name();
  if (!name) return 0;
  if (state == 0) {
    until_any_input(image_info_text(name) + "\n\tPress any key to Begin");
    return 0;
  }
  ui_draw_message_window((image_info_text(name) + return_line()).c_str());
  return menu_answer(state);
}

// state is 1 + the top line shown, so it must be at least 1. The scroll position lives in the
// value handed back, not in a variable here.
int ui_show_history(int state) {
  if (!history_loaded) history_load();
  const int total = int(history_lines.size());
  const int window = std::max(ui_message_window_lines() - 8, 1);
  const int max_top = std::max(total - window, 0);
  int top = std::min(state - 1, max_top);
  if (ui_key_pressed_repeat(UIKEY_UP, 4) && top > 0) top--;
  if (ui_key_pressed_repeat(UIKEY_DOWN, 4) && top < max_top) top++;

  std::string shown;
  const int last = std::min(top + window, total) - 1;
  for (int i = top; i <= last; i++) {
    if (i == top && top > 0)
      shown += std::string("\t") + UI_GLYPH_UP_ARROW;
    else if (i == last && last < total - 1)
      shown += std::string("\t") + UI_GLYPH_DOWN_ARROW;
    else
      shown += history_lines[size_t(i)];
    if (i != last) shown += "\n";
  }
  ui_draw_message_window(shown.c_str());

  const int answer = menu_answer(top + 1);
  // top + 1 is positive, so 0 or less means that the screen is being left and the text can go.
  if (answer <= 0) {
    history_lines.clear();
    history_loaded = false;
  }
  return answer;
}
