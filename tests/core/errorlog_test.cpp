#include "core/errorlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(ErrorLog, WritesOnlyWhileOpen) {
  logerror("dropped %d\n", 1);  // no log yet: nothing happens
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  errorlog_attach(f);
  logerror("line %d\n", 2);
  errorlog_attach(nullptr);  // an attached stream stays the caller's
  logerror("dropped %d\n", 3);
  std::rewind(f);
  char buf[64] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, f), nullptr);
  EXPECT_EQ(std::string(buf), "line 2\n");
  EXPECT_EQ(std::fgets(buf, sizeof buf, f), nullptr);
  std::fclose(f);
}
