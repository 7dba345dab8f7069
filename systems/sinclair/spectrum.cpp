// ZX Spectrum 48K system driver: its tables (driver, machine, memory and port
// maps, ROM list, keyboard), the display buffers redrawn by character cell,
// and the SNA snapshot restored through an opcode-base hook.
#include "systems/sinclair/spectrum.h"

#include <array>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/interrupts.h"
#include "core/memory.h"
#include "core/romload.h"
#include "cpu/z80/z80.h"
#include "input/inptport.h"
#include "input/input.h"
#include "video/tiles.h"

namespace {

// The sizes must match the map rows below: 0x4000-0x57ff is 6144 bytes (256 x 192 pixels at eight
// per byte) and 0x5800-0x5aff is 768 (32 x 24 cells). The memory handlers index the buffers with
// no range check of their own, so a longer row would run past the end.
constexpr int kBitmapBytes = 6144;
constexpr int kAttributeBytes = 768;
constexpr int kCells = 768;

// --- memory and ports ---

constexpr MemReadRange spectrum_readmem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},
    {.start = 0x4000, .end = 0x57ff, .handler = spectrum_bitmap_r},
    {.start = 0x5800, .end = 0x5aff, .handler = spectrum_attr_r},
    {.start = 0x5b00, .end = 0xffff, .handler = MAP_RAM},
    {},
};
static_assert(map_rows_valid(spectrum_readmem));

// The two display rows divert bytes into the buffers of `display`, so 0x4000-0x5aff has no second
// copy to keep in step in region 0. Code that changes the screen has to write through the bus, or
// the cell is not flagged for redrawing.
constexpr MemWriteRange spectrum_writemem[] = {
    {.start = 0x0000, .end = 0x3fff, .handler = MAP_ROM},
    {.start = 0x4000, .end = 0x57ff, .handler = spectrum_bitmap_w},
    {.start = 0x5800, .end = 0x5aff, .handler = spectrum_attr_w},
    {.start = 0x5b00, .end = 0xffff, .handler = MAP_RAM},
    {},
};
static_assert(map_rows_valid(spectrum_writemem));

// Every port xxFE is the keyboard: one row per high byte, each handing its
// high byte to the half-row reader; other ports stay unmapped.
template <int High>
int keyboard_port_r(int) {
  // The argument is ignored: the high byte is fixed at compile time, which gives each of the 256
  // rows a handler of its own.
  return spectrum_keyboard_row_r(High);
}
// Expands to one single-port row per high byte, then an empty row that ends the map. For H = 0xfd
// the row is port 0xfdfe with keyboard_port_r<0xfd>, which reads half-row 1 (A to G). These 16-bit
// port numbers are matched only because the CPU is set up with CPU_WIDE_PORTS.
template <size_t... H>
constexpr std::array<PortReadRange, sizeof...(H) + 1> keyboard_ports(std::index_sequence<H...>) {
  return {{{.start = int(H << 8 | 0xfe), .end = int(H << 8 | 0xfe), .handler = keyboard_port_r<int(H)>}..., {}}};
}
constexpr auto spectrum_readport = keyboard_ports(std::make_index_sequence<256>());
static_assert(spectrum_readport.size() == 257 && spectrum_readport.back().start == MAP_END);

constexpr PortWriteRange spectrum_writeport[] = {
    {.start = 0x00fe, .end = 0x00fe, .handler = spectrum_port_fe_w},
    {},
};
static_assert(map_rows_valid(spectrum_writeport));

// --- ROM ---

constexpr RomModule spectrum_roms[] = {
    rom_region(0x10000, 0),
    rom_load("spectrum.rom", 0x0000, 0x4000, 0xddee531f),
    rom_end(),
};
static_assert(rom_list_valid(spectrum_roms));

constexpr const char* spectrum_extensions[] = {"sna", nullptr};

// --- keyboard: eight half-rows of five keys; a pressed key reads 0 ---

constexpr InputPort key(uint16_t mask, const char* name, uint16_t code) {
  // The released level is all ones, so ANDing several half-rows in spectrum_keyboard_row_r can
  // only clear the bits of pressed keys.
  return port_bit(mask, 0xff, IPT_OTHER, name, code, KEYSEL_DEFAULT);
}

}  // namespace

// Port n is the half-row chosen by a 0 in bit n of the high byte, so the order here is the one
// spectrum_keyboard_row_r counts through. Bit 0 is the outermost key of its half-row and bit 4 the
// one nearest the middle of the keyboard. The host's right shift is SHIFT and its left shift is
// SYM SHFT. The header's extern declaration gives the table external linkage despite constexpr.
constexpr InputPort spectrum_input_ports[] = {
    port_start(),  // 0: 0xFEFE
    key(0x01, "SHIFT", STDKEY_RSHIFT), key(0x02, "Z", STDKEY_Z), key(0x04, "X", STDKEY_X),
    key(0x08, "C", STDKEY_C), key(0x10, "V", STDKEY_V),
    port_start(),  // 1: 0xFDFE
    key(0x01, "A", STDKEY_A), key(0x02, "S", STDKEY_S), key(0x04, "D", STDKEY_D),
    key(0x08, "F", STDKEY_F), key(0x10, "G", STDKEY_G),
    port_start(),  // 2: 0xFBFE
    key(0x01, "Q", STDKEY_Q), key(0x02, "W", STDKEY_W), key(0x04, "E", STDKEY_E),
    key(0x08, "R", STDKEY_R), key(0x10, "T", STDKEY_T),
    port_start(),  // 3: 0xF7FE
    key(0x01, "1", STDKEY_1), key(0x02, "2", STDKEY_2), key(0x04, "3", STDKEY_3),
    key(0x08, "4", STDKEY_4), key(0x10, "5", STDKEY_5),
    port_start(),  // 4: 0xEFFE
    key(0x01, "0", STDKEY_0), key(0x02, "9", STDKEY_9), key(0x04, "8", STDKEY_8),
    key(0x08, "7", STDKEY_7), key(0x10, "6", STDKEY_6),
    port_start(),  // 5: 0xDFFE
    key(0x01, "P", STDKEY_P), key(0x02, "O", STDKEY_O), key(0x04, "I", STDKEY_I),
    key(0x08, "U", STDKEY_U), key(0x10, "Y", STDKEY_Y),
    port_start(),  // 6: 0xBFFE
    key(0x01, "ENTER", STDKEY_ENTER), key(0x02, "L", STDKEY_L), key(0x04, "K", STDKEY_K),
    key(0x08, "J", STDKEY_J), key(0x10, "H", STDKEY_H),
    port_start(),  // 7: 0x7FFE
    key(0x01, "SPACE", STDKEY_SPACE), key(0x02, "SYM SHFT", STDKEY_LSHIFT), key(0x04, "M", STDKEY_M),
    key(0x08, "N", STDKEY_N), key(0x10, "B", STDKEY_B),
    port_end(),
};
static_assert(ports_valid(spectrum_input_ports));

namespace {

// --- display: three screen thirds of 256 cells each ---

// Pixel rows of a cell lie 256 bytes apart in the bitmap.
constexpr TileLayout kThirdLayout = {
    .width = 8,
    .height = 8,
    .total = 256,
    .planes = 1,
    .plane_offset = {0},
    .x_offset = {0, 1, 2, 3, 4, 5, 6, 7},
    .y_offset = {0, 2048, 4096, 6144, 8192, 10240, 12288, 14336},
    .char_increment = 8,
};

// The three buffers are either all allocated or all null, so a handler needs to test only one of
// them. The tile sets are raw pointers owned here: free_display has to release them, as the
// implicit destructor would not.
struct Display {
  std::unique_ptr<uint8_t[]> bitmap, attributes, dirty;
  TileSet* thirds[3] = {};
};
Display display;

// Bits 11-12 of the offset pick the screen third, bits 0-7 the cell within it; bits 8-10, the
// pixel row inside the cell, drop out. Offset 0x1245 is third 2, cell 0x45, so 2 * 256 + 69 = 581.
// The last offset, 0x17ff, gives 767.
constexpr int cell_of_bitmap_offset(int offset) { return (offset >> 11) * 256 + (offset & 0xff); }
static_assert(cell_of_bitmap_offset(0x0300 + 5) == 5);
static_assert(cell_of_bitmap_offset(0x0800) == 256);

// Tile sets go first, while their pointers are still held; assigning an empty Display then
// releases the buffers. Everything ends up null, the state in which the memory handlers and the
// drawing do nothing.
void free_display() {
  for (TileSet*& t : display.thirds) {
    tileset_free(t);
    t = nullptr;
  }
  display = Display{};
}

// --- the snapshot of this run ---

std::vector<uint8_t> snapshot;

// Low byte first: 0x34, 0x12 gives 0x1234. Building the word from bytes also allows the odd
// offsets at which the snapshot's words lie.
uint16_t word_at(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

namespace {

// At 3,500,000 cycles and 50 frames a second, a frame is 70,000 cycles with one interrupt. There
// is no gfx_decode list because the tiles come from screen memory and are decoded in
// spectrum_vh_start. The colour table's 256 entries are 128 attribute codes of two colours each.
constexpr MachineSetup spectrum_machine = {
    .cpus = {{
        .type = CPU_Z80 | CPU_WIDE_PORTS,
        .clock = 3500000,
        .region = 0,
        .read_map = spectrum_readmem,
        .write_map = spectrum_writemem,
        .port_read_map = spectrum_readport.data(),
        .port_write_map = spectrum_writeport,
        .frame_interrupt = intgen_irq,
        .frame_interrupts = 1,
    }},
    .frame_rate = 50,
    .vblank_duration = 2500,
    .slices_per_frame = 1,
    .init_machine = spectrum_init_machine,
    .bitmap_width = 256,
    .bitmap_height = 192,
    .visible_rect = {0, 255, 0, 191},
    .gfx_decode = nullptr,
    .color_count = 16,
    .color_table_size = 256,
    .vh_build_palette = spectrum_build_palette,
    .video_flags = 0,
    .vh_start = spectrum_vh_start,
    .vh_stop = spectrum_vh_stop,
    .vh_draw = spectrum_vh_draw,
    .sound_flags = 0,
    .sounds = {},
};

// The one image is a 48K snapshot: the SNA header and the 48 KB of RAM.
constexpr ImageKind spectrum_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "48K snapshot", .sizes = {SNA_LENGTH}},
    {},
};
static_assert(image_kinds_valid(spectrum_images));

}  // namespace

const SystemDriver driver_spectrum = {
    .source_path = "systems/sinclair/spectrum.cpp",
    .cloneof = nullptr,
    .name = "spectrum",
    .description = "ZX-Spectrum 48k",
    .year = "1982",
    .manufacturer = "Sinclair Research",
    .setup = &spectrum_machine,
    .on_init = nullptr,
    .roms = spectrum_roms,
    .load_rom = spectrum_rom_load,
    .id_rom = spectrum_rom_id,
    .file_extensions = spectrum_extensions,
    .cartridge_slots = 1,
    .port_rows = spectrum_input_ports,
    .flags = SYSTEM_IS_COMPUTER,
    .image_kinds = spectrum_images,
};

// --- snapshot ---

int spectrum_rom_id(const char*, const char*) { return 1; }

// Only reads the file into `snapshot`; the machine is touched later, through
// spectrum_init_machine. Clearing first keeps an earlier run's snapshot from being restored when
// this run names no image or its load fails.
int spectrum_rom_load() {
  snapshot.clear();
  const std::string& image = run_options.rom_names[0];
  // No image is not an error: the machine then starts from its ROM.
  if (image.empty()) return 0;
  OsdFile* f = osd_fopen(Machine->game->name, image.c_str(), FILEKIND_IMAGE_READ, 0);
  logerror("hmm!\r\n");
  if (!f) return image_refused(Machine->game->name, image, "cannot be opened");
  const int length = osd_flength(f);
  // A 48K snapshot has one length: anything else is refused before a byte of
  // it reaches the machine (128K snapshots are not supported).
  if (length != SNA_LENGTH) {
    osd_frelease(f);
    if (length <= 0) return image_refused(Machine->game->name, image, "empty");
    logerror("%s: %d bytes, not a 48K snapshot (%d bytes)\n", image.c_str(), length, SNA_LENGTH);
    return image_refused(Machine->game->name, image, "not a 48K snapshot of 49,179 bytes");
  }
  snapshot.resize(size_t(length));
  const int got = osd_fgetbytes(f, snapshot.data(), length);
  osd_frelease(f);
  // A short read empties the buffer again, so `snapshot` holds either a full image or nothing,
  // which is what spectrum_init_machine tests.
  if (got != length) {
    snapshot.clear();
    return image_refused(Machine->game->name, image, "cannot be read");
  }
  logerror("File loaded!\r\n");
  return 0;
}

// Arms the hook instead of restoring at once, so the registers are written at the first opcode
// fetch. The snapshot is kept, so a later call can arm the hook for it again.
void spectrum_init_machine() {
  if (!snapshot.empty()) mem_set_opcode_hook(0, spectrum_opbase_snapshot);
}

// The hook removes itself first and so fires once per arming. The program counter is read back
// after the restore, so that fetching goes on at the snapshot's address.
int spectrum_opbase_snapshot(int) {
  mem_set_opcode_hook(0, nullptr);
  spectrum_sna_restore(snapshot.data(), int(snapshot.size()));
  return int(cpu_read_pc());
}

// Null or short input leaves the machine unchanged; bytes beyond SNA_LENGTH are ignored. RAM has
// to be in place before the last step, which takes the program counter from the stack.
void spectrum_sna_restore(const uint8_t* s, int length) {
  if (!s || length < SNA_LENGTH) return;
  cpu_write_register(Z80_REG_I, s[0]);
  cpu_write_register(Z80_REG_HL2, word_at(s + 1));
  cpu_write_register(Z80_REG_DE2, word_at(s + 3));
  cpu_write_register(Z80_REG_BC2, word_at(s + 5));
  cpu_write_register(Z80_REG_AF2, word_at(s + 7));
  cpu_write_register(Z80_REG_HL, word_at(s + 9));
  cpu_write_register(Z80_REG_DE, word_at(s + 11));
  cpu_write_register(Z80_REG_BC, word_at(s + 13));
  cpu_write_register(Z80_REG_IY, word_at(s + 15));
  cpu_write_register(Z80_REG_IX, word_at(s + 17));
  // Bit 2 of byte 19 sets both flip-flops: 0x04 enables interrupts, 0x00 disables them.
  const int iff = (s[19] >> 2) & 1;
  cpu_write_register(Z80_REG_IFF1, iff);
  cpu_write_register(Z80_REG_IFF2, iff);
  cpu_write_register(Z80_REG_R, s[20]);
  cpu_write_register(Z80_REG_AF, word_at(s + 21));
  cpu_write_register(Z80_REG_SP, word_at(s + 23));
  cpu_write_sp(word_at(s + 23));
  cpu_write_register(Z80_REG_IM, s[25]);
  // The header carries no pending interrupts or halt state, so these are cleared to keep the state
  // before the restore from leaking into the snapshot's program.
  cpu_write_register(Z80_REG_NMI_STATE, 0);
  cpu_write_register(Z80_REG_IRQ_STATE, 0);
  cpu_write_register(Z80_REG_HALT, 0);
  // Going through the bus sends the first 6,912 bytes to the display handlers, which store them
  // and flag their cells. The last byte, s[49178], lands at 0xffff.
  for (int i = 0; i < 49152; ++i) bus16_write_byte(0x4000 + i, s[SNA_HEADER + i]);
  // The program counter is the word on top of the restored stack.
  const unsigned sp = cpu_read_sp();
  // Acts as a return instruction: with SP = 0xff40 and bytes 0x00, 0x80 there, PC becomes 0x8000
  // and SP 0xff42. The mask wraps an SP of 0xfffe to 0.
  cpu_write_register(Z80_REG_PC, cpu_read_register(CPU_REG_STACK_BASE));
  cpu_write_register(Z80_REG_SP, (sp + 2) & 0xffff);
  cpu_write_sp((sp + 2) & 0xffff);
}

// --- memory handlers ---

int spectrum_bitmap_r(int offset) { return display.bitmap ? display.bitmap[offset] : 0xff; }

// Flags the cell even when the byte is unchanged. While video is stopped the write is dropped.
void spectrum_bitmap_w(int offset, int data) {
  if (!display.bitmap) return;
  display.bitmap[offset] = uint8_t(data);
  display.dirty[cell_of_bitmap_offset(offset)] = 1;
}

int spectrum_attr_r(int offset) { return display.attributes ? display.attributes[offset] : 0xff; }

void spectrum_attr_w(int offset, int data) {
  if (!display.attributes) return;
  display.attributes[offset] = uint8_t(data);
  // Attributes are stored in cell order, so the offset is the cell number without conversion.
  display.dirty[offset] = 1;
}

// With 0xfe only row 0 is read, and Z held down gives 0xfd; 0x00 combines all eight rows, so any
// key shows; 0xff selects none and returns 0xff.
int spectrum_keyboard_row_r(int high_byte) {
  int value = 0xff;
  for (int row = 0; row < 8; ++row)
    if (!(high_byte & (1 << row))) value &= inport_read(row);
  return value | 0xe0;
}

void spectrum_port_fe_w(int, int) {}

void spectrum_nmi_generate() { cpu_raise_interrupt(0, z80_core.nmi_code); }

// --- video ---

void spectrum_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  // Colours 0-7 use level 191 and 8-15 level 255, so 0 and 8 are both black. Colour 2 is (191, 0,
  // 0) and colour 14 is (255, 255, 0).
  for (int c = 0; c < 16; ++c) {
    const uint8_t on = c < 8 ? 191 : 255;
    const int rgb = c & 7;  // bit 0 blue, bit 1 red, bit 2 green
    palette[3 * c + 0] = (rgb & 2) ? on : 0;
    palette[3 * c + 1] = (rgb & 4) ? on : 0;
    palette[3 * c + 2] = (rgb & 1) ? on : 0;
  }
  // A code is an attribute without its flash bit: ink in bits 0-2, paper in 3-5, bright in 6. Code
  // 0x47 has paper 0 and ink 7, both bright, so entries 142 and 143 are 8 and 15. Paper comes
  // first because a clear pixel is 0.
  for (int code = 0; code < 128; ++code) {
    const int bright = 8 * ((code >> 6) & 1);
    colortable[2 * code] = uint16_t(((code >> 3) & 7) + bright);  // paper
    colortable[2 * code + 1] = uint16_t((code & 7) + bright);     // ink
  }
}

// Returns 0 on success and 1 on failure with everything released. The non-throwing new turns lack
// of memory into that return value, and freeing first keeps a second start from leaking tile sets.
int spectrum_vh_start() {
  free_display();
  display.bitmap.reset(new (std::nothrow) uint8_t[kBitmapBytes]());
  display.attributes.reset(new (std::nothrow) uint8_t[kAttributeBytes]());
  display.dirty.reset(new (std::nothrow) uint8_t[kCells]);
  if (!display.bitmap || !display.attributes || !display.dirty) {
    free_display();
    return 1;
  }
  // All cells start dirty, so the first frame paints the whole screen.
  std::fill_n(display.dirty.get(), kCells, uint8_t(1));
  for (int t = 0; t < 3; ++t) {
    // Each third is 0x800 bytes of the zeroed bitmap; spectrum_vh_draw decodes cells again as they
    // change.
    display.thirds[t] = tileset_decode(display.bitmap.get() + 0x800 * t, &kThirdLayout);
    if (!display.thirds[t]) {
      free_display();
      return 1;
    }
    display.thirds[t]->colortable = Machine->remapped_colortable;
    display.thirds[t]->total_colors = Machine->remapped_colortable ? 128 : 0;
  }
  return 0;
}

void spectrum_vh_stop() { free_display(); }

// Two passes over the same flags: the first refreshes the tiles of dirty cells, the second draws
// them and clears the flags. Clean cells are skipped and rely on the target bitmap keeping its
// pixels; full_refresh is for when it has not.
void spectrum_vh_draw(PixelBitmap* bitmap, int full_refresh) {
  if (!display.dirty) return;
  if (full_refresh) std::fill_n(display.dirty.get(), kCells, uint8_t(1));
  for (int cell = 0; cell < kCells; ++cell)
    if (display.dirty[cell])
      tileset_decode_one(display.thirds[cell >> 8], unsigned(cell & 0xff), display.bitmap.get() + 0x800 * (cell >> 8),
                         &kThirdLayout);
  // Cell 581 is third 2, i = 69: x = 8 * 5 = 40 and y = 128 + 8 * 2 = 144.
  for (int cell = 0; cell < kCells; ++cell) {
    if (!display.dirty[cell]) continue;
    const int third = cell >> 8, i = cell & 0xff;
    // The attribute is the colour code; its flash bit lies outside the 128 codes.
    drawgfx(bitmap, display.thirds[third], unsigned(i), display.attributes[cell] & 0x7f, 0, 0, 8 * (i & 31),
            64 * third + 8 * (i >> 5), nullptr, TRANSPARENCY_OPAQUE, 0);
    display.dirty[cell] = 0;
  }
}

// Points into the live buffer, so it dangles once video stops or starts again.
const uint8_t* spectrum_dirty_flags() { return display.dirty.get(); }
