// Sega Master System and Game Gear machine: driver tables, cartridge loading
// and identification, work RAM and the paging registers.
//
// Memory: 0x0000-0xBFFF three 16 KB banks of the cartridge, 0xC000-0xDFFF 8 KB
// of work RAM, mirrored at 0xE000-0xFFFF. The paging registers 0xFFFD-0xFFFF
// pick the page of banks 1-3 (writes land in work RAM as well, so they read
// back at 0xDFFC-0xDFFF and 0xFFFC-0xFFFF). 0xFFFC is the mapper's RAM
// control: bit 3 puts cartridge RAM in bank 3 instead of its page, bit 2
// picks which of its two 16 KB banks (the save RAM of the cartridges that
// have it; on one without, the program only finds RAM that holds nothing).
// Ports: 0x00 the Game Gear's Start button, 0x3F I/O control, 0x7E/0x7F the
// V counter (read) and the SN76496 (write), 0xBE VDP data, 0xBD/0xBF VDP
// control and status, 0xC0/0xDC and 0xC1/0xDD the pads.
//
// Cartridge images are plain 16 KB pages, optionally behind a 512-byte
// header; "TMR SEGA" at 0x7FF0 (0x81F0 with the header) marks a Sega image and
// the byte 13 after it tells the systems apart (above 0x4F a Master System).
#include "systems/sega/sms.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/cpuintrf.h"
#include "core/driver.h"
#include "core/host/files.h"
#include "core/host/options.h"
#include "core/image_problem.h"
#include "core/memory.h"
#include "core/romload.h"
#include "input/inptport.h"
#include "sound/sn76496.h"
#include "sound/sndintrf.h"
#include "systems/sega/sms_video.h"

std::vector<uint8_t> sms_cartridge;
uint8_t sms_bank_mask = 0;
uint8_t* sms_ram = nullptr;
std::vector<uint8_t> sms_cart_ram;
uint32_t sms_io_control = 0;

namespace {

constexpr int PAGE = 0x4000;
constexpr int IMAGE_MAX = 0x400200;  // 4 MB and a header
constexpr int HEADER = 512;
constexpr int PAGING = 0x1ffc;  // the paging registers' place in work RAM
uint8_t region_byte = 0;
int image_pages = 0;  // 16 KB pages of the loaded image, a partial one counted

// The pages lie between open-bus margins, 32 KB before and 48 KB after. A
// bank's opcode base is its page minus the bank's start, and a core reads it
// with whatever pc it steps to until its next jump (code running off a bank's
// end): with the margins every such read stays inside the buffer.
constexpr int LEAD = 2 * PAGE, TRAIL = 3 * PAGE;
void select_page(int bank, int page) { mem_set_bank_base(bank, sms_cartridge.data() + LEAD + page * PAGE); }

// Cartridge RAM: two 16 KB banks, cleared, between margins of open bus like
// the pages, so code running in it off bank 3's end stays inside the buffer.
constexpr int CART_RAM_BANKS = 2;
constexpr uint8_t RAM_IN_BANK3 = 0x08, RAM_BANK = 0x04;
void clear_cart_ram() {
  sms_cart_ram.assign(size_t(LEAD + CART_RAM_BANKS * PAGE + TRAIL), 0xff);
  std::fill_n(sms_cart_ram.begin() + LEAD, CART_RAM_BANKS * PAGE, uint8_t(0));
}
// The mapper's own latches of 0xFFFC and 0xFFFF (their copies in work RAM
// are only RAM, which a program may overwrite).
uint8_t ram_control = 0;
int bank3_page = 0;
uint8_t* cart_ram_bank() { return sms_cart_ram.data() + LEAD + ((ram_control & RAM_BANK) ? PAGE : 0); }

// Bank 3 holds the cartridge RAM while the control register maps it, else
// its page.
void select_bank3() {
  if (ram_control & RAM_IN_BANK3) mem_set_bank_base(3, cart_ram_bank());
  else select_page(3, bank3_page);
}

// True when the image has the Sega mark at `mark` and its system byte says
// `want_gg` (0 Master System, 1 Game Gear).
bool mark_says(OsdFile* f, int mark, int want_gg) {
  char text[8];
  uint8_t system = 0;
  if (osd_fseek(f, mark, 0) != 0 || osd_fgetbytes(f, text, 8) != 8) return false;
  if (std::memcmp(text, "TMR SEGA", 8) != 0) return false;
  if (osd_fseek(f, mark + 13, 0) != 0 || osd_fgetbytes(f, &system, 1) != 1) return false;
  return (system <= 0x4f) == (want_gg != 0);
}

int identify(const char* file_name, const char* system_name, int want_gg) {
  OsdFile* f = osd_fopen(system_name, file_name, FILEKIND_IMAGE_READ, 0);
  if (!f) return 0;
  const bool yes = mark_says(f, 0x7ff0, want_gg) || mark_says(f, 0x81f0, want_gg);
  osd_frelease(f);
  return yes ? 1 : 0;
}

}  // namespace

int sms_load_rom() {
  const std::string& name = run_options.rom_names[0];
  const char* system = Machine->game->name;
  if (name.empty()) {
    image_problem_set("", image_none_named(system));
    return 1;
  }
  // A zipped image is refused from its declared size before it is inflated.
  osd_set_member_limit(IMAGE_MAX);
  OsdFile* f = osd_fopen(system, name.c_str(), FILEKIND_IMAGE_READ, 0);
  osd_set_member_limit(0);
  if (!f) return image_refused(system, name, "cannot be opened");
  region_free_all();
  std::vector<uint8_t> image;
  try {
    image.resize(IMAGE_MAX);
  } catch (const std::bad_alloc&) {
  }
  uint8_t* region = image.empty() ? nullptr : region_allocate(0x10000);
  if (!region) {
    osd_frelease(f);
    image_problem_set(name, "no memory for the cartridge");
    return 1;
  }
  std::memset(region, 0, 0x10000);
  Machine->region_base[0] = region;
  Machine->region_size[0] = 0x10000;
  mem_current_base = region;
  int length = osd_fgetbytes(f, image.data(), IMAGE_MAX);
  osd_frelease(f);
  if (length <= 0) return image_refused(system, name, "empty");
  if ((length / HEADER) & 1) {
    length -= HEADER;
    std::memmove(image.data(), image.data() + HEADER, size_t(length));
  }
  if (length <= 0) return image_refused(system, name, "only a 512-byte header, no cartridge data");
  // The image is padded with open-bus bytes to whole pages, at least two, so
  // that every page the mask and the power-on banks can select lies inside it
  // (an image under 16 KB would otherwise give the mask 0xFF, one under 32 KB
  // a bank 2 past its end).
  const int pages = std::max(2, (length + PAGE - 1) / PAGE);
  sms_cartridge.assign(size_t(LEAD + pages * PAGE + TRAIL), 0xff);
  std::copy_n(image.begin(), length, sms_cartridge.begin() + LEAD);
  // The mask reaches every page of the image (the next power of two of its
  // page count, a partial last page included); page numbers under the mask
  // but past the image wrap modulo the page count.
  image_pages = (length + PAGE - 1) / PAGE;
  sms_bank_mask = uint8_t(std::bit_ceil(unsigned(image_pages)) - 1);
  region_byte = 0;
  // Each start of an image finds its cartridge RAM clear: nothing of an
  // earlier run or another cartridge is kept.
  clear_cart_ram();
  return 0;
}

int sms_id_rom(const char* file_name, const char* system_name) { return identify(file_name, system_name, 0); }
int gamegear_id_rom(const char* file_name, const char* system_name) {
  return identify(file_name, system_name, 1);
}

void sms_init_machine() {
  region_byte = 0;
  if (sms_ram) {
    sms_ram[0] = 0;
    sms_ram[PAGING + 0] = 0;
    sms_ram[PAGING + 1] = 0;
    sms_ram[PAGING + 2] = 1;
    sms_ram[PAGING + 3] = sms_bank_mask & 2;
  }
  if (sms_cartridge.empty()) sms_cartridge.assign(size_t(LEAD + 2 * PAGE + TRAIL), 0xff);
  if (sms_cart_ram.empty()) clear_cart_ram();
  ram_control = 0;
  bank3_page = sms_bank_mask & 2;
  select_page(1, 0);
  select_page(2, 1);
  select_bank3();
  sms_io_control = 0xffff;
}

int sms_work_ram_r(int offset) { return sms_ram[offset & 0x1fff]; }
void sms_work_ram_w(int offset, int data) { sms_ram[offset & 0x1fff] = uint8_t(data); }

void sms_bank_select_w(int offset, int data) {
  const int n = offset & 3;
  sms_ram[PAGING + n] = uint8_t(data);
  const int page = (data & sms_bank_mask) % std::max(1, image_pages);
  if (n == 0) ram_control = uint8_t(data);
  if (n == 3) bank3_page = page;
  if (n == 0 || n == 3) select_bank3();
  else select_page(n, page);
}

// Writes to bank 3 reach the cartridge RAM while it is mapped there; the
// ROM pages take none.
void sms_cart_ram_w(int offset, int data) {
  if (ram_control & RAM_IN_BANK3) cart_ram_bank()[offset & (PAGE - 1)] = uint8_t(data);
}

void sms_io_control_w(int, int data) {
  if ((data & 0x0f) == 5)
    sms_io_control = (sms_io_control & 0x3fff) | uint32_t(data & 0x80) << 8 | uint32_t(data & 0x20) << 9;
  else
    sms_io_control |= 0xc000;
}

int sms_io_state_r(int) { return int((sms_io_control >> 13) & 1) << 7 | (region_byte <= 1 ? 0x40 : 0); }

// --- tables ---

namespace {

constexpr MemReadRange sms_readmem[] = {
    {0x0000, 0x3fff, MAP_BANK1},
    {0x4000, 0x7fff, MAP_BANK2},
    {0x8000, 0xbfff, MAP_BANK3},
    {0xc000, 0xdfff, MAP_RAM},  // sms_work_ram_r's bytes, read inline
    {0xe000, 0xffff, sms_work_ram_r},
    {},
};
constexpr MemWriteRange sms_writemem[] = {
    {0x8000, 0xbfff, sms_cart_ram_w},
    {0xc000, 0xdfff, MAP_RAM, &sms_ram},
    {0xe000, 0xfffb, sms_work_ram_w},
    {0xfffc, 0xffff, sms_bank_select_w},
    {},
};
static_assert(map_rows_valid(sms_readmem) && map_rows_valid(sms_writemem));

constexpr PortReadRange sms_readport[] = {
    {0x00, 0x00, inport2_r},
    {0x7e, 0x7f, sms_vcounter_r},
    {0xbe, 0xbe, sms_vdp_data_port_r},
    {0xbd, 0xbd, sms_vdp_status_r},
    {0xbf, 0xbf, sms_vdp_status_r},
    {0xc0, 0xc0, inport0_r},
    {0xdc, 0xdc, inport0_r},
    {0xc1, 0xc1, inport1_r},
    {0xdd, 0xdd, inport1_r},
    {},
};
constexpr PortWriteRange sms_writeport[] = {
    {0x3f, 0x3f, sms_io_control_w},
    {0x7e, 0x7f, sn76496_0_port_write},
    {0xbe, 0xbe, sms_vdp_data_port_w},
    {0xbd, 0xbd, sms_vdp_control_port_w},
    {0xbf, 0xbf, sms_vdp_control_port_w},
    {},
};
static_assert(map_rows_valid(sms_readport) && map_rows_valid(sms_writeport));

constexpr InputPort sms_ports[] = {
    port_start(),  // 0: pad 1
    port_bit(0x01, 0xff, IPT_STICK_UP),
    port_bit(0x02, 0xff, IPT_STICK_DOWN),
    port_bit(0x04, 0xff, IPT_STICK_LEFT),
    port_bit(0x08, 0xff, IPT_STICK_RIGHT),
    port_bit(0x10, 0xff, IPT_FIRE1),
    port_bit(0x20, 0xff, IPT_FIRE2),
    port_bit(0x40, 0xff, IPT_OTHER | IPF_DISABLED),
    port_bit(0x80, 0xff, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 1
    port_bit(0xff, 0xff, IPT_OTHER | IPF_DISABLED),
    port_start(),  // 2: the Game Gear's Start button
    port_bit(0x80, 0xff, IPT_START_P1),
    port_bit(0x40, 0xff, IPT_OTHER),
    port_bit(0x3f, 0xff, IPT_OTHER),
    port_end(),
};
static_assert(ports_valid(sms_ports));

constexpr Sn76496Config sms_psg = {.count = 1, .clock = {4194304}, .levels = {100}};
constexpr SoundSlot sms_sound = {SOUND_SN76496, &sms_psg};

constexpr MachineSetup make_setup(int clock, PixelRect visible, int (*vh_start)()) {
  MachineSetup s{};
  s.cpus[0] = CpuSlot{.type = CPU_Z80,
                      .clock = clock,
                      .region = 0,
                      .read_map = sms_readmem,
                      .write_map = sms_writemem,
                      .port_read_map = sms_readport,
                      .port_write_map = sms_writeport,
                      .frame_interrupt = sms_scanline_interrupt,
                      .frame_interrupts = SMS_LINES};
  s.frame_rate = 60;
  s.vblank_duration = 2500;
  s.slices_per_frame = 1;
  s.init_machine = sms_init_machine;
  s.bitmap_width = 256;
  s.bitmap_height = 224;
  s.visible_rect = visible;
  s.color_count = 32;
  s.color_table_size = 32;
  s.video_flags = VIDEO_MODIFIES_PALETTE;
  s.vh_start = vh_start;
  s.vh_stop = sms_vh_stop;
  s.vh_draw = sms_vh_draw;
  s.sounds[0] = sms_sound;
  return s;
}

constexpr MachineSetup sms_setup = make_setup(3579545, {0, 255, 0, 191}, sms_vh_start);
// The Game Gear's clock as the machine has always been given it.
constexpr MachineSetup gamegear_setup = make_setup(3597545, {48, 207, 24, 167}, gamegear_vh_start);

constexpr const char* sms_extensions[] = {"sms", nullptr};
constexpr const char* gamegear_extensions[] = {"gg", nullptr};

// One cartridge, of up to 4 MB and a 512-byte header (the loader checks the
// rest).
constexpr ImageKind sms_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Master System cartridge", .max_length = IMAGE_MAX},
    {},
};
static_assert(image_kinds_valid(sms_images));
constexpr ImageKind gamegear_images[] = {
    {.list = IMAGE_LIST_ROM, .what = "Game Gear cartridge", .max_length = IMAGE_MAX},
    {},
};
static_assert(image_kinds_valid(gamegear_images));

}  // namespace

const SystemDriver driver_sms = {
    .source_path = "systems/sega/sms.cpp",
    .name = "sms",
    .description = "Sega Master System",
    .year = "1983",
    .manufacturer = "Sega",
    .setup = &sms_setup,
    .load_rom = sms_load_rom,
    .id_rom = sms_id_rom,
    .file_extensions = sms_extensions,
    .cartridge_slots = 1,
    .port_rows = sms_ports,
    .image_kinds = sms_images,
};

const SystemDriver driver_gamegear = {
    .source_path = "systems/sega/sms.cpp",
    .name = "gamegear",
    .description = "Sega Game Gear",
    .year = "19??",
    .manufacturer = "Sega",
    .setup = &gamegear_setup,
    .load_rom = sms_load_rom,
    .id_rom = gamegear_id_rom,
    .file_extensions = gamegear_extensions,
    .cartridge_slots = 1,
    .port_rows = sms_ports,
    .image_kinds = gamegear_images,
};
