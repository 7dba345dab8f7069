// The PC family's tables (drivers, machines, memory and port maps, ROM lists,
// switches), its lifecycle hooks and the three small register devices: the
// printer ports, the expansion-unit register and the Tandy's file at 0x378.
#include "systems/pc/pc.h"

#include <cstdarg>
#include <cstdio>

#include "core/driver.h"
#include "core/errorlog.h"
#include "core/interrupts.h"
#include "core/romload.h"
#include "core/timer.h"
#include "input/inptport.h"
#include "sound/sn76496.h"
#include "sound/ym3812.h"
#include "systems/pc/pc_board.h"
#include "systems/pc/pc_fdc.h"
#include "systems/pc/pc_hdc.h"
#include "systems/pc/pc_serial.h"
#include "systems/pc/pc_speaker.h"
#include "systems/pc/pc_tiles.h"
#include "systems/pc/pc_video.h"
#include "ui/ui.h"
#include "video/generic.h"

// Builds the tables for three PC models at compile time and supplies the hooks the emulator core
// calls at run time. One port table and one switch builder are filtered by model, make_setup joins
// the results with the memory maps, and pc_model wraps each setup in a driver. The init hooks then
// open the disk images and choose a blink routine, pc_frame_callback calls it as frames pass, and
// pc_stop_machine closes the images. The shared pc_machine holds that hook, the frame counter and
// the bytes behind the printer, expansion and Tandy ports.
PcMachine pc_machine;

namespace {

// --- memory maps ---

constexpr MemReadRange mda_reads[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_NOTHING},
    {.start = 0xb0000, .end = 0xbffff, .handler = MAP_RAM},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xcffff, .handler = MAP_ROM},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_NOTHING},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
// Reads of B0000-BFFFF go straight to memory, while writes there pass through pc_mda_vram_w. The
// same row names videoram and videoram_size as the places for the address and size of that memory.
constexpr MemWriteRange mda_writes[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_NOTHING},
    {.start = 0xb0000, .end = 0xbffff, .handler = pc_mda_vram_w, .base_out = &videoram, .size_out = &videoram_size},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xcffff, .handler = MAP_ROM},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_NOTHING},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
// Checked while compiling, so a table that map_rows_valid rejects stops the build. The empty last
// row ends each list.
static_assert(map_rows_valid(mda_reads) && map_rows_valid(mda_writes));

// Display memory is only the 32 KB at B8000-BFFFF here; the half below it, which is RAM in the MDA
// map, is mapped to nothing.
constexpr MemReadRange cga_reads[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_NOTHING},
    {.start = 0xb0000, .end = 0xb7fff, .handler = MAP_NOTHING},
    {.start = 0xb8000, .end = 0xbffff, .handler = MAP_RAM},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xcffff, .handler = MAP_ROM},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_NOTHING},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
constexpr MemWriteRange cga_writes[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_NOTHING},
    {.start = 0xb0000, .end = 0xb7fff, .handler = MAP_NOTHING},
    {.start = 0xb8000, .end = 0xbffff, .handler = pc_cga_vram_w, .base_out = &videoram, .size_out = &videoram_size},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xcffff, .handler = MAP_ROM},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_RAM},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(cga_reads) && map_rows_valid(cga_writes));

// Reads of display memory need a handler here too, not just writes. A0000-AFFFF is RAM, which
// gives 704 KB without a gap from address 0, and the ROM window at C8000 is cut to the 8 KB that
// t1t_roms loads there.
constexpr MemReadRange t1t_reads[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_RAM},
    {.start = 0xb0000, .end = 0xb7fff, .handler = MAP_NOTHING},
    {.start = 0xb8000, .end = 0xbffff, .handler = pc_t1t_vram_r},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xc9fff, .handler = MAP_ROM},
    {.start = 0xca000, .end = 0xcffff, .handler = MAP_NOTHING},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_NOTHING},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
// Unlike the other two write maps, no row fills in videoram or its size, so code for this model
// cannot rely on this table to set them.
constexpr MemWriteRange t1t_writes[] = {
    {.start = 0x00000, .end = 0x7ffff, .handler = MAP_RAM},
    {.start = 0x80000, .end = 0x9ffff, .handler = MAP_RAM},
    {.start = 0xa0000, .end = 0xaffff, .handler = MAP_RAM},
    {.start = 0xb0000, .end = 0xb7fff, .handler = MAP_NOTHING},
    {.start = 0xb8000, .end = 0xbffff, .handler = pc_t1t_vram_w},
    {.start = 0xc0000, .end = 0xc7fff, .handler = MAP_NOTHING},
    {.start = 0xc8000, .end = 0xc9fff, .handler = MAP_ROM},
    {.start = 0xca000, .end = 0xcffff, .handler = MAP_NOTHING},
    {.start = 0xd0000, .end = 0xeffff, .handler = MAP_NOTHING},
    {.start = 0xf0000, .end = 0xfffff, .handler = MAP_ROM},
    {},
};
static_assert(map_rows_valid(t1t_reads) && map_rows_valid(t1t_writes));

// --- port maps: the first row that covers a port wins ---

// Which models have a row.
enum : uint8_t { MDA = 1, CGA = 2, T1T = 4, XT = MDA | CGA, ALL = MDA | CGA | T1T };

// Overlaps are settled by position: 0x3bc-0x3bd must stay above the MDA's 0x3b0-0x3bf, or the
// adapter would take the first printer's ports. The two rows at 0x378 cannot clash, because no
// model is in both of their masks.
struct PortRow {
  // Both ends belong to the row, so a single port has start equal to end.
  int start, end;
  PortReadFn read;
  PortWriteFn write;
  uint8_t models;
  bool write_only = false;  // read: nullptr (told by this flag, usable in constant expressions)
};

// clang-format off
constexpr PortRow io_rows[] = {
    {.start = 0x000, .end = 0x00f, .read = pc_dma8237_r,         .write = pc_dma8237_w,           .models = ALL},
    {.start = 0x020, .end = 0x021, .read = pc_pic8259_r,         .write = pc_pic8259_w,           .models = ALL},
    {.start = 0x040, .end = 0x043, .read = pc_pit8253_r,         .write = pc_pit8253_w,           .models = ALL},
    {.start = 0x060, .end = 0x063, .read = pc_ppi8255_r,         .write = pc_ppi8255_w,           .models = ALL},
    {.start = 0x080, .end = 0x087, .read = pc_dma_page_r,        .write = pc_dma_page_w,          .models = ALL},
    {.start = 0x0c0, .end = 0x0c0, .read = nullptr,              .write = sn76496_0_port_write,   .models = T1T, .write_only = true},
    {.start = 0x200, .end = 0x207, .read = pc_game_port_r,       .write = pc_game_port_w,         .models = ALL},
    {.start = 0x213, .end = 0x213, .read = EXP_unit_r,           .write = EXP_unit_w,             .models = ALL},
    {.start = 0x278, .end = 0x27b, .read = pc_lpt_278_r,         .write = pc_lpt_278_w,           .models = XT},
    {.start = 0x378, .end = 0x37b, .read = pc_lpt_378_r,         .write = pc_lpt_378_w,           .models = XT},
    {.start = 0x378, .end = 0x37f, .read = T1T_p37x_r,           .write = T1T_p37x_w,             .models = T1T},
    {.start = 0x388, .end = 0x388, .read = ym3812_0_status_read, .write = ym3812_0_control_write, .models = ALL},
    {.start = 0x389, .end = 0x389, .read = nullptr,              .write = ym3812_0_data_write,    .models = ALL, .write_only = true},
    {.start = 0x3bc, .end = 0x3bd, .read = pc_lpt_3bc_r,         .write = pc_lpt_3bc_w,           .models = ALL},
    {.start = 0x3f8, .end = 0x3ff, .read = pc_com_3f8_r,         .write = pc_com_3f8_w,           .models = ALL},
    {.start = 0x2f8, .end = 0x2ff, .read = pc_com_2f8_r,         .write = pc_com_2f8_w,           .models = ALL},
    {.start = 0x3e8, .end = 0x3ef, .read = pc_com_3e8_r,         .write = pc_com_3e8_w,           .models = XT},
    {.start = 0x2e8, .end = 0x2ef, .read = pc_com_2e8_r,         .write = pc_com_2e8_w,           .models = XT},
    {.start = 0x3f0, .end = 0x3f7, .read = pc_fdc_port_r,        .write = pc_fdc_port_w,          .models = ALL},
    {.start = 0x320, .end = 0x323, .read = pc_hdc_320_r,         .write = pc_hdc_320_w,           .models = ALL},
    {.start = 0x324, .end = 0x327, .read = pc_hdc_324_r,         .write = pc_hdc_324_w,           .models = ALL},
    {.start = 0x3b0, .end = 0x3bf, .read = pc_mda_port_r,        .write = pc_mda_port_w,          .models = MDA},
    {.start = 0x3d0, .end = 0x3df, .read = pc_cga_port_r,        .write = pc_cga_port_w,          .models = CGA},
    {.start = 0x3d0, .end = 0x3df, .read = pc_t1t_port_r,        .write = pc_t1t_port_w,          .models = T1T},
};
// clang-format on

template <uint8_t M>
constexpr size_t rows_of(bool reads) {
  // Has to skip the same rows as the PortTables constructor, since it sizes the arrays filled
  // there. The MDA gets 20 write rows but 19 read rows, as 0x389 is write-only; the Tandy gets 18
  // and 16.
  size_t n = 0;
  for (const PortRow& r : io_rows) n += (r.models & M) && !(reads && r.write_only);
  return n;
}

// A model's read and write rows, in the table's order, each list with its end row.
template <uint8_t M>
struct PortTables {
  // The constructor does not assign the extra element, which keeps its empty value and so ends the
  // list.
  PortReadRange reads[rows_of<M>(true) + 1] = {};
  PortWriteRange writes[rows_of<M>(false) + 1] = {};
  constexpr PortTables() {
    // Two counters are needed because a write-only row advances just nw; after it, the same port
    // sits at different indexes in the two lists.
    size_t nr = 0, nw = 0;
    for (const PortRow& r : io_rows) {
      if (!(r.models & M)) continue;
      if (!r.write_only) reads[nr++] = {.start = r.start, .end = r.end, .handler = r.read};
      writes[nw++] = {.start = r.start, .end = r.end, .handler = r.write};
    }
  }
};

// The machine setups keep pointers into these arrays, so they must be objects that live as long as
// the program, not temporaries.
constexpr PortTables<MDA> mda_ports;
constexpr PortTables<CGA> cga_ports;
constexpr PortTables<T1T> t1t_ports;
static_assert(map_rows_valid(mda_ports.reads) && map_rows_valid(mda_ports.writes));
static_assert(map_rows_valid(cga_ports.reads) && map_rows_valid(cga_ports.writes));
static_assert(map_rows_valid(t1t_ports.reads) && map_rows_valid(t1t_ports.writes));

// --- ROMs: region 0 the address space, region 1 the character generator ---

constexpr RomModule mda_roms[] = {
    rom_region(0x100000, 0),
    rom_load("wdbios.rom", 0xc8000, 0x2000, 0x8e9e2bd4),
    rom_load("pcxt.rom",   0xfe000, 0x2000, 0x031aafad),
    rom_region(0x1100, 1),
    rom_load("mda.chr",    0x00000, 0x1000, 0xac1686f3),
    rom_end(),
};
// The program ROMs are those of the MDA list; only the character generator differs. pcxt.rom ends
// at the top of the address space, 0xfe000 + 0x2000 = 0x100000, and so covers FFFF0, where an 8086
// starts after a reset.
constexpr RomModule cga_roms[] = {
    rom_region(0x100000, 0),
    rom_load("wdbios.rom", 0xc8000, 0x2000, 0x8e9e2bd4),
    rom_load("pcxt.rom",   0xfe000, 0x2000, 0x031aafad),
    rom_region(0x1100, 1),
    rom_load("cga.chr",    0x00000, 0x1000, 0x42009069),
    rom_end(),
};
// One 64 KB system ROM fills F0000-FFFFF in place of the 8 KB one. The character file is the
// CGA's, and its region of 0x1100 bytes leaves 0x100 bytes after it.
constexpr RomModule t1t_roms[] = {
    rom_region(0x100000, 0),
    rom_load("wdbios.rom",  0xc8000, 0x2000,  0x8e9e2bd4),
    rom_load("tandy1t.rom", 0xf0000, 0x10000, 0xd37a1d5f),
    rom_region(0x1100, 1),
    rom_load("cga.chr",     0x00000, 0x1000,  0x42009069),
    rom_end(),
};
static_assert(rom_list_valid(mda_roms) && rom_list_valid(cga_roms) && rom_list_valid(t1t_roms));

// Floppy images for the drives, hard disk images for the fixed disk controller.
constexpr const char* pc_extensions[] = {"dsk", "img", nullptr};

// --- switches ---

constexpr InputPort filler(uint16_t mask, uint16_t def) { return port_bit(mask, def, IPT_OTHER | IPF_DISABLED); }
// Makes only the heading row of a switch; the rows with its choices must follow directly. Despite
// the name, the mask may span several bits, as 0xc0 does for the four drive counts.
constexpr InputPort yes_no_name(uint16_t bit, uint16_t def, const char* name) {
  return {.mask = bit, .default_value = def, .type = IPT_DIP_NAME | IPF_LATCH, .name = name,
          .key = KEYSEL_NONE, .joy = KEYSEL_NONE};
}

struct Model {
  // With both flags false the model is the CGA.
  bool mda;
  bool tandy;
};

template <size_t N>
struct Ports {
  InputPort rows[N] = {};
  size_t n = 0;
  // Returns the object so that calls can be chained. Going past the array during constant
  // evaluation is a compile error, not a silent overrun.
  constexpr Ports& add(const InputPort& p) {
    rows[n++] = p;
    return *this;
  }
  // no_first changes only the order in which the two choices are listed; the values stay 0 for no
  // and bit for yes.
  constexpr Ports& yes_no(uint16_t bit, uint16_t def, const char* name, bool no_first = true) {
    add(yes_no_name(bit, def, name));
    if (no_first) return add(port_dip_setting(0, "no")).add(port_dip_setting(bit, "yes"));
    return add(port_dip_setting(bit, "yes")).add(port_dip_setting(0, "no"));
  }
};

// An upper bound for one model's list: the longest, the CGA's, takes 69 rows. The spare ones are
// cut off by exact.
constexpr size_t port_rows = 80;

// The order of the port_start calls fixes the port numbers used at run time: lpt_enabled reads
// port 2 and expects the device enables there. In each port the masks add up to 0xff, so a switch
// left out for one model needs fillers for the same bits.
constexpr Ports<port_rows> switches(Model m) {
  Ports<port_rows> p;
  // Port 0: the vertical blank.
  p.add(port_start());
  // The blank flag is bit 7 on the MDA and bit 3 on the others, where the bits on either side take
  // a filler each, 0xf0 and 0x07.
  if (m.mda) {
    p.add(port_bit(0x80, 0x80, IPT_VBLANK)).add(filler(0x7f, 0x7f));
  } else {
    p.add(port_bit(0x08, 0x08, IPT_VBLANK)).add(filler(0xf0, 0xf0)).add(filler(0x07, 0x07));
  }
  // Port 1: switch block SW1.
  p.add(port_start());
  // The top two bits hold the number of drives less one, so the default 0x40 means two.
  p.add(yes_no_name(0xc0, 0x40, "Number of floppy drives"));
  p.add(port_dip_setting(0x00, "1")).add(port_dip_setting(0x40, "2"));
  p.add(port_dip_setting(0x80, "3")).add(port_dip_setting(0xc0, "4"));
  // The default follows the model's own adapter: 0x30 for monochrome, 0x20 for colour in 80
  // columns.
  p.add(yes_no_name(0x30, m.mda ? 0x30 : 0x20, "Graphics adapter"));
  p.add(port_dip_setting(0x00, "EGA/VGA")).add(port_dip_setting(0x10, "Color 40x25"));
  p.add(port_dip_setting(0x20, "Color 80x25")).add(port_dip_setting(0x30, "Monochrome"));
  p.add(yes_no_name(0x0c, 0x0c, "RAM banks"));
  // Only the wording of the labels differs between the branches; the values are the same.
  if (m.mda) {
    p.add(port_dip_setting(0x00, "1 - 16/ 64/256K")).add(port_dip_setting(0x04, "2 - 32/128/512K"));
    p.add(port_dip_setting(0x08, "3 - 48/192/576K")).add(port_dip_setting(0x0c, "4 - 64/256/640K"));
  } else {
    p.add(port_dip_setting(0x00, "1 - 16  64 256K")).add(port_dip_setting(0x04, "2 - 32 128 512K"));
    p.add(port_dip_setting(0x08, "3 - 48 192 576K")).add(port_dip_setting(0x0c, "4 - 64 256 640K"));
  }
  p.yes_no(0x02, 0x00, "80387 installed");
  p.yes_no(0x01, 0x01, m.mda ? "Any floppy drive installed" : "Floppy installed");
  // Port 2: device enables.
  p.add(port_start());
  p.yes_no(0x80, 0x80, "COM1: enable").yes_no(0x40, 0x40, "COM2: enable");
  // The Tandy's port table has no rows for COM3 and COM4, so their bits are fixed at 0 instead of
  // being offered.
  if (m.tandy) {
    p.add(filler(0x30, 0x00));
  } else {
    p.yes_no(0x20, 0x00, "COM3: enable").yes_no(0x10, 0x00, "COM4: enable");
  }
  // LPT1, LPT2 and LPT3 take bits 3, 2 and 1. lpt_enabled finds a printer's bit by shifting right,
  // so the three must stay adjacent and in falling order.
  p.yes_no(0x08, 0x08, "LPT1: enable");
  if (m.tandy) {
    p.add(filler(0x06, 0x00));
  } else {
    p.yes_no(0x04, 0x00, "LPT2: enable").yes_no(0x02, 0x00, "LPT3: enable");
  }
  p.yes_no(0x01, 0x00, "Game port enable");
  // Port 3: mouse, hard-disk controllers, odd scanlines.
  p.add(port_start());
  // One bit for each serial port, not a number, with 0 for no mouse.
  p.add(yes_no_name(0xf0, 0x80, "Serial mouse"));
  p.add(port_dip_setting(0x80, "COM1")).add(port_dip_setting(0x40, "COM2"));
  p.add(port_dip_setting(0x20, "COM3")).add(port_dip_setting(0x10, "COM4")).add(port_dip_setting(0x00, "none"));
  p.yes_no(0x08, 0x08, "HDC1 (C800:0 port 320-323)", false);
  p.yes_no(0x04, 0x04, "HDC2 (CA00:0 port 324-327)", false);
  p.add(filler(0x02, 0x02));
  // The last bit is a choice only on the colour models; the MDA holds it at 1.
  if (m.mda)
    p.add(filler(0x01, 0x01));
  else
    p.yes_no(0x01, 0x01, "Fill odd scanlines");
  // Ends the whole list, not just port 3, and is counted in n, so exact copies it as the last row.
  p.add(port_end());
  return p;
}

template <size_t N>
struct ExactPorts {
  InputPort rows[N] = {};
};
template <size_t N>
constexpr ExactPorts<N> exact(const Ports<port_rows>& p) {
  ExactPorts<N> e;
  // N has to equal p.n: a smaller value would lose the end row, a larger one would add empty rows
  // after it.
  for (size_t i = 0; i < N; ++i) e.rows[i] = p.rows[i];
  return e;
}

constexpr Model mda_model = {.mda = true, .tandy = false};
constexpr Model cga_model = {.mda = false, .tandy = false};
constexpr Model t1t_model = {.mda = false, .tandy = true};
// The builder runs twice, once for the row count, which is needed as a template argument, and once
// for the rows themselves. The 80 rows shrink to 66 here, 69 for the CGA and 59 for the Tandy.
constexpr auto mda_switches = exact<switches(mda_model).n>(switches(mda_model));
constexpr auto cga_switches = exact<switches(cga_model).n>(switches(cga_model));
constexpr auto t1t_switches = exact<switches(t1t_model).n>(switches(t1t_model));
static_assert(ports_valid(mda_switches.rows) && ports_valid(cga_switches.rows) && ports_valid(t1t_switches.rows));

// --- machines ---

constexpr uint32_t address_mask = 0xfffff;

constexpr Ym3812Config ym3812 = {.count = 1, .clock = 3579545, .levels = {255}, .irq_handler = {pc_ym3812_irq}};
constexpr Sn76496Config sn76496 = {.count = 1, .clock = {2386360}, .levels = {255}};

// Holds what may differ between models. The pointers are copied into the MachineSetup as they are,
// so the tables behind them must outlive it.
struct SetupParts {
  const MemReadRange* reads;
  const MemWriteRange* writes;
  const PortReadRange* port_reads;
  const PortWriteRange* port_writes;
  void (*init)();
  int width, height, colour_table;
  const TileDecodeEntry* gfx_decode;
  void (*palette)(uint8_t*, uint16_t*, const uint8_t*);
  int video_flags;
  int (*vh_start)();
  void (*vh_stop)();
  void (*vh_draw)(PixelBitmap*, int);
  bool tandy_sound;
};

// What is written out here and not taken from p is common to the models, such as the CPU and one
// pc_frame_callback a frame at 60 frames a second. The visible rectangle includes its limits,
// hence the - 1: a width of 720 gives columns 0 to 719.
constexpr MachineSetup make_setup(const SetupParts& p) {
  MachineSetup m = {
      .cpus = {{
          .type = CPU_I86,
          .clock = PC_CPU_CLOCK,
          .region = 0,
          .read_map = p.reads,
          .write_map = p.writes,
          .port_read_map = p.port_reads,
          .port_write_map = p.port_writes,
          .frame_interrupt = pc_frame_callback,
          .frame_interrupts = 1,
          .reset_arg = &address_mask,
      }},
      .frame_rate = 60,
      .vblank_duration = 2500,
      .slices_per_frame = 0,
      .init_machine = p.init,
      .stop_machine = pc_stop_machine,
      .bitmap_width = p.width,
      .bitmap_height = p.height,
      .visible_rect = {0, p.width - 1, 0, p.height - 1},
      .gfx_decode = p.gfx_decode,
      .color_count = 17,
      .color_table_size = p.colour_table,
      .vh_build_palette = p.palette,
      .video_flags = p.video_flags,
      .vh_start = p.vh_start,
      .vh_stop = p.vh_stop,
      .vh_draw = p.vh_draw,
  };
  // The sound slots are filled after the initialiser because their number depends on the model.
  // The speaker has slot 0 in either case.
  m.sounds[0] = {.kind = SOUND_CUSTOM, .config = &pc_speaker_sound};
  // The SN76496 takes slot 1 and moves the YM3812 to slot 2. On the other models the YM3812 is in
  // slot 1, so its slot must not be taken as fixed.
  if (p.tandy_sound) {
    m.sounds[1] = {.kind = SOUND_SN76496, .config = &sn76496};
    m.sounds[2] = {.kind = SOUND_YM3812, .config = &ym3812};
  } else {
    m.sounds[1] = {.kind = SOUND_YM3812, .config = &ym3812};
  }
  return m;
}

// clang-format off
constexpr MachineSetup mda_machine = make_setup({
    .reads = mda_reads, .writes = mda_writes, .port_reads = mda_ports.reads, .port_writes = mda_ports.writes,
    .init = pc_mda_init_machine, .width = 720, .height = 350, .colour_table = 514, .gfx_decode = pc_mda_gfx_decode,
    .palette = pc_mda_build_palette, .video_flags = VIDEO_TRACKS_DIRTY,
    .vh_start = pc_mda_vh_start, .vh_stop = pc_mda_vh_stop, .vh_draw = pc_mda_vh_draw, .tandy_sound = false});
// The colour setups add VIDEO_MODIFIES_PALETTE, which the MDA setup leaves out.
constexpr MachineSetup cga_machine = make_setup({
    .reads = cga_reads, .writes = cga_writes, .port_reads = cga_ports.reads, .port_writes = cga_ports.writes,
    .init = pc_cga_init_machine, .width = 640, .height = 400, .colour_table = 530, .gfx_decode = pc_cga_gfx_decode,
    .palette = pc_cga_build_palette, .video_flags = VIDEO_TRACKS_DIRTY | VIDEO_MODIFIES_PALETTE,
    .vh_start = pc_cga_vh_start, .vh_stop = pc_cga_vh_stop, .vh_draw = pc_cga_vh_draw, .tandy_sound = false});
// tandy_sound goes with the 0x0c0 row, which only the T1T port table includes: without the chip,
// writes to that port would have no sound device behind them.
constexpr MachineSetup t1t_machine = make_setup({
    .reads = t1t_reads, .writes = t1t_writes, .port_reads = t1t_ports.reads, .port_writes = t1t_ports.writes,
    .init = pc_t1t_init_machine, .width = 640, .height = 400, .colour_table = 546, .gfx_decode = pc_t1t_gfx_decode,
    .palette = pc_t1t_build_palette, .video_flags = VIDEO_TRACKS_DIRTY | VIDEO_MODIFIES_PALETTE,
    .vh_start = pc_t1t_vh_start, .vh_stop = pc_t1t_vh_stop, .vh_draw = pc_t1t_vh_draw, .tandy_sound = true});
// clang-format on

}  // namespace

// --- drivers ---

const SystemDriver driver_pc = {
    .source_path = "systems/pc/pc.cpp",
    .name = "pc",
    .description = "IBM PC/XT - parent driver",
    .year = "198?",
    .manufacturer = "IBM",
    .setup = &mda_machine,
    .file_extensions = pc_extensions,
    .cartridge_slots = 1,
    .floppy_drives = 4,
    .hard_disks = 0,
    .cassettes = 1,
    .flags = SYSTEM_IS_COMPUTER,
};

namespace {

// Floppies in the four drives and hard disks of 512-byte sectors on the two
// controllers, both opened for writing; a model also finds them in the
// folder of its parent, "pc".
constexpr ImageKind pc_images[] = {
    {.list = IMAGE_LIST_FLOPPY, .count = PC_FLOPPIES, .what = "PC floppy", .update = true, .write = true,
     .parent_folder = true, .head = PC_BOOT_FIELDS, .check = pc_floppy_problem},
    {.list = IMAGE_LIST_HARD_DISK, .count = PC_HARD_DISKS, .what = "PC hard disk", .update = true, .write = true,
     .parent_folder = true, .multiple = 512},
    {},
};
// The empty last row is the end mark here as well.
static_assert(image_kinds_valid(pc_images));

// Fills in what the playable models share. Unlike driver_pc they have ROMs, switches, image kinds,
// two hard disks and no cassette; cloneof makes driver_pc the parent.
constexpr SystemDriver pc_model(const char* name, const char* description, const char* year, const char* maker,
                                const MachineSetup* setup, const RomModule* roms, void (*decode)(),
                                const InputPort* ports, int flags) {
  return {
      .source_path = "systems/pc/pc.cpp",
      .cloneof = &driver_pc,
      .name = name,
      .description = description,
      .year = year,
      .manufacturer = maker,
      .setup = setup,
      .roms = roms,
      .load_rom = pc_rom_load,
      .id_rom = pc_rom_id,
      .file_extensions = pc_extensions,
      .cartridge_slots = 1,
      .floppy_drives = 4,
      .hard_disks = 2,
      .cassettes = 0,
      .rom_decode = decode,
      .port_rows = ports,
      .flags = flags,
      .image_kinds = pc_images,
  };
}

}  // namespace

// driver_pc points to the same mda_machine, so a change to that setup reaches both drivers.
const SystemDriver driver_pcmda = pc_model("pcmda", "IBM PC/XT - MDA", "198?", "IBM", &mda_machine, mda_roms,
                                           pc_mda_decode_roms, mda_switches.rows, SYSTEM_IS_COMPUTER);
const SystemDriver driver_pccga = pc_model("pccga", "IBM PC/XT - CGA", "198?", "IBM", &cga_machine, cga_roms,
                                           pc_cga_decode_roms, cga_switches.rows, SYSTEM_IS_COMPUTER);
// Uses the CGA's decode routine, as it loads the same cga.chr.
const SystemDriver driver_tandy1t =
    pc_model("tandy1t", "Tandy 1000TX", "1987", "Tandy", &t1t_machine, t1t_roms, pc_cga_decode_roms,
             t1t_switches.rows, SYSTEM_IS_COMPUTER | SYSTEM_COLORS_IMPERFECT);

// --- lifecycle ---

int pc_rom_load() { return 0; }
// The arguments are ignored: the result is 0 whatever file is named.
int pc_rom_id(const char*, const char*) { return 0; }

// Needs the font region to exist already, because it writes 256 bytes into it from
// PC_BYTE_PATTERNS on. Entry n holds the value n, so a byte used as an index finds a pattern equal
// to its own bits: entry 0xa5 is 10100101.
void pc_mda_decode_roms() {
  uint8_t* patterns = Machine->region_base[PC_FONT_REGION] + PC_BYTE_PATTERNS;
  for (int n = 0; n < 256; ++n) patterns[n] = uint8_t(n);
}
// The table does not depend on the adapter, so the colour models share the MDA's routine.
void pc_cga_decode_roms() { pc_mda_decode_roms(); }

// Sets the hook that pc_frame_callback calls later. The ninth-column step is needed for this
// adapter alone; the other init methods just open the images and set their own hook.
void pc_mda_init_machine() {
  pc_disk_image_open();
  pc_mda_clear_ninth_column();
  pc_machine.blink = pc_mda_blink;
}
void pc_cga_init_machine() {
  pc_disk_image_open();
  pc_machine.blink = pc_cga_blink;
}
void pc_t1t_init_machine() {
  pc_disk_image_open();
  pc_machine.blink = pc_t1t_blink;
}

// Counterpart of the pc_disk_image_open call in each init method. The blink hook stays set.
void pc_stop_machine() { pc_disk_image_close(); }

// Puts counters and device state back to their starting values. Of pc_machine only the frame
// counter is cleared: the blink hook chosen by the init methods stays, as do the printer,
// expansion and Tandy registers.
void pc_run_start() {
  pc_machine.frame_counter = 0;
  // Assigning a fresh object resets its fields to their defaults, including ones added later. The
  // speaker below has just two named fields cleared, so a new one there needs its own assignment
  // if it must restart.
  pc_board = PcBoard{};
  pc_serial = PcSerial{};
  pc_speaker.mode = 0, pc_speaker.step = 0;
  pc_video.blink_phase = 0;
  pc_video.fill_seen = -1;
}

int pc_frame_callback() {
  // Raised before the test, so the first frame after pc_run_start is number 1.
  const uint32_t n = ++pc_machine.frame_counter;
  // True on one frame in 16, when bit 4 of the count alternates: frame 15 passes 0, frame 31
  // passes 16, frame 47 passes 0. Each phase thus lasts 16 frames, about 0.27 s at 60 a second.
  if ((n & 15) == 15 && pc_machine.blink) pc_machine.blink(int(n & 16));
  // The keyboard is not scanned while either menu is open, so keys meant for the menu are not
  // picked up here as well.
  if (!ui_osd_is_open() && !ui_setup_is_open()) KB_scancode();
  return intgen_none();
}

// The chip's setup needs a handler, but no interrupt is passed on from it; a guest can still poll
// the status at 0x388.
void pc_ym3812_irq(int) {}

// Returns before any formatting when there is no log, which keeps the calls in the port handlers
// cheap. No newline is added, so the caller's format must end with its own.
void pc_trace(const char* tag, const char* fmt, ...) {
  if (!errorlog) return;
  logerror("%11.6f: %-24s", timer_now(), tag);
  va_list args;
  va_start(args, fmt);
  vlogerror(fmt, args);
  va_end(args);
}

// --- printer ports, the expansion unit, the Tandy's register file ---

namespace {

// Printer 0 is at 0x3bc, 1 at 0x378 and 2 at 0x278. The switches are asked on each access and
// nothing is cached.
bool lpt_enabled(int n) { return inport_read(2) & (PC_ENABLE_LPT1 >> n); }

// A disabled printer answers 0xff at each offset, the usual reading of a port with nothing behind
// it. An enabled one does so only beyond offset 2.
int lpt_r(int n, int offset) {
  if (!lpt_enabled(n)) return 0xff;
  PcMachine::Printer& p = pc_machine.lpt[n];
  switch (offset) {
    case 0: return p.data;
    case 1: return p.status = 0x2c;  // never busy, never out of paper
    // The read also overwrites the stored control byte, so what lpt_w put there does not come
    // back; the data byte at offset 0 does.
    case 2: return p.control = 0x0c;
    default: return 0xff;
  }
}

// The byte is kept but sent nowhere. Writes to the status at offset 1, or beyond offset 2, are
// dropped.
void lpt_w(int n, int offset, int data) {
  if (!lpt_enabled(n)) return;
  PcMachine::Printer& p = pc_machine.lpt[n];
  if (offset == 0) p.data = uint8_t(data);
  if (offset == 2) p.control = uint8_t(data);
}

}  // namespace

int pc_lpt_3bc_r(int offset) { return lpt_r(0, offset); }
void pc_lpt_3bc_w(int offset, int data) { lpt_w(0, offset, data); }
// Reached only on the MDA and CGA models; on the Tandy the same address leads to T1T_p37x_r.
int pc_lpt_378_r(int offset) { return lpt_r(1, offset); }
void pc_lpt_378_w(int offset, int data) { lpt_w(1, offset, data); }
int pc_lpt_278_r(int offset) { return lpt_r(2, offset); }
void pc_lpt_278_w(int offset, int data) { lpt_w(2, offset, data); }

// There is one register, so the offset is ignored. Reading gives the last byte written and changes
// nothing.
int EXP_unit_r(int) {
  pc_trace("EXP_unit_r", "$%02x\n", pc_machine.expansion);
  return pc_machine.expansion;
}

void EXP_unit_w(int, int data) {
  // Masked so that the log shows what the cast below stores: 0x1ff is logged and kept as 0xff.
  pc_trace("EXP_unit_w", "$%02x\n", data & 0xff);
  pc_machine.expansion = uint8_t(data);
}

int T1T_p37x_r(int offset) {
  // The mask keeps the index within 0 to 7 whatever offset arrives: port 0x37a is register 2, and
  // an offset of 9 would give register 1.
  const int value = pc_machine.tandy_37x[offset & 7];
  pc_trace("T1T_p37x_r", "#%d $%02x\n", offset & 7, value);
  return value;
}

// A write has no effect beyond storing the byte for T1T_p37x_r, and uses the same mask so that
// both reach the same register.
void T1T_p37x_w(int offset, int data) {
  pc_trace("T1T_p37x_w", "#%d $%02x\n", offset & 7, data & 0xff);
  pc_machine.tandy_37x[offset & 7] = uint8_t(data);
}
