// ROM lists and ROM loading. A driver describes its machine's memory regions
// and the ROM files that fill them as a constexpr list of RomModule rows:
//
//   constexpr RomModule coleco_roms[] = {
//       rom_region(0x10000, 0),
//       rom_load("coleco.rom", 0x0000, 0x2000, 0x3aa93ef3),
//       rom_end(),
//   };
//   static_assert(rom_list_valid(coleco_roms));
//
// At start `readroms` allocates every region, finds each file (under the
// system's name, its parent's or its grandparent's, by name or by CRC),
// loads it with the layout its flags ask for, checks length and CRC and
// decides whether the machine can run.
#pragma once
#include <cstddef>
#include <cstdint>

struct SystemDriver;
struct PixelBitmap;

// The key source of the ROM loader and its progress line: held keys, a key
// wait, and the two keys held together that abort a loading step. It starts
// headless (nothing held, a wait that returns at once); the front end fills
// what is unset with the input codes' keys and left Control and C, and tests
// put their own.
struct LoaderKeys {
  int (*is_down)(int code) = nullptr;
  int (*wait_code)() = nullptr;
  int abort_chord[2] = {0, 0};
};
extern LoaderKeys loader_keys;
// True when both keys of the abort chord are held.
bool loader_abort_requested();

// Length flags.
inline constexpr uint32_t ROMLOAD_ALTERNATE = 0x80000000;  // every other byte, from offset ^ 1
inline constexpr uint32_t ROMLOAD_WIDE = 0x40000000;       // 16-bit ROM: byte pairs exchanged after loading
inline constexpr uint32_t ROMLOAD_NO_SWAP = 0x20000000;    // with ROMLOAD_WIDE: no exchange
inline constexpr uint32_t ROMLOAD_NIBBLE = 0x10000000;     // 4-bit data into the low (or, alternate, high) nibbles
inline constexpr uint32_t ROMLOAD_LENGTH_MASK = 0x0fffffff;

// Region type flags (the kind number is in the low 28 bits).
inline constexpr uint32_t REGION_FREE_AFTER_START = 0x80000000;
inline constexpr uint32_t REGION_SOUND_ONLY = 0x40000000;
inline constexpr uint32_t REGION_KIND_MASK = 0x0fffffff;

// What a row is. The classic encoding (name 0 for a region or a continuation,
// -1 for a reload) is spelled out so that lists can be checked at compile time.
enum class RomRow : uint8_t { End, Region, Load, Continue, Reload };

struct RomModule {
  RomRow kind = RomRow::End;
  const char* name = nullptr;  // file name of a Load row
  uint32_t offset = 0;         // region size (Region) or load offset
  uint32_t length = 0;         // byte count with load flags
  uint32_t crc = 0;            // CRC-32 (Load; 0 = no good dump known) or region type (Region)
};

constexpr RomModule rom_region(uint32_t size, uint32_t type) { return {RomRow::Region, nullptr, size, 0, type}; }
constexpr RomModule rom_load(const char* name, uint32_t offset, uint32_t length, uint32_t crc) {
  return {RomRow::Load, name, offset, length, crc};
}
// Further bytes of the file before it into `offset`.
constexpr RomModule rom_continue(uint32_t offset, uint32_t length) { return {RomRow::Continue, nullptr, offset, length, 0}; }
// The file before it again from its start, into `offset`.
constexpr RomModule rom_reload(uint32_t offset, uint32_t length) { return {RomRow::Reload, nullptr, offset, length, 0}; }
constexpr RomModule rom_end() { return {}; }

constexpr uint32_t rom_count(const RomModule& r) { return r.length & ROMLOAD_LENGTH_MASK; }

// True when a load row's bytes fit in a region of `size` bytes.
constexpr bool rom_row_fits(const RomModule& r, uint32_t size) {
  uint64_t count = rom_count(r);
  if (uint64_t(r.offset) + count > size) return false;
  if ((r.length & ROMLOAD_ALTERNATE) && !(r.length & ROMLOAD_NIBBLE))
    return uint64_t(r.offset & ~1u) + 2 * count <= size;
  return true;
}

// The compile-time check of a list: it starts with a region, continuation
// rows follow a file, every file has a name and a nonzero count and fits its
// region, at most 10 regions, and the end row comes last.
template <size_t N>
consteval bool rom_list_valid(const RomModule (&rows)[N]) {
  if (N == 0 || rows[N - 1].kind != RomRow::End) return false;
  if (N == 1) return true;
  if (rows[0].kind != RomRow::Region) return false;
  uint32_t region_size = 0;
  int regions = 0;
  bool in_file = false;
  for (size_t i = 0; i + 1 < N; i++) {
    const RomModule& r = rows[i];
    switch (r.kind) {
      case RomRow::End:
        return false;
      case RomRow::Region:
        if (++regions > 10 || r.length != 0) return false;
        region_size = r.offset;
        in_file = false;
        break;
      case RomRow::Load:
        if (!r.name || !r.name[0] || rom_count(r) == 0) return false;
        [[fallthrough]];
      case RomRow::Continue:
      case RomRow::Reload:
        if (r.kind != RomRow::Load && !in_file) return false;
        if (rom_count(r) == 0 || !rom_row_fits(r, region_size)) return false;
        in_file = true;
        break;
    }
  }
  return true;
}

// Loads the chosen driver's ROM list into the running machine's regions:
// 0 when the machine may start, 1 when it must not.
int readroms();
// The same for any list and driver (tests, audits).
int readroms_for(const RomModule* roms, const SystemDriver* driver);

// Region memory lies between two margins of REGION_MARGIN bytes of open bus
// (0xFF). An 8-bit CPU's opcode base is a bank's or a memory range's bytes
// minus its start address, and the core indexes it with whatever pc it steps
// to until its next jump: code that runs off a bank's end (or, wrapping at
// 0xFFFF, before its start) reads the margins, never outside the memory.
// A driver that installs a region of its own allocates it here too, and
// frees it with region_release (or leaves it to region_free_all).
inline constexpr size_t REGION_MARGIN = 0x10000;  // a 16-bit bus's address space
uint8_t* region_allocate(size_t size);
void region_release(uint8_t* base);
// Region n freed and emptied (base, length and type).
void region_free(int n);
// Every region freed and emptied.
void region_free_all();
// Gives the running machine a fresh zero-filled region n (0-9) of `size`
// bytes, for a driver that makes its memory itself instead of listing ROMs;
// whatever region n held is freed first. Its base, or null when n is out of
// range or memory ran out (region n is then empty).
uint8_t* region_create(int n, size_t size, uint32_t type);

// Prints a system's ROM list for the listing command.
void rom_print_list(const RomModule* roms, const char* name);

// Coin bookkeeping (the counters are kept in the per-system settings file).
inline constexpr int COIN_COUNTERS = 4;
extern unsigned int coin_count[COIN_COUNTERS];
extern unsigned int coin_last[COIN_COUNTERS];
extern unsigned int coin_lockedout[COIN_COUNTERS];
void coin_count_w(int n, int data);
void coin_lock_w(int n, int data);
void coin_lock_all_w(int offset, int data);

// Writes the visible part of the screen as a PNG file in the snapshot
// directory ("%.8s" of the system name, else "%.4s%04d" with a run counter).
void snapshot_save();
