// ANTIC's mode-line renderers: one per mode (2-15) and playfield width,
// plus the blank-line renderer. Each builds one scan line into the line
// buffer, or finds that the line is unchanged since it was last built (its
// screen values and every register it shows equal the line's record).
#pragma once
#include <array>

#include "systems/atari/atari_video.h"

enum AnticWidth : int { ANTIC_NARROW = 0, ANTIC_NORMAL = 1, ANTIC_WIDE = 2 };

void antic_blank_renderer(AtariLineRecord* record);
// Modes 2-15; 16-18 are GTIA's modes 9-11 (ANTIC mode 15 with PRIOR bits 6-7).
template <int Mode, int Width>
void antic_mode_line(AtariLineRecord* record);

// By horizontal scrolling (off, on), row (modes 0-15, GTIA modes 9-11) and
// DMACTL & 3 (0 no playfield, 1 narrow, 2 normal, 3 wide; column 4 unused).
using AtariRendererTable = std::array<std::array<std::array<AtariRenderer, 5>, 19>, 2>;
extern const AtariRendererTable antic_mode_renderer;

// The renderers by their own names.
inline constexpr AtariRenderer antic_mode2_narrow = antic_mode_line<2, ANTIC_NARROW>;
inline constexpr AtariRenderer antic_mode2_normal = antic_mode_line<2, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode2_wide = antic_mode_line<2, ANTIC_WIDE>;
inline constexpr AtariRenderer antic_mode3_normal = antic_mode_line<3, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode4_normal = antic_mode_line<4, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode5_normal = antic_mode_line<5, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode6_normal = antic_mode_line<6, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode7_normal = antic_mode_line<7, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode8_normal = antic_mode_line<8, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_mode9_normal = antic_mode_line<9, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_modea_normal = antic_mode_line<10, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_modeb_normal = antic_mode_line<11, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_modec_normal = antic_mode_line<12, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_moded_normal = antic_mode_line<13, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_modee_normal = antic_mode_line<14, ANTIC_NORMAL>;
inline constexpr AtariRenderer antic_modef_normal = antic_mode_line<15, ANTIC_NORMAL>;
