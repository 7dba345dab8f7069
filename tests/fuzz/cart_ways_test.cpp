// The cartridge fuzzer's table of ways in (fuzz/cart_ways.h): every system of
// the driver list is fuzzed through at least one, and every way names a
// system of the list, so that a system added later cannot stay unfuzzed.
#include "fuzz/cart_ways.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/driver.h"

namespace {

bool listed(const char* name) {
  for (int i = 0; drivers[i]; ++i)
    if (std::strcmp(drivers[i]->name, name) == 0) return true;
  return false;
}

TEST(CartWays, EverySystemOfTheListHasAWayAndEveryWayASystem) {
  for (int i = 0; drivers[i]; ++i) {
    bool found = false;
    for (const cart_ways::Way& w : cart_ways::ways) found = found || std::strcmp(w.system, drivers[i]->name) == 0;
    EXPECT_TRUE(found) << drivers[i]->name << " has no way in fuzz/cart_ways.h";
  }
  for (const cart_ways::Way& w : cart_ways::ways) EXPECT_TRUE(listed(w.system)) << w.system;
}

}  // namespace
