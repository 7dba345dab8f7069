// The cheat search: finds the byte that holds a game quantity by narrowing a
// set of candidate bytes over several checks while the game runs between
// them. It works over the areas of one CPU's write map and keeps per byte a
// start value, a last value and a candidate flag (for the status kind a
// mask of candidate bits); a copy of the last values and flags taken before
// each check allows one step back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/options.h"
#include "input/input.h"
#include "ui/cheat_engine.h"
#include "ui/cheat_search.h"
#include "ui/ui.h"

// Holds the one search that the whole program shares. search_start picks the kind, CPU and areas,
// search_alloc builds one set of equal blocks per table, and search_first_step fills them and
// flags the first candidates. search_continue then asks what has changed, lets search_next_step
// drop the bytes that do not fit and lists the rest. A kind of 0 means that no search is running,
// and restore_state tells search_restore whether there is a step to take back. The tables have to
// be built before a step runs, and a new search replaces them.
SearchState search;

namespace {

// The position plus one is the search kind that search_start stores and the steps switch on, so
// the order is fixed.
constexpr const char* kind_texts[] = {"Lives, Or Some Other Value", "Timers (+/- Some Value)",
                                      "Energy (Greater Or Less)", "Status (A Bit Or Flag)",
                                      "Slow But Sure (Changed Or Not)"};
// The position is the value of search.speed.
constexpr const char* speed_texts[] = {"Scan All Memory (Slow But Sure)", "Scan all RAM and BANKS (Normal)",
                                       "Scan one BANK (Fastest Search)", "Select Memory Areas (Manual Search)"};
// Indexed by search.restore_state for the failures, while the last text reports success.
constexpr const char* restore_texts[] = {"Search not initialised", "No Previous Values Saved",
                                         "Previous Values Already Restored", "Previous Values Correctly Restored"};

// The bank codes count downwards, so MAP_BANK1 is the largest of them and MAP_BANK8 the smallest.
bool plain_memory(int handler) { return handler == MAP_RAM || (handler <= MAP_BANK1 && handler >= MAP_BANK8); }

// Speed 0 takes all areas, and the manual speed follows the marks set in search_area_menu.
bool area_selected(const SearchArea& a) {
  switch (search.speed) {
    case 0: return true;
    case 1: case 2: return plain_memory(a.handler);
    default: return a.enabled != 0;
  }
}

const char* handler_kind(int handler) {
  // The name of a bank lives in this one buffer, so a result has to be used before the next call.
  // The number counts down from MAP_BANK1: a code two below it gives "BANK3".
  static char bank[8];
  switch (handler) {
    case MAP_NOTHING: return "NOP";
    case MAP_RAM: return "RAM";
    case MAP_ROM: return "ROM";
    case MAP_RAM_ROM: return "RAMROM";
    default:
      if (handler <= MAP_BANK1 && handler >= MAP_BANK8) {
        std::snprintf(bank, sizeof bank, "BANK%d", MAP_BANK1 - handler + 1);
        return bank;
      }
      return "user-defined";
  }
}

// Each byte of each block of the search.
template <typename Visit>
void each_byte(Visit visit) {
  // Passes the block number, the offset in its buffers and the CPU address. The walk ends at the
  // first block without a buffer, so used blocks have to lie together from 0 on. The end address
  // belongs to the block.
  for (int b = 0; b < SEARCH_AREAS_MAX && search.tables[SEARCH_START][b].buffer; b++) {
    const SearchBlock& block = search.tables[SEARCH_START][b];
    for (int a = block.start; a <= block.end; a++) visit(b, a - block.start, a);
  }
}

// Works for any two tables because search_alloc gives them the same blocks with the same sizes.
void copy_table(int to, int from) {
  for (int b = 0; b < SEARCH_AREAS_MAX && search.tables[from][b].buffer; b++)
    std::memcpy(search.tables[to][b].buffer, search.tables[from][b].buffer,
                size_t(search.tables[from][b].end - search.tables[from][b].start + 1));
}

// Values and flags belong together, as the next check compares against both. The start table needs
// no copy, since search_next_step leaves it alone.
void save_for_restore() {
  copy_table(SEARCH_SAVED_LAST, SEARCH_LAST);
  copy_table(SEARCH_SAVED_FLAGS, SEARCH_FLAGS);
}

// The kind is remembered so that search_restore can revive a search whose last check left nothing.
// With kind 0, search_continue starts a new search.
void search_ended() {
  search.previous_kind = search.kind;
  search.kind = 0;
}

int middle_y() { return (cheat_rows() / 2) * cheat_font_h(); }

void show_progress() {
  cheat_wipe();
  cheat_text_line(0, 0, middle_y(), "Search in Progress...");
}

// A menu screen of its own rows; the chosen row, -1 when left, or -2 - key
// for a key the caller takes. With a help topic, F10 shows it.
int menu_screen(const char* const* header, int header_rows, const char* const* rows, int count, int* selection,
                const CheatHelpTopic* help = nullptr) {
  const int h = cheat_font_h();
  for (;;) {
    cheat_wipe();
    // The header lines start at the top and one empty row separates them from the menu.
    for (int i = 0; i < header_rows; i++) cheat_text_line(0, 0, i * h, "%s", header[i]);
    int state = 0;
    const int key = cheat_menu_select({rows, count, (header_rows + 1) * h}, selection, &state);
    // Help is handled here and the menu drawn again, so a caller that passes a topic does not see
    // F10.
    if (state == 3 && key == STDKEY_F10 && help) {
      cheat_help_topic(*help);
      continue;
    }
    if (state == 1) return *selection;
    if (state == 2) return -1;
    // Key codes from 0 up become -2 and below, so they cannot be mistaken for a row or for the -1
    // of leaving.
    if (state == 3) return -2 - key;
  }
}

// A match's text: the address and its start value.
void match_text(char* text, size_t size, int address, int value) {
  char a[16];
  std::snprintf(a, sizeof a, cheat_address_format(search.cpu, 0), unsigned(address));
  // The CPU number is added only where there is more than one, since the address alone would be
  // ambiguous.
  if (cheat.several_cpus)
    std::snprintf(text, size, "%s (%01X) = %02X", a, search.cpu, unsigned(value));
  else
    std::snprintf(text, size, "%s = %02X", a, unsigned(value));
}

// Starts from a blank entry and fills in the place, the value and the name. Returns false without
// a change when the list is full, which callers use to stop.
bool add_match_cheat(int address, int value, const char* text) {
  if (cheat.count >= CHEAT_LIST_MAX) return false;
  CheatEntry c = cheat_blank_entry();
  c.cpu = search.cpu;
  c.address = address;
  c.data = value;
  // The name is cut to the field, leaving room for the terminator.
  const size_t n = std::min(std::strlen(text), sizeof c.name - 1);
  std::memcpy(c.name, text, n);
  c.name[n] = 0;
  cheat.list[cheat.count++] = c;
  return true;
}

// The value is the one from the start of the search, not what the byte holds now.
struct Match {
  int address, value;
};

// Gathers the bytes whose flag is not 0, in the order of the blocks. Matches beyond max are left
// out, although the walk still goes through them.
int collect_matches(Match* out, int max) {
  int n = 0;
  each_byte([&](int b, int i, int a) {
    if (n < max && search.tables[SEARCH_FLAGS][b].buffer[i])
      out[n++] = {a, search.tables[SEARCH_START][b].buffer[i]};
  });
  return n;
}

void results_list() {
  const int h = cheat_font_h();
  // The title, heading and key help take the other rows. With 30 rows a page has 17 matches, on
  // rows 4 to 20.
  const int page = std::max(1, cheat_rows() - 13);
  // Refilled on each pass. With more than 4096 matches the title still gives the full number, but
  // scrolling and the keys that add all of them work on the first 4096.
  static Match matches[4096];
  int first = 0, selected = 0;
  for (;;) {
    const int total = collect_matches(matches, int(std::size(matches)));
    if (total == 0) return;
    first = std::clamp(first, 0, total - 1);
    // The last page can be shorter than the others, so the selection is limited to the rows it
    // really has.
    const int shown = std::min(page, total - first);
    selected = std::clamp(selected, 0, shown - 1);
    cheat_wipe();
    cheat_text_line(0, 0, 0, "Matches Found: %d", search.match_count);
    cheat_text_line(0, 0, 2 * h, "%s", search.match_count <= page ? "Here Is The List:" : "Here Are some Matches:");
    char text[48];
    for (int i = 0; i < shown; i++) {
      match_text(text, sizeof text, matches[first + i].address, matches[first + i].value);
      if (i == selected)
        cheat_text_highlight(0, (4 + i) * h, text);
      else
        cheat_text_line(0, 0, (4 + i) * h, "%s", text);
    }
    cheat_text_line(0, 0, (5 + page) * h, "<HOME>: First page");
    cheat_text_line(0, 0, (6 + page) * h, "<PAGE DOWN>: Scroll");
    const Match& m = matches[first + selected];
    // The buffer was used for the rows above; it is filled again with the selected match because
    // the F1 and F2 commands use it for their texts.
    match_text(text, sizeof text, m.address, m.value);
    const int key = cheat_next_key();
    const bool shift = cheat_shift_held();
    switch (key) {
      case STDKEY_UP: selected = selected > 0 ? selected - 1 : shown - 1; break;
      case STDKEY_DOWN: selected = selected + 1 < shown ? selected + 1 : 0; break;
      case STDKEY_HOME: first = selected = 0; break;
      case STDKEY_PGDN:
        // Paging past the end returns to the first page.
        first = first + page < total ? first + page : 0;
        selected = 0;
        break;
      case STDKEY_F1:
        if (shift) break;
        if (add_match_cheat(m.address, m.value, text))
          cheat_message("%s Added to List", text);
        else
          cheat_message("%s Not Added to List (Cheat List Is Full.)", text);
        break;
      case STDKEY_F6: {
        if (shift) break;
        int added = 0;
        // Adds the matches of all pages, not just the visible one, and stops when the cheat list
        // is full. The message gives the number that went in.
        for (int i = 0; i < total; i++) {
          char each[48];
          match_text(each, sizeof each, matches[i].address, matches[i].value);
          if (!add_match_cheat(matches[i].address, matches[i].value, each)) break;
          added++;
        }
        cheat_message("%d Added to List", added);
        break;
      }
      case STDKEY_F2: {
        if (shift) break;
        const int n = watch_add(search.cpu, m.address);
        if (n) cheat_message("%s Added as Watch %d", text, n);
        break;
      }
      case STDKEY_F8: {
        int added = 0;
        // The first watch_add that returns 0 ends the loop, so the count covers the successful
        // ones.
        for (int i = 0; i < total && watch_add(search.cpu, matches[i].address); i++) added++;
        cheat_message("%d Added as Watches", added);
        break;
      }
      case STDKEY_ESC: case STDKEY_TAB: cheat.message[0] = 0; return;
      default: break;
    }
  }
}

// The prompts of a step: -256 cancelled, -512 "start over".
int prompt_cpu() {
  // With a single CPU there is nothing to ask, so its number 0 is returned at once.
  if (cheat_bus.cpu_count() <= 1) return 0;
  return cheat_value_prompt(search.cpu, 0, 1, 1, 0, 0, cheat_bus.cpu_count() - 1, "%01X",
                            "Enter CPU To Search In:", 0);
}

}  // namespace

// Turns the write map of search.cpu into the list of areas, up to the MAP_END row; without a map
// the list is empty. All marks are cleared and manual_chosen is reset, so a manual search asks for
// its areas again.
void search_area_list_build() {
  search.area_count = 0;
  // Records whose map the list shows, so that search_start can tell when it has to be rebuilt.
  search.areas_cpu = search.cpu;
  const MemWriteRange* map = cheat_bus.write_map(search.cpu);
  for (int i = 0; map && map[i].start != MAP_END; i++) {
    if (search.area_count >= SEARCH_AREAS_MAX) {
      logerror("Cheat search: the write map of CPU %d has more than %d rows; the rest is not searched\n",
               search.cpu, SEARCH_AREAS_MAX);
      break;
    }
    SearchArea& a = search.areas[search.area_count++];
    a.start = map[i].start;
    // A row can reach beyond what the CPU addresses, so its end is cut to the address mask.
    a.end = std::min(map[i].end, cheat_address_mask(search.cpu));
    a.handler = map[i].handler.code;
    a.enabled = 0;
    char from[10], to[10];
    std::snprintf(from, sizeof from, cheat_address_format(search.cpu, 0), unsigned(a.start));
    std::snprintf(to, sizeof to, cheat_address_format(search.cpu, 0), unsigned(a.end));
    std::snprintf(a.text, sizeof a.text, "%s -> %s", from, to);
  }
  search.manual_chosen = 0;
}

void search_free_tables() {
  for (auto& table : search.tables)
    for (SearchBlock& b : table) {
      std::free(b.buffer);
      // Clearing the block makes its buffer null, which ends the walk of each_byte there and makes
      // freeing the tables twice harmless.
      b = {};
    }
}

// Gives each selected area one buffer per table and returns 0, or reports the missing memory and
// returns 1 with no tables left. The old tables go first, so their memory is available for the new
// ones.
int search_alloc() {
  search_free_tables();
  cheat_wipe();
  cheat_text_line(0, 0, middle_y(), "Allocating Memory...");
  long shortfall = 0;
  int rows = 0;
  for (int i = 0; i < search.area_count; i++) {
    const SearchArea& a = search.areas[i];
    if (!area_selected(a) || a.end < a.start) continue;
    const size_t size = size_t(a.end - a.start + 1);
    // After the first failure nothing more is allocated; the remaining areas are just added up for
    // the message. An area of 2048 bytes adds 5 * 2048 = 10240.
    if (shortfall) {
      shortfall += 5 * long(size);
      continue;
    }
    uint8_t* buffers[SEARCH_TABLES] = {};
    for (auto& b : buffers) {
      b = static_cast<uint8_t*>(std::malloc(size));
      if (!b) shortfall += long(size);
    }
    if (shortfall) {
      // These buffers are not in the tables yet, so search_free_tables would not find them. Those
      // of earlier areas are freed below.
      for (auto* b : buffers) std::free(b);
      continue;
    }
    // The blocks are numbered by rows and not by i, so skipped areas leave no gap that would stop
    // each_byte early.
    for (int t = 0; t < SEARCH_TABLES; t++) search.tables[t][rows] = {a.start, a.end, buffers[t]};
    rows++;
  }
  search.built_cpu = search.cpu;
  if (!shortfall) return 0;
  search_free_tables();
  cheat_wipe();
  const int h = cheat_font_h();
  cheat_text_line(0, 0, 2 * h, "Error while allocating memory !");
  cheat_text_line(0, 0, 4 * h, "You need %ld more bytes", shortfall);
  cheat_text_line(0, 0, 5 * h, "(0x%lX) of free memory", shortfall);
  cheat_text_line(0, 0, 7 * h, "No search available for CPU %d", search.cpu);
  cheat_wait_key();
  return 1;
}

// Reads all bytes of the blocks, dropped candidates included, so a table is complete after each
// snapshot.
void search_snapshot(int table) {
  each_byte([&](int b, int i, int a) { search.tables[table][b].buffer[i] = uint8_t(cheat_read(search.cpu, a)); });
}

// Begins a search on freshly built tables and returns the number of candidates. A negative value
// means that the start is unknown, and then all bytes stay in.
int search_first_step(int value) {
  search_snapshot(SEARCH_START);
  // The first check of the kinds that compare with the last value needs one, and it is the
  // starting value.
  copy_table(SEARCH_LAST, SEARCH_START);
  int count = 0;
  each_byte([&](int b, int i, int) {
    uint8_t& flag = search.tables[SEARCH_FLAGS][b].buffer[i];
    // All eight bits are set because the status kind treats them as eight separate candidates; the
    // other kinds just ask whether the flag is 0.
    flag = 0xff;
    if (value >= 0) {
      const int v = search.tables[SEARCH_START][b].buffer[i];
      // A counter is often shown one higher than it is stored.
      if (!(v == value || (search.kind == 1 && v == value - 1))) flag = 0;
    }
    if (flag) count++;
  });
  search.since_start = value < 0;
  save_for_restore();
  if (count == 0) search_ended();
  // There is no earlier check to return to yet, so search_restore refuses with this state.
  search.restore_state = 1;
  search.match_count = search.saved_match_count = count;
  return count;
}

// Narrows the candidates by one answer and returns how many remain. The meaning of param depends
// on the kind: the new value, the change, or the row chosen in the menu of search_continue.
int search_next_step(int param) {
  // Has to come before the flags and last values change, or there would be no way back. State 3
  // then allows the restore.
  save_for_restore();
  search.restore_state = 3;
  search.saved_match_count = search.match_count;
  const int kind = search.kind;
  int count = 0;
  each_byte([&](int bl, int i, int a) {
    uint8_t& flag = search.tables[SEARCH_FLAGS][bl].buffer[i];
    // A byte once dropped stays out, so each check can only shrink the set.
    if (!flag) return;
    const int b = cheat_read(search.cpu, a);
    const int s = search.tables[SEARCH_START][bl].buffer[i], l = search.tables[SEARCH_LAST][bl].buffer[i];
    switch (kind) {
      // Accepts the value and one below it, as in the first step.
      case 1: if (b != param && b != param - 1) flag = 0; break;
      // Compares with the last check: after 20, an answer of -3 keeps a byte that now holds 17.
      case 2: if (b != l + param) flag = 0; break;
      case 3:
        // The answers are 0 for less, 1 for equal and 2 for greater, measured against the last
        // check.
        if ((param == 0 && !(b < l)) || (param == 1 && b != l) || (param == 2 && !(b > l))) flag = 0;
        break;
      // s ^ b has a 1 for each bit that differs from the start. With start 0x05, now 0x04 and flag
      // 0xff, "same" leaves 0xfe and "opposite" leaves 0x01. The byte is dropped when no bit is
      // left.
      case 4: flag = uint8_t(param == 0 ? flag & ~(s ^ b) : flag & (s ^ b)); break;
      // Answer 0 keeps bytes equal to their start and the other answer keeps the changed ones.
      case 5: if ((param == 0) != (b == s)) flag = 0; break;
      default: break;
    }
    if (flag) count++;
  });
  // Done after the comparisons, which still need the old values. The other kinds do not compare
  // with the last value, so their table can stay as it is.
  if (kind == 2 || kind == 3) search_snapshot(SEARCH_LAST);
  if (kind >= 2) search.since_start = 0;
  // The answer is kept as the preset for the next prompt or menu.
  if (kind == 1 || kind == 2) search.value = param;
  else search.choice = param;
  search.match_count = count;
  return count;
}

// Leaves no tables, no running search and nothing to restore. The CPU has to be set before the
// area list is built, because the list is read from that CPU's map.
void search_engine_reset() {
  search_free_tables();
  search.kind = search.previous_kind = 0;
  search.cpu = 0;
  search.built_cpu = -1;
  search.restore_state = 0;
  search.match_count = search.saved_match_count = 0;
  search_area_list_build();
}

void search_engine_free() { search_free_tables(); }

void search_area_menu() {
  const int h = cheat_font_h();
  int selected = 0;
  for (;;) {
    cheat_wipe();
    cheat_text_line(0, 0, 0, "Select Memory Areas to Scan");
    cheat_text_line(0, 0, h, "for CPU %d (%d Total)", search.cpu, search.area_count);
    cheat_text_line(0, 0, 2 * h, "<ENTER>: Enable/Disable");
    cheat_text_line(0, 0, 3 * h, "<F6>: All on  <F7>: All off");
    cheat_text_line(0, 0, 4 * h, "<F12>: Display Info on Area");
    const int page = std::max(1, cheat_rows() - 8);
    // The list scrolls when the selection passes the page: with a page of 22, area 25 is shown
    // with 25 - 22 + 1 = 4 at the top.
    const int first = std::max(0, selected - page + 1);
    for (int i = first; i < search.area_count && i < first + page; i++) {
      char text[40];
      std::snprintf(text, sizeof text, "%c %s", search.areas[i].enabled ? char(0x8c) : ' ', search.areas[i].text);
      if (i == selected)
        cheat_text_highlight(0, (6 + i - first) * h, text);
      else
        cheat_text_line(0, 0, (6 + i - first) * h, "%s", text);
    }
    const int key = cheat_next_key();
    // With no areas any key leaves. This has to come before the switch, where the cursor keys
    // divide by area_count and Enter would mark an area that does not exist.
    if (search.area_count == 0 && key != STDKEY_NONE) return;
    switch (key) {
      case STDKEY_UP: selected = (selected + search.area_count - 1) % search.area_count; break;
      case STDKEY_DOWN: selected = (selected + 1) % search.area_count; break;
      case STDKEY_ENTER: case STDKEY_SPACE: search.areas[selected].enabled ^= 1; break;
      case STDKEY_F6: for (int i = 0; i < search.area_count; i++) search.areas[i].enabled = 1; break;
      case STDKEY_F7: for (int i = 0; i < search.area_count; i++) search.areas[i].enabled = 0; break;
      case STDKEY_F12:
        cheat_message("%s : %s", search.areas[selected].text, handler_kind(search.areas[selected].handler));
        break;
      case STDKEY_ESC: case STDKEY_TAB: {
        cheat.message[0] = 0;
        // Set even when no area is marked, so search_start does not open this menu again for the
        // same list. The warning below does not prevent leaving.
        search.manual_chosen = 1;
        bool any = false;
        for (int i = 0; i < search.area_count; i++) any |= search.areas[i].enabled != 0;
        if (!any) {
          cheat_wipe();
          cheat_text_line(0, 0, 2 * h, "WARNING !");
          cheat_text_line(0, 0, 4 * h, "No Memory Area Selected !");
          cheat_wait_key();
        }
        return;
      }
      default: break;
    }
  }
}

void search_speed_menu() {
  const char* rows[] = {speed_texts[0], speed_texts[1], speed_texts[2], speed_texts[3], "",
                        "Return To Start Search Menu"};
  int selection = search.speed;
  for (;;) {
    const char* header[] = {"<F10>: Show Help", "Select Search Speed:"};
    constexpr CheatHelpTopic help = CheatHelpTopic::speed;
    const int r = menu_screen(header, 2, rows, 6, &selection, &help);
    // Keys that the menu does not know come back below -1 and are ignored.
    if (r < -1) continue;
    if (r == -1 || r == 5) return;
    // The manual row opens the area menu even if it is already the current speed, so the marks can
    // be changed later. The list is not rebuilt, as that would clear them.
    if (r == 3) {
      search.speed = 3;
      search_area_menu();
      return;
    }
    // Choosing the current speed again changes nothing. A different one gets a new area list
    // without marks.
    if (r != search.speed) {
      search.speed = r;
      search_area_list_build();
      search.built_cpu = -1;
    }
    return;
  }
}

// Leads from the kind through the starting value's type, the CPU and the areas to the first step.
// Leaving the second menu returns to the first.
void search_start() {
  const char* rows[] = {kind_texts[0], kind_texts[1], kind_texts[2], kind_texts[3], kind_texts[4], "",
                        "Change Search Speed", "", "Return To Cheat Menu"};
  int selection = 0;
  const int h = cheat_font_h();
  for (;;) {
    const char* header[] = {"<F10>: Show Help", "Choose One Of The Following:"};
    constexpr CheatHelpTopic help = CheatHelpTopic::search;
    const int r = menu_screen(header, 2, rows, 9, &selection, &help);
    if (r < -1) continue;
    if (r == -1 || r == 8) return;
    if (r == 6) {
      search_speed_menu();
      continue;
    }
    const int kind = r + 1;
    // Kind 1 needs a value from the beginning; the others let the user choose between a known and
    // an unknown start.
    bool with_value = kind == 1;
    if (kind > 1) {
      const char* how[] = {"Unknown starting value", "Select starting value", "", "Return To Cheat Menu"};
      int s = 0;
      const char* hh[] = {"Choose One Of The Following:"};
      const int c = menu_screen(hh, 1, how, 4, &s);
      if (c < 0 || c == 3) continue;
      with_value = c == 1;
    }
    search.previous_kind = search.kind;
    search.kind = kind;
    const int cpu = prompt_cpu();
    if (cpu == -512) continue;
    if (cpu < 0) {
      search.kind = search.previous_kind;
      return;
    }
    search.cpu = cpu;
    // Rebuilt only for another CPU, so the marks of a manual selection survive a new search on the
    // same one.
    if (search.areas_cpu != cpu) search_area_list_build();
    // The areas must be settled before search_alloc, which allocates by the marks. The menu is
    // opened only if it has not been left for this list yet.
    if (search.speed == 3 && !search.manual_chosen) search_area_menu();
    if (search_alloc()) {
      // The old tables are gone after a failed allocation, so no search may count as running.
      search.kind = 0;
      return;
    }
    // Stays -1 for an unknown start, which search_first_step takes as "keep everything".
    int value = -1;
    if (with_value) {
      value = cheat_value_prompt(search.value, 0, 1, 1, 0, 0, 255, "%03d  (0x%02X)", "Enter Value To Search For:", 0);
      if (value == -512) continue;
      if (value < 0) {
        search.kind = search.previous_kind;
        return;
      }
      search.value = value;
    }
    show_progress();
    const int count = search_first_step(value);
    cheat_wipe();
    if (count) {
      cheat_text_line(0, 0, 2 * h, "Search Initialized.");
      cheat_text_line(0, 0, 4 * h, "(Matches Found: %d)", count);
    } else {
      cheat_text_line(0, 0, 2 * h, "No Matches Found");
    }
    cheat_wait_key();
    return;
  }
}

// Runs one check of the current search, or just lists its results with show_only. Without a
// running search it starts one. The loop body is left with break rather than return, because the
// frame skip settings are put back after it.
void search_continue(int from_hot_key, int show_only) {
  const int skip = platform_options.frameskip, autoskip = platform_options.autoframeskip;
  // The main menu has already switched frame skipping off, so this is needed only when the call
  // comes from the hot key.
  if (from_hot_key) platform_options.frameskip = platform_options.autoframeskip = 0;
  const int h = cheat_font_h();
  for (;;) {
    if (search.kind == 0) {
      search_start();
      break;
    }
    if (show_only) {
      results_list();
      break;
    }
    const char* header[4] = {"<F1>: Start A New Search", "", "", ""};
    int lines = 2;
    const int kind = search.kind;
    int param = 0;
    if (kind == 1 || kind == 2) {
      header[1] = kind == 1 ? "Enter The New Value:" : "Enter How Much The Value";
      if (kind == 2) {
        // The words follow what the comparison refers to: search_next_step clears since_start for
        // kinds 2 and above, and from then on the last check is named.
        header[2] = search.since_start ? "Has Changed Since You" : "Has Changed Since The";
        header[3] = search.since_start ? "Started The Search:" : "Last Check:";
        lines = 4;
      }
      cheat_wipe();
      for (int i = 0; i < lines; i++) cheat_text_line(0, 0, i * h, "%s", header[i]);
      param = kind == 1 ? cheat_value_prompt(search.value, 0, 1, 1, 0, 0, 255, "%03d  (0x%02X)", header[1], lines * h)
                        : cheat_value_prompt(search.value, 0, 1, 0, 0, -127, 128, "%+04d", header[lines - 1], lines * h);
      // F1 in the prompt gives up this check and starts a new search instead.
      if (param == -512) {
        search_start();
        break;
      }
      if (param == -256) break;
    } else {
      const char* rows3[] = {"New Value is Less", "New Value is Equal", "New Value is Greater", "", "Return To Cheat Menu"};
      const char* rows4[] = {"Bit is Same as Start", "Bit is Opposite from Start", "", "Return To Cheat Menu"};
      const char* rows5[] = {"Memory is Same as Start", "Memory is Different from Start", "", "Return To Cheat Menu"};
      if (kind == 3) {
        header[1] = "Choose The Expression That";
        header[2] = "Specifies What Occured Since";
        header[3] = search.since_start ? "You Started The Search:" : "The Last Check:";
        lines = 4;
      } else {
        header[1] = "Choose One Of The Following:";
      }
      const char* const* rows = kind == 3 ? rows3 : kind == 4 ? rows4 : rows5;
      const int count = kind == 3 ? 5 : 4;
      // The last answer may come from a kind with more rows, so it is limited to this menu. If it
      // falls on the empty row, cheat_menu_select moves it on.
      int selection = std::clamp(search.choice, 0, count - 1);
      const int r = menu_screen(header, lines, rows, count, &selection);
      // This is how menu_screen hands back a key it does not use itself.
      if (r == -2 - STDKEY_F1) {
        search_start();
        break;
      }
      // The last two rows are the empty one and the return, so the answers lie below count - 2.
      // Leaving and unknown keys come back negative and end the check as well.
      if (r < 0 || r >= count - 2) break;
      param = r;
    }
    show_progress();
    const int found = search_next_step(param);
    if (found == 0) {
      cheat_wipe();
      cheat_text_line(0, 0, 0, "Matches Found: %d", found);
      cheat_text_line(0, 0, 2 * h, "(No Matches Found)");
      cheat_wait_key();
      // Nothing is left to narrow, so the search ends here, but its kind and the saved tables
      // remain for search_restore.
      search_ended();
    } else {
      results_list();
    }
    break;
  }
  if (from_hot_key) {
    platform_options.frameskip = skip;
    platform_options.autoframeskip = autoskip;
  }
}

// Takes back the last check by copying the saved values and flags over the current ones. This
// works once per check, since the state then changes from 3 to 2 until search_next_step saves
// again.
void search_restore() {
  const int h = cheat_font_h();
  cheat_wipe();
  if (search.restore_state == 3) {
    copy_table(SEARCH_LAST, SEARCH_SAVED_LAST);
    copy_table(SEARCH_FLAGS, SEARCH_SAVED_FLAGS);
    // When the check left no matches, kind is 0 and the remembered kind sets the search going
    // again.
    search.kind = search.previous_kind ? search.previous_kind : search.kind;
    search.match_count = search.saved_match_count;
    search.restore_state = 2;
    cheat_text_line(0, 0, 2 * h, "%s", restore_texts[3]);
    cheat_text_line(0, 0, 4 * h, "Restoration Successful :)");
    cheat_message("Restoration Successful :)");
  } else {
    // In this branch the state is not 3, so the text gives the reason for the refusal.
    cheat_text_line(0, 0, 2 * h, "%s", restore_texts[std::clamp(search.restore_state, 0, 3)]);
    cheat_text_line(0, 0, 4 * h, "Restoration Unsuccessful :(");
    cheat_message("%s", restore_texts[std::clamp(search.restore_state, 0, 3)]);
  }
  cheat_wait_key();
}
