/*
 * Fills the running machine's memory regions from a driver's row list and decides whether the
 * machine may start. A RomLoader walks the rows: a region row gets a block from region_allocate,
 * and a file row goes with its continuation rows to load_file, which opens, places and checks the
 * file. Problems with single files gather in one report printed at the end, while table errors,
 * aborts and lack of memory end the run through fail, which frees every region. Region blocks have
 * a margin in front of their base, so they must go back through region_release and not plain free.
 * The coin counters and lockouts at the end are independent of the loading.
 */
#include "core/romload.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/machine_services.h"

LoaderKeys loader_keys;

// With is_down unset the answer is false, so the chord codes matter only once a key source is in
// place.
bool loader_abort_requested() {
  return loader_keys.is_down && loader_keys.is_down(loader_keys.abort_chord[0]) &&
         loader_keys.is_down(loader_keys.abort_chord[1]);
}

namespace {

constexpr uint32_t kClearLimit = 0x400000;  // regions up to 4 MB start zeroed

void append(std::string& report, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& report, const char* fmt, ...) {
  char line[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  report += line;
}

// True for rows that belong to the Load row before them. Loops over a file's rows stop at the
// first other row, so a list must close with its End row.
bool is_file_part(const RomModule& r) { return r.kind == RomRow::Continue || r.kind == RomRow::Reload; }

// Opens a ROM under the system's name, its parent's or its grandparent's,
// first by file name, then by its CRC as "%08x".
OsdFile* open_rom(const SystemDriver* driver, const RomModule& row) {
  const SystemDriver* names[3] = {driver, driver ? driver->cloneof : nullptr, nullptr};
  if (names[1]) names[2] = names[1]->cloneof;
  char crcname[16];
  std::snprintf(crcname, sizeof crcname, "%08x", row.crc);
  // Each system is tried with the file name before any is tried with the CRC name; null entries in
  // names are skipped.
  for (const char* file : {row.name, static_cast<const char*>(crcname)})
    for (const SystemDriver* d : names)
      if (d)
        if (OsdFile* f = osd_fopen(d->name, file, FILEKIND_ROM, 0)) return f;
  return nullptr;
}

// Cheap pseudo-random fill for missing ROMs (xorshift32).
struct FillBytes {
  // Must not be 0, since xorshift would then yield only zeros. The fixed seed makes the noise the
  // same on every run.
  uint32_t state = 0x2545f491;
  uint8_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return uint8_t(state);
  }
};

// Merges one nibble per file byte, so two ROMs can share a range. File byte 0x05 in the low half
// of 0xa0 gives 0xa5; file byte 0x0a in the high half of 0x05 gives 0xa5 too. A short read merges
// what arrived and leaves the rest of the range alone.
void load_nibbles(OsdFile* f, uint8_t* dest, const RomModule& row, const char* name, bool* fatal) {
  uint32_t count = rom_count(row);
  std::vector<uint8_t> temp;
  try {
    temp.resize(count);
  } catch (const std::bad_alloc&) {
    std::printf("Out of memory reading ROM %s\n", name);
    *fatal = true;
    return;
  }
  int got = osd_fgetbytes(f, temp.data(), int(count));
  if (got != int(count)) std::printf("Unable to read ROM %s\n", name);
  bool high = row.length & ROMLOAD_ALTERNATE;
  for (int i = 0; i < got; i++)
    dest[i] = high ? uint8_t((dest[i] & 0x0f) | (temp[size_t(i)] << 4)) : uint8_t((dest[i] & 0xf0) | (temp[size_t(i)] & 0x0f));
}

// Good for one load: the flags and the report build up over all files, and missing_ outweighs
// warning_ in the final decision.
class RomLoader {
 public:
  RomLoader(const RomModule* roms, const SystemDriver* driver) : roms_(roms), driver_(driver) {}

  int run() {
    // fail frees whatever these pointers hold, so they must be null before the first allocation.
    // Regions of an earlier load have to be freed beforehand, as their pointers are dropped here.
    for (int i = 0; i < MAX_REGIONS; i++) Machine->region_base[i] = nullptr;

    const RomModule* r = roms_;
    int region = 0;
    while (r->kind != RomRow::End) {
      if (region >= MAX_REGIONS) return fail("Error in RomModule definition: too many ROM_REGION rows\n");
      // A machine without audio skips its sound-only regions with all their rows. The region
      // number still advances, so later regions keep their places.
      if (r->kind == RomRow::Region && Machine->audio_rate == 0 && (r->crc & REGION_SOUND_ONLY)) {
        logerror("readroms():  Ignoring rom region %d\n", region);
        Machine->region_type[region] = r->crc;
        Machine->region_size[region] = 0;
        for (r++; r->kind != RomRow::End && r->kind != RomRow::Region; r++) {
        }
        region++;
        continue;
      }
      if (r->kind != RomRow::Region || r->length != 0) return fail("Error in RomModule definition: expecting ROM_REGION\n");
      uint8_t* base = region_allocate(r->offset);
      if (!base) {
        std::printf("readroms():  Unable to allocate %d bytes of RAM\n", int(r->offset));
        return fail(nullptr);
      }
      // A larger region keeps whatever malloc returned wherever no row writes.
      if (r->offset <= kClearLimit) std::memset(base, 0, r->offset);
      Machine->region_base[region] = base;
      Machine->region_size[region] = int(r->offset);
      Machine->region_type[region] = r->crc;
      for (r++; r->kind != RomRow::End && r->kind != RomRow::Region;) {
        if (r->kind == RomRow::Continue)
          return fail("Error in RomModule definition: ROM_CONTINUE not preceded by ROM_LOAD\n");
        if (r->kind == RomRow::Reload)
          return fail("Error in RomModule definition: ROM_RELOAD not preceded by ROM_LOAD\n");
        if (!load_file(r, region)) return fail(nullptr);
        // load_file has already handled these rows, so the walk steps over them.
        for (r++; is_file_part(*r); r++) {
        }
      }
      region++;
    }
    osd_show_rom_progress(nullptr);
    if (not_found_) report_ += searched_places();
    if (!missing_ && !warning_) return 0;
    if (missing_) {
      report_ += "ERROR: required files are missing, the game cannot be run.\n";
      machine_note_failure_printed();
    } else {
      report_ += "WARNING: the game might not run correctly.\n";
    }
    std::printf("%s", report_.c_str());
    // Warnings alone let the user go on or abort with the chord; a missing file refuses at once.
    // Returning 1 from here leaves the regions allocated, whereas fail frees them.
    if (!missing_) {
      std::printf("Press any key to continue\n");
      std::fflush(stdout);
      if (loader_keys.wait_code) loader_keys.wait_code();
      if (loader_abort_requested()) return 1;
    }
    return missing_ ? 1 : 0;
  }

 private:
  // Where open_rom looked, for the line after the NOT FOUND lines: the
  // directory and the zip archive of each name in every ROM path entry.
  std::string searched_places() const {
    std::string line = "searched:";
    const SystemDriver* names[3] = {driver_, driver_ ? driver_->cloneof : nullptr, nullptr};
    if (names[1]) names[2] = names[1]->cloneof;
    std::vector<std::string> sets;
    for (const std::string& dir : fileio_rom_path())
      for (const SystemDriver* d : names) {
        if (!d) continue;
        const std::string set = dir + "/" + (fileio_romdir.empty() ? d->name : fileio_romdir);
        // With fileio_romdir set, all the names give the same directory, which is listed once per
        // path entry. Otherwise a clone b of a under roms gives "searched: roms/b/ roms/b.zip
        // roms/a/ roms/a.zip".
        if (std::find(sets.begin(), sets.end(), set) != sets.end()) continue;
        sets.push_back(set);
        line += " " + set + "/ " + set + ".zip";
      }
    return line + "\n";
  }

  // Loads the file of the Load row `r` and its continuation rows into
  // region `region`; false on a table error, an abort or no memory.
  bool load_file(const RomModule* r, int region) {
    const char* name = r->name;
    uint8_t* base = Machine->region_base[region];
    uint32_t size = uint32_t(Machine->region_size[region]);
    if (osd_show_rom_progress(name)) return false;
    // Every row is checked before the file is opened; the loading and filling below write without
    // further bounds checks.
    for (const RomModule* p = r; p == r || is_file_part(*p); p++) {
      if (!rom_row_fits(*p, size)) {
        std::printf("Error in RomModule definition: %s out of memory region space\n", name);
        return false;
      }
    }
    osd_set_member_limit(size);  // a zipped ROM never holds more than its region
    OsdFile* f = open_rom(driver_, *r);
    osd_set_member_limit(0);
    if (!f) {
      // A CRC of 0 means no good dump is known, so the absence only warns; any other absent file
      // keeps the machine from starting.
      if (r->crc) {
        append(report_, "%-12s NOT FOUND\n", name);
        missing_ = true;
      } else {
        append(report_, "%-12s NOT FOUND (NO GOOD DUMP KNOWN)\n", name);
        warning_ = true;
      }
      not_found_ = true;
      // Keep the machine runnable with noise where the ROM would be, as long
      // as it can run at all.
      if (!missing_)
        for (const RomModule* p = r; p == r || is_file_part(*p); p++) fill_random(base, *p);
      // True lets the walk go on, so one report can name every absent file.
      return true;
    }
    uint32_t expected = 0;
    bool fatal = false;
    for (const RomModule* p = r; p == r || is_file_part(*p); p++) {
      uint32_t count = rom_count(*p);
      // A reload rereads bytes already counted, so it adds nothing to the expected length: Load
      // 0x4000, Continue 0x4000 and Reload 0x8000 expect 0x8000.
      if (p->kind == RomRow::Reload)
        osd_fseek(f, 0, 0);
      else
        expected += count;
      uint8_t* dest = base + p->offset;
      // Must be tested before ROMLOAD_ALTERNATE, which on a nibble row selects the high half
      // instead of a stride.
      if (p->length & ROMLOAD_NIBBLE) {
        load_nibbles(f, dest, *p, name, &fatal);
        if (fatal) break;
      } else if (p->length & ROMLOAD_ALTERNATE) {
        // Offset 0 fills bytes 1, 3, 5 and so on, and offset 1 fills 0, 2, 4, so two files
        // interleave into 16-bit words.
        if (osd_fgetbytes_strided(f, base + (p->offset ^ 1), int(count), 2) != int(count))
          std::printf("Unable to read ROM %s\n", name);
      } else {
        int got = osd_fgetbytes(f, dest, int(count));
        // Only bytes actually read are exchanged, and an odd last byte stays where it is.
        if ((p->length & ROMLOAD_WIDE) && !(p->length & ROMLOAD_NO_SWAP))
          for (int i = 0; i + 1 < got; i += 2) std::swap(dest[i], dest[i + 1]);
      }
    }
    // The check needs the file still open. After a fatal error it is skipped, but the file is
    // released all the same.
    if (!fatal) check(f, name, expected, r->crc);
    osd_frelease(f);
    return !fatal;
  }

  void check(OsdFile* f, const char* name, uint32_t expected, uint32_t crc) {
    uint32_t length = uint32_t(osd_flength(f));
    if (length != expected) {
      append(report_, "%-12s WRONG LENGTH (expected: %08x found: %08x)\n", name, expected, length);
      warning_ = true;
    }
    uint32_t actual = osd_fcrc32(f);
    if (actual != crc) {
      warning_ = true;
      // A listed CRC of 0, or one that is the bitwise complement of the actual CRC, marks a dump
      // known to be bad: 0xffff0000 listed against 0x0000ffff found. Either message only warns.
      if (crc != 0 && crc != ~actual)
        append(report_, "%-12s WRONG CRC (expected: %08x found: %08x)\n", name, crc, actual);
      else
        append(report_, "%-12s NO GOOD DUMP KNOWN\n", name);
    }
  }

  // Follows the loading layout for alternate rows, so a neighbour's interleaved bytes survive;
  // nibble rows get whole random bytes.
  void fill_random(uint8_t* base, const RomModule& row) {
    uint32_t count = rom_count(row);
    if (row.length & ROMLOAD_ALTERNATE && !(row.length & ROMLOAD_NIBBLE)) {
      for (uint32_t i = 0; i < count; i++) base[(row.offset ^ 1) + 2 * i] = fill_.next();
    } else {
      for (uint32_t i = 0; i < count; i++) base[row.offset + i] = fill_.next();
    }
  }

  // Returns 1 for run to pass on. A null message means the cause has already been printed.
  int fail(const char* message) {
    if (message) std::printf("%s", message);
    osd_show_rom_progress(nullptr);
    region_free_all();
    return 1;
  }

  const RomModule* roms_;
  const SystemDriver* driver_;
  bool missing_ = false, warning_ = false, not_found_ = false;
  std::string report_;
  FillBytes fill_;
};

}  // namespace

unsigned int coin_count[COIN_COUNTERS];
// The value last written to each counter, kept so that coin_count_w can detect a rising edge.
unsigned int coin_last[COIN_COUNTERS];
unsigned int coin_lockedout[COIN_COUNTERS];

// The returned base lies REGION_MARGIN bytes into the block: size 0x2000 takes 0x22000 bytes, with
// the upper margin starting at base + 0x2000. Size 0 becomes 1, and a size whose sum with the
// margins would overflow gives null. The region bytes themselves are left unset.
uint8_t* region_allocate(size_t size) {
  if (size == 0) size = 1;
  if (size > SIZE_MAX - 2 * REGION_MARGIN) return nullptr;
  auto* memory = static_cast<uint8_t*>(std::malloc(size + 2 * REGION_MARGIN));
  if (!memory) return nullptr;
  std::memset(memory, 0xff, REGION_MARGIN);
  std::memset(memory + REGION_MARGIN + size, 0xff, REGION_MARGIN);
  return memory + REGION_MARGIN;
}

// Accepts only a base from region_allocate, as it steps back over the margin to the address malloc
// gave; null is ignored.
void region_release(uint8_t* base) {
  if (base) std::free(base - REGION_MARGIN);
}

void region_free(int n) {
  // Freeing an empty region, or calling with no machine, does nothing harmful, so cleanup can run
  // at any stage.
  if (!Machine || n < 0 || n >= MAX_REGIONS) return;
  region_release(Machine->region_base[n]);
  Machine->region_base[n] = nullptr;
  Machine->region_size[n] = 0;
  Machine->region_type[n] = 0;
}

void region_free_all() {
  for (int i = 0; i < MAX_REGIONS; i++) region_free(i);
}

uint8_t* region_create(int n, size_t size, uint32_t type) {
  // Sizes are recorded as int, hence the upper limit. A refused call returns before the free, so
  // region n keeps its contents.
  if (!Machine || n < 0 || n >= MAX_REGIONS || size > size_t(INT32_MAX)) return nullptr;
  region_free(n);
  uint8_t* base = region_allocate(size);
  // Size 0 still clears the one byte that region_allocate provides.
  if (base) std::memset(base, 0, size ? size : 1);
  Machine->region_base[n] = base;
  Machine->region_size[n] = base ? int(size) : 0;
  Machine->region_type[n] = base ? type : 0;
  return base;
}

int readroms_for(const RomModule* roms, const SystemDriver* driver) {
  // A system without a ROM list may start, and its regions are left untouched.
  if (!roms) return 0;
  return RomLoader(roms, driver).run();
}

int readroms() { return readroms_for(Machine->game ? Machine->game->roms : nullptr, Machine->game); }

void rom_print_list(const RomModule* roms, const char* name) {
  if (!roms || std::strcmp(name, "nes") == 0) return;
  std::printf("This is the list of the ROMs required for driver \"%s\".\nName              Size       Checksum\n", name);
  for (const RomModule* r = roms; r->kind != RomRow::End; r++) {
    if (r->kind != RomRow::Load) continue;
    uint32_t length = 0;
    const RomModule* p = r;
    do {
      // A reload starts the file over, so its count replaces the sum: Load 0x2000 then Reload
      // 0x4000 lists 0x4000 bytes. The outer loop meets these rows again and skips them.
      length = p->kind == RomRow::Reload ? rom_count(*p) : length + rom_count(*p);
      p++;
    } while (is_file_part(*p));
    if (r->crc)
      std::printf("%-12s  %7d bytes  %08x\n", r->name, int(length), r->crc);
    else
      std::printf("%-12s  %7d bytes  NO GOOD DUMP KNOWN\n", r->name, int(length));
  }
}

void coin_count_w(int n, int data) {
  if (n < 0 || n >= COIN_COUNTERS) return;
  // Counts only a change from zero to nonzero: writes of 1, 1, 0, 1 add 2.
  if (data && !coin_last[n]) coin_count[n]++;
  coin_last[n] = unsigned(data);
}

void coin_lock_w(int n, int data) {
  if (n >= 0 && n < COIN_COUNTERS) coin_lockedout[n] = unsigned(data);
}

// The offset is ignored; one write sets the lockout of every counter.
void coin_lock_all_w(int, int data) {
  for (unsigned& l : coin_lockedout) l = unsigned(data);
}
