// The cheat menus: the main menu, the cheat list with its keys and the edit
// screen of one cheat.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/driver.h"
#include "core/host/options.h"
#include "input/input.h"
#include "ui/cheat.h"
#include "ui/cheat_engine.h"
#include "ui/ui.h"

namespace {

constexpr char ACTIVE_MARK = char(0x8c);

// Stepping left or right on the name row of the edit screen copies one of these texts over the
// cheat's name. The last entry is a reminder that Enter opens the name for typing.
constexpr const char* predefined_names[] = {
    "Infinite Lives",  "Infinite Lives 1UP",  "Infinite Lives 2UP",  "Invincibility",
    "Invincibility 1UP", "Invincibility 2UP", "Infinite Energy", "Infinite Energy 1UP",
    "Infinite Energy 2UP", "Infinite Time",   "Infinite Time 1UP",   "Infinite Time 2UP",
    "Infinite Ammo",   "Infinite Ammo 1UP",   "Infinite Ammo 2UP",   "Infinite Bombs",
    "Infinite Bombs 1UP", "Infinite Bombs 2UP", "---> <ENTER> To Edit <---",
};

// The types the edit screen steps through, as runs of consecutive numbers.
struct TypeRun {
  // Both ends are inclusive. The runs have to stay in ascending order without overlap, because
  // step_type finds a type's run by the last numbers alone.
  int first, last;
};
constexpr TypeRun edit_types[] = {{0, 11},    {20, 24},   {40, 44},   {60, 65},   {70, 75},
                                  {500, 511}, {520, 524}, {540, 544}, {560, 565}, {570, 575}};

// Gives the neighbouring type in direction dir, passing over the gaps between the runs and
// wrapping at both ends. A step up from 24, the end of its run, gives 40, and a step down from 40
// gives 24.
constexpr int step_type(int type, int dir) {
  // The search stops at the first run whose last number reaches the type, or at the final run for
  // a type above 575.
  int run = 0;
  while (run < int(std::size(edit_types)) - 1 && type > edit_types[run].last) run++;
  // A type inside a gap is first moved to the start of the run found: 15 becomes 20, and a step
  // down from there gives 11.
  if (type < edit_types[run].first || type > edit_types[run].last) type = edit_types[run].first;
  if (dir > 0) {
    if (type < edit_types[run].last) return type + 1;
    return run + 1 < int(std::size(edit_types)) ? edit_types[run + 1].first : edit_types[0].first;
  }
  if (type > edit_types[run].first) return type - 1;
  return run > 0 ? edit_types[run - 1].last : edit_types[std::size(edit_types) - 1].last;
}
// These checks pin the gap crossing and the wrap at both ends at compile time, so a change to the
// runs that moves those ends stops the build.
static_assert(step_type(11, 1) == 20 && step_type(575, 1) == 0 && step_type(0, -1) == 575);
static_assert(step_type(20, -1) == 11 && step_type(63, 1) == 64);

// Counts rows from the bottom, 1 being the last full row. With 30 rows of 8 pixels, 2 gives (30 -
// 2) * 8 = 224. Row 1 is where cheat_message_draw writes, so the prompts here use rows 2 and 3.
int bottom_row_y(int from_bottom) { return (cheat_rows() - from_bottom) * cheat_font_h(); }

// The new entry goes to the end of the list and the selection stays where it was. Refusing a full
// list keeps count from passing CHEAT_LIST_MAX.
void add_blank() {
  if (cheat.count >= CHEAT_LIST_MAX) {
    cheat_message("(Cheat List Is Full.)");
    return;
  }
  cheat.list[cheat.count++] = cheat_blank_entry();
}

// The index must lie within the list; cheat_list_menu calls this only when there are cheats. The
// active entry is looked up first because c refers to the slot and is no copy: once the later
// entries have moved down, it would show the next cheat.
void delete_cheat(int index) {
  const CheatEntry& c = cheat.list[index];
  // The active list is matched by address and data, as its positions are not those of the cheat
  // list. The loop ends after one removal and so does not go on through a list that has just
  // changed.
  for (int i = 0; i < cheat.active_count; i++)
    if (cheat.active[i].address == c.address && cheat.active[i].data == c.data) {
      cheat_active_remove(i);
      break;
    }
  // Later entries move down one slot, which keeps their order. For the last entry the loop does
  // nothing and lowering the count is enough.
  for (int i = index; i + 1 < cheat.count; i++) cheat.list[i] = cheat.list[i + 1];
  cheat.count--;
}

void add_as_watch(int index) {
  const CheatEntry& c = cheat.list[index];
  if (c.type == CHEAT_TYPE_COMMENT) {
    cheat_message("Comment NOT Added as Watch");
    return;
  }
  const int n = watch_add(c.cpu, c.address);
  // A result of 0 means there is no watch number to report, so this function sets no message of
  // its own.
  if (!n) return;
  char text[16];
  std::snprintf(text, sizeof text, cheat_address_format(c.cpu, 0), unsigned(c.address));
  cheat_message("%s Added as Watch %d", text, n);
}

// For a watch the byte is read from memory at this moment; the other types show the data stored in
// the entry, which may differ from what memory holds now.
void info_line(int index) {
  const CheatEntry& c = cheat.list[index];
  char address[16];
  std::snprintf(address, sizeof address, cheat_address_format(c.cpu, 0), unsigned(c.address));
  if (c.type == CHEAT_TYPE_COMMENT)
    cheat_message("This is a Comment");
  else if (c.type == CHEAT_TYPE_WATCH)
    cheat_message("%s = %02X [Watch]", address, unsigned(cheat_read(c.cpu, c.address)));
  else
    cheat_message("%s = %02X [Type %d]", address, unsigned(c.data), c.type);
}

// The result of cheat_file_save is used as a count. The F6 key passes -1 for the whole list and
// gets the number shown, while for a single cheat the count only decides whether "NOT " appears.
void save_messages(int index) {
  const int n = cheat_file_save(index);
  if (index >= 0)
    cheat_message("Cheat %sSaved to File %s", n > 0 ? "" : "NOT ", cheat.file_name);
  else
    cheat_message("%d Cheats Saved to File %s", n, cheat.file_name);
}

void load_file(bool add) {
  char name[CHEAT_FILE_NAME_MAX];
  // The prompt edits a copy, so leaving it with any result but 1 keeps cheat.file_name as it was.
  std::snprintf(name, sizeof name, "%s", cheat.file_name);
  if (cheat_file_name_prompt(add ? 1 : 0, !add, name) != 1) return;
  // An added file leaves the current file name alone; a replacing load makes the entered name the
  // current one before it loads.
  if (add) {
    cheat_file_load(1, name);
    return;
  }
  std::memcpy(cheat.file_name, name, sizeof name);
  cheat_file_load(0, name);
}

// One row of the list: marks and the padded name, 31 characters.
void list_row(char* row, int index) {
  const CheatEntry& c = cheat.list[index];
  // The order decides: comments and watches get their own mark without a look at the active list,
  // and just the remaining types can show the active mark.
  const char mark = c.type == CHEAT_TYPE_COMMENT ? '#' : c.type == CHEAT_TYPE_WATCH ? '?'
                    : cheat_is_active(index)     ? ACTIVE_MARK
                                                 : ' ';
  // Two marks and a name cut or padded to 29 characters make 31, so the caller's buffer needs 32
  // bytes with the terminator.
  std::snprintf(row, 32, "%c%c%-29.29s", mark, c.more[0] ? '+' : ' ', c.name);
}

}  // namespace

// Works directly on the list entry through a reference, so a step takes effect at once and Esc
// does not undo it. A pass of the loop draws the six fields, takes one key and either steps the
// selected field or runs a command.
void cheat_edit_menu(int index) {
  CheatEntry& c = cheat.list[index];
  const int h = cheat_font_h();
  // For these types the maximum replaces the data as soon as the screen opens, even if nothing is
  // edited afterwards.
  if (cheat_is_value_type(c.type)) c.data = c.maximum;
  static constexpr const char* help[] = {
      "To edit a Cheat name, press", "<ENTER> when name is selected.", "To edit values or to select a",
      "pre-defined Cheat Name, use :", "<+> and Right arrow key: +1", "<-> and Left  arrow key: -1",
      "<1> ... <8>: +1 digit", "<F10>: Show Help + other keys"};
  int row = 0, name_pick = 0;
  // At least 1, because the CPU row calculates modulo this number.
  const int cpus = std::max(1, cheat_bus.cpu_count());
  for (;;) {
    cheat_wipe();
    char rows[6][80];
    // The 6 is the length of "Name: ". On a 256 pixel wide screen with a 6 pixel font, a name of
    // 37 characters would need 43 * 6 = 258 pixels, so it is drawn without the prefix.
    if (int(std::strlen(c.name) + 6) * cheat_font_w() > Machine->ui_width)
      std::snprintf(rows[0], sizeof rows[0], "%s", c.name);
    else
      std::snprintf(rows[0], sizeof rows[0], "Name: %s", c.name);
    std::snprintf(rows[1], sizeof rows[1], "CPU:        %01X", c.cpu);
    std::snprintf(rows[2], sizeof rows[2], cheat_address_format(c.cpu, 1), unsigned(c.address));
    std::snprintf(rows[3], sizeof rows[3], "Value:    %03d  (0x%02X)", c.data, unsigned(c.data));
    std::snprintf(rows[4], sizeof rows[4], "Type:     %03d", c.type);
    std::snprintf(rows[5], sizeof rows[5], "More: %s", c.more);
    for (int i = 0; i < 6; i++) {
      // All six fields share the left edge of a centred block of 30 characters, which keeps them
      // aligned: (256 - 30 * 6) / 2 = 38.
      const int x = std::max(0, (Machine->ui_width - 30 * cheat_font_w()) / 2);
      if (i == row)
        cheat_text_highlight(x, (1 + i) * h, rows[i]);
      else
        cheat_draw_at(rows[i], x, (1 + i) * h, 0);
    }
    // The fields take rows 1 to 6 and row 7 stays blank, so the help starts at row 8.
    for (size_t i = 0; i < std::size(help); i++) cheat_text_line(0, 0, int(8 + i) * h, "%s", help[i]);
    const int key = cheat_next_key();
    // The '=' key counts as plus without Shift, since both signs share a key on a US keyboard. A
    // dir of 0 sends the key on to the second switch.
    const int dir = key == STDKEY_RIGHT || key == STDKEY_EQUALS || key == STDKEY_PLUS_PAD ? 1
                    : key == STDKEY_LEFT || key == STDKEY_MINUS || key == STDKEY_MINUS_PAD ? -1
                                                                                            : 0;
    // Taken anew on each pass, because the CPU row can change c.cpu and with it the range of
    // addresses.
    const int mask = cheat_address_mask(c.cpu);
    if (dir) {
      switch (row) {
        case 0: {
          const int n = int(std::size(predefined_names));
          // Adding n keeps a step to the left from going negative: (0 - 1 + 19) % 19 = 18, the
          // last name.
          name_pick = (name_pick + dir + n) % n;
          std::snprintf(c.name, sizeof c.name, "%s", predefined_names[name_pick]);
          break;
        }
        case 1:
          if (cpus > 1) {
            c.cpu = (c.cpu + dir + cpus) % cpus;
            // The new CPU can have a smaller address range. The mask taken above still belongs to
            // the CPU before the step, so it is asked for again here.
            c.address &= cheat_address_mask(c.cpu);
          }
          break;
        // The address wraps within the CPU's range: with a mask of 0xffff, a step up from 0xffff
        // gives 0 and a step down from 0 gives 0xffff.
        case 2: c.address = dir > 0 ? (c.address < mask ? c.address + 1 : 0) : (c.address > 0 ? c.address - 1 : mask); break;
        case 3: c.data = (c.data + dir + 256) & 0xff; break;
        case 4: c.type = step_type(c.type, dir); break;
        default: break;
      }
      continue;
    }
    switch (key) {
      case STDKEY_UP: row = (row + 5) % 6; break;
      case STDKEY_DOWN: row = (row + 1) % 6; break;
      case STDKEY_1: case STDKEY_2: case STDKEY_3: case STDKEY_4:
      case STDKEY_5: case STDKEY_6: case STDKEY_7: case STDKEY_8:
        // Key 1 steps the leftmost hex digit, whichever row is selected. The subtraction relies on
        // the codes of the keys 1 to 8 being consecutive.
        c.address = cheat_step_digit(c.cpu, c.address, key - STDKEY_1 + 1);
        break;
      case STDKEY_ENTER:
        if (row == 0 || row == 5) {
          cheat_text_line(0, 0, bottom_row_y(3), "%s", row == 0 ? "Edit Cheat Description:" : "Edit Cheat More Description:");
          // The field changes only when Enter confirms the entry, so the result needs no check.
          // Both fields must hold 29 characters and a terminator.
          cheat_text_entry(0, bottom_row_y(2), row == 0 ? c.name : c.more, 29, 0);
        }
        break;
      case STDKEY_F3: {
        char text[16];
        std::snprintf(text, sizeof text, "%X", unsigned(c.address));
        cheat_text_line(0, 0, bottom_row_y(3), "Edit Cheat Address:");
        // A result of 1 means confirmed. The digit limit alone can admit too large a number, as
        // five digits do for an 18-bit mask, so the parsed value is masked as well.
        if (cheat_text_entry(0, bottom_row_y(2), text, cheat_address_digits(c.cpu), 1) == 1)
          c.address = int(std::strtoul(text, nullptr, 16)) & mask;
        break;
      }
      case STDKEY_F10: cheat_help_topic(CheatHelpTopic::edit); break;
      case STDKEY_ESC: case STDKEY_TAB:
        // This is the one way out of the screen, so the limits are set on the finished entry. A
        // closed window also ends here, because cheat_next_key then reports Esc.
        cheat_set_limits(&c);
        return;
      default: break;
    }
  }
}

void cheat_list_menu() {
  // Kept between visits, so the list opens again at the same place. The list may have shrunk
  // meanwhile, which the clamp before drawing takes care of.
  static int selected = 0;
  const int h = cheat_font_h();
  for (;;) {
    cheat_wipe();
    // The header and the title take rows 0 to 8, and three rows stay free at the bottom for the
    // name entry and the message. With 30 rows the page is 18 cheats, on rows 9 to 26.
    const int page = std::max(1, cheat_rows() - 12);
    int y = 0;
    if (cheat.count == 0) {
      cheat_text_line(0, 0, 0, "<INS>: Add New Cheat");
      cheat_text_line(0, 0, h, "<F10>: Show Help + other keys");
      cheat_text_line(0, 0, 3 * h, "No Cheats Available!");
    } else {
      static constexpr const char* header[] = {"<DEL>: Delete  <INS>: Add", "<F1>: Save  <F2>: Watch",
                                               "<F3>: Edit  <F6>: Save all", "<F4>: Copy  <F7>: All off",
                                               "<ENTER>: Enable/Disable", "<F10>: Show Help + other keys"};
      for (const char* line : header) {
        cheat_text_line(0, 0, y, "%s", line);
        y += h;
      }
      cheat_text_line(0, 0, y + h, "Select a Cheat (%d Total)", cheat.count);
      y += 3 * h;
      // Deleting the last cheat leaves selected equal to count; this brings it back into range
      // before the next command uses it as an index.
      selected = std::clamp(selected, 0, cheat.count - 1);
      // The integer division finds the start of the page: with a page of 18, cheat 40 is shown on
      // the page that starts at 40 / 18 * 18 = 36.
      const int first = selected / page * page;
      for (int i = first; i < cheat.count && i < first + page; i++) {
        char row[32];
        list_row(row, i);
        const int x = std::max(0, (Machine->ui_width - 31 * cheat_font_w()) / 2);
        cheat_draw_at(row, x, y + (i - first) * h, i == selected ? 1 : 0);
      }
    }
    const int key = cheat_next_key();
    const bool shift = cheat_shift_held();
    if (key == STDKEY_NONE) continue;
    // The old message is cleared before the command runs, so one that the command sets stays
    // visible until the next key.
    if (key != STDKEY_F12 && key != STDKEY_BACKSPACE) cheat.message[0] = 0;
    const bool any = cheat.count > 0;
    switch (key) {
      case STDKEY_UP: if (any) selected = selected > 0 ? selected - 1 : cheat.count - 1; break;
      case STDKEY_DOWN: if (any) selected = selected + 1 < cheat.count ? selected + 1 : 0; break;
      case STDKEY_PGUP: selected = std::max(selected - page, 0); break;
      // The inner maximum covers an empty list, where count - 1 would make the selection -1.
      case STDKEY_PGDN: selected = std::min(selected + page, std::max(cheat.count - 1, 0)); break;
      case STDKEY_HOME: selected = 0; break;
      case STDKEY_END: selected = std::max(cheat.count - 1, 0); break;
      case STDKEY_ENTER: case STDKEY_SPACE: if (any) cheat_toggle(selected); break;
      case STDKEY_INSERT: add_blank(); break;
      case STDKEY_DEL: if (any) delete_cheat(selected); break;
      case STDKEY_F1: if (any && !shift) save_messages(selected); break;
      case STDKEY_F6: if (any && !shift) save_messages(-1); break;
      case STDKEY_F2: if (any && !shift) add_as_watch(selected); break;
      case STDKEY_F3:
        if (!any || shift) break;
        // For these types just the name line is edited, in the row above the message, without
        // opening the edit screen.
        if (cheat_is_line_only(cheat.list[selected].type))
          cheat_text_entry(0, bottom_row_y(2), cheat.list[selected].name, 29, 0);
        else
          cheat_edit_menu(selected);
        break;
      case STDKEY_F4:
        if (!any || shift) break;
        // The copy is appended at the end rather than placed beside its original, so a full list
        // has to be refused first.
        if (cheat.count >= CHEAT_LIST_MAX)
          cheat_message("(Cheat List Is Full.)");
        else
          cheat.list[cheat.count++] = cheat.list[selected];
        break;
      case STDKEY_F5: load_file(shift); break;
      case STDKEY_F7:
        if (!any) break;
        if (shift)
          cheat_all_on();
        else
          cheat_all_off();
        break;
      case STDKEY_F8: if (!shift) cheat_files_load_all(1); break;
      case STDKEY_F9:
        if (!shift) cheat_file_name_prompt(-1, 1, cheat.file_name);
        break;
      case STDKEY_F10: cheat_help_topic(any ? CheatHelpTopic::list : CheatHelpTopic::empty_list); break;
      case STDKEY_F11:
        if (shift) break;
        // The flag is flipped before the reload, so the files are read with the new setting in
        // place.
        cheat.sologame ^= 1;
        cheat_files_load_all(1);
        break;
      case STDKEY_F12: if (any) info_line(selected); break;
      case STDKEY_BACKSPACE: if (any) cheat_message("%s", cheat.list[selected].more); break;
      case STDKEY_ESC: case STDKEY_TAB: cheat.message[0] = 0; return;
      default: break;
    }
  }
}

void cheat_main_menu() {
  static constexpr const char* rows[] = {"Load And/Or Enable A Cheat", "Start A New Cheat Search", "Continue Search",
                                         "View Last Results", "Restore Previous Results", "Memory Watch", "",
                                         "General Help", "", "Return To Main Menu"};
  static int selection = 0;
  // Frame skipping is switched off while the menus are open and put back at the end. Leaving the
  // loop has to lead to those last lines; a return from inside would lose the user's settings.
  const int skip = platform_options.frameskip, autoskip = platform_options.autoframeskip;
  platform_options.frameskip = platform_options.autoframeskip = 0;
  const int h = cheat_font_h();
  for (bool open = true; open;) {
    cheat_wipe();
    const CheatMenu menu = {rows, int(std::size(rows)), h};
    // The active cheats start one row below the menu, which works because cheat_menu_height adds
    // up the same row heights that cheat_menu_select draws.
    int y = menu.y + cheat_menu_height(menu) + h;
    cheat_text_line(0, 0, y, "Active Cheats: %d", cheat.active_count);
    y += 2 * h;
    if (cheat.active_count == 0) cheat_text_line(0, 0, y, "--- None ---");
    for (int i = 0; i < cheat.active_count; i++, y += h) {
      // With 240 pixels and rows of 8, the last name can stand at y = 216. The next one would be
      // too low, so a down arrow takes its place and the rest is left out.
      if (y + 3 * h > Machine->ui_height) {
        const char down[2] = {UI_GLYPH_DOWN_ARROW, 0};
        cheat_text_line(0, 0, y, "%s", down);
        break;
      }
      cheat_text_line(0, 0, y, "%-30s", cheat.active[i].name);
    }
    int state = 0;
    cheat_menu_select(menu, &selection, &state);
    if (state == 2) break;
    // State 0 or 3 means that no row was chosen, so the screen is simply drawn again.
    if (state != 1) continue;
    // The cases are positions in rows, with the empty rows 6 and 8 counted, so inserting a row
    // shifts them. Empty rows cannot be selected, which leaves the default for the last row.
    switch (selection) {
      case 0: cheat_list_menu(); break;
      case 1: search_start(); break;
      case 2: search_continue(0, 0); break;
      case 3: search_continue(0, 1); break;
      case 4: search_restore(); break;
      case 5: watch_menu(); break;
      case 7: {
        static CheatHelpLine table[CHEAT_HELP_ROWS];
        cheat_help_load("CHEAT.HLP", table);
        // The viewer reads the texts on each of its passes, so the table can be freed only after
        // it returns.
        cheat_help_view(table);
        cheat_help_free(table);
        break;
      }
      default: open = false; break;
    }
  }
  cheat.message[0] = 0;
  cheat_wipe();
  platform_options.frameskip = skip;
  platform_options.autoframeskip = autoskip;
}
