// The one interface to files. A caller names a file kind, the system's short
// name and a file name; this layer picks the directory, the name forms tried
// and their order, whether zip archives are searched, and whether the file
// stays a stream or is read whole into memory. It also keeps the ROM and
// sample search lists, a cache of directory look-ups, the CRC database of
// software images, the "loading" progress line and image-name aliases.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum FileStore : int {
  FILESTORE_STDIO = 0,       // an open stream
  FILESTORE_MEMORY = 1,      // whole contents read from a plain file
  FILESTORE_ZIP_MEMBER = 2,  // whole contents inflated from an archive member
};

enum FileKind : int {
  FILEKIND_ROM = 1,
  FILEKIND_SAMPLE = 2,
  FILEKIND_HISCORE = 3,
  FILEKIND_MACHINE_CFG = 4,
  FILEKIND_INPUT_LOG = 5,
  FILEKIND_SAVESTATE = 6,
  FILEKIND_ARTWORK = 7,
  FILEKIND_MEMCARD = 8,
  FILEKIND_SNAPSHOT = 9,
  FILEKIND_IMAGE_READ = 10,
  FILEKIND_IMAGE_UPDATE = 11,
  // A new image written by the machine (a tape being saved): a plain name,
  // made in the system's folder of the first ROM directory (or that
  // directory itself when it has none); an old file of the name is replaced
  // only when the new one is complete.
  FILEKIND_IMAGE_CREATE = 12,
};

// Handle of an open file, owned by the caller until osd_frelease.
struct OsdFile {
  FILE* file = nullptr;
  std::vector<uint8_t> data;  // memory and zip-member storage
  uint32_t offset = 0;
  uint32_t length = 0;
  int storage = FILESTORE_STDIO;
  uint32_t crc = 0;  // CRC-32 of the whole contents, 0 when not computed
  // A stream opened "wb" writes into a temporary file beside the target,
  // which replaces the target only when every write and the close succeed.
  std::string temp_path, target_path;
  bool write_failed = false;
  // An image the machine updates in place (FILEKIND_IMAGE_UPDATE opened for
  // writing): every write leaves the process's buffer at once, so that what
  // the machine wrote is in the file even if the process is then killed.
  bool write_through = false;
};

// Directories of the fixed-directory kinds (keys of section `directory`).
// An empty `crc` turns the CRC database off.
struct FileDirectories {
  std::string hi = "HI", cfg = "CFG", snap = "SNAP", memcard = "MEMCARD";
  std::string sta = "STA", artwork = "ARTWORK", crc = "CRC", inp = "INP";
};
extern FileDirectories file_dirs;
// The -romdir value: replaces the system name in the name forms of osd_fopen
// and osd_fprobe; empty when not given.
extern std::string fileio_romdir;

// The last software image opened with FILEKIND_IMAGE_READ (image info screen).
struct ImageCrcInfo {
  uint32_t crc = 0;
  uint32_t length = 0;
  std::string description;
};
extern ImageCrcInfo image_crc_info;

// Names of this many bytes or more are refused everywhere.
inline constexpr size_t FILEIO_MAX_NAME = 2048;

void decompose_rom_sample_path(const char* rompath, const char* samplepath);
// The search lists as built (tests and the front end's audit).
const std::vector<std::string>& fileio_rom_path();
const std::vector<std::string>& fileio_sample_path();

// A software image (kinds 10 and 11) named by an absolute path, or by a name
// the user gave (fileio_note_user_image) that exists as given, is that file;
// any other name, among them those an emulated program asks for, is looked
// up in the ROM path, where a plain file name (kind 10) is also found in
// another case.
OsdFile* osd_fopen(const char* system, const char* file, int kind, int write);
// The most bytes a zip member may hold in the opens that follow: the space
// its data is loaded into. A larger member is refused before it is inflated;
// 0 gives back the archive reader's own limit (ZIP_MAX_MEMBER).
void osd_set_member_limit(uint64_t bytes);
// Closes and frees; -1 when a file being written could not be completed (the
// old file, if any, is then left as it was), else 0.
int osd_frelease(OsdFile* f);
int osd_fgetbytes(OsdFile* f, void* buffer, int count);
int osd_fgetbytes_strided(OsdFile* f, void* buffer, int count, int step);
int osd_fgetbytes_swapped(OsdFile* f, void* buffer, int count);
int osd_fputbytes(OsdFile* f, const void* buffer, int count);
int osd_fputbytes_swapped(OsdFile* f, const void* buffer, int count);
int osd_fseek(OsdFile* f, int offset, int whence);
int osd_flength(OsdFile* f);
uint32_t osd_fcrc32(OsdFile* f);
// What keeps the software image `file` of `system` from being read (with
// `write`, also written), looked up where FILEKIND_IMAGE_READ looks: "no such
// file", "is a directory", "is not a regular file", "a symbolic link loop",
// "cannot be read (...)", "empty"; empty when the file is there and usable.
std::string osd_image_problem(const char* system, const char* file, int write = 0);
// A software image opened as osd_fopen(system, file, kind, write) opens it
// (the same search), without reading it through: no CRC, no image
// information record. A zip member may hold at most `max_length` bytes.
struct ImageProbe {
  std::string problem;  // why it did not open ("" when it did)
  uint64_t length = 0;  // its length (a refused zip member's declared one)
  std::vector<uint8_t> head;  // its first bytes, up to head_bytes
};
ImageProbe osd_image_probe(const char* system, const char* file, int kind, int write, uint64_t max_length,
                           size_t head_bytes);
// Reads the file at `path` (a path of its own, not looked up in the ROM
// path) whole when it is a readable regular file of 1 to `max_length` bytes:
// "" and its bytes, else the reason, in the words of osd_image_problem, or
// "larger than ..." for a longer file (nothing of which is read).
std::string fileio_read_file(const char* path, uint64_t max_length, std::vector<uint8_t>* data);
int osd_fexists(const char* name, int kind);
int osd_fprobe(const char* system, const char* file, int* length, uint32_t* crc);

int fileio_load_whole(const char* path, std::vector<uint8_t>* data, uint32_t* length, uint32_t* crc);
struct stat;
int fileio_stat_cached(const char* path, struct stat* status);
// Size of the stat cache (rows), 0 until the search lists are first built.
int fileio_stat_cache_size();
int fileio_describe_image_crc(uint32_t crc, uint32_t length, const char* system);
// "loading NAME" (or, for none, blanks) rewritten in place on standard
// output when it is a terminal; 1 when the user asks to abort the loading.
int osd_show_rom_progress(const char* name);
std::string osd_lookup_image_alias(const char* system, const char* key);

// True when `name` may name a file inside a fixed directory: not empty, no
// path separator, no "..", not absolute, shorter than FILEIO_MAX_NAME.
bool fileio_plain_name(const char* name);

// The image names of the command line, as the front end files them; the
// list starts empty with each run's names.
void fileio_note_user_image(const char* name);
void fileio_forget_user_images();

// Back to the state before the first decompose_rom_sample_path (tests).
void fileio_reset();
