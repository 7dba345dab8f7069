// The PC display hardware as the display code programs it, held in memory:
// the VGA's registers (miscellaneous output, sequencer, CRTC, attribute
// controller with its index/data flip-flop, DAC), its 256 KB of memory as four
// 64 KB planes written through the sequencer's map mask and shown from the
// CRTC start address, and the VESA frame buffer (banked or linear) with its
// display start. A mode setter stands in for the graphics library's
// set_gfx_mode: the modes it accepts are a list that tests may set, so the
// fallback chain of the mode entry runs here as on a real card. The SDL window
// shows whatever this model holds.
#pragma once
#include <cstdint>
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

enum class HwMode { Text, Vga, Vesa };

struct DisplayHardware {
  VgaModel vga;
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
