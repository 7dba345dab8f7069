// Colecovision system driver: its tables (driver, machine, memory and port
// maps, ROM list, controllers) and the handful of handlers between the Z80,
// the controllers, the TMS9928A and the cartridge.
#include "systems/coleco/coleco.h"

#include <string>

#include "chips/tms9928a.h"
#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/sn76496.h"
#include "sound/sndintrf.h"

// Filled in through .base_out of the 0x6000 row in the write map. The RAM handlers index it
// directly, so it must be set before the Z80 touches RAM.
uint8_t* coleco_ram = nullptr;
uint8_t* coleco_cartridge = nullptr;
// 0 makes coleco_controller_r return the keypads, 1 the joysticks. One flag serves both
// controllers.
int coleco_joy_mode = 0;

namespace {

constexpr int kCartridgeStart = 0x8000;
// Start and size add up to 0x10000, the length of region 0, so a read limited to this size can't
// run past the region.
constexpr int kCartridgeSpace = 0x8000;  // 0x8000-0xFFFF
constexpr int kImageKind = FILEKIND_IMAGE_READ;

// --- memory and ports ---

constexpr MemReadRange coleco_readmem[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_ROM},  // BIOS
    {.start = 0x6000, .end = 0x63ff, .handler = coleco_ram_mirror_r},
    {.start = 0x6400, .end = 0x67ff, .handler = coleco_ram_mirror_r},
    {.start = 0x6800, .end = 0x6bff, .handler = coleco_ram_mirror_r},
    {.start = 0x6c00, .end = 0x6fff, .handler = coleco_ram_mirror_r},
    {.start = 0x7000, .end = 0x73ff, .handler = coleco_ram_mirror_r},
    {.start = 0x7400, .end = 0x77ff, .handler = coleco_ram_mirror_r},
    {.start = 0x7800, .end = 0x7bff, .handler = coleco_ram_mirror_r},
    {.start = 0x7c00, .end = 0x7fff, .handler = coleco_ram_mirror_r},
    {.start = 0x8000, .end = 0xffff, .handler = MAP_ROM},  // cartridge
    {},
};
static_assert(map_rows_valid(coleco_readmem));

// The 1 KB of RAM shows up eight times between 0x6000 and 0x7fff. Each copy has its own row so
// that the handler's offset stays within 0 to 0x3ff; one wide row would index past the RAM. Only
// the first row sets the base pointer.
constexpr MemWriteRange coleco_writemem[] = {
    {.start = 0x0000, .end = 0x1fff, .handler = MAP_ROM},
    {.start = 0x6000, .end = 0x63ff, .handler = coleco_ram_mirror_w, .base_out = &coleco_ram},
    {.start = 0x6400, .end = 0x67ff, .handler = coleco_ram_mirror_w},
    {.start = 0x6800, .end = 0x6bff, .handler = coleco_ram_mirror_w},
    {.start = 0x6c00, .end = 0x6fff, .handler = coleco_ram_mirror_w},
    {.start = 0x7000, .end = 0x73ff, .handler = coleco_ram_mirror_w},
    {.start = 0x7400, .end = 0x77ff, .handler = coleco_ram_mirror_w},
    {.start = 0x7800, .end = 0x7bff, .handler = coleco_ram_mirror_w},
    {.start = 0x7c00, .end = 0x7fff, .handler = coleco_ram_mirror_w},
    {.start = 0x8000, .end = 0xffff, .handler = MAP_ROM, .base_out = &coleco_cartridge},
    {},
};
static_assert(map_rows_valid(coleco_writemem));

// Each device answers on 32 ports, and the handlers look at the low offset bits to tell them
// apart: bit 0 for the video chip, bit 1 for the controllers.
constexpr PortReadRange coleco_readport[] = {
    {.start = 0xa0, .end = 0xbf, .handler = coleco_video_port_r},
    {.start = 0xe0, .end = 0xff, .handler = coleco_controller_r},
    {},
};
static_assert(map_rows_valid(coleco_readport));

// Ports 0xe0 to 0xff lead to the sound chip when written but to the controllers when read. The two
// mode ranges act by address alone.
constexpr PortWriteRange coleco_writeport[] = {
    {.start = 0x80, .end = 0x9f, .handler = coleco_keypad_mode_w},
    {.start = 0xa0, .end = 0xbf, .handler = coleco_video_port_w},
    {.start = 0xc0, .end = 0xdf, .handler = coleco_joystick_mode_w},
    {.start = 0xe0, .end = 0xff, .handler = sn76496_0_port_write},
    {},
};
static_assert(map_rows_valid(coleco_writeport));

// --- ROMs ---

constexpr RomModule coleco_roms[] = {
    rom_region(0x10000, 0),
    rom_load("coleco.rom", 0x0000, 0x2000, 0x3aa93ef3),
    rom_end(),
};
// The region spans the Z80's whole 64 KB address space though the list fills only the first 8 KB;
// coleco_load_rom puts the cartridge in the upper half.
static_assert(rom_list_valid(coleco_roms));

constexpr const char* coleco_extensions[] = {"rom", nullptr};

// --- controllers ---
// Every bit reads 1 while released; the filler rows keep the unused bits 1.

constexpr uint16_t kReleased = 0xffff;

// The default of all ones, taken through the mask, makes a released key read 1 and a pressed one
// 0. The keypad scan relies on this.
constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  return port_bit(mask, kReleased, IPT_OTHER, name, code, KEYSEL_DEFAULT);
}
constexpr InputPort control(uint16_t mask, uint32_t type) { return port_bit(mask, kReleased, type); }
// 0xb0 covers bits 4, 5 and 7. With the button at 0x40 and the four low bits it completes the
// byte, so an idle port reads 0xff.
constexpr InputPort filler() { return port_bit(0xb0, kReleased, IPT_OTHER); }

}  // namespace

// The order is part of the interface: coleco_controller_r finds player 2 by adding 3 to player 1's
// port numbers, and kKeypad holds the masks of the two keypad ports. Moving a port or a key bit
// means changing those too.
constexpr InputPort coleco_input_ports[] = {
    port_start(),  // 0: keypad 1, digits 0-7
    key(0x01, "0", STDKEY_0), key(0x02, "1", STDKEY_1), key(0x04, "2", STDKEY_2), key(0x08, "3", STDKEY_3),
    key(0x10, "4", STDKEY_4), key(0x20, "5", STDKEY_5), key(0x40, "6", STDKEY_6), key(0x80, "7", STDKEY_7),
    port_start(),  // 1: keypad 1, the rest and the left button
    key(0x01, "8", STDKEY_8), key(0x02, "9", STDKEY_9), key(0x04, "#", STDKEY_MINUS),
    key(0x08, ".", STDKEY_EQUALS),
    control(0x40, IPT_FIRE1),
    filler(),
    port_start(),  // 2: joystick 1 and the right button
    control(0x01, IPT_STICK_UP), control(0x02, IPT_STICK_RIGHT), control(0x04, IPT_STICK_DOWN),
    control(0x08, IPT_STICK_LEFT),
    control(0x40, IPT_FIRE2),
    filler(),
    port_start(),  // 3: keypad 2, digits 0-7
    key(0x01, "2 0", STDKEY_Z), key(0x02, "2 1", STDKEY_X), key(0x04, "2 2", STDKEY_C),
    key(0x08, "2 3", STDKEY_V), key(0x10, "2 4", STDKEY_B), key(0x20, "2 5", STDKEY_N),
    key(0x40, "2 6", STDKEY_M), key(0x80, "2 7", STDKEY_OTHER),
    port_start(),  // 4: keypad 2, the rest and the left button
    key(0x01, "2 8", STDKEY_OTHER), key(0x02, "2 9", STDKEY_OTHER), key(0x04, "2 #", STDKEY_H),
    key(0x08, "2 .", STDKEY_J),
    control(0x40, IPT_FIRE1 | IPF_P2),
    filler(),
    port_start(),  // 5: joystick 2 and the right button
    control(0x01, IPT_STICK_UP | IPF_P2), control(0x02, IPT_STICK_RIGHT | IPF_P2),
    control(0x04, IPT_STICK_DOWN | IPF_P2), control(0x08, IPT_STICK_LEFT | IPF_P2),
    control(0x40, IPT_FIRE2 | IPF_P2),
    filler(),
    port_end(),
};
static_assert(ports_valid(coleco_input_ports));

namespace {

// --- machine ---

constexpr Sn76496Config coleco_sn76496 = {.count = 1, .clock = {3579545}, .levels = {100}};

// One interrupt a frame calls coleco_vblank_interrupt, 60 times a second. There is no gfx_decode
// table because drawing is left entirely to the TMS9928A code. The visible rectangle has inclusive
// limits, so 0 to 255 by 0 to 191 is the full 256 x 192 bitmap.
constexpr MachineSetup coleco_machine = {
    .cpus = {{
        .type = CPU_Z80,
        .clock = 3579545,
        .region = 0,
        .read_map = coleco_readmem,
        .write_map = coleco_writemem,
        .port_read_map = coleco_readport,
        .port_write_map = coleco_writeport,
        .frame_interrupt = coleco_vblank_interrupt,
        .frame_interrupts = 1,
    }},
    .frame_rate = 60,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .bitmap_width = 256,
    .bitmap_height = 192,
    .visible_rect = {0, 255, 0, 191},
    .gfx_decode = nullptr,
    .color_count = 16,
    .color_table_size = 32,
    .vh_build_palette = tms9928a_build_palette,
    .video_flags = 0,
    .vh_start = coleco_vh_start,
    .vh_stop = coleco_vh_stop,
    .vh_draw = coleco_vh_draw,
    .sound_flags = 0,
    .sounds = {{.kind = SOUND_SN76496, .config = &coleco_sn76496}},
};

// The first pressed key of a keypad, scanned in this order, gives its code.
struct KeypadKey {
  int port_b;  // 0: the digit port (0 or 3), 1: the second port (1 or 4)
  uint8_t mask;
  uint8_t code;
};
// Row order settles what happens when several keys are down: with 1 and 5 held together the scan
// stops at 1 and gives 0x0d. No code appears twice.
constexpr KeypadKey kKeypad[] = {
    {0, 0x01, 0x0a},  // 0
    {0, 0x02, 0x0d},  // 1
    {0, 0x04, 0x07},  // 2
    {0, 0x08, 0x0c},  // 3
    {0, 0x10, 0x02},  // 4
    {0, 0x20, 0x03},  // 5
    {0, 0x40, 0x0e},  // 6
    {0, 0x80, 0x05},  // 7
    {1, 0x01, 0x01},  // 8
    {1, 0x02, 0x0b},  // 9
    {1, 0x04, 0x06},  // #
    {1, 0x08, 0x09},  // .
};
// Not used by any row of kKeypad, so it can't be mistaken for a key.
constexpr uint8_t kNoKey = 0x0f;

// Gives null when the file can't be opened; otherwise the caller owns the handle and must pass it
// to osd_frelease.
OsdFile* open_image(const char* system, const char* name) {
  return osd_fopen(system, name, kImageKind, 0);
}

// A cartridge starts with 0xAA 0x55 (the BIOS shows its title screen) or
// 0x55 0xAA (the BIOS starts it at once); the clone's driver also finds it
// in its parent's folder.
constexpr ImageKind coleco_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Colecovision cartridge", .parent_folder = true,
     .marks = {{.length = 2, .bytes = "\xaa\x55"}, {.length = 2, .bytes = "\x55\xaa"}}},
    {},
};
static_assert(image_kinds_valid(coleco_images));

}  // namespace

// Ties the tables above to the loading functions below. With a single cartridge slot,
// coleco_load_rom looks only at the first image name.
const SystemDriver driver_coleco = {
    .source_path = "systems/coleco/coleco.cpp",
    .cloneof = nullptr,
    .name = "coleco",
    .description = "Colecovision",
    .year = "1982",
    .manufacturer = "Coleco",
    .setup = &coleco_machine,
    .on_init = nullptr,
    .roms = coleco_roms,
    .load_rom = coleco_load_rom,
    .id_rom = coleco_id_rom,
    .file_extensions = coleco_extensions,
    .cartridge_slots = 1,
    .port_rows = coleco_input_ports,
    .flags = 0,
    .image_kinds = coleco_images,
};

// --- cartridges ---

int coleco_id_rom(const char* file_name, const char* system_name) {
  logerror("---------coleco_id_rom-----\n");
  logerror("Gamename is %s \n", file_name ? file_name : "");
  logerror("filetype is %d  \n", kImageKind);
  // A missing name is accepted, as the machine can run without a cartridge. A file that can't be
  // opened is turned down with 0.
  if (!file_name || !file_name[0]) return 1;
  OsdFile* f = open_image(system_name, file_name);
  if (!f) return 0;
  uint8_t magic[2] = {};
  const int got = osd_fgetbytes(f, magic, 2);
  // Released before the length test, so both outcomes leave no open handle. A one-byte file then
  // fails because two bytes were asked for.
  osd_frelease(f);
  if (got != 2) return 0;
  // Either order of the two bytes is accepted; 0xaa 0xaa, for example, is not.
  return (magic[0] == 0xaa && magic[1] == 0x55) || (magic[0] == 0x55 && magic[1] == 0xaa);
}

// Returns 0 when the machine may start, with or without a cartridge, and otherwise the result of
// image_refused. A name that was given but can't be used is an error; an empty name only logs a
// warning.
int coleco_load_rom() {
  const char* system = Machine->game->name;
  const std::string& image = run_options.rom_names[0];
  logerror("---------coleco_load_rom-----\n");
  logerror("filetype is %d  \n", kImageKind);
  logerror("Machine->game->name is %s  \n", system);
  logerror("romname[0] is %s  \n", image.c_str());

  OsdFile* f = nullptr;
  if (image.empty()) {
    logerror("Coleco - warning: no cartridge specified!\n");
  } else {
    f = open_image(system, image.c_str());
    // The system's own folder comes first, so an image there wins over one of the same name in the
    // parent's folder. A system without a parent skips the second try.
    if (!f && Machine->game->cloneof) f = open_image(Machine->game->cloneof->name, image.c_str());
    if (!f) {
      logerror("Coleco - Unable to locate cartridge: %s\n", image.c_str());
      return image_refused(system, image, "cannot be opened");
    }
  }
  // Set even when no image was given, so the pointer is valid in both cases. It is the same
  // address that the 0x8000 row of the write map stands for.
  coleco_cartridge = Machine->region_base[0] + kCartridgeStart;
  if (f) {
    // Only the cartridge space is read: a longer image is cut at 32 KB.
    const int got = osd_fgetbytes(f, coleco_cartridge, kCartridgeSpace);
    // The handle is given back before the byte count is judged, so the refusal below leaks
    // nothing. A failed read with a negative count is refused like an empty file.
    osd_frelease(f);
    // An empty file is no cartridge (no file at all runs the BIOS alone).
    if (got <= 0) return image_refused(system, image, "empty");
  }
  return 0;
}

// --- frame interrupt, RAM, ports ---

int coleco_vblank_interrupt() {
  // The video chip's interrupt output drives the Z80's NMI.
  return tms9928a_frame_interrupt() ? intgen_nmi() : intgen_none();
}

// The offset is counted from the start of the matching map row, so 0x7405 gives 5 and reaches the
// same byte as 0x6005. No masking is done here; the map rows keep the offset in range.
int coleco_ram_mirror_r(int offset) { return coleco_ram[offset]; }
void coleco_ram_mirror_w(int offset, int data) { coleco_ram[offset] = uint8_t(data); }

// The value written is ignored; the write itself selects the mode, which lasts until a write to
// the other range.
void coleco_keypad_mode_w(int, int) { coleco_joy_mode = 0; }
void coleco_joystick_mode_w(int, int) { coleco_joy_mode = 1; }

// Even ports reach the data side and odd ones the control side: 0xbe is data, 0xbf control. Only
// the chosen side may be read, because reads have side effects in the chip: data reads advance its
// address and control reads clear its status flags.
int coleco_video_port_r(int offset) {
  return (offset & 1 ? tms9928a_ctrl_port_read() : tms9928a_data_port_read()) & 0xff;
}

// Uses the same even and odd split as reading, so a program sets an address through an odd port
// and then sends bytes through an even one.
void coleco_video_port_w(int offset, int data) {
  if (offset & 1)
    tms9928a_ctrl_port_write(data);
  else
    tms9928a_data_port_write(data);
}

int coleco_controller_r(int offset) {
  // Bit 1 picks the controller: port 0xfc has offset 0x1c and gives player 1, port 0xff has offset
  // 0x1f and gives player 2.
  const int first_port = (offset & 2) ? 3 : 0;
  // In joystick mode the port byte is returned as it stands, directions in bits 0 to 3 and the
  // right button in bit 6, all 0 when pressed.
  if (coleco_joy_mode) return inport_read(first_port + 2) & 0xff;
  // The second port is needed even if a digit is found in the first, since it also carries the
  // left button.
  const int ports[2] = {inport_read(first_port), inport_read(first_port + 1)};
  uint8_t code = kNoKey;
  for (const KeypadKey& k : kKeypad) {
    // A clear bit means pressed. The loop ends at the first match; with no match the code stays
    // kNoKey.
    if (!(ports[k.port_b] & k.mask)) {
      code = k.code;
      break;
    }
  }
  // The low half is the key code, the high half comes from the second port. Key 5 alone gives 0x03
  // | 0xf0 = 0xf3; with the left button held as well, bit 6 drops and the result is 0xb3.
  return code | (ports[1] & 0xf0);
}

// --- video ---

int coleco_vh_start() { return tms9928a_video_start(0x4000); }
// Counterpart of coleco_vh_start. The picture state belongs to the TMS9928A code, so there is
// nothing else to release here.
void coleco_vh_stop() { tms9928a_video_stop(); }
// full_refresh is handed on unchanged, leaving the choice of what to redraw to the chip's code.
void coleco_vh_draw(PixelBitmap* bitmap, int full_refresh) { tms9928a_vh_draw(bitmap, full_refresh); }
