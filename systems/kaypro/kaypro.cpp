// Kaypro 2x system driver: its tables (driver, machine, memory and port
// maps, ROMs, keyboard), the key ring with its click and beep, the keyboard
// scan with repeat, the font expansion, the palette and the screen drawn
// from the changed cells with a blinking cursor.
#include "systems/kaypro/kaypro.h"

#include <cstring>
#include <initializer_list>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/input.h"
#include "core/host/pens.h"
#include "core/host/sound.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "core/timer.h"
#include "cpu/z80/z80.h"
#include "input/inptport.h"
#include "input/input.h"
#include "systems/kaypro/cpm_bios.h"
#include "systems/kaypro/cpm_formats.h"
#include "systems/kaypro/kaypro_terminal.h"
#include "video/palette.h"
#include "video/tiles.h"

namespace {

// --- memory and ports ---

constexpr MemReadRange kaypro_readmem[] = {{.start = 0x0000, .end = 0xffff, .handler = MAP_RAM}, {}};
constexpr MemWriteRange kaypro_writemem[] = {{.start = 0x0000, .end = 0xffff, .handler = MAP_RAM}, {}};
static_assert(map_rows_valid(kaypro_readmem) && map_rows_valid(kaypro_writemem));

// cpm_bios.cpp uses 0x6c to 0x6e by number, and the trap routine in Z80 memory writes 0x70, so a
// change here needs one there.
constexpr PortReadRange kaypro_readport[] = {
    {.start = 0x6c, .end = 0x6c, .handler = kaypro_status_r},
    {.start = 0x6d, .end = 0x6d, .handler = kaypro_key_r},
    {.start = 0x6e, .end = 0x6e, .handler = kaypro_screen_r},
    {.start = 0x70, .end = 0x70, .handler = cpm_bios_trap_r},
    {},
};
constexpr PortWriteRange kaypro_writeport[] = {
    {.start = 0x6c, .end = 0x6c, .handler = kaypro_status_w},
    {.start = 0x6d, .end = 0x6d, .handler = kaypro_key_w},
    {.start = 0x6e, .end = 0x6e, .handler = kaypro_screen_w},
    {.start = 0x70, .end = 0x70, .handler = cpm_bios_trap_w},
    {},
};
static_assert(map_rows_valid(kaypro_readport) && map_rows_valid(kaypro_writeport));

// --- ROMs ---

constexpr RomModule kaypro_roms[] = {
    rom_region(0x11600, 0),
    rom_region(0x4000, 1),
    rom_load("kaypro2x.fnt", 0x0000, 0x1000, 0x5f72da5b),
    rom_region(0x1600, 2),
    rom_load("cpm62k.sys", 0x0000, 0x1600, 0xd10cd036),
    rom_end(),
};
static_assert(rom_list_valid(kaypro_roms));

// --- graphics ---

constexpr TileLayout kaypro_charlayout = {
    .width = 8,
    .height = 16,
    .total = 1024,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7},
    .y_offset = {0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8,
                 13 * 8, 14 * 8, 15 * 8},
    .char_increment = 8 * 16,
};
// 1024 glyphs of 16 bytes fill the 0x4000 bytes of region 1, three quarters of which
// kaypro_decode_roms generates. Four colour codes of two pens each use the eight colour table
// entries.
constexpr TileDecodeEntry kaypro_gfxdecode[] = {
    {1, 0x0000, &kaypro_charlayout, 0, 4},
    {-1, 0, nullptr, 0, 0},
};

// --- keyboard ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code, uint32_t flags = 0) {
  // Bits read 0 at rest and 1 while pressed, which the keyboard scan relies on to tell a press
  // from a release.
  return port_bit(mask, 0x00, IPT_TILT_SWITCH | flags, name, code, KEYSEL_DEFAULT);
}
constexpr InputPort no_key(uint16_t mask) { return port_bit(mask, 0x00, IPT_TILT_SWITCH | IPF_DISABLED); }

}  // namespace

// Port n + 1 is keyboard row n. The scan passes row and bit to kaypro_key_code, and modifiers
// tests SHIFT, CTRL and CAPS LOCK by row and bit, so a key moved here needs changes there too.
constexpr InputPort kaypro_input_ports[] = {
    port_start(),  // 0: placeholder
    port_bit(0xff, 0x00, IPT_TILT_SWITCH | IPF_DISABLED),
    port_start(),  // 1: row 0
    key(0x01, "ESC", STDKEY_ESC), key(0x02, "1  !", STDKEY_1), key(0x04, "2  \"", STDKEY_2),
    key(0x08, "3  #", STDKEY_3), key(0x10, "4  $", STDKEY_4), key(0x20, "5  %", STDKEY_5),
    key(0x40, "6  &", STDKEY_6), key(0x80, "7  '", STDKEY_7),
    port_start(),  // 2: row 1
    key(0x01, "8  *", STDKEY_8), key(0x02, "9  (", STDKEY_9), key(0x04, "0  )", STDKEY_0),
    key(0x08, "-  _", STDKEY_MINUS), key(0x10, "=  +", STDKEY_EQUALS), key(0x20, "`  ~", STDKEY_TILDE),
    key(0x40, "BACK SPACE", STDKEY_BACKSPACE), key(0x80, "TAB", STDKEY_TAB),
    port_start(),  // 3: row 2
    key(0x01, "q  Q", STDKEY_Q), key(0x02, "w  W", STDKEY_W), key(0x04, "e  E", STDKEY_E),
    key(0x08, "r  R", STDKEY_R), key(0x10, "t  T", STDKEY_T), key(0x20, "y  Y", STDKEY_Y),
    key(0x40, "u  U", STDKEY_U), key(0x80, "i  I", STDKEY_I),
    port_start(),  // 4: row 3
    key(0x01, "o  O", STDKEY_O), key(0x02, "p  P", STDKEY_P), key(0x04, "[  {", STDKEY_OPENBRACE),
    key(0x08, "]  }", STDKEY_CLOSEBRACE), key(0x10, "RETURN", STDKEY_ENTER), key(0x20, "DEL", STDKEY_DEL),
    key(0x40, "CTRL", STDKEY_LCONTROL), key(0x80, "CAPS LOCK", STDKEY_CAPSLOCK, IPF_LATCH),
    port_start(),  // 5: row 4
    key(0x01, "a  A", STDKEY_A), key(0x02, "s  S", STDKEY_S), key(0x04, "d  D", STDKEY_D),
    key(0x08, "f  F", STDKEY_F), key(0x10, "g  G", STDKEY_G), key(0x20, "h  H", STDKEY_H),
    key(0x40, "j  J", STDKEY_J), key(0x80, "k  K", STDKEY_K),
    port_start(),  // 6: row 5
    key(0x01, "l  L", STDKEY_L), key(0x02, ";  :", STDKEY_COLON), key(0x04, "'  \"", STDKEY_QUOTE),
    key(0x08, "\\  |", STDKEY_ASTERISK), key(0x10, "SHIFT (L)", STDKEY_LSHIFT), key(0x20, "z  Z", STDKEY_Z),
    key(0x40, "x  X", STDKEY_X), key(0x80, "c  C", STDKEY_C),
    port_start(),  // 7: row 6
    key(0x01, "v  V", STDKEY_V), key(0x02, "b  B", STDKEY_B), key(0x04, "n  N", STDKEY_N),
    key(0x08, "m  M", STDKEY_M), key(0x10, ",  <", STDKEY_COMMA), key(0x20, ".  >", STDKEY_STOP),
    key(0x40, "/  ?", STDKEY_SLASH), key(0x80, "SHIFT (R)", STDKEY_RSHIFT),
    port_start(),  // 8: row 7
    key(0x01, "LINE FEED", KEYSEL_NONE), key(0x02, "SPACE", STDKEY_SPACE), key(0x04, "- (KP)", STDKEY_MINUS_PAD),
    key(0x08, ", (KP)", STDKEY_PLUS_PAD), key(0x10, "ENTER (KP)", STDKEY_ENTER_PAD), no_key(0x20),
    key(0x40, "0 (KP)", STDKEY_0_PAD), key(0x80, "1 (KP)", STDKEY_1_PAD),
    port_start(),  // 9: row 8
    key(0x01, "2 (KP)", STDKEY_2_PAD), key(0x02, "3 (KP)", STDKEY_3_PAD), key(0x04, "4 (KP)", STDKEY_4_PAD),
    key(0x08, "5 (KP)", STDKEY_5_PAD), key(0x10, "6 (KP)", STDKEY_6_PAD), key(0x20, "7 (KP)", STDKEY_7_PAD),
    key(0x40, "8 (KP)", STDKEY_8_PAD), key(0x80, "9 (KP)", STDKEY_9_PAD),
    port_start(),  // 10: row 9
    key(0x01, "UP", STDKEY_UP), key(0x02, "DOWN", STDKEY_DOWN), key(0x04, "LEFT", STDKEY_LEFT),
    key(0x08, "RIGHT", STDKEY_RIGHT), no_key(0xf0),
    port_end(),
};
static_assert(ports_valid(kaypro_input_ports));

namespace {

// The frame interrupt, one per frame at 60 frames a second, is the clock of the keyboard scan and
// its repeat counts. The bitmap holds 80 by 25 cells of 8 by 16 pixels.
constexpr MachineSetup kaypro_machine = {
    .cpus = {{
        .type = CPU_Z80,
        .clock = 4000000,
        .region = 0,
        .read_map = kaypro_readmem,
        .write_map = kaypro_writemem,
        .port_read_map = kaypro_readport,
        .port_write_map = kaypro_writeport,
        .frame_interrupt = kaypro_frame_callback,
        .frame_interrupts = 1,
    }},
    .frame_rate = 60,
    .vblank_duration = 0,
    .slices_per_frame = 4,
    .init_machine = kaypro_init_machine,
    .stop_machine = kaypro_stop_machine,
    .bitmap_width = 640,
    .bitmap_height = 400,
    .visible_rect = {0, 639, 0, 399},
    .gfx_decode = kaypro_gfxdecode,
    .color_count = 9,
    .color_table_size = 8,
    .vh_build_palette = kaypro_build_palette,
    .video_flags = VIDEO_TRACKS_DIRTY,
    .vh_start = kaypro_vh_start,
    .vh_stop = kaypro_vh_stop,
    .vh_draw = kaypro_vh_draw,
    .sound_flags = 0,
};

// --- key ring and sounds ---

uint8_t ring[KAYPRO_RING];
// Equal indexes mean empty. One slot stays unused so that a full ring can be told from an empty
// one: it holds KAYPRO_RING - 1 keys.
int ring_write = 0, ring_read = 0;
int8_t click[KAYPRO_CLICK_LENGTH];
int8_t beep[KAYPRO_BEEP_LENGTH];
int beeps = 0;

void play_click() { osd_voice_play8(KAYPRO_VOICE, click, KAYPRO_CLICK_LENGTH, KAYPRO_SOUND_RATE, 140, 0); }
void play_beep() {
  ++beeps;
  osd_voice_play8(KAYPRO_VOICE, beep, KAYPRO_BEEP_LENGTH, KAYPRO_SOUND_RATE, 255, 0);
}

// Square waves of eight samples a period, as bit 2 of i flips the sign every four. The beep fades:
// v is 127 at i = 0 and 63 at i = 512.
void build_sounds() {
  for (int i = 0; i < KAYPRO_CLICK_LENGTH; ++i) click[i] = int8_t(i & 4 ? -120 : 120);
  for (int i = 0; i < KAYPRO_BEEP_LENGTH; ++i) {
    const int v = (1023 - i) / 8;
    beep[i] = int8_t(i & 4 ? -v : v);
  }
}

constexpr int kMainCpu = 0;

// --- keyboard scan ---

uint8_t remembered[10];
int last_key = 0, last_row = -1, last_bit = 0;
// Both count frames. repeat_interval is 30 after a press and 4 once that first wait has run out; 0
// turns the repeat off.
int repeat_interval = 0, countdown = 0;

// Adds shift 1, CTRL 2 and CAPS LOCK 4, so shift with CAPS LOCK gives 5. It reads remembered and
// not the ports, so a modifier counts only once the scan has taken it in.
int modifiers() {
  const int shift = (remembered[5] & 0x10) || (remembered[6] & 0x80) ? 1 : 0;
  const int ctrl = remembered[3] & 0x40 ? 2 : 0;
  const int caps = remembered[3] & 0x80 ? 4 : 0;
  return shift | ctrl | caps;
}

// --- drawing ---

int frame_count = 0, blink_count = 0;

// CP/M disk images for the four drives.
constexpr const char* kaypro_extensions[] = {"dsk", nullptr};

// KAY2 disks in the four drives, and the host's floppy units.
constexpr ImageKind kaypro_images[] = {
    {.list = IMAGE_LIST_FLOPPY, .count = CPM_MAX_DRIVES, .what = "KAY2 disk", .update = true,
     .sizes = {CPM_KAY2_BYTES}},
    {.list = IMAGE_LIST_HOST_FLOPPY, .count = 2, .what = "host floppy unit"},
    {},
};
static_assert(image_kinds_valid(kaypro_images));

}  // namespace

const SystemDriver driver_kaypro = {
    .source_path = "systems/kaypro/kaypro.cpp",
    .cloneof = nullptr,
    .name = "kaypro",
    .description = "Kaypro 2x",
    .year = "1982",
    .manufacturer = "Non Linear Systems Kaypro",
    .setup = &kaypro_machine,
    .roms = kaypro_roms,
    .id_rom = kaypro_rom_id,
    .file_extensions = kaypro_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .cassettes = 0,
    .rom_decode = kaypro_decode_roms,
    .port_rows = kaypro_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .hiscore_restore = kaypro_rom_load,
    .image_kinds = kaypro_images,
};

int kaypro_status_r(int) { return ring_write != ring_read ? 0xff : 0x00; }

// Bit 0 discards the waiting keys; without it the write does nothing. A CPU suspended in a key
// read is released with A = 0 and its flags kept.
void kaypro_status_w(int, int data) {
  if (!(data & 1)) return;
  ring_read = ring_write;
  if (timer_cpu_is_sleeping(kMainCpu)) {
    cpu_write_register_of(kMainCpu, Z80_REG_AF, cpu_read_register_of(kMainCpu, Z80_REG_AF) & 0x00ff);
    timer_cpu_suspend(kMainCpu, 0);
  }
}

int kaypro_key_r(int) {
  if (ring_write == ring_read) {
    // The 0 is a filler: the CPU stops until kaypro_key_w stores a key in A or kaypro_status_w
    // releases it.
    timer_cpu_suspend(kMainCpu, 1);
    return 0;
  }
  const int key = ring[ring_read];
  ring_read = (ring_read + 1) % KAYPRO_RING;
  return key;
}

// Takes keys from the keyboard scan as well as from the port. A suspended CPU gets the key
// straight in A, with F cleared, and the ring is bypassed; A is written before the CPU resumes.
// When the ring is full, the new key is dropped with a beep and the waiting ones stay.
void kaypro_key_w(int, int data) {
  play_click();
  if (timer_cpu_is_sleeping(kMainCpu)) {
    cpu_write_register_of(kMainCpu, Z80_REG_AF, unsigned(data & 0xff) << 8);
    timer_cpu_suspend(kMainCpu, 0);
    return;
  }
  const int next = (ring_write + 1) % KAYPRO_RING;
  if (next == ring_read) {
    play_beep();
    return;
  }
  ring[ring_write] = uint8_t(data);
  ring_write = next;
}

const int8_t* kaypro_click() { return click; }
const int8_t* kaypro_beep() { return beep; }
int kaypro_beeps() { return beeps; }

void kaypro_init_machine() {
  osd_keyboard_led(1, 1);
  osd_keyboard_led(1, 0);
  static const char* const ids[CPM_MAX_DRIVES] = {"KAY2", "KAY2", "KAY2", "KAY2"};
  if (cpm_setup(CPM_MAX_DRIVES, ids)) logerror("KAYPRO the CP/M BIOS could not be set up\n");
}

void kaypro_stop_machine() { cpm_shutdown(); }

int kaypro_rom_load() { return 0; }
int kaypro_rom_id(const char*, const char*) { return 0; }

// Expands the font file's 256 glyphs to 1024. Glyphs 0x100 to 0x1ff have the bottom line inverted
// as an underline; 0x200 to 0x3ff are the first 512 with all pixels inverted, so the second loop
// needs the first one's result. The inverse of glyph 0x41 is 0x241, a bit that kaypro_vh_draw
// flips for the cursor.
void kaypro_decode_roms() {
  uint8_t* font = Machine->region_base[1];
  for (int i = 0; i < 0x1000; ++i) font[0x1000 + i] = uint8_t(i % 16 == 15 ? ~font[i] : font[i]);
  for (int i = 0; i < 0x2000; ++i) font[0x2000 + i] = uint8_t(~font[i]);
}

void kaypro_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  constexpr uint8_t rgb[9][3] = {{0, 0, 0},   {0, 240, 0}, {0, 120, 0},     {0, 240, 0},    {0, 120, 0},
                                 {240, 0, 0}, {0, 0, 240}, {120, 120, 120}, {240, 240, 240}};
  std::memcpy(palette, rgb, sizeof rgb);
  // Pairs of background and foreground, chosen by bits 10 and 11 of a screen cell: code 1 gives
  // colours 0 and 2, the dim green. Colours 3 and 4 start equal to 1 and 2 but are separate
  // entries, so that kaypro_vh_draw can blink them without touching steady text.
  constexpr uint16_t table[8] = {0, 1, 0, 2, 0, 3, 0, 4};
  std::memcpy(colortable, table, sizeof table);
}

int kaypro_vh_start() {
  build_sounds();
  ring_write = ring_read = 0;
  beeps = 0;
  frame_count = blink_count = 0;
  kaypro_terminal_reset();
  kaypro_terminal_on_bell(play_beep);
  // The literal is split after \x1b because B is a hex digit and would otherwise become part of
  // the escape; the C further down needs the same.
  kaypro_screen_puts("\x1b" "B5" "ORVO KAYPRO Terminal Emulator          ");
  // The logo: a band of graphics cells under the title, a frame with a
  // diagonal stripe through it (prefix byte, then the glyph).
  for (const char* row : {"\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf",
                          "\x80\x95\x81\x80\x81\x80\x81\x80\x81\x80\x81\x80\x81\x80\x80\xaa",
                          "\x80\x95\x80\x88\x80\x84\x80\x82\x80\x81\x80\xa0\x80\x90\x80\xaa",
                          "\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf\x80\xbf"}) {
    kaypro_screen_puts(row);
    kaypro_screen_puts("\r\n");
  }
  kaypro_screen_puts("\x1b" "C5");
  return 0;
}

void kaypro_vh_stop() {}

void kaypro_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  ++frame_count;
  // Text in colours 3 and 4 blinks through the palette: on at frame 16, off at frame 32, so each
  // phase lasts 16 frames.
  if (frame_count % 16 == 0) {
    const bool on = frame_count & 16;
    palette_change_color(3, 0, on ? 240 : 0, 0);
    palette_change_color(4, 0, on ? 120 : 0, 0);
  }
  if (palette_update_pens()) full_refresh = 1;
  if (full_refresh) std::memset(kaypro_dirty, 1, sizeof kaypro_dirty);
  const KayproCursor cursor = kaypro_cursor();
  const int cursor_cell = cursor.row * KAYPRO_COLUMNS + cursor.column;
  const PixelRect& visible = Machine->setup->visible_rect;
  const auto draw = [&](int i, int glyph) {
    const int sx = 8 * (i % KAYPRO_COLUMNS), sy = 16 * (i / KAYPRO_COLUMNS);
    drawgfx(bitmap, Machine->gfx[0], unsigned(glyph), unsigned((kaypro_screen[i] >> 10) & 3), 0, 0, sx, sy, &visible,
            TRANSPARENCY_OPAQUE, 0);
    osd_flag_dirty_area(sx, sy, sx + 7, sy + 15);
  };
  for (int i = 0; i < KAYPRO_CELLS; ++i) {
    // The cursor's cell is drawn in each frame that shows the cursor, so the plain glyph is in
    // place when the blink phase is off.
    if (!kaypro_dirty[i] && !(cursor.visible && i == cursor_cell)) continue;
    draw(i, kaypro_screen[i] & 0x3ff);
    kaypro_dirty[i] = 0;
  }
  // blink_count advances only while the cursor is visible and shows it for 16 frames of 32.
  // Flipping 0x200 gives the inverse glyph, or the normal one in an inverse cell. The cell is left
  // dirty so that the plain glyph returns in the next frame, even if the cursor has moved or been
  // hidden.
  if (cursor.visible && (++blink_count & 16)) {
    draw(cursor_cell, (kaypro_screen[cursor_cell] & 0x3ff) ^ 0x200);
    kaypro_dirty[cursor_cell] = 1;
  }
}

// Scans the keyboard once a frame and handles at most one changed row, from row 9 down; other
// changed rows still differ from remembered and are found in later frames. A key pressed in frame
// 0 repeats in frame 30 and then in 35, 40 and so on: one frame loads the count of 4 and four
// count it down.
int kaypro_frame_callback() {
  if (countdown > 0) {
    if (--countdown == 0) repeat_interval = 4;
  } else if (repeat_interval) {
    countdown = repeat_interval;
  }
  int row = 9;
  int now = 0;
  for (; row >= 0; --row)
    if ((now = inport_read(row + 1) & 0xff) != remembered[row]) break;
  if (row >= 0) {
    // A change of any key, even the release of another one, ends the repeat.
    last_key = 0, repeat_interval = 0;
    const int changed = now ^ remembered[row];
    if (row == 3 && changed == 0x80) osd_keyboard_led(1, (now >> 7) & 1);
    const int down = changed & now;
    if (!down) {
      // Without a new press the row is stored whole, which takes in all its releases at once.
      remembered[row] = uint8_t(now);
    } else {
      // One press per frame, lowest bit first. Only that bit is remembered, so with now = 0x05 and
      // nothing remembered, bit 0 is handled in this frame and bit 2 in the next.
      const int bit = __builtin_ctz(unsigned(down));
      const int code = kaypro_key_code(modifiers(), row, bit);
      // A key whose code is 0 is remembered but not sent. The key at row 0, bit 2, labelled 2, is
      // the exception: its 0 is sent, though not repeated, as a last_key of 0 means none.
      if (code || (row == 0 && bit == 2)) kaypro_key_w(0, code);
      if (code) last_key = code, last_row = row, last_bit = bit, repeat_interval = 30;
      remembered[row] = uint8_t(remembered[row] | 1 << bit);
    }
    countdown = repeat_interval;
  } else if (last_key && (inport_read(last_row + 1) & (1 << last_bit)) && countdown == 0) {
    kaypro_key_w(0, last_key);
  }
  return intgen_none();
}
