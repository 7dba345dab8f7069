/*
 * Opens zip archives through libzip and hands back whole members as byte vectors, or just their
 * size and CRC. ZipArchive owns one libzip handle from open to destruction; an index from find is
 * meant for the calls that follow on the same object. The two free functions open the archive, use
 * it and close it again on each call, turning failures into -1. An archive that does not open and
 * a member that does not load are reported on both stdout and the error log.
 */
#include "formats/zipfile.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/errorlog.h"

namespace {

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string zip_error_text(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

void report(const std::string& text) {
  std::printf("%s\n", text.c_str());
  logerror("%s\n", text.c_str());
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, std::string* error) {
  // Only a regular file can be an archive; opening a FIFO would block.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = path + ": not a readable zip archive (no regular file)";
    return nullptr;
  }
  int code = 0;
  zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    if (error) *error = path + ": not a readable zip archive (" + zip_error_text(code) + ")";
    return nullptr;
  }
  return std::unique_ptr<ZipArchive>(new ZipArchive(z, path));
}

// The archive is opened read-only, so there is nothing to write back: zip_discard closes it and
// frees the handle.
ZipArchive::~ZipArchive() { zip_discard(zip_); }

int64_t ZipArchive::find(const std::string& name) const {
  return zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
}

int64_t ZipArchive::count() const { return zip_get_num_entries(zip_, 0); }

std::string ZipArchive::name(int64_t index) const {
  // libzip gives null for an index outside the archive, which becomes an empty name here; load's
  // error text relies on this for a negative index.
  const char* n = zip_get_name(zip_, zip_uint64_t(index), 0);
  return n ? n : "";
}

bool ZipArchive::checksum(int64_t index, uint32_t* length, uint32_t* crc) const {
  uint64_t size = 0;
  // The bound also makes the narrowing below lossless, as ZIP_MAX_MEMBER (268435456) fits in 32
  // bits.
  if (!directory_entry(index, &size, crc) || size > ZIP_MAX_MEMBER) return false;
  if (length) *length = uint32_t(size);
  return true;
}

bool ZipArchive::directory_entry(int64_t index, uint64_t* size, uint32_t* crc) const {
  zip_stat_t st;
  if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0) return false;
  // libzip marks in `valid` which fields it filled in; a size or CRC without its bit means
  // nothing.
  if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC)) return false;
  if (size) *size = st.size;
  if (crc) *crc = st.crc;
  return true;
}

bool ZipArchive::load(int64_t index, std::vector<uint8_t>* data, std::string* error, uint64_t limit) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = path_ + ": member " + name(index) + ": " + why;
    return false;
  };
  zip_stat_t st;
  if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return fail("no such member");
  // The declared size is checked before anything is inflated; inflating
  // stops one byte past it, so that a member can never grow past its room.
  if (st.size > ZIP_MAX_MEMBER || st.size > limit)
    return fail("member of " + std::to_string(st.size) + " bytes is larger than the " +
                std::to_string(std::min(limit, ZIP_MAX_MEMBER)) + " bytes it may fill");
  zip_file_t* f = zip_fopen_index(zip_, zip_uint64_t(index), 0);
  if (!f) return fail(zip_strerror(zip_));
  std::vector<uint8_t> buf;
  try {
    buf.resize(size_t(st.size) + 1);
  } catch (const std::bad_alloc&) {
    zip_fclose(f);
    return fail("no memory for the member");
  }
  // Read one byte more than announced: a member that inflates longer than
  // its directory entry says is damaged. libzip checks the CRC at the end.
  zip_int64_t got = 0;
  // zip_fread may return fewer bytes than asked. With 100 bytes declared the buffer has 101: a
  // sound member stops at 100 when a read returns 0, a longer one reaches 101 and fails the
  // comparison below.
  while (uint64_t(got) < buf.size()) {
    zip_int64_t n = zip_fread(f, buf.data() + got, buf.size() - size_t(got));
    if (n < 0) {
      // The message is copied before zip_fclose, which frees the handle it belongs to.
      std::string why = zip_file_strerror(f);
      zip_fclose(f);
      return fail(why);
    }
    if (n == 0) break;
    got += n;
  }
  zip_fclose(f);
  if (uint64_t(got) != st.size) return fail("inflated length differs from the directory");
  // Drops the spare byte. The caller's vector is replaced only now, so a failed load leaves it as
  // it was.
  buf.resize(size_t(got));
  *data = std::move(buf);
  return true;
}

int load_zipped_file(const char* zipfile, const char* member, std::vector<uint8_t>* data, uint64_t limit) {
  std::string error;
  auto z = ZipArchive::open(zipfile, &error);
  if (!z) {
    report(error);
    return -1;
  }
  int64_t index = z->find(member);
  if (index < 0) {
    // A missing member goes to the log only, not to stdout.
    logerror("%s: no member %s\n", zipfile, member);
    return -1;
  }
  if (!z->load(index, data, &error, limit)) {
    report(error);
    return -1;
  }
  return 0;
}

int zip_member_checksum(const char* zipfile, const char* member, uint32_t* length, uint32_t* crc) {
  std::string error;
  auto z = ZipArchive::open(zipfile, &error);
  if (!z) {
    report(error);
    return -1;
  }
  // A name that is not found passes -1 on to checksum, which refuses negative indexes.
  return z->checksum(z->find(member), length, crc) ? 0 : -1;
}
