// Amiga (NTSC): a 68000 at 7.16 MHz with 1 MB of chip RAM, 1.5 MB of slow RAM
// at 0xC00000, the 512 KB Kickstart at 0xF80000, the custom chips (register
// file at 0xDFF000: DMA and interrupt control, copper and bitplane display,
// blitter, disk controller) and two 8520 CIAs at 0xBFD000-0xBFEFFF (CIA-A on
// the odd bytes: disk status, two keys, keyboard LED; CIA-B on the even bytes:
// drive control lines and the disk index pulse). No sound, no input ports.
//
// Memory is region 0 in the 68000 layout: 16-bit words in host order.
// Every custom-chip DMA access (blitter, bitplanes, copper, disk) is masked to
// 0x1FFFFE, so that no pointer or modulo reaches outside the 2 MB chip space.
#pragma once
#include <cstdint>

#include "chips/chip_timer.h"

struct PixelBitmap;
struct SystemDriver;
struct OsdFile;

extern const SystemDriver driver_amiga;

// --- custom registers ---

inline constexpr int AMIGA_DMA_DISK = 0x0010, AMIGA_DMA_BLITTER = 0x0040, AMIGA_DMA_COPPER = 0x0080,
                     AMIGA_DMA_BITPLANES = 0x0100, AMIGA_DMA_ENABLE = 0x0200, AMIGA_DMA_BZERO = 0x2000,
                     AMIGA_DMA_BBUSY = 0x4000;
inline constexpr int AMIGA_INT_DISK_BLOCK = 0x0002, AMIGA_INT_CIA_A = 0x0008, AMIGA_INT_VBLANK = 0x0020,
                     AMIGA_INT_BLITTER = 0x0040, AMIGA_INT_CIA_B = 0x2000, AMIGA_INT_MASTER = 0x4000;
inline constexpr int AMIGA_ADK_FAST = 0x0100, AMIGA_ADK_WORDSYNC = 0x0400;
inline constexpr uint32_t AMIGA_CHIP_MASK = 0x1ffffe;

// The register file at 0xDFF000 as the chips keep it (zero at program start,
// not cleared by a machine reset). Pointers are high word (masked to 0x1F)
// and low word (bit 0 clear); modulos are signed and even.
struct AmigaCustomRegs {
  uint16_t dmacon, intena, intreq, adkcon, potgo, potinp;
  uint16_t dskpth, dskptl, dsklen, dsksync;
  uint16_t copcon, cop1lch, cop1lcl, cop2lch, cop2lcl;
  uint16_t bltcon0, bltcon1, bltafwm, bltalwm, bltsize;
  uint16_t bltpth[4], bltptl[4];  // channels A, B, C, D
  int16_t bltmod[4];              // channels A, B, C, D
  uint16_t bltadat, bltbdat, bltcdat;
  uint16_t diwstrt, diwstop, ddfstrt, ddfstop;
  uint16_t bplpth[6], bplptl[6];
  uint16_t bplcon0;
  int16_t bpl1mod, bpl2mod;
  uint16_t sprpth[8], sprptl[8];
  uint16_t color[32];
};
extern AmigaCustomRegs amiga_custom;
inline constexpr int AMIGA_BLT_A = 0, AMIGA_BLT_B = 1, AMIGA_BLT_C = 2, AMIGA_BLT_D = 3;

int amiga_custom_regs_r(int offset);
void amiga_custom_regs_w(int offset, int data);
// A set write of `bits` to INTREQ (what the chips post).
void amiga_post_interrupt(int bits);

// Chip memory: the word at a chip address (masked to 0x1FFFFE).
uint16_t amiga_chip_read(uint32_t address);
void amiga_chip_write(uint32_t address, uint16_t value);

// --- CIAs ---

struct AmigaCiaTimer {
  uint16_t latch = 0xffff, counter = 0;
  uint8_t control = 0;
  ChipTimer running;
};

struct AmigaCia {
  int (*port_a_r)() = nullptr;
  int (*port_b_r)() = nullptr;
  void (*port_a_w)(int) = nullptr;
  void (*port_b_w)(int) = nullptr;
  uint8_t ddra = 0, ddrb = 0, latch_a = 0, latch_b = 0;
  AmigaCiaTimer timer[2];
  uint32_t tod = 0, alarm = 0;  // counts up, not limited to 24 bits
  bool tod_running = false;
  uint8_t icr_mask = 0, icr_data = 0;
};
extern AmigaCia amiga_cia[2];  // 0: CIA-A, 1: CIA-B
inline constexpr int AMIGA_CIA_A = 0, AMIGA_CIA_B = 1;
// One period of the 715,909 Hz E clock.
inline constexpr double AMIGA_E_CLOCK_PERIOD = 1.396825574200073e-6;

int amiga_cia_pair_r(int offset);
void amiga_cia_pair_w(int offset, int data);
void amiga_cia_reset();
void amiga_cia_timer_start(int cia, int timer);
void amiga_cia_timer_expired(int param);
// The time-of-day counter's count (frames on CIA-A, lines on CIA-B).
void amiga_cia_tod_tick(int cia);
// CIA-B's FLAG input: the disk index pulse.
void amiga_cia_flag(int cia);

// --- machine ---

void amiga_init_machine();
int amiga_frame_callback();
void amiga_scanline_tick(int param);
void amiga_decode_roms();

// --- blitter ---

using AmigaAreaMinterm = uint16_t (*)(uint16_t old_a, uint16_t old_b, uint16_t old_c, uint16_t new_a,
                                      uint16_t new_b, uint16_t new_c, bool first, bool last);
using AmigaLineMinterm = uint16_t (*)(uint16_t a, uint16_t b, uint16_t c);
extern const AmigaAreaMinterm amiga_minterm_asc[8];
extern const AmigaAreaMinterm amiga_minterm_desc[8];
extern const AmigaLineMinterm amiga_minterm_line[8];

void amiga_blitter_start();
void amiga_blitter_execute(int param);
// The blit's duration for the current BLTCON0/BLTSIZE, in seconds.
double amiga_blitter_duration();
// The fill of one result word from `carry` on (updated) for BLTCON1 `con1`.
uint16_t amiga_blitter_fill(uint16_t word, int con1, int* carry);

// --- floppy drives ---

inline constexpr int AMIGA_DRIVES = 4;
inline constexpr int AMIGA_TRACK_BYTES = 11968;  // 11 blocks of 1,088 bytes
inline constexpr int AMIGA_BLOCK_BYTES = 1088;
inline constexpr int AMIGA_TRACK_DATA = 5632;    // 11 sectors of 512 bytes
inline constexpr int AMIGA_IMAGE_BYTES = 901120;  // 80 cylinders x 2 sides

struct AmigaDrive {
  bool motor = false, selected = false;
  int side = 0, direction = 0, step_level = 0;
  bool ready = false, track0 = true, write_protected = true, no_disk = true;
  OsdFile* image = nullptr;
  int cylinder = 0;
  uint8_t track[AMIGA_TRACK_BYTES];
  ChipTimer revolution, spinup;
  int last_position = 0;
};
extern AmigaDrive amiga_drive[AMIGA_DRIVES];

void amiga_floppy_reset();
void amiga_drive_control_w(int v);
int amiga_disk_status_r();
int amiga_dskbytr_r();
void amiga_disk_dma_start();
int amiga_disk_position(int drive);
void amiga_track_build(int drive);
// The MFM stream of one track (cylinder c, side h) from its 5,632 bytes.
void amiga_track_encode(const uint8_t* data, int cylinder, int side, uint8_t* track);
void amiga_spinup_done(int drive);
void amiga_disk_dma_done(int drive);
void amiga_index_pulse_cb(int drive);

// --- copper and display ---

void amiga_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int amiga_vh_start();
void amiga_vh_stop();
void amiga_vh_draw(PixelBitmap* bitmap, int full_refresh);
void amiga_copper_jump(uint32_t address);
int amiga_copper_execute(int x, int line, int* end_x);
void amiga_display_window_update();

// The display's derived values (tests).
struct AmigaDisplayWindow {
  int vstart, vstop, hstop, fetch_start, words_per_line;
};
AmigaDisplayWindow amiga_display_window();
// Whether the copper waits, and for what (tests).
struct AmigaCopperState {
  uint32_t pc;
  bool waiting;
  int wait_line, wait_position;
};
AmigaCopperState amiga_copper_state();
// The frame's start (step 1 of a frame): copper from COP1LC, caches forgotten.
void amiga_video_frame_begin();
