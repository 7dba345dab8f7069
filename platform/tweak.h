// Register-level display modes: tweaked VGA modes (timing registers set
// directly for sizes such as 256x240 or 384x224, chained or unchained), the
// 15.75 kHz modes for arcade and TV monitors, the [tweaked] overrides of
// orvo.cfg, centring, the conversion to a scanline mode, and the 15.75 kHz
// SVGA drivers (a generic one and one for ATI Mach64 cards) of the 640x480
// interlaced arcade mode. The register, PLL and DSP arithmetic is pure so that
// it can be checked without the card.
#pragma once
#include <cstdint>
#include <vector>

struct VgaRegister {
  uint32_t port;  // 3C2h misc output, 3D4h CRTC, 3C4h sequencer, 3C0h attribute controller
  uint8_t index;
  uint8_t value;
  bool operator==(const VgaRegister&) const = default;
};
using VgaRegisterSet = std::vector<VgaRegister>;

inline constexpr int VGA_SET_ROWS = 21;  // misc; CRTC 00h-09h; CRTC 10h-17h; seq 01h; seq 04h

struct TweakedModeRow {
  int width, height;
  const VgaRegister* regs;
  int count;
  int clock;  // the clock selection used when vgafreq is -1
  int unchained;
  int vertical;  // used only when the orientation transposes
  int override_key;  // row of the [tweaked] keys (tweaked_defaults), -1 none
};
extern const TweakedModeRow tweaked_modes[];  // ends with a zero width

struct ArcadeModeRow {
  int width, height;
  const VgaRegister* regs;  // null for 640x480 (set by a 15.75 kHz SVGA driver)
  int count;
  int clock;
  int vesa;
  int ntsc;  // 1 NTSC, 0 PAL
  int half;  // only every other bitmap line is shown
  int width_limit;  // the largest visible width the row serves
  int override_key;
};
extern const ArcadeModeRow arcade_modes[];  // ends with a zero width
inline constexpr int ARCADE_640X480_KEY = 27;  // 640x480arc of tweaked_defaults

// The row's value of one register; -1 when the set lacks it.
int vga_set_value(const VgaRegisterSet& set, uint32_t port, int index);
void vga_set_store(VgaRegisterSet& set, uint32_t port, int index, int value);

// Moves the horizontal and vertical retrace by centerx/centery and rebuilds
// the blanking around it.
void tweak_center(VgaRegisterSet& set, int centerx, int centery);
// The scanline form of a line-doubled set: every vertical value halved.
VgaRegisterSet tweak_make_scanlines(const VgaRegisterSet& set, int centery);
// Programs a set into the VGA, in the set's order, after clearing the CRTC
// write protection.
void vga_write_register_set(const VgaRegisterSet& set);

// The register-mode entry for the current gfx_width x gfx_height (use_vesa is
// not 1). Results: 0 programmed, 1 failed (message printed), 2 no register
// mode fits: use VESA.
int tweak_enter_register_mode();
// The register set that the last entry programmed (for tests and the log).
const VgaRegisterSet& tweak_programmed_set();

// --- 15.75 kHz SVGA drivers ---
struct Svga15kDriver {
  char name[64];
  int (*detect)();
  int (*virtual_width)(int width);
  int (*set_mode)(int interlace, int width, int height);  // 0 on failure
  void (*reset)();
  int interlaced;  // set by set_mode
};
// Tries "ATI" then "Generic"; clears the interlace wait.
const Svga15kDriver* svga15k_choose_driver();

// ATI Mach64: the register port of a register given by its block index
// (block decoding) or sparse index.
int mach64_register_port(int io_base, bool block_decoding, int block_index, int sparse_index);
// The pixel clock for a target (10 kHz units) from the BIOS clock
// information.
struct Mach64Clock {
  int q;         // the reference-scaled target, 10 kHz units
  bool q_too_big;
  int factor;    // post division
  int post_div;  // its register code
  int external_div;  // 1 when the factor uses the external divider
  int n;         // feedback divider
  int actual;    // the clock obtained, 10 kHz units
};
Mach64Clock mach64_pixel_clock(int target, int min_freq, int max_freq, int ref_freq, int ref_divider);
// DSP settings for the colour depth; ok false for an unsupported depth.
struct Mach64Dsp {
  bool ok;
  int xclks;  // memory clocks per quad word base
  int dsp_on, dsp_off, precision, latency;
};
Mach64Dsp mach64_dsp(int depth, int memory_clock, int memory_size_code, int memory_type);
extern const char* const mach64_clock_names[7];
