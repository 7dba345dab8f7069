// Enterprise 128K: a Z80 at 4 MHz whose four 16-KB quarters each show one
// of 256 page numbers chosen through Dave's registers 10h-13h; "exos.rom" at
// pages 0-1, "exbas.rom" at page 4, 128 KB of RAM at pages F8h-FFh (FCh-FFh
// also the Nick chip's video memory), Dave's keyboard interrupt, the Nick
// video chip (line parameter blocks in video RAM) and the EXDOS card's
// WD179x.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;

extern const SystemDriver driver_ep128;

inline constexpr int ENTERP_CLOCK = 4000000;
inline constexpr int ENTERP_PAGE_SIZE = 0x4000;
inline constexpr int ENTERP_RAM_SIZE = 0x28000;      // 8 RAM pages, the FFh page, the scratch page
inline constexpr int ENTERP_FF_PAGE = 0x20000;       // reads 0xFF
inline constexpr int ENTERP_SCRATCH_PAGE = 0x24000;  // takes writes to pages without RAM
inline constexpr int ENTERP_EXOS = 0x10000, ENTERP_EXBAS = 0x18000, ENTERP_EXDOS = 0x1C000;
inline constexpr int ENTERP_KEY_ROWS = 10;
inline constexpr int ENTERP_SCREEN_WIDTH = 800, ENTERP_SCREEN_HEIGHT = 280;

// --- machine (enterp_machine.cpp) ---
void enterp_init_machine();
void enterp_stop_machine();
void enterp_reset();
int enterp_rom_load();
int enterp_rom_id(const char* file_name, const char* system_name);
int enterp_periodic_callback();
int enterp_frame_callback();
int enterp_dave_reg_read(int reg);
void enterp_dave_reg_write(int reg, int data);
// The RAM block (null before init and after stop); its first 64 KB are the
// video RAM.
uint8_t* enterp_ram();
// A page's read and write memory (tests).
const uint8_t* enterp_page_read(int page);
const uint8_t* enterp_page_write(int page);
int enterp_keyboard_row();
// A new machine: the keyboard's previous rows start as at power-on.
void enterp_machine_built();

// --- EXDOS card (exdos.cpp) ---
int exdos_fdc_r(int offset);
void exdos_fdc_w(int offset, int data);
int exdos_card_r(int offset);
void exdos_card_w(int offset, int data);
void exdos_fdc_callback(int event);
// The card at power-on (a new machine).
void exdos_clear();
// The drive and side the last card write selected (tests).
int exdos_drive();
int exdos_side();

// --- Nick video (nick.cpp) ---
// The palette: colour c's red from bits 0, 3, 6, green from 1, 4, 7, blue
// from 2, 5 (the most significant first).
void enterp_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int enterp_vh_start();
void enterp_vh_stop();
void enterp_vh_draw(PixelBitmap* bitmap, int full_refresh);
void nick_reg_w(int offset, int data);
// Draws the frame from video RAM `vram` (64 KB) into `colours` (800 colour
// numbers a row, 280 rows); returns the rows drawn (tests and the draw hook).
int nick_draw_frame(const uint8_t* vram, uint8_t* colours);
// Register writes fetch blocks from `vram` instead of the machine's RAM
// (tests; null: the machine's).
void nick_use_vram(const uint8_t* vram);
// Table address, line counter and data addresses now (tests).
int nick_table_address();
int nick_line_counter();
