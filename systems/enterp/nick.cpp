// The Nick video chip: a table of 16-byte line parameter blocks in video RAM,
// each a band of screen lines with its video mode (pixel, attribute,
// 256/128/64 characters, low-resolution pixel), colour mode (2, 4, 16 or 256
// colours), margins, two data addresses and an 8-colour palette. Every line
// is drawn afresh each frame; a line stops at the bitmap row's end whatever
// its margins ask for.
#include <algorithm>
#include <cstring>

#include "core/bitmap.h"
#include "core/driver.h"
#include "systems/enterp/enterp.h"

namespace {

// Line parameter block fields.
constexpr int LPB_LINES = 0, LPB_MODE = 1, LPB_LEFT = 2, LPB_RIGHT = 3, LPB_DATA1 = 4, LPB_DATA2 = 6,
              LPB_PALETTE = 8, LPB_SIZE = 16;
constexpr int MODE_RELOAD = 0x01, MODE_FRAME_END = 0x80;
// The 50 columns between the edges, at 16 pixels each, make the 800-pixel row.
constexpr int LEFT_EDGE = 7, RIGHT_EDGE = 57;  // border columns
constexpr int COLUMN_PIXELS = 16;

struct NickLineBlock {
  uint8_t bytes[LPB_SIZE] = {};
  // The byte holds the line count negated: 0xF7 gives 9 lines and 0 gives 256.
  int lines() const { return bytes[LPB_LINES] == 0 ? 256 : 256 - bytes[LPB_LINES]; }
  int video_mode() const { return (bytes[LPB_MODE] >> 1) & 7; }
  int colour_mode() const { return (bytes[LPB_MODE] >> 5) & 3; }
  int left() const { return bytes[LPB_LEFT] & 0x3f; }
  int right() const { return bytes[LPB_RIGHT] & 0x3f; }
  // Addresses are stored low byte first.
  uint16_t word(int at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
};

// The block is a copy of the one in video RAM, and line counts the lines already drawn from it.
// The two data addresses are 16 bits wide, so they wrap within the 64 KB. All of this carries on
// from one frame to the next.
struct Nick {
  uint8_t regs[16] = {};
  uint8_t bias = 0, border = 0;
  uint8_t lpt_low = 0, lpt_high = 0;
  NickLineBlock block;
  int line = 0;
  uint16_t data1 = 0, data2 = 0;
  int x = 0;
  const uint8_t* vram = nullptr;
  uint8_t* row = nullptr;  // colour numbers of the row being drawn
};
Nick nick;
const uint8_t* vram_override = nullptr;  // tests: video RAM of their own

// Pen index of the leftmost pixel of a byte: 4 colours from bits 7 and 3,
// 16 colours from bits 7, 3, 5 and 1.
struct PixelTables {
  uint8_t four[256] = {}, sixteen[256] = {};
  constexpr PixelTables() {
    for (int b = 0; b < 256; ++b) {
      four[b] = uint8_t((b >> 7 & 1) | (b >> 3 & 1) << 1);
      sixteen[b] = uint8_t((b >> 7 & 1) | (b >> 3 & 1) << 1 | (b >> 5 & 1) << 2 | (b >> 1 & 1) << 3);
    }
  }
};
constexpr PixelTables tables;
static_assert(tables.four[0x88] == 3 && tables.four[0x08] == 2 && tables.sixteen[0x02] == 8);

// The low register supplies address bits 4-11 and the high register's low four bits supply 12-15.
// Low 0x34 and high 0x02 give 0x2340, so adding one to the pair moves one block.
int table_address() { return (nick.lpt_high & 0x0f) << 12 | nick.lpt_low << 4; }

// Later changes to the block in video RAM show only once it is fetched again. Without video RAM
// the block is all zeros.
void nick_fetch_block() {
  const int at = table_address();
  for (int i = 0; i < LPB_SIZE; ++i) nick.block.bytes[i] = nick.vram ? nick.vram[(at + i) & 0xffff] : 0;
}

void reload_table() {
  nick.lpt_low = nick.regs[2];
  nick.lpt_high = nick.regs[3];
  nick_fetch_block();
}

// n pixels of one colour, as far as the row reaches.
inline void put(uint8_t colour, int n) {
  // Only the part inside the row is written, but x advances by the full n, which lets callers stop
  // once it passes the edge.
  const int end = std::min(nick.x + n, ENTERP_SCREEN_WIDTH);
  if (nick.x < end) std::memset(nick.row + nick.x, colour, size_t(end - nick.x));
  nick.x += n;
}

// Bias 3 and index 10 give 3 * 8 + 2 = 26.
uint8_t fixed_colour(int index) { return uint8_t((nick.bias & 0x1f) * 8 + (index & 7)); }
uint8_t palette(int index) { return nick.block.bytes[LPB_PALETTE + (index & 7)]; }

uint8_t next1() { return nick.vram[nick.data1++]; }
uint8_t next2() { return nick.vram[nick.data2++]; }

// b holds the pixels; k is the byte whose bit 7 may select another colour pair. In character modes
// k is the character code, in mode 1 the first byte of the pair.
void nick_draw_byte(int b, int k) {
  const uint8_t left = nick.block.bytes[LPB_LEFT];
  const int mode = nick.block.colour_mode();
  if (mode == 0) {
    int base = 0;
    // A bit used as a colour selector is cleared so it does not also appear as a pixel. With only
    // this flag on, 0x81 draws seven pixels of palette entry 2 and one of entry 3.
    if (left & 0x80) {
      if (b & 0x80) base = 2;
      b &= 0x7f;
    }
    if (left & 0x40) {
      if (b & 0x01) base |= 4;
      b &= 0xfe;
    }
    if ((nick.block.bytes[LPB_RIGHT] & 0x80) && (k & 0x80)) base |= 2;
    for (int bit = 7; bit >= 0; --bit) put(palette(base + (b >> bit & 1)), 1);
    return;
  }
  if (left & 0x80) b &= 0x7f;
  if (left & 0x40) b &= 0xfe;
  switch (mode) {
    case 1:
      // Each shift brings the next pixel's two bits to positions 7 and 3. Byte 0x48 gives pens 2,
      // 1, 0 and 0.
      for (int i = 0; i < 4; ++i, b <<= 1) put(palette(tables.four[b & 0xff]), 2);
      break;
    case 2:
      for (int i = 0; i < 2; ++i, b <<= 1) {
        // Pens 0-7 come from the block's palette, and 8-15 from the eight colours chosen by the
        // bias.
        const int e = tables.sixteen[b & 0xff];
        put(e < 8 ? palette(e) : fixed_colour(e), 3);
      }
      break;
    default:
      put(uint8_t(b), 4);
      break;
  }
}

void nick_draw_graphics() {
  // A right margin below the left wraps to a large count, such as 5 - 10 giving 251; the loop then
  // ends at the row's edge.
  const int count = (nick.block.right() - nick.block.left()) & 0xff;
  if (count == 0) return;
  const int mode = nick.block.video_mode();
  // The first line of a block loads the addresses. Later lines of modes 1 and 7 go on where data1
  // stopped, while mode 2 rereads its attributes and lets data2 run on through the pixels.
  // Character modes reread the same codes and step data2 once, to the next row of the character
  // shapes.
  if (nick.line == 0) {
    nick.data1 = nick.block.word(LPB_DATA1);
    if (mode != 1 && mode != 7) nick.data2 = nick.block.word(LPB_DATA2);
  } else if (mode == 2) {
    nick.data1 = nick.block.word(LPB_DATA1);
  } else if (mode >= 3 && mode <= 5) {
    ++nick.data2;
    nick.data1 = nick.block.word(LPB_DATA1);
  }
  const uint8_t* ram = nick.vram;
  for (int column = 0; column < count && nick.x < ENTERP_SCREEN_WIDTH; ++column) {
    switch (mode) {
      case 1: {
        const uint8_t b1 = next1(), b2 = next1();
        nick_draw_byte(b1, b1);
        nick_draw_byte(b2, b1);
        break;
      }
      case 2: {
        const uint8_t a = next1(), p = next2();
        for (int bit = 7; bit >= 0; --bit) {
          // A set pixel takes the attribute's low half and a clear one its high half: 0x2F gives
          // pen 15 or pen 2.
          const int index = p >> bit & 1 ? a & 0x0f : a >> 4;
          put(index < 8 ? palette(index) : fixed_colour(index), 1);
        }
        break;
      }
      case 3: {
        const uint8_t c = next1();
        // The low byte of data2 is the high half of the shape address and the code the low half:
        // data2 0x12 and code 0x41 read 0x1241.
        nick_draw_byte(ram[uint16_t((nick.data2 & 0xff) * 256 + c)], c);
        break;
      }
      case 4: {
        const uint8_t c = next1();
        // Seven bits of the code pick the shape, leaving bit 7 for the colour choice made through
        // k. With data2 0x25, code 0xC1 reads 0x12C1.
        nick_draw_byte(ram[uint16_t((nick.data2 & 0x1ff) * 128 + (c & 0x7f))], c);
        break;
      }
      case 5: {
        const uint8_t c = next1();
        nick_draw_byte(ram[uint16_t((nick.data2 & 0x3ff) * 64 + (c & 0x3f))], c);
        break;
      }
      case 7: {
        const uint8_t b = next1();
        nick_draw_byte(b, b);
        nick_draw_byte(b, b);
        break;
      }
      default:
        return;  // modes 0 and 6 draw nothing
    }
  }
}

void nick_draw_line() {
  // A block with this bit is replaced by the table's first block before anything is drawn.
  if (nick.block.bytes[LPB_MODE] & MODE_RELOAD) reload_table();
  nick.x = 0;
  // A left margin of 10 gives (10 - 7) * 16 = 48 border pixels.
  if (nick.block.left() > LEFT_EDGE) put(nick.border, (nick.block.left() - LEFT_EDGE) * COLUMN_PIXELS);
  nick_draw_graphics();
  if (nick.block.right() < RIGHT_EDGE) put(nick.border, (RIGHT_EDGE - nick.block.right()) * COLUMN_PIXELS);
  if (++nick.line >= nick.block.lines()) {
    nick.line = 0;
    // The table position counts blocks in 12 bits: 0x2FF steps to 0x300 and 0xFFF wraps to 0. The
    // upper four bits of the high register are kept.
    const int next = ((nick.lpt_high & 0x0f) << 8 | nick.lpt_low) + 1;
    nick.lpt_low = uint8_t(next);
    nick.lpt_high = uint8_t((nick.lpt_high & 0xf0) | (next >> 8 & 0x0f));
    nick_fetch_block();
  }
}

}  // namespace

void nick_reg_w(int offset, int data) {
  const int r = offset & 0x0f;
  nick.regs[r] = uint8_t(data);
  if (r == 0) nick.bias = uint8_t(data);
  if (r == 1) nick.border = uint8_t(data);
  // Either half of the table address reloads at once, so setting both fetches twice. The line
  // counter is not reset.
  if (r == 2 || r == 3) {
    nick.vram = vram_override ? vram_override : enterp_ram();
    reload_table();
  }
}

int nick_draw_frame(const uint8_t* vram, uint8_t* colours) {
  nick.vram = vram;
  if (!vram) return 0;
  for (int y = 0; y < ENTERP_SCREEN_HEIGHT; ++y) {
    nick.row = colours + y * ENTERP_SCREEN_WIDTH;
    nick_draw_line();
    // The line just drawn may have fetched the next block, so a marked block ends the frame on
    // arrival and the next call goes on from it at row 0.
    if (nick.block.bytes[LPB_MODE] & MODE_FRAME_END) return y + 1;
  }
  return ENTERP_SCREEN_HEIGHT;
}

void nick_use_vram(const uint8_t* vram) { vram_override = vram; }
int nick_table_address() { return table_address(); }
int nick_line_counter() { return nick.line; }

// --- palette and the draw hooks ---

void enterp_build_palette(uint8_t* palette, uint16_t* colortable, const uint8_t*) {
  for (int c = 0; c < 256; ++c) {
    auto bit = [c](int n) { return c >> n & 1; };
    // Red and green have three bits and reach 7 * 32 = 224; blue has two and reaches 3 * 64 = 192.
    // Colour 0x49 is full red alone.
    palette[c * 3 + 0] = uint8_t((bit(0) * 4 + bit(3) * 2 + bit(6)) * 32);
    palette[c * 3 + 1] = uint8_t((bit(1) * 4 + bit(4) * 2 + bit(7)) * 32);
    palette[c * 3 + 2] = uint8_t((bit(2) * 2 + bit(5)) * 64);
    colortable[c] = uint16_t(c);
  }
}

namespace {
// The colour numbers of the screen, kept between frames: rows after the
// frame's end keep what they showed.
uint8_t screen_colours[ENTERP_SCREEN_WIDTH * ENTERP_SCREEN_HEIGHT];
}  // namespace

// The table position and registers return to zero, so the program must write registers 2 and 3
// again to place its table.
int enterp_vh_start() {
  nick = Nick{};
  std::memset(screen_colours, 0, sizeof screen_colours);
  return 0;
}

void enterp_vh_stop() {}

void enterp_vh_draw(PixelBitmap* bitmap, int) {
  // The frame is drawn even without a bitmap, which keeps Nick's table position moving.
  nick_draw_frame(enterp_ram(), screen_colours);
  if (!bitmap) return;
  const uint16_t* pens = Machine->pens;
  const int height = std::min(bitmap->height, ENTERP_SCREEN_HEIGHT), width = std::min(bitmap->width, ENTERP_SCREEN_WIDTH);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = screen_colours + y * ENTERP_SCREEN_WIDTH;
    if (bitmap->depth == 16) {
      uint16_t* dst = bitmap->row16(y);
      // Without pens the colour numbers themselves are written.
      for (int x = 0; x < width; ++x) dst[x] = pens ? pens[src[x]] : src[x];
    } else {
      uint8_t* dst = bitmap->row8(y);
      for (int x = 0; x < width; ++x) dst[x] = uint8_t(pens ? pens[src[x]] : src[x]);
    }
  }
}
