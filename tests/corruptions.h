// Deterministic damage for the file-reader robustness tests: from one valid
// file, every truncation, byte changes at every offset, and chosen length
// fields set to the values that break size arithmetic. A reader under test
// must give an error or a valid result for each, never crash or hang (the
// sanitizer build catches overruns).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LengthField {
  size_t offset;
  int width;  // 2 or 4 bytes
  bool big_endian = false;
};

// Calls `check(damaged, what)` for every damaged form of `valid`:
//   - every truncation (lengths 0 .. size-1);
//   - at every offset: the byte inverted, its low bit flipped, set to 0, and
//     set to each of `extra_bytes` (the syntax characters of a text format);
//   - each length field set to 0, 1, 0x7fffffff and 0xffffffff (0xffff for
//     16-bit fields);
//   - 500 forms with two to five random bytes changed (a fixed seed), for
//     damage that only shows in combination.
inline void for_each_corruption(const std::string& valid, const std::vector<LengthField>& fields,
                                const std::function<void(const std::string&, const std::string&)>& check,
                                const std::string& extra_bytes = "") {
  for (size_t n = 0; n < valid.size(); n++) check(valid.substr(0, n), "cut at " + std::to_string(n));
  std::string values = std::string("\x00", 1) + extra_bytes;
  for (size_t at = 0; at < valid.size(); at++) {
    std::string d = valid;
    auto one = [&](char c, const char* how) {
      d[at] = c;
      check(d, std::string(how) + " at " + std::to_string(at));
    };
    one(char(~valid[at]), "inverted");
    one(char(valid[at] ^ 1), "low bit");
    for (char c : values)
      if (c != valid[at]) one(c, "set");
  }
  for (const LengthField& f : fields) {
    if (f.offset + size_t(f.width) > valid.size()) continue;
    for (uint32_t v : {0u, 1u, 0x7fffffffu, 0xffffffffu}) {
      std::string d = valid;
      for (int k = 0; k < f.width; k++) {
        int shift = 8 * (f.big_endian ? f.width - 1 - k : k);
        d[f.offset + size_t(k)] = char(v >> shift);
      }
      check(d, "length field at " + std::to_string(f.offset) + " = " + std::to_string(v));
    }
  }
  if (valid.empty()) return;
  uint32_t seed = 0x9e3779b9;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int round = 0; round < 500; round++) {
    std::string d = valid;
    int changes = 2 + int(next() % 4);
    for (int k = 0; k < changes; k++) d[next() % d.size()] = char(next());
    check(d, "random round " + std::to_string(round));
  }
}
