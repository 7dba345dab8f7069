// The cheat engine's parts and the state they share: the cheat record and
// its two lists (cheat.cpp), the databases and the help file
// (cheat_file.cpp), the search (cheat_search.cpp), the watches
// (cheat_watch.cpp), the screen routines every cheat screen uses
// (cheat_screens.cpp) and the menus (cheat_menus.cpp).
//
// A cheat changes one byte of an emulated CPU's address space while the
// machine runs. Every read and write goes through the CPU's own memory map
// (handlers, banks, ROM protection), by way of `cheat_bus`, which tests
// replace with a flat memory of their own.
#pragma once
#include <cstdint>

#include "core/memory.h"  // MemWriteRange, MAP_*
#include "ui/cheat.h"

inline constexpr int CHEAT_LIST_MAX = 200;    // loaded cheats
inline constexpr int CHEAT_ACTIVE_MAX = 15;   // cheats applied at once
inline constexpr int CHEAT_TEXT_MAX = 40;     // name and extra description, with the terminator
inline constexpr int CHEAT_FILE_NAME_MAX = 256;
inline constexpr int CHEAT_HELP_ROWS = 1000;  // 999 rows and the end row
inline constexpr int CHEAT_HELP_TEXT = 33;    // 32 characters and the terminator
inline constexpr int WATCH_COUNT = 20;
inline constexpr int SEARCH_AREAS_MAX = 64;

inline constexpr int CHEAT_TYPE_WATCH = 998;
inline constexpr int CHEAT_TYPE_COMMENT = 999;
inline constexpr int CHEAT_ARMED = 1000;  // added to a waiting cheat's type while armed

struct CheatEntry {
  int cpu = 0;
  int address = 0;
  int data = 0;       // value, or bit mask; for types 60-75 the value chosen
  int type = 0;       // + CHEAT_ARMED while a waiting cheat is armed
  int countdown = 0;  // frames still to skip
  int backup = 0;     // the byte remembered when a waiting cheat armed
  int minimum = 0, maximum = 255;  // the choosable values of types 60-75
  char name[CHEAT_TEXT_MAX] = {};
  char more[CHEAT_TEXT_MAX] = {};
};
// A new record made in the menus: "---- New Cheat ----".
CheatEntry cheat_blank_entry();

constexpr bool cheat_is_value_type(int type) { return type >= 60 && type <= 75; }
constexpr bool cheat_is_line_only(int type) { return type == CHEAT_TYPE_WATCH || type == CHEAT_TYPE_COMMENT; }
// A record of type 500 or more (not a watch or comment line) belongs to the
// cheat before it in the loaded list. The armed mark does not count.
constexpr bool cheat_is_linked(int type) { return type % CHEAT_ARMED >= 500 && !cheat_is_line_only(type); }
// The database reader's limits for a type: minimum 1 for 62, 65, 72 and 75.
void cheat_set_limits(CheatEntry* c);

// Where the engine reads and writes emulated memory.
struct CheatBus {
  int (*cpu_count)();
  int (*address_bits)(int cpu);
  int (*read)(int cpu, int address);
  void (*write)(int cpu, int address, int data);
  const MemWriteRange* (*write_map)(int cpu);  // null: no map
};
extern CheatBus cheat_bus;
void cheat_bus_reset();  // the running machine's CPUs
int cheat_read(int cpu, int address);
void cheat_write(int cpu, int address, int data);
bool cheat_cpu_valid(int cpu);
int cheat_address_mask(int cpu);  // the largest address of the CPU
int cheat_address_digits(int cpu);

// The engine's lists and flags.
struct CheatState {
  CheatEntry list[CHEAT_LIST_MAX];
  int count = 0;
  CheatEntry active[CHEAT_ACTIVE_MAX + 1];
  int active_count = 0;
  int enabled = 0;  // active cheats are applied
  int used = 0;     // the user activated a cheat in this run
  int sologame = 0;
  int several_cpus = 0;
  int message_frames = 0;  // "Cheats On" / "Cheats Off"
  char file_name[CHEAT_FILE_NAME_MAX] = "CHEAT.DAT";
  char message[96] = "";   // the last message of the cheat screens
};
extern CheatState cheat;

// --- records and activation (cheat.cpp) ---
void cheat_toggle(int index);  // Enter on the cheat list
void cheat_all_off();
void cheat_all_on();
// A loaded cheat counts as active (the active record's name follows it).
bool cheat_is_active(int index);
void cheat_active_remove(int index);
// Step 2 of a frame: the active records applied once.
void cheat_apply_active();

// --- databases and help (cheat_file.cpp) ---
struct CheatHelpLine {
  int number = 0;
  char* text = nullptr;  // CHEAT_HELP_TEXT bytes; null ends the table
};
void cheat_file_load(int append, const char* file_name);
void cheat_files_load_all(int from_menu);
int cheat_file_save(int index);
// Reads one line (up to its end) into a record; false when it is not one.
bool cheat_parse_line(const char* line, const char* system, CheatEntry* out);
int cheat_help_load(const char* file_name, CheatHelpLine* table);
void cheat_help_free(CheatHelpLine* table);
int cheat_help_copy(const char* const* lines, CheatHelpLine* table);
const char* cheat_address_format(int cpu, int labelled);
int cheat_file_name_prompt(int mode, int confirm, char* name);
const char* cheat_system_name();

// --- search (cheat_search.cpp) ---
void search_engine_reset();
void search_engine_free();
void search_start();
void search_continue(int from_hot_key, int show_only);
void search_restore();

// --- watches (cheat_watch.cpp) ---
struct Watch {
  int cpu = 0;
  int address = 0xffff;
};
struct WatchState {
  Watch watches[WATCH_COUNT];
  int x = 0, y = 0;
  int set = 0, shown = 0;
};
extern WatchState watch_state;
void watch_reset();
bool watch_disabled(const Watch& w);
void watch_line_draw(int erase_first, int highlighted);  // highlighted: 0-19, -1 none
int watch_first_free();
// Sets the first free watch; its number (1-20), 0 when none was free.
int watch_add(int cpu, int address);
void watch_menu();

// --- screen routines (cheat_screens.cpp) ---
int cheat_rows();       // user-interface rows of one font height
int cheat_font_w();
int cheat_font_h();
void cheat_wipe();
void cheat_text_line(int cursor, int x, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void cheat_text_highlight(int x, int y, const char* text);  // x 0: centred
void cheat_draw_at(const char* text, int x, int y, int color);
// Presents the frame and gives the key pressed since the last one (STDKEY_*,
// STDKEY_NONE for none); Esc when the window was closed.
int cheat_next_key();
bool cheat_shift_held();
void cheat_wait_key();  // "Press A Key To Continue..."
void cheat_message(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void cheat_message_draw();
// Menu rows: texts (empty: a spacer); the selection moves over the others.
struct CheatMenu {
  const char* const* texts;
  int count;
  int y;  // top row's pixel
  bool own_home_end = false;
};
// Draws the rows with `*selection` highlighted, shows the frame and takes
// one key: *state 1 chosen, 2 left, 3 another key (returned), 0 moved.
int cheat_menu_select(const CheatMenu& menu, int* selection, int* state);
int cheat_menu_height(const CheatMenu& menu);
int cheat_value_prompt(int value, int bcd, int as_stored, int wrap, int show_hex, int minimum, int maximum,
                       const char* format, const char* prompt, int y);
int cheat_text_entry(int x, int y, char* text, int max_length, int hex_only);
// The character a key types, 0 for none.
char cheat_key_char(int key, bool shift, bool hex_only);
void cheat_help_view(CheatHelpLine* table);
enum class CheatHelpTopic { list, empty_list, search, edit, watch, speed };
void cheat_help_topic(CheatHelpTopic topic);
// Steps one hexadecimal digit of an address (1 = the leftmost of the CPU's
// width) as the digit keys do.
int cheat_step_digit(int cpu, int address, int digit);

// --- menus (cheat_menus.cpp) ---
void cheat_list_menu();
void cheat_edit_menu(int index);
