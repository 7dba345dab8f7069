// The cheat search's state and steps (cheat_search.cpp); the screens are
// declared with the engine (cheat_engine.h).
#pragma once
#include <cstdint>

#include "ui/cheat_engine.h"

struct SearchArea {
  int enabled = 0;  // chosen in the manual area screen
  char text[24] = {};
  int handler = MAP_NOTHING;  // the write-map row's MAP_* code, 1 for a function
  int start = 0, end = 0;
};

struct SearchBlock {
  int start = 0, end = 0;
  uint8_t* buffer = nullptr;  // end - start + 1 bytes; null ends a table
};

enum SearchTable { SEARCH_START, SEARCH_LAST, SEARCH_FLAGS, SEARCH_SAVED_LAST, SEARCH_SAVED_FLAGS, SEARCH_TABLES };

struct SearchState {
  int kind = 0, previous_kind = 0;  // 1 value, 2 timer, 3 energy, 4 status bit, 5 changed or not
  int speed = 2;                    // 0 all memory, 1 and 2 RAM and banks, 3 manual areas
  int cpu = 0, built_cpu = -1;
  int areas_cpu = -1;  // the CPU the area list was built for
  SearchArea areas[SEARCH_AREAS_MAX];
  int area_count = 0;
  int manual_chosen = 0;
  SearchBlock tables[SEARCH_TABLES][SEARCH_AREAS_MAX + 1];
  int match_count = 0, saved_match_count = 0;
  int value = 0, choice = 0;
  int since_start = 0;
  int restore_state = 0;  // 0 not initialised, 1 nothing saved, 2 restored, 3 can restore
};
extern SearchState search;

void search_area_list_build();
int search_alloc();  // 0 done, 1 out of memory
void search_free_tables();
void search_snapshot(int table);
// The first check of a search of `search.kind` (value -1: no starting
// value) and a later one (the value, difference or menu choice); both give
// the matches.
int search_first_step(int value);
int search_next_step(int param);
void search_speed_menu();
void search_area_menu();
