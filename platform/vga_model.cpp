/*
 * Emulates the card's ports and mode calls in memory, so that a port write changes stored state
 * which reads and the picture scan later pick up. VGA writes go through index registers into the
 * sequencer, CRTC, attribute and DAC arrays; Mach64 ports are first decoded to a register number
 * by either of two address schemes. The mode calls fill those same arrays directly, without port
 * writes, and set `mode` last. The colour depth must be chosen before a VESA mode is requested,
 * because it takes part in the match against the offered list. A single shared instance holds all
 * of this.
 */
#include "platform/vga_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void VgaModel::out(uint32_t port, uint8_t value) {
  // Logged before decoding, so writes to a locked CRTC register or an unhandled port appear in the
  // log too.
  if (record) writes.push_back({port, value});
  switch (port) {
    case VGA_ATTR:
      // One port for index and data, told apart by the flip-flop that a read
      // of 3DAh resets to "index".
      if (!attr_data_next)
        attr_index = value;
      else
        attr[attr_index & 0x1f] = value;
      // Index and data strictly alternate, so an odd number of writes leaves the next pair swapped
      // until 3DAh is read.
      attr_data_next = !attr_data_next;
      break;
    case VGA_MISC_WRITE: misc = value; break;
    case VGA_SEQ: seq_index = value; break;
    case VGA_SEQ + 1: seq[seq_index & 7] = value; break;
    case VGA_DAC_WRITE:
      dac_index = value;
      dac_component = 0;
      break;
    case VGA_DAC_DATA:
      dac[dac_index][dac_component] = value & 0x3f;
      if (++dac_component == 3) {
        dac_component = 0;
        // The 8-bit index advances after three components and wraps from 255 to 0, so a whole
        // palette can be sent after setting the index once.
        ++dac_index;
      }
      break;
    case VGA_CRTC: crtc_index = value; break;
    case VGA_CRTC + 1: {
      const int i = crtc_index & 0x1f;
      // While CRTC 11h bit 7 is set, registers 00h-07h are write protected
      // (except the overflow bit 4 of 07h, which this model ignores).
      if (i <= 7 && (crtc[0x11] & 0x80)) break;
      crtc[i] = value;
      break;
    }
    default: break;
  }
}

uint8_t VgaModel::in(uint32_t port) {
  switch (port) {
    case VGA_STATUS:
      // Reading the input status resets the attribute flip-flop. Bit 0
      // (display disabled) and bit 3 (vertical retrace) answer "now" so that
      // waits on them end at once; the host clock paces the real retrace.
      ++status_reads;
      attr_data_next = false;
      return 0x09;
    case VGA_MISC_READ: return misc;
    case VGA_SEQ: return seq_index;
    case VGA_SEQ + 1: return seq[seq_index & 7];
    case VGA_CRTC: return crtc_index;
    case VGA_CRTC + 1: return crtc[crtc_index & 0x1f];
    default: return 0xff;
  }
}

void VgaModel::reset() {
  // Everything returns to its initial value, including zeroed planes and palette and an emptied
  // write log; only the record flag is carried over.
  const bool keep = record;
  *this = VgaModel{};
  record = keep;
}

void VgaModel::write_chained(uint32_t offset, const uint8_t* src, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t a = offset + i;
    // Offset 5 lands in plane 1 at byte 1, which is planes[65537]. The mask wraps addresses past
    // 256 KB to the start.
    planes[(a & 3) * 65536 + ((a >> 2) & 0xffff)] = src[i];
  }
}

void VgaModel::scan_out(int width, int height, uint32_t start, uint8_t* dst, int pitch) const {
  // Four pixels share one plane address, so a 320-pixel line advances it by 80. Addresses past 64
  // KB wrap inside plane_byte.
  const int quads = width / 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* d = dst + static_cast<size_t>(y) * pitch;
    const uint32_t row = start + y * quads;
    for (int x = 0; x < width; ++x) d[x] = plane_byte(x & 3, row + x / 4);
  }
}

int Mach64Model::decode(uint32_t port) const {
  if (block_decoding) {
    const uint32_t base = uint32_t(io_base);
    // Block decoding covers 256 dword registers, and only the port of a register's first byte
    // matches. Offset 0x90 is block index 0x24, CLOCK_CNTL.
    if (port < base || port >= base + 0x400 || (port - base) % 4) return -1;
    for (const Mach64RegRow& r : mach64_regs)
      if (uint32_t(r.block_index) == (port - base) / 4) return r.reg;
    return -1;
  }
  // Sparse ports lie 1024 apart: 0x2ec + 0x12 * 1024 = 0x4aec reaches CLOCK_CNTL. An io_base of 0
  // selects the 0x2ec default.
  const uint32_t base = io_base ? uint32_t(io_base) : 0x2ec;
  if (port < base || (port - base) % 1024) return -1;
  for (const Mach64RegRow& r : mach64_regs)
    if (r.sparse_index >= 0 && uint32_t(r.sparse_index) == (port - base) / 1024) return r.reg;
  return -1;
}

uint32_t Mach64Model::in(uint32_t port) const {
  const int r = present ? decode(port) : -1;
  if (r < 0) return 0xffffffff;  // nothing drives the bus
  if (r == MACH64_CLOCK_CNTL) {
    // A read returns the PLL register that byte 1 indexes in byte 2.
    const uint32_t v = reg[r];
    return (v & 0xff00ffff) | uint32_t(pll[(v >> 10) & 15]) << 16;
  }
  return reg[r];
}

void Mach64Model::out(uint32_t port, uint32_t value) {
  const int r = present ? decode(port) : -1;
  if (r < 0) return;
  // The log holds the decoded register rather than the port, so both address schemes give the same
  // entries.
  if (record) writes.push_back({r, value});
  reg[r] = value;
  // Bit 9 is the write enable of byte 1, and bits 10-13 are the PLL index. Writing 0x00051e00
  // therefore stores 5 in PLL register 7; with bit 9 clear, the write just selects the register
  // that the next read returns.
  if (r == MACH64_CLOCK_CNTL && (value & 0x200)) pll[(value >> 10) & 15] = uint8_t(value >> 16);
}

const char* vesa_driver_label(int driver) {
  static const char* const labels[] = {"VESA1", "VESA2B", "VESA2L", "VESA3"};
  return driver >= 0 && driver < 4 ? labels[driver] : "VESA";
}

std::vector<OfferedMode> default_offered_modes() {
  static const int sizes[][2] = {{320, 200}, {320, 240}, {400, 300}, {512, 384},  {640, 400},
                                 {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
  std::vector<OfferedMode> list;
  // Four drivers, three depths and nine sizes give 108 modes, each allowing a virtual width of up
  // to 4096 pixels.
  for (int driver = VESA1; driver <= VESA3; ++driver)
    for (int depth : {8, 15, 16})
      for (auto& s : sizes) list.push_back({driver, s[0], s[1], depth, 4096});
  return list;
}

int DisplayHardware::set_gfx_mode(int driver, int width, int height, int virtual_width, int virtual_height) {
  // Logged before any check, so refused requests are listed as well.
  attempts.push_back({driver, width, height, color_depth, virtual_width});
  // Driver, size and current depth must all match exactly. Both failure returns come before the
  // screen is touched, so a refused request leaves the previous mode in place.
  const auto it = std::find_if(offered.begin(), offered.end(), [&](const OfferedMode& m) {
    return m.driver == driver && m.width == width && m.height == height && m.depth == color_depth;
  });
  if (it == offered.end()) {
    error = "Resolution not supported";
    return -1;
  }
  const int vw = std::max(width, virtual_width);
  if (vw > it->max_virtual_width) {
    error = "Virtual screen size too large";
    return -1;
  }
  const int bytes = color_depth == 8 ? 1 : 2;
  vesa.width = width;
  vesa.height = height;
  vesa.virtual_width = vw;
  vesa.virtual_height = std::max(height, virtual_height);
  vesa.depth = color_depth;
  vesa.pitch = vw * bytes;
  vesa.linear = driver == VESA2L || driver == VESA3;
  vesa.display_x = 0;
  // No real bank is -1, so the first line() call on a banked screen always counts as a switch.
  vesa.bank = -1;
  vesa.bank_switches = 0;
  vesa.memory.assign(static_cast<size_t>(vesa.pitch) * vesa.virtual_height, 0);
  // The VGA CRTC keeps counting the mode's character clocks; a Mach64's own
  // CRTC holds the mode's timing.
  vga.crtc[0x01] = static_cast<uint8_t>(width / 8 - 1);
  if (mach64.present) {
    const int chars = width / 8;
    uint32_t* r = mach64.reg;
    // Totals are stored minus one. A width of 640 is 80 characters, giving a total field of 80 +
    // 20 - 1 = 99 and a display field of 79.
    r[MACH64_CRTC_H_TOTAL_DISP] = uint32_t(chars + chars / 4 - 1) | uint32_t(chars - 1) << 16;
    r[MACH64_CRTC_H_SYNC_STRT_WID] = uint32_t(chars + 2) | 12u << 16;
    r[MACH64_CRTC_V_TOTAL_DISP] = uint32_t(height + height / 20 - 1) | uint32_t(height - 1) << 16;
    r[MACH64_CRTC_V_SYNC_STRT_WID] = uint32_t(height + 10) | 2u << 16;
    r[MACH64_CRTC_OFF_PITCH] = uint32_t(vw / 8) << 22;
    const int pixel_width = color_depth == 8 ? 2 : color_depth == 15 ? 3 : 4;
    // Clears double scan, interlace and the old pixel width, and keeps the other bits as they
    // were.
    r[MACH64_CRTC_GEN_CNTL] = (r[MACH64_CRTC_GEN_CNTL] & ~0x703u) | uint32_t(pixel_width) << 8;
  }
  mode = HwMode::Vesa;
  error.clear();
  return 0;
}

int DisplayHardware::set_vga_mode13() {
  if (!vga_available) {
    error = "VGA mode not available";
    return -1;
  }
  const bool keep = vga.record;
  // The log is set aside because the reset empties it; a recording thus runs on across the mode
  // change.
  const auto log = std::move(vga.writes);
  vga.reset();
  vga.record = keep;
  vga.writes = log;
  // Mode 13h: chain-4 addressing, 320x200 from start address 0.
  vga.seq[4] = 0x0e;
  vga.seq[2] = 0x0f;
  // Bit 7 is set here, so CRTC 00h-07h ignore writes until 11h is rewritten with that bit clear.
  vga.crtc[0x11] = 0x8e;
  vga_width = 320;
  vga_height = 200;
  color_depth = 8;
  mode = HwMode::Vga;
  return 0;
}

// Only the mode changes; registers, palette and frame buffers keep their contents.
void DisplayHardware::set_text_mode() { mode = HwMode::Text; }

void DisplayHardware::set_color(int pen, int r, int g, int b) {
  vga.dac[pen & 255][0] = static_cast<uint8_t>(r & 0x3f);
  vga.dac[pen & 255][1] = static_cast<uint8_t>(g & 0x3f);
  vga.dac[pen & 255][2] = static_cast<uint8_t>(b & 0x3f);
}

int DisplayHardware::makecol(int r, int g, int b) const {
  // Takes 8-bit components and drops their low bits. (255, 128, 0) becomes 0x7e00 at depth 15 and
  // 0xfc00 at any other depth.
  if (color_depth == 15) return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
  return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}

void DisplayHardware::getrgb(int pixel, int* r, int* g, int* b) const {
  // The round trip through makecol is not exact: at depth 16 a green of 128 is stored as 32 and
  // comes back as 130.
  const uint32_t c = color_depth == 15 ? rgb16_to_rgb<15>(uint32_t(pixel)) : rgb16_to_rgb<16>(uint32_t(pixel));
  *r = int(c >> 16);
  *g = int(c >> 8 & 0xff);
  *b = int(c & 0xff);
}

DisplayHardware& display_hardware() {
  // Built on the first call and shared by all callers, so a changed `offered` list stays in force
  // for later mode requests.
  static DisplayHardware hw = [] {
    DisplayHardware h;
    h.offered = default_offered_modes();
    return h;
  }();
  return hw;
}
