// The PC display hardware as the display code programs it, held in memory:
// the VGA's registers (miscellaneous output, sequencer, CRTC, attribute
// controller with its index/data flip-flop, DAC), its 256 KB of memory as four
// 64 KB planes written through the sequencer's map mask and shown from the
// CRTC start address, and the VESA frame buffer (banked or linear) with its
// display start. A mode setter stands in for the graphics library's
// set_gfx_mode: the modes it accepts are a list that tests may set, so the
// fallback chain of the mode entry runs here as on a real card. The SDL window
// shows this model's picture; while it shows a VESA mode the blitters write
// the window itself and leave the VESA frame buffer as it is (blit.h).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// VGA ports.
inline constexpr uint32_t VGA_ATTR = 0x3c0;
inline constexpr uint32_t VGA_MISC_WRITE = 0x3c2;
inline constexpr uint32_t VGA_SEQ = 0x3c4;
inline constexpr uint32_t VGA_DAC_WRITE = 0x3c8;
inline constexpr uint32_t VGA_DAC_DATA = 0x3c9;
inline constexpr uint32_t VGA_MISC_READ = 0x3cc;
inline constexpr uint32_t VGA_CRTC = 0x3d4;
inline constexpr uint32_t VGA_STATUS = 0x3da;

struct VgaModel {
  struct PortWrite {
    uint32_t port;
    uint8_t value;
    bool operator==(const PortWrite&) const = default;
  };

  uint8_t misc = 0x63;
  uint8_t seq_index = 0, seq[8] = {};
  uint8_t crtc_index = 0, crtc[32] = {};
  uint8_t attr_index = 0, attr[32] = {};
  bool attr_data_next = false;  // the 3C0h flip-flop: false = next write is an index
  uint8_t dac_index = 0, dac_component = 0;
  uint8_t dac[256][3] = {};  // 6-bit components
  std::vector<uint8_t> planes = std::vector<uint8_t>(4 * 65536);
  int status_reads = 0;  // reads of 3DAh (each also resets the flip-flop)
  bool record = false;   // keep every port write in `writes`
  std::vector<PortWrite> writes;

  void out(uint32_t port, uint8_t value);
  uint8_t in(uint32_t port);
  void reset();

  uint8_t map_mask() const { return seq[2] & 0x0f; }
  uint16_t start_address() const { return static_cast<uint16_t>(crtc[0x0c] << 8 | crtc[0x0d]); }
  // Chain-4 addressing: byte `offset` of the A0000h window is plane offset & 3,
  // plane byte offset >> 2, so chained and planar pictures scan out alike.
  void write_chained(uint32_t offset, const uint8_t* src, int count);
  // Planar addressing: every plane enabled in the map mask takes the byte.
  void write_planar(uint32_t offset, uint8_t value) {
    const uint8_t mask = map_mask();
    for (int p = 0; p < 4; ++p)
      if (mask & (1 << p)) planes[p * 65536 + (offset & 0xffff)] = value;
  }
  uint8_t plane_byte(int plane, uint32_t offset) const { return planes[plane * 65536 + (offset & 0xffff)]; }
  // The displayed picture as pens: pixel (x, y) is plane x & 3 at
  // start + y * width / 4 + x / 4 (`start` in plane bytes).
  void scan_out(int width, int height, uint32_t start, uint8_t* dst, int pitch) const;
};

// VESA drivers as the graphics library names them, in the order the mode
// entry steps down through them.
enum VesaDriver { VESA1, VESA2B, VESA2L, VESA3 };
const char* vesa_driver_label(int driver);  // "VESA1" ...

// The VESA frame buffer: virtual_width x virtual_height pixels of depth bits
// (8, 15 or 16), `display_x` the first shown column (VESA 4F07h).
struct VesaScreen {
  int width = 0, height = 0;  // the mode's visible size
  int virtual_width = 0, virtual_height = 0;
  int depth = 8;
  int pitch = 0;  // bytes per line
  bool linear = true;
  int display_x = 0;
  int bank = -1;  // banked access: the 64 KB window now mapped
  int bank_switches = 0;
  std::vector<uint8_t> memory;

  // The address of line y (the graphics library's bank/line function: a banked
  // buffer switches its window when the line lies in another 64 KB bank).
  uint8_t* line(int y) {
    const int b = static_cast<int>((static_cast<int64_t>(y) * pitch) >> 16);
    if (!linear && b != bank) {
      bank = b;
      ++bank_switches;
    }
    return memory.data() + static_cast<size_t>(y) * pitch;
  }
};

// One mode the (fake) card offers.
struct OfferedMode {
  int driver;  // VesaDriver
  int width, height, depth;
  int max_virtual_width;  // widest virtual screen it allows
};

// ---- ATI Mach64 ----
// The card's 32-bit registers are reached at base + 4 x block index when the
// BIOS reports block decoding, else at (base or 2ECh) + 1024 x sparse index;
// the DSP registers have no sparse port. The PLL's 8-bit registers sit behind
// CLOCK_CNTL: byte 1 holds the PLL index << 2 and the write enable (bit 1),
// byte 2 the data; bits 0-1 select one of the four pixel clocks, bit 6 strobes
// the selection.
enum Mach64Reg {
  MACH64_CRTC_H_TOTAL_DISP,     // total chars - 1 (bits 0-8), display chars - 1 (16-23)
  MACH64_CRTC_H_SYNC_STRT_WID,  // sync start char (0-7), width in chars (16-20)
  MACH64_CRTC_V_TOTAL_DISP,     // total lines - 1 (0-10), display lines - 1 (16-26)
  MACH64_CRTC_V_SYNC_STRT_WID,  // sync start line (0-10), width in lines (16-20)
  MACH64_CRTC_OFF_PITCH,        // start offset (0-19), pitch in 8-pixel units (22-31)
  MACH64_CRTC_GEN_CNTL,         // double scan (bit 0), interlace (bit 1), pixel width (8-10)
  MACH64_DSP_CONFIG,            // memory clocks per quad word (0-13), latency (16-19), precision (20-22)
  MACH64_DSP_ON_OFF,            // off point (0-10), on point (16-26)
  MACH64_SCRATCH_REG0,
  MACH64_CLOCK_CNTL,
  MACH64_MEM_CNTL,              // memory size code (0-2)
  MACH64_CONFIG_CHIP_ID,        // chip type (0-15), revision (24-31)
  MACH64_CONFIG_STAT0,          // memory type (0-2)
  MACH64_REGS
};
struct Mach64RegRow {
  int reg;
  const char* name;
  int block_index;
  int sparse_index;  // -1: block decoding only
};
inline constexpr Mach64RegRow mach64_regs[] = {
    // reg                           name                    block  sparse
    {MACH64_CRTC_H_TOTAL_DISP,    "CRTC_H_TOTAL_DISP",    0x00, 0x00},
    {MACH64_CRTC_H_SYNC_STRT_WID, "CRTC_H_SYNC_STRT_WID", 0x01, 0x01},
    {MACH64_CRTC_V_TOTAL_DISP,    "CRTC_V_TOTAL_DISP",    0x02, 0x02},
    {MACH64_CRTC_V_SYNC_STRT_WID, "CRTC_V_SYNC_STRT_WID", 0x03, 0x03},
    {MACH64_CRTC_OFF_PITCH,       "CRTC_OFF_PITCH",       0x05, 0x05},
    {MACH64_CRTC_GEN_CNTL,        "CRTC_GEN_CNTL",        0x07, 0x07},
    {MACH64_DSP_CONFIG,           "DSP_CONFIG",           0x08, -1},
    {MACH64_DSP_ON_OFF,           "DSP_ON_OFF",           0x09, -1},
    {MACH64_SCRATCH_REG0,         "SCRATCH_REG0",         0x20, 0x10},
    {MACH64_CLOCK_CNTL,           "CLOCK_CNTL",           0x24, 0x12},
    {MACH64_MEM_CNTL,             "MEM_CNTL",             0x2c, 0x14},
    {MACH64_CONFIG_CHIP_ID,       "CONFIG_CHIP_ID",       0x38, 0x1b},
    {MACH64_CONFIG_STAT0,         "CONFIG_STAT0",         0x39, 0x1c},
};
static_assert([] {
  int i = 0;
  for (const Mach64RegRow& r : mach64_regs)
    if (r.reg != i++) return false;
  return i == MACH64_REGS;
}());
// PLL registers behind CLOCK_CNTL.
inline constexpr int MACH64_PLL_VCLK_POST_DIV = 0x06;  // 2 bits per clock: the post divider code
inline constexpr int MACH64_PLL_VCLK0_FB_DIV = 0x07;   // .. 0x0A for clock 3: the feedback divider N
inline constexpr int MACH64_PLL_EXT_CNTL = 0x0b;       // bit 4 + clock: the external divide-by-3

// A Mach64 as the video BIOS and its ports show it. With `present` false
// (the default: this machine has none) no BIOS call answers and every read
// floats high.
struct Mach64Model {
  bool present = false;
  // Video BIOS, interrupt 10h AX=A012h: the register base and decoding.
  int io_base = 0;
  bool block_decoding = false;
  // Video BIOS clock information, frequencies in 10 kHz units.
  struct ClockInfo {
    int type = 4;  // mach64_clock_names: 4 is the internal PLL
    int ref_freq = 1432, ref_divider = 67;
    int min_freq = 800, max_freq = 13500;
    int memory_clock = 6000;
  } bios_clock;

  uint32_t reg[MACH64_REGS] = {};
  uint8_t pll[16] = {};
  bool record = false;
  struct RegWrite {
    int reg;
    uint32_t value;
    bool operator==(const RegWrite&) const = default;
  };
  std::vector<RegWrite> writes;  // with `record`, every register write

  // The register a port reaches, or -1.
  int decode(uint32_t port) const;
  uint32_t in(uint32_t port) const;
  void out(uint32_t port, uint32_t value);
};

enum class HwMode { Text, Vga, Vesa };

// The 24-bit colour (0xRRGGBB) a 15- or 16-bit pixel shows: each field widened
// to 8 bits with its top bits repeated below.
template <int Depth>
constexpr uint32_t rgb16_to_rgb(uint32_t pixel) {
  const uint32_t r = (pixel >> (Depth == 15 ? 10 : 11)) & 31, b = pixel & 31;
  const uint32_t g = Depth == 15 ? (((pixel >> 5) & 31) << 3) | ((pixel >> 7) & 7)
                                 : (((pixel >> 5) & 63) << 2) | ((pixel >> 9) & 3);
  return (r << 3 | r >> 2) << 16 | g << 8 | (b << 3 | b >> 2);
}
static_assert(rgb16_to_rgb<16>(0xffff) == 0xffffff && rgb16_to_rgb<15>(0x7fff) == 0xffffff);
static_assert(rgb16_to_rgb<16>(0x0820) == 0x080400 && rgb16_to_rgb<15>(0x0421) == 0x080808);

struct DisplayHardware {
  VgaModel vga;
  Mach64Model mach64;
  VesaScreen vesa;
  HwMode mode = HwMode::Text;
  int vga_width = 0, vga_height = 0;  // the register mode's picture size
  int color_depth = 8;
  std::string error;  // the last set_gfx_mode failure
  std::vector<OfferedMode> offered;  // what set_gfx_mode accepts
  struct Attempt {
    int driver, width, height, depth, virtual_width;
    bool operator==(const Attempt&) const = default;
  };
  std::vector<Attempt> attempts;  // every set_gfx_mode call, in order
  bool vga_available = true;      // the standard 320x200 mode can be set

  void set_color_depth(int depth) { color_depth = depth; }
  // 0 on success; else `error` holds the reason.
  int set_gfx_mode(int driver, int width, int height, int virtual_width, int virtual_height);
  int set_vga_mode13();  // the standard 320x200 VGA mode; 0 on success
  void set_text_mode();
  // 8-bit palette entry, components 0-63 (the DAC).
  void set_color(int pen, int r, int g, int b);
  // VESA 4F07h: the first shown pixel column.
  void set_display_start(int x) { vesa.display_x = x; }
  int makecol(int r, int g, int b) const;  // at the current colour depth
  void getrgb(int pixel, int* r, int* g, int* b) const;
};

// The card: by default it offers every common size at depths 8, 15 and 16
// with all four VESA drivers.
DisplayHardware& display_hardware();
std::vector<OfferedMode> default_offered_modes();
