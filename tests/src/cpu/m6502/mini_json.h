// Just enough JSON for the single-step vector files: numbers, strings,
// arrays and objects (no escapes beyond \", no true/false/null needed but
// accepted), plus reading a gzip'd file whole.
#pragma once
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue {
  enum Kind { Null, Number, String, Array, Object } kind = Null;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> fields;

  // An absent key gives a shared Null value instead of an error, so lookups can be chained: on an
  // object without "a", `v["a"]["b"].as_int()` is 0. The index form below is stricter, since at()
  // throws when the item does not exist.
  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue none;
    auto it = fields.find(key);
    return it == fields.end() ? none : it->second;
  }
  const JsonValue& operator[](size_t i) const { return items.at(i); }
  int as_int() const { return int(number); }
};

// Recursive descent over one string, with a shared position and a failure flag that value() and
// string_body() clear on error. The text is held by reference, so it must outlive the parser.
class JsonParser {
 public:
  explicit JsonParser(const std::string& s) : s_(s) {}
  // False on malformed input.
  bool parse(JsonValue& out) {
    ok_ = true;
    out = value();
    skip_ws();
    // Text left after the first value counts as malformed: `[1] 2` stops at the 2 and fails.
    return ok_ && pos_ == s_.size();
  }

 private:
  void skip_ws() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  bool eat(char c) {
    skip_ws();
    if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
    return false;
  }
  std::string string_body() {
    std::string t;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      // The backslash is dropped and the next character taken as it stands, so an escaped quote
      // joins the text instead of ending it.
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
      t += s_[pos_++];
    }
    if (pos_ >= s_.size()) ok_ = false;
    ++pos_;
    return t;
  }
  JsonValue value() {
    JsonValue v;
    skip_ws();
    if (!ok_ || pos_ >= s_.size()) return ok_ = false, v;
    char c = s_[pos_];
    if (c == '[') {
      ++pos_;
      v.kind = JsonValue::Array;
      // Tested before any item is read; otherwise `[]` would come out as an array holding one
      // Null.
      if (eat(']')) return v;
      do v.items.push_back(value());
      while (ok_ && eat(','));
      if (!eat(']')) ok_ = false;
    } else if (c == '{') {
      ++pos_;
      v.kind = JsonValue::Object;
      if (eat('}')) return v;
      do {
        if (!eat('"')) return ok_ = false, v;
        std::string key = string_body();
        if (!eat(':')) return ok_ = false, v;
        // A repeated key keeps its last value.
        v.fields[key] = value();
      } while (ok_ && eat(','));
      if (!eat('}')) ok_ = false;
    } else if (c == '"') {
      ++pos_;
      v.kind = JsonValue::String;
      v.text = string_body();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      char* end = nullptr;
      v.kind = JsonValue::Number;
      // strtod finds the end of the number itself: for `-12.5,` it stops at the comma, where
      // parsing resumes.
      v.number = std::strtod(s_.c_str() + pos_, &end);
      pos_ = size_t(end - s_.c_str());
    } else {
      while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;  // true/false/null
    }
    return v;
  }

  const std::string& s_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// The whole content of a gzip'd (or plain) file; false when it cannot be read.
inline bool read_gz_file(const std::string& path, std::string& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  // gzread returns 0 at the end of the data and a negative number on an error, so a damaged file
  // gives false even though `out` may already hold part of it.
  bool ok = n == 0;
  gzclose(f);
  return ok;
}
