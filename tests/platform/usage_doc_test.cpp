// docs/orvo.txt, the complete list the usage text points to, against what the
// program really knows: the option readers, the command words and the
// default key table. A reader or a key added without its line fails here, and
// so does a line for an option nobody reads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/host/files.h"
#include "core/host/options.h"
#include "input/inptport.h"
#include "input/input.h"
#include "platform/config_file.h"
#include "platform/frontend.h"
#include "temp_dir.h"

namespace {

std::string read_doc() {
  std::ifstream in(ORVO_USAGE_DOC);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of the part under `title` (up to the next title, a line of dashes
// below a line of text).
std::vector<std::string> section(const std::string& doc, const std::string& title) {
  std::istringstream in(doc);
  std::vector<std::string> lines;
  std::string line, previous;
  bool inside = false;
  while (std::getline(in, line)) {
    const bool rule = !line.empty() && line.find_first_not_of('-') == std::string::npos;
    if (rule) {
      if (inside && !lines.empty()) lines.pop_back();  // the next title
      if (inside) break;
      inside = previous.rfind(title, 0) == 0;
    } else if (inside) {
      lines.push_back(line);
    }
    previous = line;
  }
  return lines;
}

// Every option the readers ask for, after one reading of every option.
std::set<std::string> options_read() {
  TempDir dir;
  std::vector<std::string> words = {"orvo", "-ignorecfg"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  config_apply_options_for(int(words.size()), argv.data(), nullptr);
  config_input_log_dir();
  config_ignore = false;
  fileio_reset();
  std::set<std::string> keys = config_value_keys_read();
  keys.insert(config_flag_keys_read().begin(), config_flag_keys_read().end());
  return keys;
}

// The words the front end itself reads, outside the option readers.
const std::set<std::string> front_end_words = {"ignorecfg", "log", "record", "playback", "romdir", "WIDTHxHEIGHT"};

bool doc_names(const std::string& doc, const std::string& option) {
  return std::regex_search(doc, std::regex("(^|[\\s,(/])-" + std::regex_replace(option, std::regex("[?]"), "\\?") +
                                           "($|[\\s,)])"));
}

}  // namespace

TEST(UsageDoc, NamesEveryOptionEveryCommandAndEveryFrontEndWord) {
  const std::string doc = read_doc();
  ASSERT_FALSE(doc.empty()) << "cannot read " << ORVO_USAGE_DOC;
  const std::set<std::string> options = options_read();
  ASSERT_GT(options.size(), 100u);
  for (const std::string& key : options) EXPECT_TRUE(doc_names(doc, key)) << "-" << key << " is not in docs/orvo.txt";
  for (const std::string& word : frontend_command_words())
    EXPECT_TRUE(doc_names(doc, word.substr(1))) << word << " is not in docs/orvo.txt";
  for (const std::string& word : front_end_words) EXPECT_TRUE(doc_names(doc, word)) << word;
}

TEST(UsageDoc, EveryOptionItListsIsOneTheProgramReads) {
  const std::string doc = read_doc();
  std::set<std::string> known = options_read();
  known.insert(front_end_words.begin(), front_end_words.end());
  for (const std::string& word : frontend_command_words()) known.insert(word.substr(1));
  // An option line begins "    -"; its columns stand 3 or more blanks apart,
  // and the option words are those at the start of a column that begins
  // with "-" and after its " / " and ", ".
  const std::regex option(R"((?:^|/ |, )-([A-Za-z0-9_?]+))");
  const std::regex gap(" {3,}");
  std::istringstream in(doc);
  int seen = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("    -", 0) != 0) continue;
    const std::string cells = line.substr(4);
    for (std::sregex_token_iterator c(cells.begin(), cells.end(), gap, -1), last; c != last; ++c) {
      const std::string cell = *c;
      if (cell.empty() || cell[0] != '-') continue;
      for (std::sregex_iterator m(cell.begin(), cell.end(), option), end; m != end; ++m) {
        std::string name = (*m)[1];
        // -noNAME and -autoNAME are the yes/no options' other forms.
        for (const char* prefix : {"no", "auto"})
          if (!known.count(name) && name.rfind(prefix, 0) == 0 && known.count(name.substr(std::strlen(prefix))))
            name = name.substr(std::strlen(prefix));
        EXPECT_TRUE(known.count(name)) << "docs/orvo.txt lists -" << (*m)[1] << ", which nothing reads";
        seen++;
      }
    }
  }
  EXPECT_GT(seen, 150);
}

TEST(UsageDoc, KeyListIsTheDefaultKeyTable) {
  const std::vector<std::string> keys = section(read_doc(), "Keys");
  ASSERT_FALSE(keys.empty());
  std::set<std::string> listed;
  const std::regex row(R"(^    (\S+) +(.+)$)");
  for (const std::string& line : keys) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const std::string name = m[2];
    bool found = false;
    for (const DefaultInput* d = default_inputs; d->type != IPT_ROWS_END; d++) {
      if (!d->name || name != d->name) continue;
      found = true;
      const char* key = key_code_name(d->key);
      EXPECT_EQ(m[1].str(), key ? key : "?") << name;
    }
    EXPECT_TRUE(found) << "no input is named \"" << name << "\"";
    listed.insert(name);
  }
  // Every key of the user interface has its line.
  for (const DefaultInput* d = default_inputs; d->type != IPT_ROWS_END; d++) {
    if (d->type < UIKEY_CONFIG_MENU || d->type > UIKEY_CANCEL) continue;
    EXPECT_TRUE(listed.count(d->name)) << d->name;
  }
}
