// A fresh temporary directory per test, removed with everything in it.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zip.h>

class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path().string()) {}
  // Under `base`: tests that write thousands of small files use a memory
  // file system (see in_memory_base) so that they stay fast.
  explicit TempDir(const std::string& base) {
    std::string tmpl = base + "/orvo-test-XXXXXX";
    char* p = mkdtemp(tmpl.data());
    if (p) path_ = p;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  void mkdir(const std::string& rel) const { std::filesystem::create_directories(*this / rel); }
  void write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(*this / rel).parent_path());
    std::ofstream(*this / rel, std::ios::binary) << bytes;
  }
  void write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    write(rel, std::string(bytes.begin(), bytes.end()));
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(*this / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Writes a zip archive holding the given members (deflated).
  bool zip(const std::string& rel, const std::vector<std::pair<std::string, std::string>>& members) const {
    std::filesystem::create_directories(std::filesystem::path(*this / rel).parent_path());
    int err = 0;
    zip_t* z = zip_open((*this / rel).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, bytes] : members) {
      void* copy = std::malloc(bytes.size() + 1);
      std::memcpy(copy, bytes.data(), bytes.size());
      zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
      if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
        zip_discard(z);
        return false;
      }
    }
    return zip_close(z) == 0;
  }

 private:
  std::string path_;
};

// A directory on a memory file system when the machine has one, else the
// usual temporary directory.
inline std::string in_memory_base() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path().string();
}

// Runs the test body in `dir` as the current directory, then returns.
class ChangeDir {
 public:
  explicit ChangeDir(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ChangeDir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};
