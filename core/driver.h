// The records that describe an emulated system: a SystemDriver (names, ROMs,
// images, hooks) and its MachineSetup (CPUs, timing, screen, colours, video and
// sound), plus the running-machine record `Machine`. Drivers fill them as
// constexpr tables; the core only reads them.
#pragma once
#include <cstdint>

#include "core/image_kind.h"
#include "core/memory.h"

struct RomModule;
struct InputPort;
struct TileDecodeEntry;
struct TileSet;
struct PixelBitmap;
struct SampleSet;

inline constexpr int MAX_CPU = 8;
inline constexpr int MAX_SOUND = 5;
inline constexpr int MAX_REGIONS = 10;
inline constexpr int MAX_GFX_SETS = 32;

// An inclusive rectangle: the clip area of blitters and a setup's visible area.
struct PixelRect {
  int min_x, max_x, min_y, max_y;
};

// SystemDriver.flags: the low three bits are the picture orientation.
inline constexpr int ORIENT_MIRROR_X = 0x01;
inline constexpr int ORIENT_MIRROR_Y = 0x02;
inline constexpr int ORIENT_TRANSPOSE = 0x04;
inline constexpr int ORIENT_MASK = 0x07;
inline constexpr int SYSTEM_BROKEN = 0x08;
inline constexpr int SYSTEM_COLORS_WRONG = 0x10;
inline constexpr int SYSTEM_COLORS_IMPERFECT = 0x20;
inline constexpr int SYSTEM_SILENT = 0x40;
inline constexpr int SYSTEM_SOUND_IMPERFECT = 0x80;
inline constexpr int SYSTEM_NEEDS_16BIT = 0x0100;
inline constexpr int SYSTEM_IS_COMPUTER = 0x8000;

// MachineSetup.video_flags.
inline constexpr int VIDEO_IS_VECTOR = 0x01;
inline constexpr int VIDEO_TRACKS_DIRTY = 0x02;
inline constexpr int VIDEO_MODIFIES_PALETTE = 0x04;
inline constexpr int VIDEO_DRAWS_AFTER_VBLANK = 0x10;
inline constexpr int VIDEO_TALL_PIXELS = 0x20;
inline constexpr int VIDEO_KEEP_ASPECT = 0x40;
inline constexpr int VIDEO_BUFFERS_SPRITES = 0x80;

// MachineSetup.sound_flags.
inline constexpr int SOUND_STEREO_OUTPUT = 0x01;

// CpuSlot.type: bits 0-7 the CPU type (row of the CPU-core table), bits 8-15 flags.
inline constexpr int CPU_TYPE_MASK = 0xff;
inline constexpr int CPU_WIDE_PORTS = 0x4000;  // a Z80 decodes 16-bit port numbers
inline constexpr int CPU_SOUND_ONLY = 0x8000;  // the CPU only drives sound

using InterruptRoutine = int (*)();

struct CpuSlot {
  int type = 0;
  int clock = 0;
  int region = 0;
  const MemReadRange* read_map = nullptr;
  const MemWriteRange* write_map = nullptr;
  const PortReadRange* port_read_map = nullptr;
  const PortWriteRange* port_write_map = nullptr;
  InterruptRoutine frame_interrupt = nullptr;
  int frame_interrupts = 0;
  InterruptRoutine periodic_interrupt = nullptr;
  // 0: none; 1..49999 interrupts per second; 50000 and above the period in ns.
  int periodic_rate = 0;
  const void* reset_arg = nullptr;
};

// Sound types: the rows of the sound system's chip table (sound/sndintrf.h).
// The TMS5220 speech chip is listed as SOUND_TMS5520 / "TMS5520", the one
// name every driver uses for it.
enum SoundType : int {
  SOUND_NONE = 0,
  SOUND_CUSTOM = 1,
  SOUND_SAMPLES = 2,
  SOUND_DAC = 3,
  SOUND_AY8910 = 4,
  SOUND_YM2612 = 5,
  SOUND_YM3812 = 6,
  SOUND_SN76496 = 7,
  SOUND_POKEY = 8,
  SOUND_TIA = 9,
  SOUND_NES = 10,
  SOUND_ASTROCADE = 11,
  SOUND_TMS5520 = 12,
  SOUND_TYPE_COUNT = 13,
};

struct SoundSlot {
  int kind = 0;  // a SOUND_* type; 0 ends the list
  const void* config = nullptr;
};

struct MachineSetup {
  CpuSlot cpus[MAX_CPU] = {};
  int frame_rate = 60;
  int vblank_duration = 0;  // microseconds
  int slices_per_frame = 1;  // 0 counts as 1
  void (*init_machine)() = nullptr;
  void (*stop_machine)() = nullptr;
  int bitmap_width = 0, bitmap_height = 0;
  PixelRect visible_rect = {};
  const TileDecodeEntry* gfx_decode = nullptr;
  int color_count = 0;
  int color_table_size = 0;
  void (*vh_build_palette)(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom) = nullptr;
  int video_flags = 0;
  void (*vh_frame_end)() = nullptr;
  int (*vh_start)() = nullptr;
  void (*vh_stop)() = nullptr;
  void (*vh_draw)(PixelBitmap* screen, int full_refresh) = nullptr;
  int sound_flags = 0;
  SoundSlot sounds[MAX_SOUND] = {};
};

struct SystemDriver {
  const char* source_path = "";
  const SystemDriver* cloneof = nullptr;
  const char* name = "";
  const char* description = "";
  const char* year = "";
  const char* manufacturer = "";
  const char* credit_text = "";
  int reserved = 0;
  const MachineSetup* setup = nullptr;
  void (*on_init)() = nullptr;
  const RomModule* roms = nullptr;
  int (*load_rom)() = nullptr;
  int (*id_rom)(const char* file_name, const char* system_name) = nullptr;
  const char* const* file_extensions = nullptr;
  int cartridge_slots = 0;
  int floppy_drives = 0;
  int hard_disks = 0;
  int cassettes = 0;
  void (*rom_decode)() = nullptr;
  void (*opcode_decode)() = nullptr;
  const char* const* sample_names = nullptr;
  const uint8_t* sound_prom = nullptr;
  const InputPort* port_rows = nullptr;
  const uint8_t* color_prom = nullptr;
  const uint8_t* palette = nullptr;
  const uint16_t* colortable = nullptr;
  int flags = 0;
  int (*hiscore_restore)() = nullptr;
  void (*hiscore_store)() = nullptr;
  // What it takes as images, rows ended by one of IMAGE_LIST_END; null: not
  // declared, so a named image is only checked as a file.
  const ImageKind* image_kinds = nullptr;
};

// The null-ended list of every system that can be chosen, in listing order.
extern const SystemDriver* const drivers[];

// The running machine.
struct MachineInstance {
  uint8_t* region_base[MAX_REGIONS] = {};
  int region_size[MAX_REGIONS] = {};
  uint32_t region_type[MAX_REGIONS] = {};
  TileSet* gfx[MAX_GFX_SETS] = {};
  PixelBitmap* screen = nullptr;
  uint16_t* pens = nullptr;
  uint16_t* game_colortable = nullptr;
  uint16_t* remapped_colortable = nullptr;
  const SystemDriver* game = nullptr;
  const MachineSetup* setup = nullptr;
  int color_depth = 8;
  int audio_rate = 0;  // 0: no sound
  int audio_bits = 8;
  SampleSet* samples = nullptr;
  InputPort* ports = nullptr;
  int orientation = 0;
  TileSet* ui_font = nullptr;
  int ui_font_width = 0, ui_font_height = 0;
  int ui_x = 0, ui_y = 0, ui_width = 0, ui_height = 0;
  int ui_orientation = 0;
};

extern MachineInstance* Machine;
