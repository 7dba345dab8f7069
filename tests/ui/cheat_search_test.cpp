// The cheat search: the five kinds over the areas each speed selects, the
// one-step restore and its states, the start screen and the results list.
#include <string>

#include "ui/cheat_fixture.h"

namespace {

using cheat_test::memory;

class CheatSearch : public CheatFixture {
 protected:
  // A search of `kind` over the RAM and bank areas, started with `value`
  // (-1: none).
  int begin(int kind, int value, int speed = 1) {
    search_engine_reset();
    search.speed = speed;
    search.kind = kind;
    EXPECT_EQ(search_alloc(), 0);
    return search_first_step(value);
  }
  int flag_of(int address) {
    for (int b = 0; search.tables[SEARCH_FLAGS][b].buffer; b++) {
      const SearchBlock& block = search.tables[SEARCH_FLAGS][b];
      if (address >= block.start && address <= block.end) return block.buffer[address - block.start];
    }
    return -1;
  }
};

constexpr int RAM_AND_BANK = 0x2000 + 0x1000;

TEST_F(CheatSearch, ValueKindKeepsTheValueAndOneLess) {
  memory[0][0xc000] = 3;
  memory[0][0xc001] = 2;
  memory[0][0xe000] = 4;
  EXPECT_EQ(begin(1, 3), 2);
  memory[0][0xc000] = 5;
  memory[0][0xc001] = 7;
  EXPECT_EQ(search_next_step(5), 1);
  EXPECT_NE(flag_of(0xc000), 0);
  EXPECT_EQ(search.restore_state, 3);
}

TEST_F(CheatSearch, TimerKindComparesWithTheLastCheckWithoutWrapping) {
  memory[0][0xc000] = 10;
  memory[0][0xc001] = 0;
  EXPECT_EQ(begin(2, -1), RAM_AND_BANK);
  EXPECT_EQ(search.since_start, 1);
  memory[0][0xc000] = 9;
  memory[0][0xc001] = 255;  // 0 - 1 is not 255
  EXPECT_EQ(search_next_step(-1), 1);
  EXPECT_EQ(search.since_start, 0);
  memory[0][0xc000] = 8;  // again one less than at the last check
  EXPECT_EQ(search_next_step(-1), 1);
}

TEST_F(CheatSearch, EnergyStatusAndChangedKinds) {
  struct Case {
    int kind, choice, start, now;
    bool kept;
  };
  const Case cases[] = {
      {3, 0, 5, 4, true},  {3, 0, 5, 5, false}, {3, 1, 5, 5, true}, {3, 2, 5, 6, true},
      {3, 2, 5, 4, false}, {5, 0, 5, 5, true},  {5, 0, 5, 6, false}, {5, 1, 5, 6, true},
      {5, 1, 5, 5, false}, {4, 0, 0x08, 0x00, true}, {4, 1, 0x08, 0x00, true}, {4, 1, 0x08, 0x08, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " choice " << c.choice << " " << c.start << "->"
                                    << c.now);
    std::memset(memory, 0, sizeof memory);
    memory[0][0xc000] = uint8_t(c.start);
    begin(c.kind, -1);
    memory[0][0xc000] = uint8_t(c.now);
    search_next_step(c.choice);
    EXPECT_EQ(flag_of(0xc000) != 0, c.kept);
  }
  // Status "same": a changed bit 3 leaves the byte's other bits as candidates.
  memory[0][0xc000] = 0x08;
  begin(4, -1);
  memory[0][0xc000] = 0x00;
  search_next_step(0);
  EXPECT_EQ(flag_of(0xc000), 0xf7);
}

TEST_F(CheatSearch, SpeedsSelectTheirAreas) {
  EXPECT_EQ(begin(5, -1, 1), RAM_AND_BANK);
  EXPECT_EQ(begin(5, -1, 2), RAM_AND_BANK);
  cheat_test::reads = 0;
  EXPECT_EQ(begin(5, -1, 0), 0xf100);  // ROM and the handler's area too
  EXPECT_EQ(cheat_test::reads, 0xf100);  // read through the bus once
  search_engine_reset();
  search.speed = 3;
  search.areas[3].enabled = 1;  // the handler's area alone
  search.kind = 5;
  ASSERT_EQ(search_alloc(), 0);
  EXPECT_EQ(search_first_step(-1), 0x100);
}

TEST_F(CheatSearch, OnlyTheFirst64RowsOfAWriteMapAreSearched) {
  static MemWriteRange big[80];
  for (int i = 0; i < 79; i++) big[i] = {.start = i * 16, .end = i * 16 + 15, .handler = MAP_RAM};
  big[79] = {};
  cheat_bus.write_map = [](int) -> const MemWriteRange* { return big; };
  search_engine_reset();
  EXPECT_EQ(search.area_count, SEARCH_AREAS_MAX);
  search.kind = 5;
  ASSERT_EQ(search_alloc(), 0);
  EXPECT_EQ(search_first_step(-1), 64 * 16);
}

TEST_F(CheatSearch, RestoreStepsBackOnce) {
  search_engine_reset();
  search_restore();
  EXPECT_STREQ(cheat.message, "Search not initialised");
  memory[0][0xc000] = 3;
  EXPECT_EQ(begin(1, 3), 1);
  search_restore();
  EXPECT_STREQ(cheat.message, "No Previous Values Saved");
  memory[0][0xc000] = 9;
  EXPECT_EQ(search_next_step(4), 0);
  // The screen's own step ends a search without matches; restoring brings it back.
  search.previous_kind = 1;
  search.kind = 0;
  search_restore();
  EXPECT_STREQ(cheat.message, "Restoration Successful :)");
  EXPECT_EQ(search.kind, 1);
  EXPECT_EQ(search.match_count, 1);
  EXPECT_NE(flag_of(0xc000), 0);
  search_restore();
  EXPECT_STREQ(cheat.message, "Previous Values Already Restored");
}

TEST_F(CheatSearch, StartScreenAndResultsList) {
  cheat_engine_open();
  memory[0][0xc000] = 3;
  memory[0][0xc010] = 2;
  // Kind 1, the value 3, a key past "Search Initialized."
  type({KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER, KEY_SPACE});
  search_start();
  EXPECT_TRUE(script_done());
  EXPECT_EQ(search.kind, 1);
  EXPECT_EQ(search.match_count, 2);
  // The results: the first becomes a cheat, the second a watch; Esc leaves.
  type({KEY_F1, KEY_DOWN, KEY_F2, KEY_ESC});
  search_continue(0, 1);
  EXPECT_TRUE(script_done());
  ASSERT_EQ(cheat.count, 1);
  EXPECT_STREQ(cheat.list[0].name, "C000 = 03");
  EXPECT_EQ(cheat.list[0].address, 0xc000);
  EXPECT_EQ(cheat.list[0].data, 3);
  EXPECT_EQ(watch_state.watches[0].address, 0xc010);
  EXPECT_EQ(watch_state.shown, 1);
  // With every watch in use a 21st is not added.
  for (int i = 1; i < WATCH_COUNT; i++) watch_state.watches[i].address = i;
  type({KEY_F8, KEY_ESC});
  search_continue(0, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "0 Added as Watches");
  EXPECT_EQ(watch_first_free(), 0);
  EXPECT_EQ(watch_state.watches[1].address, 1);
}

TEST_F(CheatSearch, ManualAreasChosenOnScreenAreSearched) {
  cheat_engine_open();
  // "Change Search Speed", the manual speed, the RAM row on; then the
  // "Slow But Sure" kind without a starting value.
  type({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
  type({KEY_DOWN, KEY_ENTER, KEY_ESC, KEY_UP, KEY_ENTER, KEY_ENTER, KEY_SPACE});
  search_start();
  EXPECT_TRUE(script_done());
  EXPECT_EQ(search.speed, 3);
  EXPECT_EQ(search.kind, 5);
  EXPECT_EQ(search.match_count, 0x2000);
}

TEST_F(CheatSearch, ACheckWithoutMatchesEndsTheSearch) {
  cheat_engine_open();
  memory[0][0xc000] = 3;
  begin(1, 3);
  memory[0][0xc000] = 40;
  type({KEY_ENTER, KEY_SPACE});  // the value 3 again: no byte holds 3 or 2 now
  search_continue(0, 0);
  EXPECT_TRUE(script_done());
  EXPECT_EQ(search.kind, 0);
  EXPECT_EQ(search.previous_kind, 1);
}

}  // namespace
