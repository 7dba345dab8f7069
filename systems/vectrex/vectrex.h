// GCE Vectrex and the RA+A Spectrum I+ cabinet built on it: a 6809 at 1.5 MHz
// with an 8 KB BIOS at 0xE000, a cartridge (or the cabinet's program ROM) of
// up to 32 KB at 0x0000, 1 KB of work RAM at 0xC800 mirrored at 0xCC00, one
// 6522 VIA at 0xD000 (its 16 registers repeat up to 0xD7FF), an AY-3-8910
// reached only through the VIA, and a DAC. The Spectrum I+ adds 2 KB of RAM at
// 0x8000, eight buttons, a coin switch and eight LEDs written at 0xA000.
//
// Nothing draws a picture: the program steers one electron beam. VIA port A
// drives a DAC; the DAC's value is the horizontal integrator's rate and, through
// a multiplexer that port B bits 0-2 select, loads four sample-and-hold
// channels (vertical rate, offset, brightness, sound). Port B bit 7 runs the
// integrators (the ramp), CA2 low zeroes them (beam to the centre), the shift
// register's bits blank and unblank the beam. Port B bits 3-4 are the sound
// chip's bus control, port A its data bus. The beam side is vectrex_video.cpp.
//
// The 3D imager is a spinning colour wheel in front of the viewer's eyes: each
// timer 2 period of the program is one turn, the right eye's three colour
// segments, then the left eye's; the beam draws in the segment's colour.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;
struct Via6522Config;

extern const SystemDriver driver_vectrex;
extern const SystemDriver driver_raaspec;
extern const InputPort vectrex_input_ports[];
extern const InputPort raaspec_input_ports[];
extern const Via6522Config vectrex_via_config;
extern const Via6522Config raaspec_via_config;

// --- machine (vectrex.cpp) ---

// A wheel of the 3D imager: where its segments start, as fractions of one
// turn counted from the start of a half turn (the first always at 0).
struct ImagerWheel {
  double first, second, third;
};
inline constexpr int VECTREX_WHEELS = 4;
inline constexpr int VECTREX_DEFAULT_WHEEL = 3;
extern const ImagerWheel vectrex_wheels[VECTREX_WHEELS];

using VectrexPointFn = void (*)(int x, int y, int colour, int intensity);

extern uint8_t* vectrex_ram;         // the 1 KB of work RAM (host pointer of 0xC800)
extern uint8_t vectrex_port_a;       // the VIA's port A bus
extern uint8_t vectrex_port_b;       // port B as last written (bit 5 from the comparator)
extern int vectrex_irq_level;        // the IRQ level last passed to the CPU
extern int vectrex_imager_state;     // 0 never on, 1 left-eye half, 2 right-eye half
extern int vectrex_imager_colors[6];  // segment colours: 0-2 left eye, 3-5 right eye
extern int vectrex_beam_color;       // the colour the beam draws in now
extern const ImagerWheel* vectrex_imager_wheel;
extern double vectrex_wheel_period;
extern uint8_t vectrex_imager_sync_flag;  // bit 7: an index pulse waits for port A
extern VectrexPointFn vectrex_point_fn;   // where the beam's points go
extern int vectrex_t2_refresh;            // 1: timer 2 events redraw the screen

int vectrex_load_rom();
int vectrex_id_rom(const char* file_name, const char* system_name);
// The wheel row the loader chooses for an image name (compared whole).
int vectrex_wheel_for(const char* image_name);

int vectrex_ram_mirror_r(int offset);
void vectrex_ram_mirror_w(int offset, int data);

void vectrex_via_irq(int level);
int vectrex_via_port_a_r(int offset);
int vectrex_via_port_b_r(int offset);
int raaspec_via_port_b_r(int offset);

void vectrex_imager_update();
void vectrex_imager_sync(double period);
void vectrex_imager_color_step(int index);
void vectrex_imager_half_turn(int param);

// --- video (vectrex_video.cpp) ---

// Beam state: positions 16.16 in visible-area units.
extern int vectrex_beam_x, vectrex_beam_y;
extern int vectrex_dac;         // port A, sign-extended
extern int vectrex_held[4];     // 0 vertical rate, 1 offset, 2 brightness, 3 sound
extern double vectrex_last_time;
extern int vectrex_last_shift;
extern int vectrex_dot_pending;
extern int vectrex_x_max, vectrex_x_center, vectrex_y_center;
extern float vectrex_z_scale;
extern int vectrex_refresh_hold;
extern int raaspec_led_state;

// The beam position never leaves +-this (16.16 units), however long a ramp
// runs: far outside the picture, and far from overflowing an int.
inline constexpr int VECTREX_BEAM_LIMIT = 1 << 30;

// Tests: called with every point the beam emits (before vectrex_point_fn).
extern VectrexPointFn vectrex_point_tap;

// The overlay file for an image name: its base name up to the first '.'
// (the whole base name when it has none) plus ".png"; "mine.png" for none.
void vectrex_overlay_name(const char* image_name, char* out, int size);

void vectrex_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void raaspec_vh_init_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int vectrex_vh_start();
int raaspec_vh_start();
void vectrex_vh_stop();
void vectrex_vh_draw(PixelBitmap* bitmap, int full_refresh);
void raaspec_vh_draw(PixelBitmap* bitmap, int full_refresh);

void vectrex_via_port_a_w(int offset, int data);
void vectrex_via_port_b_w(int offset, int data);
void vectrex_via_shift_w(int value);
void vectrex_via_ca2_w(int offset, int level);
void vectrex_via_t2_hook(double seconds);
void vectrex_refresh_tick(int param);
void vectrex_imager_point_add(int x, int y, int colour, int intensity);
void raaspec_led_w(int offset, int data);
