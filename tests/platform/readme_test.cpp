// README.md's table of systems against the driver records: one row for every
// system of `orvo -list` (short names in the first column, each once), the
// image extensions of the second column exactly those its systems list in
// `-listextensions`, every ROM file of their ROM lists named in the third,
// and "flagged" in the fourth wherever a system of the row shows the notice
// of known problems at every run, and nowhere else.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/romload.h"
#include "platform/frontend.h"

namespace {

constexpr int kProblemFlags =
    SYSTEM_BROKEN | SYSTEM_COLORS_WRONG | SYSTEM_COLORS_IMPERFECT | SYSTEM_SILENT | SYSTEM_SOUND_IMPERFECT;

struct Row {
  std::vector<std::string> cells;
  std::set<std::string> systems;
};

// The words in backquotes of a cell.
std::vector<std::string> backquoted(const std::string& cell) {
  std::vector<std::string> words;
  static const std::regex word("`([^`]*)`");
  for (std::sregex_iterator i(cell.begin(), cell.end(), word), end; i != end; ++i) words.push_back((*i)[1]);
  return words;
}

// The rows of the table under "## Systems" (the header and rule left out).
std::vector<Row> system_rows() {
  std::ifstream in(std::string(ORVO_SOURCE_DIR) + "/README.md");
  std::vector<Row> rows;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Systems";
    if (!inside || line.rfind("| `", 0) != 0) continue;
    Row row;
    std::stringstream cells(line.substr(1));
    std::string cell;
    while (std::getline(cells, cell, '|')) row.cells.push_back(cell);
    if (!row.cells.empty() && row.cells.back().find_first_not_of(' ') == std::string::npos) row.cells.pop_back();
    for (const std::string& name : backquoted(row.cells[0])) row.systems.insert(name);
    rows.push_back(row);
  }
  return rows;
}

const SystemDriver* driver_named(const std::string& name) {
  bool fuzzy = false;
  const int i = frontend_find_system(name.c_str(), &fuzzy);
  return i >= 0 && !fuzzy ? drivers[i] : nullptr;
}

TEST(ReadmeSystems, OneRowForEverySystemOfTheList) {
  const std::vector<Row> rows = system_rows();
  ASSERT_FALSE(rows.empty()) << "no table under \"## Systems\" in README.md";
  std::map<std::string, int> seen;
  for (const Row& row : rows) {
    ASSERT_EQ(row.cells.size(), 4u) << row.cells[0];
    for (const std::string& name : row.systems) {
      EXPECT_TRUE(driver_named(name)) << name << " in README.md is no system";
      seen[name]++;
    }
  }
  for (int i = 0; drivers[i]; i++) EXPECT_EQ(seen[drivers[i]->name], 1) << drivers[i]->name;
}

TEST(ReadmeSystems, ImagesRomsAndFlagsAgreeWithTheDriverRecords) {
  for (const Row& row : system_rows()) {
    if (row.cells.size() != 4) continue;  // told by the test above
    std::set<std::string> readme_extensions, listed_extensions, roms;
    for (const std::string& word : backquoted(row.cells[1]))
      if (word.size() > 1 && word[0] == '.') readme_extensions.insert(word.substr(1));
    for (const std::string& word : backquoted(row.cells[2])) roms.insert(word);
    bool flagged = false;
    for (const std::string& name : row.systems) {
      const SystemDriver* d = driver_named(name);
      if (!d) continue;
      for (const char* const* e = d->file_extensions; e && *e; e++) listed_extensions.insert(*e);
      for (const RomModule* r = d->roms; r && r->kind != RomRow::End; r++) {
        if (r->kind != RomRow::Load) continue;
        EXPECT_TRUE(roms.count(r->name)) << name << " needs " << r->name;
      }
      flagged |= (d->flags & kProblemFlags) != 0;
    }
    EXPECT_EQ(readme_extensions, listed_extensions) << row.cells[0];
    EXPECT_EQ(row.cells[3].find("flagged") != std::string::npos, flagged) << row.cells[0];
  }
}

}  // namespace
