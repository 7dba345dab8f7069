#include "core/errorlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The whole text of a stream.
std::string contents(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

}  // namespace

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

// What a sequence of logerror calls leaves in the file once the log is
// detached: runs of identical lines collapsed, everything else as written.
struct CollapseCase {
  const char* name;
  std::vector<const char*> calls;
  const char* file;
};

class ErrorLogCollapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(ErrorLogCollapse, FileHoldsTheCollapsedText) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  errorlog_attach(f);
  for (const char* text : GetParam().calls) logerror("%s", text);
  errorlog_attach(nullptr);
  EXPECT_EQ(contents(f), GetParam().file);
  std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ErrorLogCollapse,
    ::testing::Values(
        CollapseCase{"IdenticalRun",
                     {"a\n", "a\n", "a\n", "a\n", "a\n", "b\n"},
                     "a\nlast line repeated 4 more times\nb\n"},
        CollapseCase{"RunHeldUntilDetached", {"a\n", "a\n", "a\n"}, "a\nlast line repeated 2 more times\n"},
        CollapseCase{"OneRepeatIsTheLineAgain", {"a\n", "a\n", "b\n"}, "a\na\nb\n"},
        CollapseCase{"AlternatingLines", {"a\n", "b\n", "a\n", "b\n", "a\n"}, "a\nb\na\nb\na\n"},
        // Lines are compared whole, however the calls cut them.
        CollapseCase{"LinesInPieces",
                     {"ab", "c\n", "a", "bc\na", "bc\nabc\n", "ab"},
                     "abc\nlast line repeated 3 more times\nab"},
        CollapseCase{"SeveralLinesInOneCall",
                     {"x\ny\n", "y\ny\nz\n"},
                     "x\ny\nlast line repeated 2 more times\nz\n"}),
    [](const ::testing::TestParamInfo<CollapseCase>& info) { return std::string(info.param.name); });

// While the log is open, the file holds everything logged except what may
// still turn out to be a copy of the last line; errorlog_flush writes that
// out too.
TEST(ErrorLog, HoldsBackOnlyWhatMayBeACopy) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  errorlog_attach(f);
  const struct {
    const char* text;  // logged, or null for errorlog_flush
    const char* file;  // the file after it
  } steps[] = {
      {"a\n", "a\n"},
      {"a", "a\n"},  // the start of a copy
      {"b", "a\nab"},
      {"\n", "a\nab\n"},
      {"ab\n", "a\nab\n"},
      {"ab\n", "a\nab\n"},
      {"c\n", "a\nab\nlast line repeated 2 more times\nc\n"},
      {"c\n", "a\nab\nlast line repeated 2 more times\nc\n"},
      {nullptr, "a\nab\nlast line repeated 2 more times\nc\nc\n"},
      {"c", "a\nab\nlast line repeated 2 more times\nc\nc\n"},
      {nullptr, "a\nab\nlast line repeated 2 more times\nc\nc\nc"},
      {"\n", "a\nab\nlast line repeated 2 more times\nc\nc\nc\n"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text ? s.text : "flush");
    if (s.text) {
      logerror("%s", s.text);
    } else {
      errorlog_flush();
    }
    EXPECT_EQ(contents(f), s.file);  // read to its end: the log writes on there
  }
  errorlog_attach(nullptr);
  std::fclose(f);
}

// Distinct lines up to the cap: the file ends with the stop line within the
// cap, a run of repeats held at the cap does not pass it, and nothing logged
// after the stop reaches the file.
TEST(ErrorLog, StopsAtTheCapWithALastLineThatSaysSo) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  errorlog_attach(f);
  const std::string pad(90, '.');
  for (long i = 0; i * 100 < ERRORLOG_CAP; ++i) logerror("%08ld %s\n", i, pad.c_str());
  const std::string capped = contents(f);
  for (int i = 0; i < 1000; ++i) logerror("after the cap\n");
  logerror("%s\n", std::string(100000, 'x').c_str());
  errorlog_attach(nullptr);
  const std::string text = contents(f);
  EXPECT_EQ(text, capped);
  EXPECT_LE(long(text.size()), ERRORLOG_CAP);
  EXPECT_GT(long(text.size()), ERRORLOG_CAP - 200);
  const std::string stop = "error log stopped at its cap of 16 MB\n";
  ASSERT_GT(text.size(), stop.size());
  EXPECT_EQ(text.substr(text.size() - stop.size()), stop);
  EXPECT_EQ(text.substr(0, 12), "00000000 ...");
  EXPECT_EQ(text[text.size() - stop.size() - 1], '\n');  // whole lines before it
  std::fclose(f);
}

// A stream attached with text in it counts that text towards the cap.
TEST(ErrorLog, AnAttachedStreamCountsFromItsPosition) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const std::string block(1 << 20, 'o');
  for (long i = 0; i < (ERRORLOG_CAP >> 20) - 1; ++i) std::fwrite(block.data(), 1, block.size(), f);
  errorlog_attach(f);
  for (long i = 0; i < (2L << 20) / 16; ++i) logerror("line %09ld\n", i);
  errorlog_attach(nullptr);
  const std::string text = contents(f);
  EXPECT_LE(long(text.size()), ERRORLOG_CAP);
  EXPECT_NE(text.find("line 000000000\n"), std::string::npos);
  EXPECT_NE(text.rfind("error log stopped at its cap of 16 MB\n"), std::string::npos);
  std::fclose(f);
}
