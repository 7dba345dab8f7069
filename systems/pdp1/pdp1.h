// The PDP-1 running Spacewar! (Digital Equipment Corporation, 1962): the
// PDP-1 core with 4,096 words of core memory loaded from "spacewar.bin",
// the in-out transfers the game uses (the point display, the typewriter,
// the control boxes, warnings for the paper-tape reader), six sense
// switches, and a point-plotting display: every point plotted during a frame
// is shown at that frame's end and erased at the next frame's.
#pragma once
#include <cstdint>

struct PixelBitmap;
struct SystemDriver;
struct InputPort;

extern const SystemDriver driver_pdp1;
extern const InputPort pdp1_input_ports[];

// The program file: 4,096 words, each four bytes, most significant first.
inline constexpr const char* PDP1_PROGRAM_FILE = "spacewar.bin";
inline constexpr int PDP1_PROGRAM_WORDS = 4096;
inline constexpr int PDP1_PROGRAM_BYTES = 4 * PDP1_PROGRAM_WORDS;
// Region 0: the words behind the whole 16-bit bus, 32 bits each.
inline constexpr int PDP1_MEMORY_BYTES = 0x40000;

// --- machine (pdp1.cpp) ---
int pdp1_rom_load();
int pdp1_rom_id(const char* file_name, const char* system_name);
void pdp1_init_machine();
int pdp1_memory_r(int offset);
void pdp1_memory_w(int offset, int data);
// The IOT hook: the device is register Y's low 6 bits; the transfer's cycles.
int pdp1_iot(uint32_t* io, uint32_t word);

// --- display (pdp1_video.cpp) ---
// One entry of a point list: a pixel of the display.
struct Pdp1Point {
  uint16_t x, y;
};
inline constexpr int PDP1_POINT_LIST = 262144;      // entries of each list
inline constexpr int PDP1_POINT_MAX = 262143;       // the most points one frame shows
inline constexpr uint32_t PDP1_DISPLAY_FULL = 0x3ffff;  // the display's 18-bit full scale

void pdp1_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
int pdp1_vh_start();
void pdp1_vh_stop();
void pdp1_vh_draw(PixelBitmap* bitmap, int full_refresh);
// Adds a point at display coordinates 0-0x3FFFF (0x20000 is the centre).
void pdp1_plot(uint32_t x, uint32_t y);
// The list being filled and the count of the one on the screen (tests).
int pdp1_points_filled();
int pdp1_points_shown();
const Pdp1Point* pdp1_filled_points();

// --- typewriter (pdp1_typewriter.cpp) ---
// A key of the typewriter: its FIO-DEC code (0400: none), its paper-tape
// code, the PC keys typing it in lower and upper case (0: none) and its
// names in both cases.
struct Pdp1TypewriterKey {
  uint16_t code;
  uint16_t tape_code;
  uint16_t lower_key, upper_key;
  const char* lower_name;
  const char* upper_name;
};
inline constexpr uint16_t PDP1_NO_CODE = 0400;
inline constexpr uint16_t PDP1_TYPEWRITER_END = 257;  // the code of the table's end row
inline constexpr uint16_t PDP1_LOWER_CASE = 072, PDP1_UPPER_CASE = 074;
extern const Pdp1TypewriterKey pdp1_typewriter_keys[];

// One scan of the keyboard: 1 when a key was struck (its code is then the
// typewriter code), else 0.
int pdp1_typewriter_scan();
// The code TYI reads next (0 after a read) and the case (0 lower, 1 upper).
int pdp1_typewriter_code();
void pdp1_typewriter_set_code(int code);
int pdp1_typewriter_case();
void pdp1_typewriter_reset();
