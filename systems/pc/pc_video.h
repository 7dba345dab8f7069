// The PC's display adapters as far as the BIOS and text programs need them:
// the monochrome adapter (64 KB at 0xB0000, ports 0x3B0-0x3BF, 9-pixel cells
// on 720 x 350) and the colour graphics adapter (32 KB at 0xB8000, ports
// 0x3D0-0x3DF, 8 x 8 characters on lines doubled into 640 x 400).
//
// Each has its own copy of the 6845 CRTC registers (index, R0-R17 and the
// values drawn from them: cell count, character height, cursor, start),
// a mode register and a status port whose bit 0 toggles on every read. The
// shared palette has 17 colours: the 16 of the CGA and colour 16, the CGA's
// changeable foreground. Text and graphics are redrawn cell by cell, or byte
// by byte, where video RAM changed, with the blinking attribute and the
// cursor, as tiles of the sets in pc_tiles.h.
#pragma once
#include <cstdint>

struct PixelBitmap;

struct PcCrtc {
  int index = 0, selected = 18;
  int reg[18] = {};
  int cells = 0, char_height = 16, cursor_mode = 0, cursor_start = 0, cursor_end = 0;
  int start = 0, cursor = 0;
};

struct PcAdapter {
  PcCrtc crtc;
  int mode = 0;
  int colour_select = 0, foreground = 0, palette_code = 0;
  uint8_t stored[16] = {};  // bytes of the ports without an effect
  int toggle = 0;
  int blank_countdown = 0;
};

// The Tandy 1000's adapter: the CGA's registers plus a 32-register array
// (16-31 the colours) and the bank register, which puts the processor's
// window at 0xB8000 and the displayed page on 16-KB pages of 0x80000-0x9FFFF.
struct PcTandy {
  PcAdapter a;
  int index = 0;
  uint8_t array[32] = {};
  int bank = -1;  // none written yet: no pages
  uint8_t* cpu_page = nullptr;
  uint8_t* display_page = nullptr;
};

struct PcVideo {
  PcAdapter mda, cga;
  PcTandy t1t;
  int fill_seen = -1;  // "Fill odd scanlines" at the last frame
  int blink_phase = 0;
};
extern PcVideo pc_video;

extern const uint8_t pc_palette[17][3];

void pc_mda_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* prom);
void pc_cga_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* prom);
int pc_mda_vh_start();
void pc_mda_vh_stop();
void pc_mda_vh_draw(PixelBitmap* bitmap, int full_refresh);
int pc_cga_vh_start();
void pc_cga_vh_stop();
void pc_cga_vh_draw(PixelBitmap* bitmap, int full_refresh);

void pc_mda_vram_w(int offset, int data);
void pc_cga_vram_w(int offset, int data);
void pc_mda_port_w(int offset, int data);
int pc_mda_port_r(int offset);
void pc_cga_port_w(int offset, int data);
int pc_cga_port_r(int offset);
void pc_mda_blink(int phase);
void pc_cga_blink(int phase);

void pc_t1t_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* prom);
int pc_t1t_vh_start();
void pc_t1t_vh_stop();
void pc_t1t_vh_draw(PixelBitmap* bitmap, int full_refresh);
int pc_t1t_vram_r(int offset);
void pc_t1t_vram_w(int offset, int data);
void pc_t1t_port_w(int offset, int data);
int pc_t1t_port_r(int offset);
void t1t_bank_w(int data);
int t1t_bank_r();
void pc_t1t_blink(int phase);
