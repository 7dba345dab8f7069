// A small JSON reader for the CPUs' single-step vector files: numbers,
// strings, null, arrays and objects (no escapes beyond \" and \\ are needed
// there), and the whole-file read of their gzip'd form.
#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zlib.h>

struct Json {
  enum Kind { NUL, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
  double number = 0;
  std::string text;
  std::vector<Json> items;                            // array elements
  std::vector<std::pair<std::string, Json>> members;  // object members in order

  const Json* find(std::string_view key) const {
    for (const auto& [k, v] : members)
      if (k == key) return &v;
    return nullptr;
  }
  int integer(std::string_view key, int otherwise = 0) const {
    const Json* v = find(key);
    return v && v->kind == NUMBER ? int(v->number) : otherwise;
  }
  // The member `key` or element i; a null value when there is none, so that
  // a malformed case fails its comparisons instead of reading past the end.
  const Json& operator[](std::string_view key) const {
    const Json* v = find(key);
    return v ? *v : none();
  }
  const Json& operator[](size_t i) const { return i < items.size() ? items[i] : none(); }
  int as_int() const { return int(number); }

 private:
  static const Json& none() {
    static const Json value;
    return value;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}
  // The whole text as one value; false on malformed input.
  bool read(Json& out) {
    if (!value(out)) return false;
    skip();
    return pos_ == s_.size();
  }

 private:
  void skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  bool eat(char c) {
    skip();
    if (pos_ < s_.size() && s_[pos_] == c) return ++pos_, true;
    return false;
  }
  bool string(std::string& out) {
    if (!eat('"')) return false;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
      out += s_[pos_++];
    }
    return eat('"');
  }
  bool value(Json& out) {
    skip();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') {
      ++pos_;
      out.kind = Json::OBJECT;
      if (eat('}')) return true;
      do {
        std::string key;
        Json v;
        if (!string(key) || !eat(':') || !value(v)) return false;
        out.members.emplace_back(std::move(key), std::move(v));
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++pos_;
      out.kind = Json::ARRAY;
      if (eat(']')) return true;
      do {
        out.items.emplace_back();
        if (!value(out.items.back())) return false;
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.kind = Json::STRING;
      return string(out.text);
    }
    if (s_.compare(pos_, 4, "null") == 0) {
      pos_ += 4;
      out.kind = Json::NUL;
      return true;
    }
    if (s_.compare(pos_, 4, "true") == 0) return pos_ += 4, out.kind = Json::NUMBER, out.number = 1, true;
    if (s_.compare(pos_, 5, "false") == 0) return pos_ += 5, out.kind = Json::NUMBER, out.number = 0, true;
    // Integers (all the vector files hold) are read in place; anything else by strtod.
    size_t p = pos_;
    const bool negative = s_[p] == '-';
    if (negative) ++p;
    long v = 0;
    const size_t digits = p;
    while (p < s_.size() && s_[p] >= '0' && s_[p] <= '9') v = v * 10 + (s_[p++] - '0');
    if (p == digits) return false;
    if (p < s_.size() && (s_[p] == '.' || s_[p] == 'e' || s_[p] == 'E')) {
      const std::string num(s_.substr(pos_, std::min<size_t>(64, s_.size() - pos_)));
      char* end = nullptr;
      out.number = std::strtod(num.c_str(), &end);
      p = pos_ + size_t(end - num.c_str());
    } else {
      out.number = double(negative ? -v : v);
    }
    out.kind = Json::NUMBER;
    pos_ = p;
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// Reads a whole gzip'd (or plain) file; false when it cannot be read.
inline bool read_gzip_file(const std::string& path, std::string& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  const bool ok = n == 0;
  gzclose(f);
  return ok;
}
