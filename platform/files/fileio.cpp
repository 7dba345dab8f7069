#include "core/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <new>

#include "core/errorlog.h"
#include "core/image_kind.h"
#include "core/machine_services.h"
#include "core/romload.h"
#include "core/text_fields.h"
#include "formats/zipfile.h"
#include "platform/config_file.h"
#include "platform/files/safe_file.h"

FileDirectories file_dirs;
std::string fileio_romdir;
ImageCrcInfo image_crc_info;

namespace {

std::vector<std::string> rom_path_list;
std::vector<std::string> sample_path_list;

// The stat cache: rows in most-recently-used order, sized once.
struct StatCacheEntry {
  struct stat status {};
  int result = -1;
  std::string path;  // empty: unused row
};
std::vector<StatCacheEntry> stat_cache;
bool stat_cache_sized = false;

// CRC databases consulted so far, by file path: whether the file can be read,
// and the descriptions looked up in it by key ("" when it has none).
struct CrcDatabase {
  bool readable = true;
  std::map<std::string, std::string> descriptions;
};
std::map<std::string, CrcDatabase> crc_tables;

uint32_t crc_of(const uint8_t* p, size_t n) { return uint32_t(crc32(0L, p, uInt(n))); }

bool is_dir(const std::string& path) {
  struct stat st;
  return fileio_stat_cached(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
  struct stat st;
  return fileio_stat_cached(path.c_str(), &st) == 0;
}

// An existing regular file (what an archive must be: the zip reader would
// block on a FIFO).
bool exists_file(const std::string& path) {
  struct stat st;
  return fileio_stat_cached(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& a, const std::string& b) { return a + "/" + b; }

// The image names the user gave this run (fileio_note_user_image).
std::set<std::string> user_images;

// An image name that stands for a file of its own: an absolute path, or a
// name the user gave that exists as given (from the current directory),
// whatever the ROM path holds. Any other name, among them every name an
// emulated program asks for, is looked up in the ROM path.
bool image_as_given(const std::string& name) {
  struct stat st;
  if (name.empty()) return false;
  return name[0] == '/' || (user_images.count(name) && lstat(name.c_str(), &st) == 0);
}

// Why the entry `path`, which stat found as `st`, cannot be read (with
// `write`, also written); "" when it can.
std::string entry_problem(const std::string& path, const struct stat& st, int write) {
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (access(path.c_str(), R_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
  if (write && access(path.c_str(), W_OK) != 0) return std::string("cannot be written (") + std::strerror(errno) + ")";
  return "";
}

// Why nothing usable is at `path` when stat fails there; "" when nothing is
// there at all. A loop of symbolic links is no missing file.
std::string missing_problem(const std::string& path) {
  if (errno == ELOOP) return "a symbolic link loop";
  if (errno == ENAMETOOLONG) return "a name too long for the host";
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return "a symbolic link to a missing file";
  return "";
}

// The image probe (osd_image_probe) runs: the opens skip the CRC and the
// image information record, and a zip member refused for its size leaves
// its declared length here.
bool probing = false;
uint64_t refused_member_length = 0;

// Start of the extension of the last path component, or npos. A leading dot
// ("." or "..", hidden files) is no extension.
size_t extension_pos(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= start) return std::string::npos;
  return dot;
}

// "dir/game.rom" -> "dir/game.zip"; "./S" -> "./S.zip".
std::string archive_name(const std::string& path) {
  size_t dot = extension_pos(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ".zip";
}

// Opens an existing regular file for reading ("rb") or update ("r+b"). A
// directory, FIFO or device is refused: a FIFO would block the open until a
// writer came, a directory would read as nothing or as a huge length.
FILE* open_regular(const std::string& path, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int fd = ::open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

// Opens `path` for writing from scratch: the data goes to a temporary file
// in the same directory, renamed over `path` when the handle is released
// without a failed write, so a full disk or a crash never leaves a cut file
// in place of a good one. Fails where fopen "wb" would (no directory, a
// target that may not be written) and for a target that is no regular file.
// A symbolic link in the directory is replaced by the new file; the file it
// named, wherever that is, is left alone.
OsdFile* new_write_stream(const std::string& path) {
  const std::string& target = path;
  struct stat st;
  bool existing = lstat(path.c_str(), &st) == 0;
  if (existing && S_ISLNK(st.st_mode)) existing = false;
  if (existing && (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0)) return nullptr;
  safe_temp_remove_stale(target);
  std::string temp;
  int fd = safe_temp_open(target, &temp);
  if (fd < 0) return nullptr;
  mode_t mode = 0;
  if (existing) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    ::close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  auto* h = new OsdFile;
  h->file = f;
  h->storage = FILESTORE_STDIO;
  h->temp_path = temp;
  h->target_path = target;
  return h;
}

// Streams: "rb" and "r+b" open existing regular files; "wb" replaces the
// file safely, except for `in_place` (an input recording, which keeps what
// it wrote even if the run ends abruptly).
OsdFile* new_stream(const std::string& path, const char* mode, bool in_place = false) {
  if (mode[0] == 'w' && !in_place) return new_write_stream(path);
  FILE* f = nullptr;
  if (mode[0] == 'w') {
    // A symbolic link is replaced, never written through; a FIFO would block.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode) && unlink(path.c_str()) != 0) return nullptr;
      if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 && !(f = fdopen(fd, mode))) ::close(fd);
  } else {
    f = open_regular(path, mode);
  }
  if (!f) return nullptr;
  auto* h = new OsdFile;
  h->file = f;
  h->storage = FILESTORE_STDIO;
  return h;
}

OsdFile* new_memory(std::vector<uint8_t> data, int storage, bool with_crc) {
  auto* h = new OsdFile;
  h->storage = storage;
  h->length = uint32_t(data.size());
  if (with_crc) h->crc = crc_of(data.data(), data.size());
  h->data = std::move(data);
  return h;
}

OsdFile* load_whole(const std::string& path) {
  std::vector<uint8_t> data;
  uint32_t length = 0, crc = 0;
  if (fileio_load_whole(path.c_str(), &data, &length, &crc) != 0) return nullptr;
  OsdFile* h = new_memory(std::move(data), FILESTORE_MEMORY, false);
  h->crc = crc;
  return h;
}

uint64_t member_limit = 0;  // osd_set_member_limit; 0: the archive reader's own

OsdFile* load_member(const std::string& zip, const std::string& member, bool with_crc) {
  std::vector<uint8_t> data;
  const uint64_t limit = member_limit ? member_limit : ZIP_MAX_MEMBER;
  if (load_zipped_file(zip.c_str(), member.c_str(), &data, limit) != 0) {
    if (probing) {
      // Its size from the archive's directory, whatever it is: a member too
      // large to be loaded at all is told by its length too.
      uint64_t length = 0;
      const auto archive = ZipArchive::open(zip);
      if (archive && archive->directory_entry(archive->find(member), &length, nullptr) && length > limit)
        refused_member_length = length;
    }
    return nullptr;
  }
  return new_memory(std::move(data), FILESTORE_ZIP_MEMBER, with_crc && !probing);
}

// The first of the three stream forms of the fixed-directory kinds:
// dir/base.ext, dir.zip/base.ext, dir.zif/base.ext.
// A file written into one of the fixed directories (settings, states,
// snapshots...) creates that directory when it is missing, so that what the
// user saves is not lost for want of a folder. Only the last level is made.
OsdFile* write_creating_dir(const std::string& dir, const std::string& file, bool in_place = false) {
  if (dir.empty() || is_dir(dir)) return nullptr;
  if (mkdir(dir.c_str(), 0777) != 0) return nullptr;
  logerror("created directory %s\n", dir.c_str());
  return new_stream(join(dir, file), "wb", in_place);
}

OsdFile* open_fixed(const std::string& dir, const std::string& base, const char* ext, int write,
                    bool in_place = false) {
  const char* mode = write ? "wb" : "rb";
  const std::string file = base + ext;
  for (const char* suffix : {"", ".zip", ".zif"}) {
    if (OsdFile* h = new_stream(join(dir + suffix, file), mode, in_place)) return h;
  }
  return write ? write_creating_dir(dir, file, in_place) : nullptr;
}

OsdFile* open_rom_or_sample(const std::string& s, const std::string& f, int kind) {
  const auto& list = kind == FILEKIND_ROM ? rom_path_list : sample_path_list;
  auto read_plain = [&](const std::string& path) {
    return kind == FILEKIND_ROM ? load_whole(path) : new_stream(path, "rb");
  };
  for (const std::string& d : list) {
    if (is_dir(join(d, s)))
      if (OsdFile* h = read_plain(join(join(d, s), f))) return h;
    const std::string zip = join(d, s) + ".zip";
    if (exists_file(zip))
      if (OsdFile* h = load_member(zip, f, true)) return h;
    if (is_dir(zip))
      if (OsdFile* h = read_plain(join(zip, f))) return h;
  }
  return nullptr;
}

// Establishes CRC-32 and length of an image over its whole contents.
void establish_image_crc(OsdFile* h, const std::string& s) {
  if (probing) return;
  if (h->storage == FILESTORE_STDIO) {
    uLong crc = crc32(0L, Z_NULL, 0);
    uint32_t length = 0;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, h->file)) > 0) {
      crc = crc32(crc, buf, uInt(n));
      length += uint32_t(n);
    }
    std::clearerr(h->file);
    std::fseek(h->file, 0, SEEK_SET);
    h->crc = uint32_t(crc);
    h->length = length;
  }
  if (h->crc != 0) fileio_describe_image_crc(h->crc, h->length, s.c_str());
}

// The entry of directory `dir` whose name equals `name` without regard to
// ASCII case (program files made on case-blind systems come as
// "SPACEWAR.BIN" as often as "spacewar.bin"); empty when there is none or
// `name` is not a plain file name.
std::string name_any_case(const std::string& dir, const std::string& name) {
  if (!fileio_plain_name(name.c_str())) return "";
  DIR* listing = opendir(dir.c_str());
  if (!listing) return "";
  std::string found;
  while (const dirent* e = readdir(listing)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

// An image in `dir`: by its own name, else by that name in another case.
OsdFile* open_image_in(const std::string& dir, const std::string& f) {
  if (OsdFile* h = new_stream(join(dir, f), "rb")) return h;
  const std::string other = name_any_case(dir, f);
  return other.empty() || other == f ? nullptr : new_stream(join(dir, other), "rb");
}

OsdFile* open_image_read(const std::string& s, const std::string& f) {
  if (image_as_given(f)) {
    OsdFile* h = new_stream(f, "rb");
    if (h) establish_image_crc(h, s);
    return h;
  }
  for (const std::string& d : rom_path_list) {
    OsdFile* h = nullptr;
    std::string last = join(d, s);
    if (is_dir(d)) h = open_image_in(d, f);
    if (!h && is_dir(join(d, s))) {
      last = join(join(d, s), f);
      h = open_image_in(join(d, s), f);
    }
    if (!h) {
      const std::string zip = archive_name(last);
      if (exists_file(zip)) h = load_member(zip, f, true);
    }
    if (!h && exists_file(join(d, s) + ".zip")) h = load_member(join(d, s) + ".zip", f, true);
    if (h) {
      establish_image_crc(h, s);
      return h;
    }
  }
  return nullptr;
}

// Strips the last extension of the last path component; false when none.
bool strip_extension(std::string& name) {
  size_t dot = extension_pos(name);
  if (dot == std::string::npos) return false;
  name.resize(dot);
  return true;
}

OsdFile* open_image_update(const std::string& s, const std::string& f, int write) {
  const char* mode = write ? "r+b" : "rb";
  // What a machine writes to an image reaches the file at once.
  auto through = [write](OsdFile* h) {
    h->write_through = write && h->storage == FILESTORE_STDIO;
    return h;
  };
  std::string n = f;
  if (image_as_given(f)) {
    do {
      if (OsdFile* h = new_stream(n, mode)) return through(h);
    } while (strip_extension(n));
    return nullptr;
  }
  for (;;) {
    for (const std::string& d : rom_path_list) {
      logerror("Trying %s\n", d.c_str());
      OsdFile* h = nullptr;
      std::string last = join(d, s);
      if (is_dir(d)) h = new_stream(join(d, n), mode);
      if (!h && is_dir(join(d, s))) {
        last = join(join(d, s), n);
        h = new_stream(last, mode);
      }
      if (!h && !write) {
        const std::string zip = archive_name(last);
        if (exists_file(zip)) h = load_member(zip, f, true);
      }
      if (!h && !write && exists_file(join(d, s) + ".zip")) h = load_member(join(d, s) + ".zip", n, true);
      if (!h && is_dir(join(d, s) + ".zip")) h = new_stream(join(join(d, s) + ".zip", n), mode);
      if (h) return through(h);
    }
    if (!strip_extension(n)) return nullptr;
  }
}

bool long_name(const char* name) { return name && std::strlen(name) >= FILEIO_MAX_NAME; }

}  // namespace

bool fileio_plain_name(const char* name) {
  if (!name || !*name || long_name(name)) return false;
  if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
  return std::strcmp(name, "..") != 0 && std::strcmp(name, ".") != 0;
}

void decompose_rom_sample_path(const char* rompath, const char* samplepath) {
  auto cut = [](const char* text, std::vector<std::string>& list) {
    list.clear();
    std::string copy;
    try {
      copy = text ? text : "";
    } catch (const std::bad_alloc&) {
      // Without its search paths the run cannot go on.
      logerror("decompose_rom_sample_path: failed to malloc!\n");
      std::raise(SIGABRT);
      return;
    }
    for_each_field(copy.c_str(), ";", [&](std::string_view dir) {
      if (dir.empty()) return true;
      try {
        list.emplace_back(dir);
      } catch (const std::bad_alloc&) {
        return false;  // the list keeps the entries it has
      }
      return true;
    });
  };
  cut(rompath, rom_path_list);
  cut(samplepath, sample_path_list);
  if (!stat_cache_sized) {
    stat_cache.assign(6 * rom_path_list.size() + 6, StatCacheEntry{});
    stat_cache_sized = true;
  }
}

const std::vector<std::string>& fileio_rom_path() { return rom_path_list; }
const std::vector<std::string>& fileio_sample_path() { return sample_path_list; }
int fileio_stat_cache_size() { return int(stat_cache.size()); }

void fileio_reset() {
  rom_path_list.clear();
  sample_path_list.clear();
  stat_cache.clear();
  stat_cache_sized = false;
  crc_tables.clear();
  image_crc_info = ImageCrcInfo{};
  fileio_romdir.clear();
  file_dirs = FileDirectories{};
  member_limit = 0;
  user_images.clear();
}

void osd_set_member_limit(uint64_t bytes) { member_limit = bytes; }

void fileio_note_user_image(const char* name) {
  if (name) user_images.insert(name);
}
void fileio_forget_user_images() { user_images.clear(); }

int fileio_stat_cached(const char* path, struct stat* status) {
  if (stat_cache.empty()) return stat(path, status);
  auto hit = std::find_if(stat_cache.begin(), stat_cache.end(),
                          [&](const StatCacheEntry& e) { return !e.path.empty() && e.path == path; });
  if (hit == stat_cache.end()) {
    // Reuse the least recently used row; failures are cached too.
    hit = stat_cache.end() - 1;
    hit->path = path;
    hit->result = stat(path, &hit->status);
  }
  std::rotate(stat_cache.begin(), hit, hit + 1);
  const StatCacheEntry& e = stat_cache.front();
  if (e.result == 0 && status) *status = e.status;
  return e.result;
}

int fileio_load_whole(const char* path, std::vector<uint8_t>* data, uint32_t* length, uint32_t* crc) {
  std::vector<uint8_t> buf;
  const std::string problem = fileio_read_file(path, 0xffffffffu, &buf);
  if (!problem.empty() && problem != "empty") return -1;
  if (length) *length = uint32_t(buf.size());
  if (crc) *crc = crc_of(buf.data(), buf.size());
  if (data) *data = std::move(buf);
  return 0;
}

OsdFile* osd_fopen(const char* system, const char* file, int kind, int write) {
  if (long_name(system) || long_name(file)) {
    logerror("osd_fopen: name of %zu bytes or more refused\n", FILEIO_MAX_NAME);
    return nullptr;
  }
  std::string s = system ? system : "";
  if (system && !fileio_romdir.empty()) s = fileio_romdir;
  const std::string f = file ? file : "";
  // Every name joined to a fixed directory or a search-path entry must stay
  // inside it: no separators, no "..", no absolute paths. Only an image name
  // (kinds 10 and 11), which the user gives, may be a path of its own.
  auto refuse = [&](const std::string& name) {
    logerror("osd_fopen: refused name '%s'\n", name.c_str());
    return nullptr;
  };
  if (!s.empty() && !fileio_plain_name(s.c_str())) return refuse(s);
  switch (kind) {
    case FILEKIND_ROM:
    case FILEKIND_SAMPLE:
      if (write) return nullptr;
      if (!fileio_plain_name(f.c_str())) return refuse(f);
      return open_rom_or_sample(s, f, kind);
    case FILEKIND_HISCORE:
    case FILEKIND_MACHINE_CFG:
    case FILEKIND_SAVESTATE: {
      if (kind == FILEKIND_HISCORE && !machine_hiscores_allowed()) return nullptr;
      // The file is named after the system; without one, after the file name.
      const std::string base = system ? s : f;
      if (!fileio_plain_name(base.c_str())) return refuse(base);
      if (kind == FILEKIND_HISCORE) return open_fixed(file_dirs.hi, base, ".hi", write);
      if (kind == FILEKIND_MACHINE_CFG) return open_fixed(file_dirs.cfg, base, ".cfg", write);
      return open_fixed(file_dirs.sta, base, ".sta", write);
    }
    case FILEKIND_INPUT_LOG: {
      if (!fileio_plain_name(s.c_str())) return refuse(s);
      if (OsdFile* h = open_fixed(file_dirs.inp, s, ".inp", write, true)) return h;
      if (write) return nullptr;
      const std::string zip = join(file_dirs.inp, s) + ".zip";
      if (!exists_file(zip)) return nullptr;
      return load_member(zip, s + ".inp", false);
    }
    case FILEKIND_ARTWORK: {
      if (write) return nullptr;
      if (!fileio_plain_name(f.c_str())) return refuse(f);
      const std::string& d = file_dirs.artwork;
      for (const char* suffix : {"", ".zip", ".zif"})
        if (OsdFile* h = new_stream(join(d + suffix, f), "rb")) return h;
      const std::string zip = archive_name(join(d, f));
      if (!exists_file(zip)) return nullptr;
      return load_member(zip, f, false);
    }
    case FILEKIND_MEMCARD:
      if (!fileio_plain_name(f.c_str())) return refuse(f);
      if (OsdFile* h = new_stream(join(file_dirs.memcard, f), write ? "wb" : "rb")) return h;
      return write ? write_creating_dir(file_dirs.memcard, f) : nullptr;
    case FILEKIND_SNAPSHOT:
      if (!write) return nullptr;
      if (!fileio_plain_name(f.c_str())) return refuse(f);
      if (OsdFile* h = new_stream(join(file_dirs.snap, f) + ".png", "wb")) return h;
      return write_creating_dir(file_dirs.snap, f + ".png");
    case FILEKIND_IMAGE_READ:
      if (write || f.empty()) return nullptr;
      return open_image_read(s, f);
    case FILEKIND_IMAGE_UPDATE:
      if (f.empty()) return nullptr;
      return open_image_update(s, f, write);
    case FILEKIND_IMAGE_CREATE: {
      if (!write || rom_path_list.empty()) return nullptr;
      if (!fileio_plain_name(f.c_str())) return refuse(f);
      const std::string& first = rom_path_list.front();
      return new_stream(join(is_dir(join(first, s)) ? join(first, s) : first, f), "wb");
    }
    default:
      return nullptr;
  }
}

int osd_frelease(OsdFile* f) {
  if (!f) return 0;
  bool ok = true;
  if (f->storage == FILESTORE_STDIO && f->file) {
    // fclose writes what is still buffered and reports when that fails.
    ok = !std::ferror(f->file);
    ok = std::fclose(f->file) == 0 && ok;
  }
  int result = 0;
  if (!f->temp_path.empty()) {
    // The target is replaced only by a complete file.
    if (ok && !f->write_failed && std::rename(f->temp_path.c_str(), f->target_path.c_str()) == 0) {
      result = 0;
    } else {
      unlink(f->temp_path.c_str());
      logerror("%s could not be written; the previous file is kept\n", f->target_path.c_str());
      result = -1;
    }
  } else if (!ok || f->write_failed) {
    result = -1;
  }
  delete f;
  return result;
}

int osd_fgetbytes(OsdFile* f, void* buffer, int count) {
  return osd_fgetbytes_strided(f, buffer, count, 1);
}

int osd_fgetbytes_strided(OsdFile* f, void* buffer, int count, int step) {
  if (!f || count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  if (f->storage == FILESTORE_STDIO) {
    if (!f->file) return 0;
    if (step == 1) return int(std::fread(out, 1, size_t(count), f->file));
    uint8_t chunk[4096];
    int total = 0;
    while (total < count) {
      size_t want = std::min<size_t>(sizeof chunk, size_t(count - total));
      size_t got = std::fread(chunk, 1, want, f->file);
      if (got == 0) break;
      for (size_t i = 0; i < got; i++) out[size_t(total + int(i)) * size_t(step)] = chunk[i];
      total += int(got);
    }
    return total;
  }
  if ((f->storage != FILESTORE_MEMORY && f->storage != FILESTORE_ZIP_MEMBER) || f->data.empty()) return 0;
  if (f->offset >= f->length) return 0;
  uint32_t n = std::min<uint32_t>(uint32_t(count), f->length - f->offset);
  const uint8_t* src = f->data.data() + f->offset;
  if (step == 1) {
    std::memcpy(out, src, n);
  } else {
    for (uint32_t i = 0; i < n; i++) out[size_t(i) * size_t(step)] = src[i];
  }
  f->offset += n;
  return int(n);
}

int osd_fgetbytes_swapped(OsdFile* f, void* buffer, int count) {
  int n = osd_fgetbytes(f, buffer, count);
  auto* p = static_cast<uint8_t*>(buffer);
  for (int i = 0; i + 1 < count; i += 2) std::swap(p[i], p[i + 1]);
  return n;
}

int osd_fputbytes(OsdFile* f, const void* buffer, int count) {
  if (!f || f->storage != FILESTORE_STDIO || !f->file || count <= 0) return 0;
  size_t n = std::fwrite(buffer, 1, size_t(count), f->file);
  // No sync to the disk: once in the kernel, the bytes outlive the process.
  if (f->write_through && std::fflush(f->file) != 0) n = 0;
  if (n != size_t(count)) f->write_failed = true;
  return int(n);
}

int osd_fputbytes_swapped(OsdFile* f, const void* buffer, int count) {
  if (count <= 0) return 0;
  std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
  for (int i = 0; i + 1 < count; i += 2) std::swap(copy[size_t(i)], copy[size_t(i) + 1]);
  return osd_fputbytes(f, copy.data(), count);
}

int osd_fseek(OsdFile* f, int offset, int whence) {
  if (!f) return -1;
  if (f->storage == FILESTORE_STDIO) return f->file ? std::fseek(f->file, offset, whence) : -1;
  // Memory storage: positions before the start clamp to 0; past the end reads
  // return nothing.
  int64_t base = whence == 0 ? 0 : whence == 1 ? int64_t(f->offset) : whence == 2 ? int64_t(f->length) : -1;
  if (base < 0) return 0;
  int64_t pos = base + offset;
  f->offset = uint32_t(std::clamp<int64_t>(pos, 0, 0xffffffff));
  return 0;
}

int osd_flength(OsdFile* f) {
  if (!f) return 0;
  if (f->storage != FILESTORE_STDIO) return int(f->length);
  if (!f->file) return 0;
  long pos = std::ftell(f->file);
  std::fseek(f->file, 0, SEEK_END);
  long end = std::ftell(f->file);
  std::fseek(f->file, pos, SEEK_SET);
  return int(end);
}

std::string osd_image_problem(const char* system, const char* file, int write) {
  if (!file || !*file) return "";
  const std::string s = fileio_romdir.empty() || !system ? (system ? system : "") : fileio_romdir;
  // The places open_image_read tries, in its order: the first that exists
  // tells what is wrong with it. A broken link is told when nothing is found.
  std::vector<std::string> places;
  if (image_as_given(file)) {
    places.push_back(file);
  } else {
    for (const std::string& d : rom_path_list) {
      places.push_back(join(d, file));
      if (!s.empty()) places.push_back(join(join(d, s), file));
    }
  }
  std::string broken;
  for (const std::string& path : places) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      if (broken.empty()) broken = missing_problem(path);
      continue;
    }
    if (std::string problem = entry_problem(path, st, write); !problem.empty()) return problem;
    if (st.st_size == 0) return "empty";
    return "";
  }
  return broken.empty() ? "no such file" : broken;
}

ImageProbe osd_image_probe(const char* system, const char* file, int kind, int write, uint64_t max_length,
                           size_t head_bytes) {
  ImageProbe probe;
  const uint64_t limit_before = member_limit;
  member_limit = std::min<uint64_t>(max_length, ZIP_MAX_MEMBER);
  probing = true;
  refused_member_length = 0;
  OsdFile* h = osd_fopen(system, file, kind, write);
  probing = false;
  member_limit = limit_before;
  if (!h) {
    probe.length = refused_member_length;
    if (!probe.length) {
      probe.problem = osd_image_problem(system, file, write);
      if (probe.problem.empty() || probe.problem == "empty")
        probe.problem = write ? "cannot be opened for writing" : "cannot be opened";
    }
    return probe;
  }
  struct stat st;
  if (h->storage != FILESTORE_STDIO)
    probe.length = h->length;
  else if (h->file && fstat(fileno(h->file), &st) == 0)
    probe.length = uint64_t(st.st_size);
  probe.head.resize(size_t(std::min<uint64_t>(head_bytes, probe.length)));
  const int got = probe.head.empty() ? 0 : osd_fgetbytes(h, probe.head.data(), int(probe.head.size()));
  probe.head.resize(size_t(std::max(got, 0)));
  osd_frelease(h);
  return probe;
}

std::string fileio_read_file(const char* path, uint64_t max_length, std::vector<uint8_t>* data) {
  data->clear();
  if (!path || !*path) return "no such file";
  FILE* f = open_regular(path, "rb");
  struct stat st;
  if (!f) {
    if (stat(path, &st) != 0) {
      const std::string problem = missing_problem(path);
      return problem.empty() ? "no such file" : problem;
    }
    const std::string problem = entry_problem(path, st, 0);
    return problem.empty() ? "cannot be opened" : problem;
  }
  std::string problem;
  if (fstat(fileno(f), &st) != 0) problem = "cannot be read";
  else if (st.st_size == 0) problem = "empty";
  else if (uint64_t(st.st_size) > max_length)
    problem = "larger than " + image_bytes_text(max_length) + " (" + image_bytes_text(uint64_t(st.st_size)) + ")";
  if (problem.empty()) {
    try {
      data->resize(size_t(st.st_size));
    } catch (const std::bad_alloc&) {
      problem = "not enough memory to read it";
    }
  }
  if (problem.empty() && std::fread(data->data(), 1, data->size(), f) != data->size()) problem = "cannot be read";
  std::fclose(f);
  if (!problem.empty()) data->clear();
  return problem;
}

uint32_t osd_fcrc32(OsdFile* f) { return f ? f->crc : 0; }

int osd_fexists(const char* name, int kind) {
  static std::string remembered;
  static size_t next_entry = 0;
  if (name) {
    if (long_name(name)) return 0;
    remembered = name;
    next_entry = 0;
  }
  switch (kind) {
    case FILEKIND_ROM:
    case FILEKIND_IMAGE_READ:
    case FILEKIND_IMAGE_UPDATE:
    case FILEKIND_SAMPLE: {
      const auto& list = kind == FILEKIND_SAMPLE ? sample_path_list : rom_path_list;
      if (!fileio_plain_name(remembered.c_str())) return 0;
      while (next_entry < list.size()) {
        const std::string base = join(list[next_entry++], remembered);
        if (exists(base) || exists(base + ".zip") || exists(base + ".zif")) return int(next_entry);
      }
      return 0;
    }
    case FILEKIND_SNAPSHOT: {
      if (!fileio_plain_name(remembered.c_str())) return 0;
      // Anything of that name counts, so a snapshot never takes the name of
      // a directory or FIFO; looked up afresh each time (snapshots are made
      // during the run, the stat cache would hide them).
      struct stat st;
      return stat((join(file_dirs.snap, remembered) + ".png").c_str(), &st) == 0 ? 1 : 0;
    }
    default:
      return 0;
  }
}

int osd_fprobe(const char* system, const char* file, int* length, uint32_t* crc) {
  if (!system || !file || long_name(system) || long_name(file)) return -1;
  const std::string s = fileio_romdir.empty() ? system : fileio_romdir;
  if (!fileio_plain_name(s.c_str()) || !fileio_plain_name(file)) return -1;
  for (const std::string& d : rom_path_list) {
    uint32_t len = 0, c = 0;
    bool found = false;
    if (is_dir(join(d, s)))
      found = fileio_load_whole(join(join(d, s), file).c_str(), nullptr, &len, &c) == 0;
    else if (exists_file(join(d, s) + ".zip"))
      found = zip_member_checksum((join(d, s) + ".zip").c_str(), file, &len, &c) == 0;
    else if (exists(join(d, s) + ".zif"))
      found = fileio_load_whole(join(join(d, s) + ".zif", file).c_str(), nullptr, &len, &c) == 0;
    if (found) {
      if (length) *length = int(len);
      if (crc) *crc = c;
      return 0;
    }
  }
  return -1;
}

int fileio_describe_image_crc(uint32_t crc, uint32_t length, const char* system) {
  if (file_dirs.crc.empty() || !system) return 0;
  image_crc_info.crc = crc;
  image_crc_info.length = length;
  // A run describes a few images: each CRC is looked up in the database
  // file (read again for it), and the configuration file stays the only
  // file the configuration routines write.
  const std::string path = join(file_dirs.crc, system) + ".crc";
  CrcDatabase& db = crc_tables[path];
  char key[16];
  std::snprintf(key, sizeof key, "%x", crc);
  auto entry = db.descriptions.find(key);
  if (entry == db.descriptions.end()) {
    std::string description;
    if (db.readable && fileio_plain_name(system) &&
        config_lookup_in(path.c_str(), system, key, &description) == ConfigLookup::NoFile)
      db.readable = false;
    entry = db.descriptions.emplace(key, description).first;
  }
  if (!entry->second.empty()) {
    image_crc_info.description = entry->second;
    return 1;
  }
  image_crc_info.description = "Unknown - No CRC Match";
  return 0;
}

int osd_show_rom_progress(const char* name) {
  // The line is rewritten in place, which only a terminal does: in a log or
  // a pipe the names and the blanks would run into the next line.
  if (isatty(STDOUT_FILENO)) {
    if (name)
      std::printf("loading %-12s\r", name);
    else
      std::printf("%20s\r", "");
    std::fflush(stdout);
  }
  return loader_abort_requested() ? 1 : 0;
}

std::string osd_lookup_image_alias(const char* system, const char* key) {
  if (!system || !key) return "";
  const char* v = config_get_string(system, key, "");
  return v ? v : "";
}
