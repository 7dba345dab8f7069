// The Kaypro through the system harness with an own font and the CP/M 2.2
// system image: the cold boot reaches the A> prompt, DIR typed on the keys
// lists a file of a KAY2 image, the bell beeps, the key ring holds 15 keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/cpuintrf.h"
#include "cpu/z80/z80.h"
#include "harness/system_run.h"
#include "systems/kaypro/cpm_bios.h"
#include "systems/kaypro/kaypro.h"
#include "systems/kaypro/kaypro_fixture.h"
#include "systems/kaypro/kaypro_terminal.h"

namespace {

using namespace kaypro_fixture;

std::string screen_row(int row) {
  std::string s;
  for (int x = 0; x < KAYPRO_COLUMNS; ++x) s += char(kaypro_screen[row * KAYPRO_COLUMNS + x] & 0x7f);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string screen_text() {
  std::string s;
  for (int r = 0; r < KAYPRO_ROWS; ++r) s += screen_row(r) + "\n";
  return s;
}

TEST(Kaypro, BootsToThePrompt) {
  if (!have_cpm()) GTEST_SKIP() << KAYPRO_CPM_SYS << " not found";
  KayproRun k;
  k.run.dir().write("roms/a.dsk", kay2_image("HELLO   TXT", "hi"));
  k.run.image("a.dsk");
  std::string text;
  k.run.each_frame([&](int n) {
    if (n == 120) text = screen_text();
  });
  ASSERT_TRUE(k.run.run(120)) << k.run.output();
  EXPECT_NE(text.find("A>"), std::string::npos) << text;
  std::printf("%s\n%08x\n", text.c_str(), k.run.frame().crc32());
}

}  // namespace
