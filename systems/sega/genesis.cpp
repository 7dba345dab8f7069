// Sega Megadrive/Genesis driver tables: the 68000 and Z80 memory maps, the
// pads and the "Country" setting, the machine and the driver.
//
// 68000: 0x000000-0x3FFFFF cartridge, 0xA00000 Z80 RAM, 0xA04000 YM2612,
// 0xA06000 Z80 bank latch, 0xA07F10 and 0xC00010 SN76496, 0xA10000 version
// and pads, 0xA11100 Z80 bus request, 0xA11200 Z80 reset, 0xC00000 video
// data, 0xC00004 video control and status, 0xC00008 H/V counter,
// 0xFF0000-0xFFFFFF work RAM.
// Z80: 0x0000-0x1FFF its RAM, 0x4000 YM2612, 0x6000 bank latch, 0x7F11
// SN76496, 0x8000-0xFFFF a 32 KB window at the latch's 68000 address.
#include "systems/sega/genesis.h"

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/memory.h"
#include "input/inptport.h"
#include "input/input.h"
#include "sound/sn76496.h"
#include "sound/sndintrf.h"
#include "sound/ym2612.h"
#include "systems/sega/genesis_vdp.h"

namespace {

// The rows for 0xD00000-0xD03FFF hand their pointer and size to these; no
// one reads them.
uint8_t* stray_base = nullptr;
int stray_size = 0;

constexpr MemReadRange genesis_readmem[] = {
    {0x000000, 0x3fffff, MAP_ROM},
    {0xa00000, 0xa01fff, soundram_r},
    {0xa04000, 0xa04003, genesis_ym2612_r},
    {0xa10000, 0xa1001f, genesis_io_r},
    {0xa11000, 0xa11203, genesis_z80_busreq_r},
    {0xa11204, 0xbfffff, MAP_NOTHING},
    {0xc00000, 0xc00003, genesis_vdp_data_port_r},
    {0xc00004, 0xc00007, genesis_vdp_status_r},
    {0xc00008, 0xc0000b, genesis_hv_counter_r},
    {0xc00010, 0xc00013, MAP_NOTHING},
    {0xc00014, 0xfeffff, MAP_NOTHING},
    {0xff0000, 0xffffff, MAP_BANK2},  // work RAM
    {},
};
constexpr MemWriteRange genesis_writemem[] = {
    {0x000000, 0x3fffff, MAP_ROM},
    {0xa00000, 0xa01fff, genesis_z80_ram_w},
    {0xa04000, 0xa04003, genesis_ym2612_w},
    {0xa06000, 0xa06003, genesis_z80_bank_w},
    {0xa07f10, 0xa07f13, genesis_psg_w},
    {0xa10000, 0xa1001f, genesis_io_w},
    {0xa11000, 0xa11203, genesis_z80_busreq_w},
    {0xa11204, 0xbfffff, MAP_NOTHING},
    {0xc00000, 0xc00003, genesis_vdp_data_port_w},
    {0xc00004, 0xc00007, genesis_vdp_control_port_w},
    {0xc00008, 0xc0000b, genesis_hv_counter_w},
    {0xc00010, 0xc00013, genesis_psg_w},
    {0xc00014, 0xcfffff, MAP_NOTHING},
    {0xd00000, 0xd03fff, genesis_stray_write_w, &stray_base, &stray_size},
    {0xff0000, 0xffffff, MAP_BANK2},
    {},
};
static_assert(map_rows_valid(genesis_readmem) && map_rows_valid(genesis_writemem));

constexpr MemReadRange genesis_z80_readmem[] = {
    {0x0000, 0x1fff, MAP_BANK1},  // sound RAM
    {0x4000, 0x4000, ym2612_0_read_a0},
    {0x4001, 0x4001, ym2612_0_read_a1},
    {0x4002, 0x4002, ym2612_0_read_a2},
    {0x7f11, 0x7f11, genesis_psg_r},
    {0x8000, 0xffff, genesis_z80_window_r},
    {},
};
constexpr MemWriteRange genesis_z80_writemem[] = {
    {0x0000, 0x1fff, MAP_BANK1},
    {0x4000, 0x4000, ym2612_0_write_a0},
    {0x4001, 0x4001, ym2612_0_write_a1},
    {0x4002, 0x4002, ym2612_0_write_a2},
    {0x4003, 0x4003, ym2612_0_write_a3},
    {0x6000, 0x6000, genesis_z80_bank_w},
    {0x7f11, 0x7f11, sn76496_0_port_write},
    {0x8000, 0xffff, genesis_z80_window_w},
    {},
};
static_assert(map_rows_valid(genesis_z80_readmem) && map_rows_valid(genesis_z80_writemem));

constexpr PortWriteRange genesis_z80_writeport[] = {
    {0x7f, 0x7f, sn76496_0_port_write},
    {},
};
static_assert(map_rows_valid(genesis_z80_writeport));

// --- pads and the country setting ---
// Bits read 1 while released.

constexpr uint16_t kReleased = 0xffff;
constexpr InputPort stick(uint16_t mask, uint32_t type) { return port_bit(mask, kReleased, type); }
constexpr InputPort button(uint16_t mask, uint32_t type, const char* name, uint16_t key) {
  return port_bit(mask, kReleased, type, name, key, KEYSEL_NONE);
}
// The bits no control drives.
constexpr InputPort filler(uint16_t mask) { return port_bit(mask, kReleased, IPT_OTHER | IPF_DISABLED); }

constexpr InputPort genesis_ports[] = {
    port_start(),  // 0: pad 1, select latch set
    stick(0x01, IPT_STICK_UP),
    stick(0x02, IPT_STICK_DOWN),
    stick(0x04, IPT_STICK_LEFT),
    stick(0x08, IPT_STICK_RIGHT),
    button(0x10, IPT_FIRE2, "Player 1 B", STDKEY_X),
    button(0x20, IPT_FIRE3, "Player 1 C", STDKEY_C),
    filler(0xffc0),
    port_start(),  // 1: pad 1, select latch clear
    button(0x10, IPT_FIRE1, "Player 1 A", STDKEY_Z),
    button(0x20, IPT_START_P1, "Player 1 Start", STDKEY_LSHIFT),
    filler(0xffcf),
    port_start(),  // 2: pad 2, select latch set
    stick(0x01, IPT_STICK_UP | IPF_P2),
    stick(0x02, IPT_STICK_DOWN | IPF_P2),
    stick(0x04, IPT_STICK_LEFT | IPF_P2),
    stick(0x08, IPT_STICK_RIGHT | IPF_P2),
    button(0x10, IPT_FIRE2 | IPF_P2, "Player 2 B", STDKEY_O),
    button(0x20, IPT_FIRE3 | IPF_P2, "Player 2 C", STDKEY_P),
    filler(0xffc0),
    port_start(),  // 3: pad 2, select latch clear
    button(0x10, IPT_FIRE1 | IPF_P2, "Player 2 A", STDKEY_I),
    button(0x20, IPT_START_P1 | IPF_P2, "Player 2 Start", STDKEY_U),
    filler(0xffcf),
    port_start(),  // 4: the version byte's country
    port_dip_name(0x03, 0x00, "Country"),
    port_dip_setting(0x00, "Auto"),
    port_dip_setting(0x01, "USA"),
    port_dip_setting(0x02, "Japan"),
    port_dip_setting(0x03, "Europe"),
    port_end(),
};
static_assert(ports_valid(genesis_ports));

constexpr Ym2612Config genesis_fm = {.count = 1, .clock = 7670442, .levels = {0x7fffffff, 0x7fffffff}};
constexpr Sn76496Config genesis_psg = {.count = 1, .clock = {5162798}, .levels = {0x1fe, 0x1fe}};

constexpr MachineSetup genesis_setup = {
    .cpus = {CpuSlot{.type            = CPU_68000,
                     .clock           = 7670442,
                     .region          = 0,
                     .read_map        = genesis_readmem,
                     .write_map       = genesis_writemem,
                     .frame_interrupt = genesis_frame_interrupt,
                     .frame_interrupts = 1},
             CpuSlot{.type            = CPU_Z80 | CPU_SOUND_ONLY,
                     .clock           = 3579540,
                     .region          = 1,
                     .read_map        = genesis_z80_readmem,
                     .write_map       = genesis_z80_writemem,
                     .port_write_map  = genesis_z80_writeport,
                     .frame_interrupt = genesis_z80_frame_interrupt,
                     .frame_interrupts = 1}},
    .frame_rate       = 60,
    .vblank_duration  = 2500,
    .slices_per_frame = 10,
    .init_machine     = genesis_init_machine,
    .bitmap_width     = 320,
    .bitmap_height    = 224,
    .visible_rect     = {0, 319, 0, 223},
    .color_count      = 64,
    .color_table_size = 32,
    .vh_build_palette = genesis_vh_init_palette,
    .video_flags      = VIDEO_MODIFIES_PALETTE,
    .vh_start         = genesis_vh_start,
    .vh_stop          = genesis_vh_stop,
    .vh_draw          = genesis_vh_draw,
    .sounds           = {SoundSlot{SOUND_YM2612, &genesis_fm}, SoundSlot{SOUND_SN76496, &genesis_psg}},
};

constexpr const char* genesis_extensions[] = {"smd", "bin", nullptr};

// One cartridge (plain, SMD or split) of up to 4 MB and an SMD header.
constexpr ImageKind genesis_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Genesis cartridge", .max_length = GENESIS_IMAGE_MAX},
    {},
};
static_assert(image_kinds_valid(genesis_images));

}  // namespace

const SystemDriver driver_genesis = {
    .source_path     = "systems/sega/genesis.cpp",
    .name            = "genesis",
    .description     = "Sega Megadrive/Genesis",
    .year            = "1988",
    .manufacturer    = "Sega",
    .setup           = &genesis_setup,
    .load_rom        = genesis_load_rom,
    .id_rom          = genesis_id_rom,
    .file_extensions = genesis_extensions,
    .cartridge_slots = 1,
    .port_rows       = genesis_ports,
    .image_kinds = genesis_images,
};
