// Zip archives as containers of ROMs, images, samples and artwork, read
// through libzip. Members are matched by name without regard to case or to
// the directory part inside the archive. A member is always read whole; its
// size and CRC-32 are checked against the central directory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

// Members larger than this are refused (no ROM or image comes close).
inline constexpr uint64_t ZIP_MAX_MEMBER = 256u << 20;

class ZipArchive {
 public:
  // Opens the archive at `path`; null (with `error` filled) when it is
  // missing, truncated or not a zip archive.
  static std::unique_ptr<ZipArchive> open(const std::string& path, std::string* error = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Index of the member named `name`, or -1.
  int64_t find(const std::string& name) const;
  int64_t count() const;
  std::string name(int64_t index) const;
  // Size and CRC-32 from the central directory, without inflating; false for
  // a member larger than ZIP_MAX_MEMBER, which is never loaded.
  bool checksum(int64_t index, uint32_t* length, uint32_t* crc) const;
  // The same for a member of any size.
  bool directory_entry(int64_t index, uint64_t* size, uint32_t* crc) const;
  // Inflates the member whole; false (with `error`) on a damaged member.
  bool load(int64_t index, std::vector<uint8_t>* data, std::string* error = nullptr,
            uint64_t limit = ZIP_MAX_MEMBER) const;
  const std::string& path() const { return path_; }

 private:
  ZipArchive(zip* z, std::string path) : zip_(z), path_(std::move(path)) {}
  zip* zip_;
  std::string path_;
};

// Inflates member `member` of archive `zipfile` into `data`: 0, or -1 when
// the archive cannot be read or lacks the member (damage is printed).
// `limit`: the most bytes the member may hold (the space it is loaded into);
// a member declaring more is refused before it is inflated.
int load_zipped_file(const char* zipfile, const char* member, std::vector<uint8_t>* data,
                     uint64_t limit = ZIP_MAX_MEMBER);
// Length and CRC-32 of a member from the central directory: 0 or -1.
int zip_member_checksum(const char* zipfile, const char* member, uint32_t* length, uint32_t* crc);
