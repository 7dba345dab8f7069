// The cheat screens' built-in help topics: a title line, then each entry
// followed by its indented explanation, an empty line between entries.
// Every line fits the help viewer's 30 characters (checked below).
#include <cstring>
#include <iterator>

#include "ui/cheat_engine.h"

namespace {

// Holds the text of the cheat screens' help topics and shows the one asked for. The topics are
// arrays of string literals that end in a null pointer, and compile-time checks reject a row that
// is too wide or an array without that end. At run time the chosen array is copied row by row into
// a table of allocated rows, the same form a help file is loaded into, then handed to the viewer
// and freed when the viewer returns. Copy, view and free must run in that order, because all
// topics share one static table.
constexpr const char* list_help[] = {
    "        Cheat List Help", "",
    "Delete:", "  Delete the selected Cheat", "  from the Cheat List.", "  (Not from the Cheat File!)", "",
    "Add:", "  Add a new (blank) Cheat to", "  the Cheat List.", "",
    "Save (F1):", "  Save the selected Cheat in", "  the Cheat File.", "",
    "Watch (F2):", "  Activate a Memory Watcher", "  at the address that the", "  selected Cheat modifies.", "",
    "Edit (F3):", "  Edit the Properties of the", "  selected Cheat.", "",
    "Copy (F4):", "  Copy the selected Cheat", "  to the end of the list.", "",
    "Load (F5):", "  Load a Cheat Database and", "  replace the Cheat List.", "",
    "Save All (F6):", "  Save all the Cheats in the", "  Cheat File.", "",
    "Del All (F7):", "  Remove all the active", "  Cheats. Shift+F7 turns on", "  every Cheat of the list.", "",
    "Reload (F8):", "  Reload the Cheat Databases", "  named in the options.", "",
    "Rename (F9):", "  Rename the Cheat Database", "  that saving appends to.", "",
    "Help (F10):", "  Display this help.", "",
    "Sologame ON/OFF (F11):", "  When Sologame is ON, only", "  Cheats for Player 1 are",
    "  Loaded from the Cheat File.", "",
    "Info (F12):", "  Display the address, value", "  and type of the Cheat.", "",
    "More info (+):", "  Backspace displays the", "  Cheat's extra description.", "",
    "Add from file (Shift+F5):", "  Add the Cheats of another", "  Database to the Cheat List.",
    "  (Only In Memory !)",
    nullptr};

// Leaves out the entries that need an existing cheat, such as Delete, Edit and Save All. The
// entries it keeps repeat the wording of list_help, so a change to a shared key has to be made in
// both arrays.
constexpr const char* empty_list_help[] = {
    "       Cheat List Help", "",
    "Add:", "  Add a new (blank) Cheat to", "  the Cheat List.", "",
    "Load (F5):", "  Load a Cheat Database and", "  replace the Cheat List.", "",
    "Reload (F8):", "  Reload the Cheat Databases", "  named in the options.", "",
    "Rename (F9):", "  Rename the Cheat Database", "  that saving appends to.", "",
    "Help (F10):", "  Display this help.", "",
    "Sologame ON/OFF (F11):", "  When Sologame is ON, only", "  Cheats for Player 1 are",
    "  Loaded from the Cheat File.",
    nullptr};

// The second row of the Energy entry is exactly 30 characters long, the widest the check lets
// through.
constexpr const char* search_help[] = {
    "    Cheat Search Help", "",
    "Lives Or Some Other Value:", "  Search a value you can see,", "  such as the number of lives.",
    "  Enter it at every check.", "",
    "Timers:", "  Search a value that changes", "  by a known amount, such as", "  a timer. Enter how much it",
    "  changed at every check.", "",
    "Energy:", "  Search a value you cannot", "  read, such as an energy bar:", "  tell whether it went down,",
    "  stayed or went up.", "",
    "Status:", "  Search a bit or flag, such", "  as a power-up: tell whether", "  it is as at the start.", "",
    "Slow But Sure:", "  Search any byte: tell", "  whether it changed since", "  the start of the search.", "",
    "Select Search Speed:", "  Choose which memory areas", "  are searched.",
    nullptr};

// For types 60 to 75 the value is the largest choice because cheat_file_save writes the record's
// maximum for them, not its data. Saving appends a line, so an edited cheat that was already in
// the file leaves its old line there.
constexpr const char* edit_help[] = {
    "      Edit Cheat Help", "",
    "Name:", "  The name shown in the list.", "  Left/Right pick a common", "  name, Enter edits it.", "",
    "CPU:", "  The CPU whose memory the", "  Cheat changes.", "",
    "Address:", "  The address of the byte.", "  <1> ... <8> step one digit,", "  F3 edits it as text.", "",
    "Value:", "  The value written, or the", "  bit mask of the bit types;", "  the largest choice of the",
    "  value types.", "",
    "Type:", "  What the Cheat does in each", "  frame (0: write always,", "  1: write once, ...).", "",
    "More:", "  An extra description, shown", "  with Backspace in the list.", "",
    "Notes:", "  The changes are made in the", "  Cheat List: save them with", "  F1 to keep them.",
    nullptr};

constexpr const char* watch_help[] = {
    "      Choose Watch Help", "",
    "Delete:", "  Disable the selected Watch.", "",
    "Copy (Enter):", "  Copy the previous Watch", "  into the selected one.", "",
    "Notes:", "  +/- and the arrow keys", "  change the address; <I><J>", "  <K><L> move the watches.",
    "  All \"F\"s disable a Watch.", "",
    "Save (F1):", "  Save the selected Watch as", "  a Cheat of the list.", "",
    "Edit (F3):", "  Edit the address as text.", "",
    "Far Copy (F4):", "  Copy the selected Watch to", "  the first free Watch.", "",
    "Save All (F6):", "  Save every Watch as a", "  Cheat of the list.", "",
    "Del All (F7):", "  Disable all the Watches.", "",
    "Help (F10):", "  Display this help.",
    nullptr};

constexpr const char* speed_help[] = {
    "   Select Search Speed Help", "",
    "Slow search:", "  Scan all memory areas,", "  ROM and handlers too.", "",
    "Normal search:", "  Scan all memory areas", "  which are labelled RAM", "  or BANK1 to BANK8.", "",
    "Fastest search:", "  Scan the useful memory", "  area: the main CPU's", "  first RAM area only.", "",
    "Select Memory Area:", "  Choose the areas to scan", "  yourself.", "",
    "Help (F10):", "  Display this help.",
    nullptr};

// Runs only at compile time. It also catches many forgotten commas: "Delete:" joined to the row
// after it makes 7 + 27 = 34 characters, which fails. A comma lost beside an empty row adds no
// characters and can pass unnoticed.
template <size_t N>
consteval bool lines_fit(const char* const (&lines)[N]) {
  // Stops before the last element, which should be the null end and must not be read as a string.
  // A null earlier in the array breaks the constant evaluation, so it does not compile either.
  for (size_t i = 0; i + 1 < N; i++) {
    size_t n = 0;
    while (lines[i][n]) n++;
    if (n > 30) return false;
  }
  // cheat_help_copy is given no length and walks to the null pointer, so without it the copy would
  // read past the array.
  return lines[N - 1] == nullptr;
}
// A new topic array is checked only once it is named in one of these two asserts.
static_assert(lines_fit(list_help) && lines_fit(empty_list_help) && lines_fit(search_help));
static_assert(lines_fit(edit_help) && lines_fit(watch_help) && lines_fit(speed_help));

}  // namespace

void cheat_help_topic(CheatHelpTopic topic) {
  // A topic without a case below falls back to the list help.
  const char* const* lines = list_help;
  switch (topic) {
    case CheatHelpTopic::list: lines = list_help; break;
    case CheatHelpTopic::empty_list: lines = empty_list_help; break;
    case CheatHelpTopic::search: lines = search_help; break;
    case CheatHelpTopic::edit: lines = edit_help; break;
    case CheatHelpTopic::watch: lines = watch_help; break;
    case CheatHelpTopic::speed: lines = speed_help; break;
  }
  // Static, so the 1000 rows stay off the stack. A second call made while the viewer is still open
  // would overwrite the rows in use.
  static CheatHelpLine table[CHEAT_HELP_ROWS];
  // The row count can be ignored because the copy closes the table with a null text, even when an
  // allocation fails and the help is cut short.
  cheat_help_copy(lines, table);
  cheat_help_view(table);
  // Frees up to the first null text and clears those rows, leaving the table empty for the next
  // topic. Without this, the next copy would overwrite the pointers and leak the rows.
  cheat_help_free(table);
}
