// VZ200 / VZ300 system driver: their tables (drivers, machines, memory and
// port maps, ROM lists, keyboard), the keyboard read through the address
// lines, the latch, the floppy stub, the snapshot loaded at one second, and
// the text and graphics screens drawn from the changed video RAM bytes.
#include "systems/vtech/vz.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/host/pens.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/dac.h"
#include "video/generic.h"
#include "video/tiles.h"

namespace {

// Bits of the output latch.
constexpr int LATCH_SPEAKER_A = 0x01, LATCH_MODE_GFX = 0x08, LATCH_COLOUR_SET = 0x10, LATCH_SPEAKER_B = 0x20;
// Bits of the settings port.
constexpr int SET_RAM_MODULE = 0x80, SET_DOS = 0x40, SET_JOYSTICK = 0x20;

// --- memory and ports ---


// The two machines differ only in where their RAM ends and their unmapped
// top begins.
struct VzMaps {
  // Seven ranges and the empty row that ends the list, so adding a range to either table means
  // raising both its bound and its row count.
  MemReadRange reads[8];
  MemWriteRange writes[8];
};
// Both bounds are inclusive. The addresses between ram_end and top_start are left out on purpose:
// that gap is the window of the RAM module, and init_machine fills it with RAM or with nothing
// once the settings are known. For the VZ200 it runs from 0x9000 to 0xcfff, 16 KB. Keyboard and
// latch share 0x6800-0x6fff, one on reads and the other on writes. The video RAM row also hands
// its base and size to videoram and videoram_size, which the drawing code relies on.
constexpr VzMaps vz_maps(int ram_end, int top_start) {
  return {
      .reads = {{.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},  // BASIC
                {.start = 0x4000, .end = 0x5fff, .handler = MAP_ROM},  // the disk ROM when loaded
                {.start = 0x6000, .end = 0x67ff, .handler = MAP_ROM},
                {.start = 0x6800, .end = 0x6fff, .handler = vz_keyboard_r},
                {.start = 0x7000, .end = 0x77ff, .handler = MAP_RAM},  // video RAM
                {.start = 0x7800, .end = ram_end, .handler = MAP_RAM},
                {.start = top_start, .end = 0xffff, .handler = MAP_NOTHING},
                {}},
      .writes = {{.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},
                 {.start = 0x4000, .end = 0x5fff, .handler = MAP_ROM},
                 {.start = 0x6000, .end = 0x67ff, .handler = MAP_ROM},
                 {.start = 0x6800, .end = 0x6fff, .handler = vz_latch_w},
                 {.start = 0x7000, .end = 0x77ff, .handler = generic_vram_w, .base_out = &videoram,
                  .size_out = &videoram_size},
                 {.start = 0x7800, .end = ram_end, .handler = MAP_RAM},
                 {.start = top_start, .end = 0xffff, .handler = MAP_NOTHING},
                 {}},
  };
}
constexpr VzMaps vz200_maps = vz_maps(0x8fff, 0xd000);
// The gap here is 0xb800-0xf7ff, again 16 KB, and has to agree with the range in
// vz300_init_machine.
constexpr VzMaps vz300_maps = vz_maps(0xb7ff, 0xf800);
static_assert(map_rows_valid(vz200_maps.reads) && map_rows_valid(vz200_maps.writes));
static_assert(map_rows_valid(vz300_maps.reads) && map_rows_valid(vz300_maps.writes));

// Handlers get the offset within their range, so port 0x11 reaches vz_floppy_r as 1, and the low
// four bits of a port in 0x20-0x2f select joystick ports in vz_joystick_r.
constexpr PortReadRange vz_readport[] = {
    {.start = 0x10, .end = 0x1f, .handler = vz_floppy_r},
    {.start = 0x20, .end = 0x2f, .handler = vz_joystick_r},
    {},
};
constexpr PortWriteRange vz_writeport[] = {
    {.start = 0x10, .end = 0x1f, .handler = vz_floppy_w},
    {},
};
static_assert(map_rows_valid(vz_readport) && map_rows_valid(vz_writeport));

// --- ROMs ---

constexpr RomModule vz200_roms[] = {
    rom_region(0x10000, 0),
    rom_load("vzrom.lo", 0x0000, 0x2000, 0xcc854fe9),
    rom_load("vzrom.hi", 0x2000, 0x2000, 0x7060f91a),
    rom_region(0xd00, 1),
    rom_load("vz200.fnt", 0x0000, 0x0c00, 0xead006a1),
    rom_end(),
};
static_assert(rom_list_valid(vz200_roms));
constexpr RomModule vz300_roms[] = {
    rom_region(0x10000, 0),
    rom_load("vzrom.v20", 0x0000, 0x4000, 0x613de12c),
    rom_region(0xd00, 1),
    rom_load("vz200.fnt", 0x0000, 0x0c00, 0xead006a1),
    rom_end(),
};
static_assert(rom_list_valid(vz300_roms));

constexpr const char* vz_extensions[] = {"vz", nullptr};

// --- graphics ---

constexpr TileLayout vz_charlayout = {
    .width = 8,
    .height = 12,
    .total = 256,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {7, 6, 5, 4, 3, 2, 1, 0},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8},
    .char_increment = 8 * 12,
};
// Four pixels of two bits per byte, each 2 screen pixels wide and 3 lines tall.
constexpr TileLayout vz_gfxlayout = {
    .width = 8,
    .height = 3,
    .total = 256,
    .planes = 2,
    .plane_offset = {0, 1},
    .x_offset = {0, 0, 2, 2, 4, 4, 6, 6},
    .y_offset = {0, 0, 0},
    .char_increment = 8,
};
// The font takes 256 * 12 = 0xc00 bytes, so the graphics tiles start right behind it, in the 256
// bytes that vz_decode_roms fills in. Text uses 8 colour sets of 2 entries (0-15 of the colour
// table) and graphics 2 sets of 4 (16-23), which together make the 24 entries of color_table_size.
constexpr TileDecodeEntry vz_gfxdecode[] = {
    {1, 0x0000, &vz_charlayout, 0, 8},
    {1, 0x0c00, &vz_gfxlayout, 16, 2},
    {-1, 0, nullptr, 0, 0},
};

// --- keyboard and settings ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // Keys are active low: the bit idles at 1 and drops to 0 while the key is held, which lets
  // vz_keyboard_r combine rows with AND.
  return port_bit(mask, 0xff, IPT_OTHER, name, code, KEYSEL_DEFAULT);
}
// Unused bits idle high too, so they never pull a bit down when several rows are combined.
constexpr InputPort no_key(uint16_t mask) { return port_bit(mask, 0xff, IPT_OTHER | IPF_DISABLED); }
constexpr InputPort stick(uint16_t mask, uint32_t type) { return port_bit(mask, 0xff, type); }

}  // namespace

// The order of the ports is part of the interface: vz_keyboard_r reads row n as port n + 1 and the
// extra keys as port 9, and vz_joystick_r reads ports 10 to 13. Inserting a port in the middle
// would shift them all. The settings in port 0 are active high, unlike the keys. Two entries with
// the same mask, as for the left and right CTRL, let either host key drive one bit.
constexpr InputPort vz_input_ports[] = {
    port_start(),  // 0: settings
    port_dip_name(0x80, 0x00, "16K RAM module"), port_dip_setting(0x00, "no"), port_dip_setting(0x80, "yes"),
    port_dip_name(0x40, 0x00, "DOS extension"), port_dip_setting(0x00, "no"), port_dip_setting(0x40, "yes"),
    port_bit(0x20, 0x00, IPT_OTHER | IPF_LATCH, "Joystick", STDKEY_F2),
    port_bit(0x10, 0x00, IPT_OTHER | IPF_RESET_CPU, "Reset", STDKEY_F3),
    port_bit(0x0f, 0x0f, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 1: row 0
    key(0x20, "R       RETURN  LEFT$", STDKEY_R), key(0x10, "Q       FOR     CHR$", STDKEY_Q),
    key(0x08, "E       NEXT    LEN(", STDKEY_E), no_key(0x04), key(0x02, "W       TO      VAL(", STDKEY_W),
    key(0x01, "T       THEN    MID$", STDKEY_T), no_key(0xc0),
    port_start(),  // 2: row 1
    key(0x20, "F       GOSUB   RND(", STDKEY_F), key(0x10, "A       MODE(   ASC(", STDKEY_A),
    key(0x08, "D       RESTORE", STDKEY_D), key(0x04, "CTRL", STDKEY_LCONTROL),
    key(0x04, "CTRL", STDKEY_RCONTROL), key(0x02, "S       STEP    SINS(", STDKEY_S),
    key(0x01, "G       GOTO    STOP", STDKEY_G), no_key(0xc0),
    port_start(),  // 3: row 2
    key(0x20, "V       LPRINT  USR", STDKEY_V), key(0x10, "Z       PEEK(   INP", STDKEY_Z),
    key(0x08, "C       CONT    COPY", STDKEY_C), key(0x04, "SHIFT", STDKEY_LSHIFT),
    key(0x04, "SHIFT", STDKEY_RSHIFT), key(0x02, "X       POKE    OUT", STDKEY_X),
    key(0x01, "B       LLIST   SOUND", STDKEY_B), no_key(0xc0),
    port_start(),  // 4: row 3
    key(0x20, "4  $    VERFY   ATN(", STDKEY_4), key(0x10, "1  !    CSAVE   SIN(", STDKEY_1),
    key(0x08, "3  #    CALL??  TAN(", STDKEY_3), no_key(0x04), key(0x02, "2  \"    CLOAD   COS(", STDKEY_2),
    key(0x01, "5  %    LIST    LOG(", STDKEY_5), no_key(0xc0),
    port_start(),  // 5: row 4
    key(0x20, "M       Left", STDKEY_M), key(0x10, "SPACE   Down", STDKEY_SPACE),
    key(0x08, ",       Right", STDKEY_COMMA), no_key(0x04), key(0x02, ".       Up", STDKEY_STOP),
    key(0x01, "N       COLOR   USING", STDKEY_N), no_key(0xc0),
    port_start(),  // 6: row 5
    key(0x20, "7  '    END     ???", STDKEY_7), key(0x10, "0  @    ????    INT(", STDKEY_0),
    key(0x08, "8  (    NEW     SQR(", STDKEY_8), key(0x04, "-  =    Break", STDKEY_MINUS),
    key(0x02, "9  )    READ    ABS(", STDKEY_9), key(0x01, "6  &    RUN     EXP(", STDKEY_6), no_key(0xc0),
    port_start(),  // 7: row 6
    key(0x20, "U       IF      INKEY$", STDKEY_U), key(0x10, "P       PRINT   NOT", STDKEY_P),
    key(0x08, "I       INPUT   AND", STDKEY_I), key(0x04, "RETURN  FUNCTION", STDKEY_ENTER),
    key(0x02, "O       LET     OR", STDKEY_O), key(0x01, "Y       ELSE    RIGHT$", STDKEY_Y), no_key(0xc0),
    port_start(),  // 8: row 7
    key(0x20, "J       REM     RESET", STDKEY_J), key(0x10, ";       RUBOUT", STDKEY_COLON),
    key(0x08, "K       TAB(    PRINT", STDKEY_K), key(0x04, ":       INVERSE", STDKEY_QUOTE),
    key(0x02, "L       INSERT", STDKEY_L), key(0x01, "H       CLS     SET", STDKEY_H), no_key(0xc0),
    port_start(),  // 9: extra keys
    key(0x80, "Extra Inverse", STDKEY_HOME), key(0x40, "Extra Rubout", STDKEY_DEL),
    key(0x20, "Extra Cursor left", STDKEY_LEFT), key(0x10, "Extra Cursor down", STDKEY_DOWN),
    key(0x08, "Extra Cursor right", STDKEY_RIGHT), key(0x04, "Extra Backspace", STDKEY_BACKSPACE),
    key(0x02, "Extra Cursor up", STDKEY_UP), key(0x01, "Extra Insert", STDKEY_INSERT),
    port_start(),  // 10: joystick 1
    stick(0x01, IPT_STICK_UP), stick(0x02, IPT_STICK_DOWN), stick(0x04, IPT_STICK_LEFT),
    stick(0x08, IPT_STICK_RIGHT), stick(0x10, IPT_FIRE1), no_key(0xe0),
    port_start(),  // 11: joystick 1, second button
    stick(0x10, IPT_FIRE2), no_key(0xef),
    port_start(),  // 12: joystick 2
    stick(0x01, IPT_STICK_UP | IPF_P2), stick(0x02, IPT_STICK_DOWN | IPF_P2), stick(0x04, IPT_STICK_LEFT | IPF_P2),
    stick(0x08, IPT_STICK_RIGHT | IPF_P2), stick(0x10, IPT_FIRE1 | IPF_P2), no_key(0xe0),
    port_start(),  // 13: joystick 2, second button
    stick(0x10, IPT_FIRE2 | IPF_P2), no_key(0xef),
    port_end(),
};
static_assert(ports_valid(vz_input_ports));

namespace {

constexpr DacConfig vz_dac = {.count = 1, .levels = {32}};

constexpr MachineSetup make_setup(int clock, const MemReadRange* reads, const MemWriteRange* writes,
                                  void (*init)()) {
  return {
      .cpus = {{
          .type = CPU_Z80,
          .clock = clock,
          .region = 0,
          .read_map = reads,
          .write_map = writes,
          .port_read_map = vz_readport,
          .port_write_map = vz_writeport,
          .frame_interrupt = intgen_irq,
          .frame_interrupts = 1,
      }},
      .frame_rate = 50,
      .vblank_duration = 0,
      .slices_per_frame = 1,
      .init_machine = init,
      .stop_machine = vz_stop_machine,
      .bitmap_width = 256,
      .bitmap_height = 312,
      .visible_rect = {0, 255, 0, 191},
      .gfx_decode = vz_gfxdecode,
      .color_count = 9,
      .color_table_size = 24,
      .vh_build_palette = vz_build_palette,
      .video_flags = VIDEO_TRACKS_DIRTY,
      .vh_start = generic_vh_start,
      .vh_stop = generic_vh_end,
      .vh_draw = vz_vh_draw,
      .sound_flags = 0,
      .sounds = {{.kind = SOUND_DAC, .config = &vz_dac}},
  };
}
constexpr MachineSetup vz200_machine = make_setup(3579500, vz200_maps.reads, vz200_maps.writes, vz200_init_machine);
constexpr MachineSetup vz300_machine = make_setup(3546800, vz300_maps.reads, vz300_maps.writes, vz300_init_machine);

// --- state ---

int latch = 0;               // kept over a reset
uint8_t floppy_buffer[256];  // the disk interface stub
// Eight bits wide so that it wraps from 255 to 0 and cannot leave the 256-byte buffer. Reads and
// writes advance the same index: after ten bytes written from 0, the next read returns element 10.
uint8_t floppy_index = 0;
int floppy_control = 0;
int poll_count = 0;          // frames polled for the snapshot; never reset

int settings() { return inport_read(0); }

// Up to three .vz snapshots, loaded in turn: "VZF0" (a BASIC program) or
// 20 20 00 00 (machine code), the 24-byte header, the data.
constexpr ImageKind vz_images[] = {
    {.list = IMAGE_LIST_ROM, .count = 3, .what = ".vz snapshot", .min_length = VZ_HEADER,
     .marks = {{.length = 4, .bytes = "VZF0"}, {.length = 4, .bytes = "\x20\x20\0\0"}}},
    {},
};
static_assert(image_kinds_valid(vz_images));

}  // namespace

// The snapshot loader sits in the hiscore_restore hook and counts its calls there, so the moment
// of loading depends on how often that hook is polled.
const SystemDriver driver_vz200 = {
    .source_path = "systems/vtech/vz.cpp",
    .cloneof = nullptr,
    .name = "vz200",
    .description = "VZ200",
    .year = "1983",
    .manufacturer = "Video Technology",
    .setup = &vz200_machine,
    .roms = vz200_roms,
    .id_rom = vz_rom_id,
    .file_extensions = vz_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .rom_decode = vz_decode_roms,
    .port_rows = vz_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .hiscore_restore = vz_rom_load,
    .image_kinds = vz_images,
};

// Only the setup and the ROM list differ in substance from the VZ200; ports, snapshot handling and
// tile preparation are shared, so a change to those affects both machines.
const SystemDriver driver_vz300 = {
    .source_path = "systems/vtech/vz.cpp",
    .cloneof = &driver_vz200,
    .name = "vz300",
    .description = "VZ300",
    .year = "1983",
    .manufacturer = "Video Technology",
    .setup = &vz300_machine,
    .roms = vz300_roms,
    .id_rom = vz_rom_id,
    .file_extensions = vz_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 1,
    .rom_decode = vz_decode_roms,
    .port_rows = vz_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .hiscore_restore = vz_rom_load,
    .image_kinds = vz_images,
};

// --- keyboard, latch, joysticks, floppy stub ---

int vz_keyboard_r(int offset) {
  // Each of the low eight address bits selects one row when it is 0, and the selected rows are
  // ANDed. Reading 0x68fe selects row 0 alone, and with R held bit 0x20 is low, giving 0xdf during
  // the displayed lines. Reading 0x6800 selects all eight rows at once and so tells whether any
  // key is down. With no row selected the key bits stay high.
  int data = 0xff;
  const int extra = inport_read(9);
  const bool joystick = settings() & SET_JOYSTICK;
  for (int row = 0; row < 8; ++row) {
    if (offset & (1 << row)) continue;
    int value = inport_read(row + 1);
    // With the joystick setting on, the extra keys are left out and only the real matrix keys
    // count.
    if (!joystick) {
      if (row == 1 && extra != 0xff) value &= ~0x04;  // any extra key: CTRL
      if (row == 4) {
        // The mask 0xc5 forces the bits that are not cursor keys to 1, leaving 0x20, 0x10, 0x08
        // and 0x02, which sit at the same places in this row as in port 9. Cursor left gives extra
        // = 0xdf, which clears 0x20 here, the M key; together with the CTRL added in row 1 the
        // program sees CTRL+M.
        value &= extra | 0xc5;                    // cursor keys: M, SPACE, ",", "."
        if (!(extra & 0x04)) value &= ~0x20;      // Backspace: M
      }
      if (row == 7) {
        // These three do not line up with their matrix bits, so each is moved by hand: 0x80 to the
        // ":" key, 0x40 to ";" and 0x01 to "L".
        if (!(extra & 0x80)) value &= ~0x04;  // Inverse
        if (!(extra & 0x40)) value &= ~0x10;  // Rubout
        if (!(extra & 0x01)) value &= ~0x02;  // Insert
      }
    }
    data &= value;
  }
  // The key rows hold bit 7 high, so it carries nothing but the retrace state: 0 below the
  // picture, 1 during it. A program can poll it at any address of the keyboard range.
  if (cpu_current_scanline() > 191) data &= 0x7f;  // vertical retrace
  return data;
}

// The new value is compared with the old one before it is stored, since only a change of mode or
// colour set calls for a redraw; speaker writes, which can be frequent, leave the screen alone.
void vz_latch_w(int, int data) {
  logerror("vz_latch_w $%02X\n", data);
  const int changed = latch ^ data;
  if (changed & LATCH_COLOUR_SET) {
    logerror("vz_latch_w: change background %d", (data >> 4) & 1);
    // The video RAM itself has not changed, so without this vz_vh_draw would skip its bytes and
    // keep showing them in the old colours. The mode change below needs the same.
    if (dirtybuffer) std::memset(dirtybuffer, 1, size_t(videoram_size));
  }
  if (changed & LATCH_MODE_GFX) {
    logerror("vz_latch_w: change mode to %s", data & LATCH_MODE_GFX ? "gfx" : "text");
    if (dirtybuffer) std::memset(dirtybuffer, 1, size_t(videoram_size));
  }
  latch = data;
  // Bits 1 and 2 contribute 0, 16, 32 or 48; the two speaker bits then add or subtract 48. So 0x20
  // gives 48, 0x01 gives -48 and 0x21 gives 0, and the level stays between -48 and 96.
  int level = (data & 6) * 8;
  if (data & LATCH_SPEAKER_B) level += 48;
  if (data & LATCH_SPEAKER_A) level -= 48;
  dac_signed_level_write(0, level);
}

int vz_latch() { return latch; }

// Works like the keyboard: a 0 in address bit i selects input port 10 + i, and the selected ports
// are ANDed. Port 0x2e reads the first joystick's directions and main button, 0x2b those of the
// second. With the setting off the result is 0xff, the same as sticks at rest.
int vz_joystick_r(int offset) {
  if (!(settings() & SET_JOYSTICK)) return 0xff;
  int data = 0xff;
  for (int i = 0; i < 4; ++i)
    if (!(offset & (1 << i))) data &= inport_read(10 + i);
  return data;
}

namespace {
// Keeps control codes and bytes above 0x7f out of the log text.
char shown(int v) { return v >= 0x20 && v <= 0x7f ? char(v) : '.'; }
}  // namespace

int vz_floppy_r(int offset) {
  int data = 0xff;
  switch (offset) {
    // Reading has a side effect: it moves the shared index on by one.
    case 1: data = floppy_buffer[floppy_index++]; break;
    // Bit 7 follows the lowest bit of the scan line, so a program that waits for it to change, in
    // either direction, does not hang.
    case 2: data = (cpu_current_scanline() & 1) ? 0xff : 0x7f; break;
    case 3: data = 0x7f; break;
    default: break;
  }
  logerror("vz_floppy_r %d $%02X '%c'\n", offset, data, shown(data));
  return data;
}

void vz_floppy_w(int offset, int data) {
  logerror("vz_floppy_w %d $%02X '%c'\n", offset, data, shown(data));
  if (offset == 0) floppy_control = data;
  // Data is stored only while bit 5 of the last control write is set; otherwise the byte is
  // dropped and the index stays put. floppy_control starts at 0, so data written before any
  // control byte is ignored.
  if (offset == 1 && (floppy_control & 0x20)) floppy_buffer[floppy_index++] = uint8_t(data);
}

// --- machine ---

namespace {

// Both range ends are inclusive and must cover exactly the gap that vz_maps leaves.
void init_machine(int module_start, int module_end) {
  if (settings() & SET_RAM_MODULE) {
    mem_install_read_handler(0, module_start, module_end, MAP_RAM);
    mem_install_write_handler(0, module_start, module_end, MAP_RAM);
  } else {
    // Installed explicitly so that RAM mapped by an earlier run of this function goes away if the
    // setting has been switched off since.
    mem_install_read_handler(0, module_start, module_end, MAP_NOTHING);
    mem_install_write_handler(0, module_start, module_end, MAP_NOTHING);
  }
  // The file goes straight into the region at 0x4000-0x5fff, because the memory map treats those
  // addresses as ROM and would not store writes there. If the file is missing, the machine starts
  // without it and nothing is reported.
  if (settings() & SET_DOS) {
    if (OsdFile* f = osd_fopen(Machine->game->name, "vzdos.rom", FILEKIND_IMAGE_READ, 0)) {
      osd_fgetbytes(f, Machine->region_base[0] + 0x4000, 0x2000);
      osd_frelease(f);
    }
  }
}

}  // namespace

void vz200_init_machine() { init_machine(0x9000, 0xcfff); }
void vz300_init_machine() { init_machine(0xb800, 0xf7ff); }

void vz_stop_machine() {}  // the floppy handles are never opened here

// --- snapshots ---

namespace {

// Reads four bytes, so the caller must have that many. The second mark contains zero bytes and is
// therefore compared byte by byte, not as a string.
bool magic_ok(const uint8_t* m) {
  return std::memcmp(m, "VZF0", 4) == 0 || (m[0] == 0x20 && m[1] == 0x20 && m[2] == 0 && m[3] == 0);
}

// Says a problem with the snapshot both in the log and on the console.
void tell(const char* text, const std::string& name) {
  // The text has to bring its own newline. The log gets the text alone; the console line also
  // names the file.
  logerror("%s", text);
  std::printf("%s: %s", name.c_str(), text);
  std::fflush(stdout);
}

}  // namespace

// Does its work on the 50th call only, one second at 50 frames per second, which gives the ROM
// time to start before its RAM is filled. Every other call, earlier or later, returns 0. As the
// count survives a reset, a reset does not load the snapshots again.
int vz_rom_load() {
  if (++poll_count != 50) return 0;
  // These keep the values of the last file loaded, so with several snapshots that one decides the
  // pointers and the start address. A type of -1 means none was loaded, and then nothing below is
  // touched.
  int type = -1, start = 0, end = 0;
  for (int i = 0; i < 3 && i < IMAGE_ROM_MAX; ++i) {
    const std::string& name = run_options.rom_names[i];
    if (name.empty()) continue;
    OsdFile* f = osd_fopen(Machine->game->name, name.c_str(), FILEKIND_IMAGE_READ, 0);
    if (!f) {
      tell("cannot be opened\n", name);
      continue;
    }
    uint8_t header[VZ_HEADER];
    const int got = osd_fgetbytes(f, header, VZ_HEADER);
    if (got < VZ_HEADER) {
      osd_frelease(f);
      tell("not a .vz snapshot (shorter than its 24-byte header)\n", name);
      // A file that fails the checks ends the whole load here, before any pointer or the program
      // counter is set, while one that cannot be opened is merely skipped.
      return 1;
    }
    if (!magic_ok(header)) {
      osd_frelease(f);
      tell("not a .vz snapshot (no \"VZF0\" or 20 20 00 00 at its start)\n", name);
      return 1;
    }
    // The name fills bytes 4 to 20 and need not end in a zero; the 18th element supplies one for
    // the log.
    char title[18] = {};
    std::memcpy(title, header + 4, 17);
    type = header[21];
    // Low byte first: 0xe9 followed by 0x7a gives 0x7ae9.
    start = header[22] | header[23] << 8;
    logerror("vz_rom_load: %s ($%02X) addr $%04X\n", title, type, start);
    // The data goes through the memory map (ROM stays intact, video RAM is
    // marked for redraw) and never past 0xFFFE.
    int a = start;
    uint8_t chunk[256];
    // Each read is capped by the room left. From 0xff80 at most 127 bytes are taken, the last
    // lands at 0xfffe, and a stops at 0xffff, so the address cannot run over. The loop also ends
    // when the file has no more data.
    for (int n; a < 0xffff && (n = osd_fgetbytes(f, chunk, std::min<int>(int(sizeof chunk), 0xffff - a))) > 0;)
      for (int k = 0; k < n; ++k) bus16_write_byte(a++, chunk[k]);
    osd_frelease(f);
    // After the loop a is one past the last byte written. A BASIC file of 100 bytes at 0x7ae9
    // leaves a at 0x7b4d and end at 0x7b4b.
    end = type == VZ_TYPE_BASIC ? a - 2 : a;
  }
  // Unlike the data, the pointers are written directly into the region that backs the machine's
  // RAM, low byte first. A snapshot of any other type has its data loaded but sets no pointers.
  uint8_t* ram = Machine->region_base[0];
  if (type == VZ_TYPE_BASIC) {
    ram[0x78a4] = uint8_t(start), ram[0x78a5] = uint8_t(start >> 8);
    // Three neighbouring words all receive the same end address.
    for (int p : {0x78f9, 0x78fb, 0x78fd}) ram[p] = uint8_t(end), ram[p + 1] = uint8_t(end >> 8);
  } else if (type == VZ_TYPE_MCODE) {
    ram[0x788e] = uint8_t(start), ram[0x788f] = uint8_t(start >> 8);
    // Machine code starts running at once, whereas a BASIC program is only put in place and the
    // processor carries on where it was.
    cpu_write_pc(unsigned(start));
  }
  return 1;
}

// Returns 0 for a match and 1 otherwise, including a file that cannot be opened or has fewer than
// four bytes. Only the mark is looked at, so a file accepted here can still be refused by
// vz_rom_load for a short header.
int vz_rom_id(const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 1;
  uint8_t m[4] = {};
  const int got = osd_fgetbytes(f, m, 4);
  osd_frelease(f);
  if (got != 4) return 1;
  if (std::memcmp(m, "VZF0", 4) == 0) {
    logerror("vz_rom_id: BASIC magic '%s' found\n", "VZF0");
    return 0;
  }
  if (m[0] == 0x20 && m[1] == 0x20 && m[2] == 0 && m[3] == 0) {
    logerror("vz_rom_id: MCODE magic '%s' found\n", "  ");
    return 0;
  }
  return 1;
}

// --- video ---

void vz_decode_roms() {
  // A machine starts here once (a reset does not come back): the latch and
  // the snapshot's poll count begin the run at 0 and survive its resets.
  latch = 0;
  poll_count = 0;
  uint8_t* gfx = Machine->region_base[1];
  // Tile n is simply the byte n, so a video RAM byte can serve directly as its own tile number:
  // tile 0x1b consists of the four bit pairs of 0x1b. The 256 bytes fill the region up to its end
  // at 0xd00, and they must be there before the tiles are decoded.
  for (int i = 0; i < 256; ++i) gfx[0xc00 + i] = uint8_t(i);
}

void vz_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  constexpr uint8_t rgb[9][3] = {{0, 0, 0},     {0, 240, 0},     {240, 240, 0}, {0, 0, 240},  {240, 0, 0},
                                 {120, 120, 120}, {0, 240, 240}, {240, 0, 240}, {240, 120, 0}};
  std::memcpy(palette, rgb, sizeof rgb);
  // The first 16 entries are eight pairs, colour 0 with each of 1 to 8, for text. The last eight
  // are the two graphics sets, 1-4 and 5, 6, 8, 7; note the swapped order at the end.
  constexpr uint16_t table[24] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 1, 2, 3, 4, 5, 6, 8, 7};
  std::memcpy(colortable, table, sizeof table);
}

// Redraws only the bytes marked dirty and relies on the bitmap keeping the rest from earlier
// frames. Each mark is cleared once its cell is drawn.
void vz_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!dirtybuffer || !videoram) return;
  if (full_refresh) std::memset(dirtybuffer, 0xff, size_t(videoram_size));
  const PixelRect& visible = Machine->setup->visible_rect;
  if (latch & LATCH_MODE_GFX) {
    for (int i = 0; i < 2048 && i < videoram_size; ++i) {
      if (!dirtybuffer[i]) continue;
      const int sx = 8 * (i & 31), sy = 3 * (i >> 5);
      drawgfx(bitmap, Machine->gfx[1], videoram[i], (latch >> 4) & 1, 0, 0, sx, sy, &visible, TRANSPARENCY_OPAQUE, 0);
      osd_flag_dirty_area(sx, sy, sx + 7, sy + 2);
      dirtybuffer[i] = 0;
    }
    return;
  }
  // Text uses just the first 512 bytes. Marks beyond them stay set, which costs nothing, as a
  // switch to graphics marks everything anyway.
  for (int i = 0; i < 512; ++i) {
    if (!dirtybuffer[i]) continue;
    const int b = videoram[i];
    // With bit 7 set, bits 4 and 5 choose the colour. Byte 0x90 gives code 2, the pair of colours
    // 0 and 3; with the other colour set it gives code 6, colours 0 and 7.
    int code = b & 0x80 ? 1 + ((b >> 4) & 3) : 0;
    if (latch & LATCH_COLOUR_SET) code = b & 0x80 ? 5 + ((b >> 4) & 3) : 9;
    const int sx = 8 * (i & 31), sy = 12 * (i >> 5);
    // Codes 8 and 9 wrap onto the set's 8 codes: 0 and 1.
    drawgfx(bitmap, Machine->gfx[0], unsigned(b), unsigned(code % 8), 0, 0, sx, sy, &visible, TRANSPARENCY_OPAQUE, 0);
    osd_flag_dirty_area(sx, sy, sx + 7, sy + 11);
    dirtybuffer[i] = 0;
  }
}
