// NES machine: driver tables, the iNES loader and identifier, the machine
// reset, the serial joypads and the small memory handlers.
//
// Region 0 is the 6502's memory: work RAM at 0x0000, the cartridge RAM window
// at 0x6000 (a trainer lands at 0x7000) and the PRG image from 0x10000 on.
// Region 1 holds the CHR image, region 2 the 8 KB pattern RAM.
//
// Joypads are read one button a read (A, B, select, start, up, down, left,
// right, then A again), each as 0x40 | bit; writing 1 then exactly 0 to the
// port restarts that pad's sequence.
#include "systems/nintendo/nes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/romload.h"
#include "cpu/m6502/m6502.h"
#include "input/inptport.h"
#include "sound/dac.h"
#include "sound/nes_psg.h"
#include "systems/nintendo/nes_mappers.h"
#include "systems/nintendo/nes_ppu.h"
#include "systems/nintendo/nes_video.h"
#include "video/tiles.h"

// Loads an iNES file into three newly allocated memory regions and defines the handlers and tables
// that let a 6502 core run it. nes_load_rom checks the header, picks the mapper row and fills the
// regions; nes_init_machine relies on the mapper number it leaves in the globals below. At run
// time the two memory maps route CPU accesses to RAM, to a bank or to a handler, and the write map
// also supplies the host pointers that the RAM and pad handlers use. make_setup and driver_nes tie
// the tables and functions together.
uint8_t nes_prg_banks = 0;
uint8_t nes_chr_banks = 0;
int nes_mapper = 0;
MemWriteFn nes_mapper_write = nullptr;
int nes_mirroring = NES_MIRROR_HORIZONTAL;
int nes_four_screen = 0;
int MMC1_extended = 0;

uint8_t* nes_work_ram = nullptr;
uint8_t* nes_battery_ram = nullptr;
uint8_t* nes_pad_port1 = nullptr;
uint8_t* nes_pad_port2 = nullptr;
int nes_pad1_bit = 0, nes_pad2_bit = 0;

namespace {

constexpr int HEADER = 16;
constexpr int TRAINER = 512;
constexpr int PRG_BANK = 0x4000;
constexpr int CHR_BANK = 0x2000;
// 0x10000 bytes below the PRG image plus 16 KB beyond its size. With one PRG bank the region is
// 0x18000 bytes, just enough for the copies at 0x10000 and 0x14000.
constexpr int REGION0_EXTRA = 0x14000;

// --- tile layouts ---

// 8 x 8, 2 planes: the pen's high bit from the tile's second 8 bytes, the low
// bit from the first 8; 16 bytes a tile. The loader sets the CHR set's count.
constexpr TileLayout nes_tile_layout(uint32_t total) {
  TileLayout l{};
  l.width = 8;
  l.height = 8;
  l.total = total;
  l.planes = 2;
  l.plane_offset[0] = 64;
  l.plane_offset[1] = 0;
  for (int i = 0; i < 8; ++i) {
    l.x_offset[i] = i;
    l.y_offset[i] = 8 * i;
  }
  l.char_increment = 128;
  return l;
}
// Not const, unlike nes_vram_layout: nes_load_rom sets its total from the CHR count, and has to do
// so before the tiles are decoded.
TileLayout nes_chr_layout = nes_tile_layout(512);

}  // namespace

constinit const TileLayout nes_vram_layout = nes_tile_layout(512);

namespace {

// Both sets start at colour entry 0 and have 8 colour codes of 4 pens, which makes up the 32
// entries of color_table_size.
constexpr TileDecodeEntry nes_gfx_decode[] = {
    {1, 0, &nes_chr_layout, 0, 8},
    {2, 0, &nes_vram_layout, 0, 8},
    {-1, 0, nullptr, 0, 0},
};

// --- load helpers ---

bool read_exact(OsdFile* f, void* into, int count) { return osd_fgetbytes(f, into, count) == count; }

void install_region(int n, uint8_t* base, int size) {
  Machine->region_base[n] = base;
  Machine->region_size[n] = size;
  Machine->region_type[n] = 0;
}

uint8_t* zeroed(size_t size) {
  uint8_t* p = region_allocate(size);
  if (p) std::memset(p, 0, size);
  return p;
}

// Releases the file, so f must not be used afterwards, and returns 1 so that the loader can leave
// in one statement. Regions are not touched: those already installed stay with Machine.
int load_failed(OsdFile* f, const std::string& name, const char* reason) {
  logerror("BAD section hit during LOAD ROM.\n");
  osd_frelease(f);
  image_problem_set(name, reason);
  return 1;
}

uint8_t apu_status = 0xff;

}  // namespace

int nes_load_rom() {
  const std::string& name = run_options.rom_names[0];
  const char* system = Machine->game->name;
  logerror("Beginning nes_load_rom\n");
  apu_status = 0xff;  // once a run: a reset keeps the alternation going
  if (name.empty()) {
    image_problem_set("", image_none_named(system));
    return 1;
  }
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
  if (!f) {
    logerror("osd_fopen failed in nes_load_rom.\n");
    return image_refused(system, name, "cannot be opened");
  }
  logerror("Finished osd_Fopen for ROM\n");

  uint8_t header[HEADER];
  // Four bytes are read first so that the mark is judged before the full length: a 10-byte text
  // file is refused as not iNES, not as a short header.
  if (!read_exact(f, header, 4)) return load_failed(f, name, "shorter than an iNES header");
  logerror("Cart is in NES format?\n");
  if (std::memcmp(header, "NES", 3) != 0) return load_failed(f, name, "not an iNES image (no \"NES\" mark)");
  if (!read_exact(f, header + 4, HEADER - 4)) return load_failed(f, name, "shorter than an iNES header");
  nes_prg_banks = header[4];
  nes_chr_banks = header[5];
  logerror("Cart file length is %d \n", nes_prg_banks * 16 + nes_chr_banks * 8);
  logerror("Read first ROM option BYTE.\n");
  nes_mapper = header[6] >> 4;
  logerror("Read second ROM option BYTE.\n");
  int byte7 = header[7];
  logerror("Checked for skanky headers.\n");
  for (int i = 0; i < 4; ++i) {
    logerror("%02x ", header[8 + i]);
    // One non-zero byte among 8-11 is enough to discard byte 7, and the mapper then keeps only its
    // low four bits. With byte 6 = 0x10 and byte 7 = 0x40, zeros here give mapper 0x41 = 65, and
    // text gives mapper 1.
    if (header[8 + i]) {
      logerror("(skank: %d)", i);
      byte7 = 0;
    }
  }
  logerror("\n");
  nes_mapper |= byte7 & 0xf0;

  // Images are untrusted: without PRG there is nothing to run, and a file
  // must hold all the banks its header declares.
  if (nes_prg_banks == 0) return load_failed(f, name, "the iNES header declares no PRG banks");

  const NesMapperRow* row = nes_mapper_find(nes_mapper);
  if (!row) {
    std::printf("Mapper %d is not yet supported, defaulting to no mapper.\n", nes_mapper);
    nes_mapper = 0;
    // Mapper 0 has to be in the table, since row is used below without another test.
    row = nes_mapper_find(0);
  }
  nes_mapper_write = row->write;

  nes_mirroring = (header[6] & 1) + 1;
  logerror(nes_mirroring == NES_MIRROR_HORIZONTAL ? "Horizontal mirroring\n" : "Vertical mirroring\n");
  if (header[6] & 2) logerror("-- Battery found\n");
  nes_four_screen = (header[6] & 8) ? 1 : 0;
  // Cartridge size in units of 512 KB, rounded down, and for mapper 1 alone: 32 PRG banks without
  // CHR give 512 / 512 = 1, while 16 PRG and 16 CHR banks give 384 / 512 = 0.
  MMC1_extended = nes_mapper == 1 ? (nes_prg_banks * 16 + nes_chr_banks * 8) / 512 : 0;

  // The old regions go only now, after the header has passed its checks; a refusal above leaves
  // them in place.
  region_free_all();
  const int prg_size = nes_prg_banks * PRG_BANK;
  const int chr_size = nes_chr_banks * CHR_BANK;
  uint8_t* main = zeroed(size_t(prg_size + REGION0_EXTRA));
  // The extra 8 KB gives a cartridge without CHR a zeroed region of 512 tiles to decode.
  uint8_t* vrom = zeroed(size_t(chr_size + CHR_BANK));
  uint8_t* vram = zeroed(CHR_BANK);
  if (!main || !vrom || !vram) {
    // None of the blocks is installed yet, so those that were allocated have to be released here.
    region_release(main);
    region_release(vrom);
    region_release(vram);
    std::printf("Memory allocation failed reading roms!\n");
    return load_failed(f, name, "no memory for the cartridge");
  }
  // The regions record the sizes they really have.
  install_region(0, main, prg_size + REGION0_EXTRA);
  install_region(1, vrom, chr_size + CHR_BANK);
  install_region(2, vram, CHR_BANK);
  // Region 0 is the CPU's memory from now on (the lifecycle points the
  // opcode image at it too); the module's block it replaces is gone.
  mem_current_base = main;

  // Trainer, PRG and CHR follow the header in that order, so the reads below must keep it.
  osd_fseek(f, HEADER, 0);
  if (header[6] & 4) {
    if (!read_exact(f, main + 0x7000, TRAINER)) return load_failed(f, name, "shorter than its trainer");
    logerror("-- Trainer found\n");
  }
  if (nes_prg_banks == 1) {
    if (!read_exact(f, main + 0x14000, PRG_BANK)) return load_failed(f, name, "shorter than the PRG its header declares");
    // The single bank fills both halves of a 32 KB image, at 0x10000 and 0x14000, so code that
    // takes the PRG as 32 KB finds it in either half.
    std::memcpy(main + NES_PRG_BASE, main + 0x14000, PRG_BANK);
  } else if (!read_exact(f, main + NES_PRG_BASE, prg_size)) {
    return load_failed(f, name, "shorter than the PRG its header declares");
  }
  logerror("**\n");
  logerror("Mapper: %d\n", nes_mapper);
  logerror("PRG chunks: %02x, size: %06x\n", nes_prg_banks, prg_size);
  if (nes_chr_banks) {
    if (!read_exact(f, vrom, chr_size)) return load_failed(f, name, "shorter than the CHR its header declares");
    if (nes_chr_banks > 32) std::printf("Too many CHR-ROM pages!");
    // A bank of 8 KB at 16 bytes a tile is 512 tiles, so 4 banks give 2048.
    nes_chr_layout.total = uint32_t(nes_chr_banks) * 512;
    if (nes_mapper == 2)
      std::printf("Warning: VROM has been found in VRAM-based mapper. Either the mapper is set wrong or the ROM "
                  "image is incorrect.\n");
  } else {
    nes_chr_layout.total = 512;
  }
  logerror("CHR chunks: %02x, size: %06x\n", nes_chr_banks, chr_size);
  logerror("**\n");
  osd_frelease(f);
  return 0;
}

int nes_id_rom(const char* file_name, const char* system_name) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  uint8_t mark[4] = {};
  const int got = osd_fgetbytes(f, mark, 4);
  osd_frelease(f);
  // Three matching bytes are enough, even in a file too short for a fourth. A file accepted here
  // can still be refused by nes_load_rom.
  return got >= 3 && std::memcmp(mark, "NES", 3) == 0 ? 1 : 0;
}

void nes_init_machine() {
  nes_ppu_reset();
  // Switch value 0, Scanline, gives 1; Experimental gives 0.
  nes_ppu.ppu_render_lines = inport_read(2) == 0 ? 1 : 0;
  nes_mapper_reset(nes_mapper);
  nes_pad1_bit = nes_pad2_bit = 0;
}

// The mask folds 0x0800-0x1fff onto the 2 KB of RAM: 0x0805, 0x1005 and 0x1805 all reach byte 5.
// nes_work_ram must have been set through the write map first.
int nes_ram_mirror_r(int offset) { return nes_work_ram[offset & 0x7ff]; }
void nes_ram_mirror_w(int offset, int data) { nes_work_ram[offset & 0x7ff] = uint8_t(data); }

void nes_battery_ram_w(int offset, int data) {
  nes_battery_ram[offset & 0x1fff] = uint8_t(data);
  // For these two mappers the byte is stored as RAM and then also passed on, with the offset
  // unmasked.
  if (nes_mapper == 34 || nes_mapper == 79) nes_mapper_battery_w(offset, data);
}

int nes_apu_status_r(int) {
  // After a load the reads give 0x00, 0xff, 0x00 and so on, so a loop that polls a bit for either
  // value ends within two reads.
  apu_status = uint8_t(~apu_status);
  return apu_status;
}

namespace {

int pad_read(int port, int& bit, uint8_t* port_byte) {
  const int v = inport_read(port);
  // The counter runs on past 7 and is masked here: the ninth read has bit = 8, and 8 & 7 = 0 is
  // the first button again.
  const uint8_t b = uint8_t((v >> (bit & 7)) & 1);
  if (port_byte) *port_byte = b;
  ++bit;
  return b | 0x40;
}

void pad_write(int& bit, uint8_t* port_byte, int data) {
  if (!port_byte) return;
  // The old byte is tested before the new one replaces it. After a 1, a write of 0 restarts the
  // sequence; a write of 2 does not, though its low bit is clear too.
  if ((*port_byte & 1) && data == 0) bit = 0;
  *port_byte = uint8_t(data);
}

}  // namespace

int nes_joypad1_r(int) { return pad_read(0, nes_pad1_bit, nes_pad_port1); }
int nes_joypad2_r(int) { return pad_read(1, nes_pad2_bit, nes_pad_port2); }
void nes_joypad_strobe_w(int, int data) { pad_write(nes_pad1_bit, nes_pad_port1, data); }
void nes_joypad2_w(int, int data) { pad_write(nes_pad2_bit, nes_pad_port2, data); }
void nes_dac_w(int, int data) { dac_level_write(0, data); }

// --- tables ---

namespace {

constexpr MemReadRange nes_readmem[] = {
    {0xe000, 0xffff, MAP_BANK4},
    {0xc000, 0xdfff, MAP_BANK3},
    {0x8000, 0x9fff, MAP_BANK1},
    {0xa000, 0xbfff, MAP_BANK2},
    {0x0000, 0x07ff, MAP_RAM},
    {0x2000, 0x3fff, nes_ppu_register_r},
    {0x6000, 0x7fff, MAP_RAM},
    {0x4016, 0x4016, nes_joypad1_r},
    {0x4017, 0x4017, nes_joypad2_r},
    {0x4015, 0x4015, nes_apu_status_r},
    {0x4100, 0x5fff, nes_expansion_area_r},
    {0x0800, 0x1fff, nes_ram_mirror_r},
    {},
};
// The fourth column names the pointer to be set to the row's memory, which the mirror, battery and
// pad handlers rely on. Writes from 0x8000 up go to the mapper and not into the PRG image. The
// rows for 0x4014 and 0x4011 lie within 0x4000-0x4015 and are listed ahead of it; keep them there.
constexpr MemWriteRange nes_writemem[] = {
    {0x0000, 0x07ff, MAP_RAM, &nes_work_ram},
    {0x2000, 0x3fff, nes_ppu_register_w},
    {0x8000, 0xffff, nes_mapper_dispatch_w},
    {0x4100, 0x5fff, nes_expansion_area_w},
    {0x6000, 0x7fff, nes_battery_ram_w, &nes_battery_ram},
    {0x4016, 0x4016, nes_joypad_strobe_w, &nes_pad_port1},
    {0x4017, 0x4017, nes_joypad2_w, &nes_pad_port2},
    {0x4014, 0x4014, nes_sprite_dma_w},
    {0x4011, 0x4011, nes_dac_w},
    {0x4000, 0x4015, nespsg_0_reg_write},
    {0x0800, 0x1fff, nes_ram_mirror_w},
    {},
};
static_assert(map_rows_valid(nes_readmem) && map_rows_valid(nes_writemem));

// The ports are read by position: the pad handlers take 0 and 1 and nes_init_machine takes 2, so a
// port added in front would shift them.
constexpr InputPort nes_ports[] = {
    port_start(),  // 0: joypad 1, in the order the serial port returns the buttons
    port_bit(0x01, 0, IPT_FIRE1),
    port_bit(0x02, 0, IPT_FIRE2),
    port_bit(0x04, 0, IPT_COIN_A),
    port_bit(0x08, 0, IPT_START_P1),
    port_bit(0x10, 0, IPT_STICK_UP),
    port_bit(0x20, 0, IPT_STICK_DOWN),
    port_bit(0x40, 0, IPT_STICK_LEFT),
    port_bit(0x80, 0, IPT_STICK_RIGHT),
    port_start(),  // 1: joypad 2
    port_bit(0x01, 0, IPT_FIRE1 | IPF_P2),
    port_bit(0x02, 0, IPT_FIRE2 | IPF_P2),
    port_bit(0x04, 0, IPT_COIN_B),
    port_bit(0x08, 0, IPT_START_P2),
    port_bit(0x10, 0, IPT_STICK_UP | IPF_P2),
    port_bit(0x20, 0, IPT_STICK_DOWN | IPF_P2),
    port_bit(0x40, 0, IPT_STICK_LEFT | IPF_P2),
    port_bit(0x80, 0, IPT_STICK_RIGHT | IPF_P2),
    port_start(),  // 2
    port_dip_name(0x01, 0x00, "Renderer"),
    port_dip_setting(0x00, "Scanline"),
    port_dip_setting(0x01, "Experimental"),
    port_start(),  // 3
    port_dip_name(0x01, 0x00, "Split-Screen Fix"),
    port_dip_setting(0x00, "Off"),
    port_dip_setting(0x01, "On"),
    port_end(),
};
static_assert(ports_valid(nes_ports));

// nes_load_rom frees these blocks and installs its own, sized from the header, under the same
// three numbers.
constexpr RomModule nes_roms[] = {
    rom_region(0x10000, 0),
    rom_region(0x20000, 0),
    rom_region(0x4000, 0),
    rom_end(),
};
static_assert(rom_list_valid(nes_roms));

// The clock is 16 times the CPU's 1789000.
constexpr NesPsgConfig nes_psg = {.count = 1, .clock = 28624000, .levels = {100}};
constexpr DacConfig nes_dac = {.count = 1, .levels = {100}};

constexpr MachineSetup make_setup() {
  MachineSetup s{};
  s.cpus[0] = CpuSlot{.type = CPU_N2A03,
                      .clock = 1789000,
                      .region = 0,
                      .read_map = nes_readmem,
                      .write_map = nes_writemem,
                      .frame_interrupt = nes_scanline_interrupt,
                      .frame_interrupts = NES_LINES};
  s.frame_rate = 60;
  s.vblank_duration = 0;
  s.slices_per_frame = 1;
  s.init_machine = nes_init_machine;
  s.bitmap_width = 256;
  s.bitmap_height = 240;
  s.visible_rect = {0, 255, 0, 239};
  s.gfx_decode = nes_gfx_decode;
  s.color_count = NES_COLOURS;
  s.color_table_size = 32;
  s.vh_build_palette = nes_vh_init_palette;
  s.vh_start = nes_vh_start;
  s.vh_stop = nes_vh_stop;
  s.vh_draw = nes_vh_draw;
  s.sounds[0] = SoundSlot{SOUND_NES, &nes_psg};
  s.sounds[1] = SoundSlot{SOUND_DAC, &nes_dac};
  return s;
}
constexpr MachineSetup nes_setup = make_setup();

constexpr const char* nes_extensions[] = {"nes", nullptr};

// One iNES image (the loader checks its header and parts).
constexpr ImageKind nes_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "iNES image"},
    {},
};
static_assert(image_kinds_valid(nes_images));

}  // namespace

// The extern declaration in nes.h gives this const object external linkage; without it the name
// would stay local to this file.
const SystemDriver driver_nes = {
    .source_path = "systems/nintendo/nes.cpp",
    .name = "nes",
    .description = "Nintendo Entertainment System/Famicom",
    .year = "1983",
    .manufacturer = "Nintendo",
    .setup = &nes_setup,
    .roms = nes_roms,
    .load_rom = nes_load_rom,
    .id_rom = nes_id_rom,
    .file_extensions = nes_extensions,
    .cartridge_slots = 1,
    .port_rows = nes_ports,
    .flags = SYSTEM_SOUND_IMPERFECT,
    .image_kinds = nes_images,
};
