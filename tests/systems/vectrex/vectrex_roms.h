// The Vectrex test ROMs, our own 6809 programs kept as bytes with their
// listing (cycle counts in brackets): a stand-in BIOS and a test cartridge.
//
// The BIOS (8 KB at 0xE000) sets up the stack, the direct page on the VIA, the
// VIA's directions, the shift register's mode and CA2; then it starts the
// cartridge at 0x0020 when the cartridge begins with "g GCE", and otherwise
// waits. Every interrupt vector points at an RTI.
//
// The cartridge plays tone A of the AY-3-8910 (period 150: 625 Hz at 1.5 MHz),
// sets brightness 127 and offset 0, then per timer 2 period (0x7530 cycles,
// 20 ms): reads the buttons through the AY's port A into 0xC880, draws a
// square from the centre (each side a ramp of 228 cycles at rate 32: right,
// up, left, down) and burns a dot 108 cycles of rate -32 left of the centre,
// and waits for timer 2 to run out.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct VectrexRomRow {
  uint16_t address;
  std::initializer_list<uint8_t> bytes;
};

// The image of `size` bytes from `origin`: the rows over a fill of 0xFF.
inline std::vector<uint8_t> vectrex_rom_image(std::initializer_list<VectrexRomRow> rows, uint16_t origin, size_t size) {
  std::vector<uint8_t> image(size, 0xff);
  for (const VectrexRomRow& r : rows) {
    size_t at = size_t(r.address - origin);
    for (uint8_t b : r.bytes) image.at(at++) = b;
  }
  return image;
}

// The cartridge's geometry, in 16.16 beam units: the centre the integrators
// return to, and one side of the square (rate 32 for 228 cycles, 900 steps a
// cycle at 1.5 MHz).
inline constexpr int VECTREX_TEST_CENTRE_X = 250 << 16, VECTREX_TEST_CENTRE_Y = 290 << 16;
inline constexpr int VECTREX_TEST_SIDE = 32 * 900 * 228;
inline constexpr int VECTREX_TEST_DOT_X = VECTREX_TEST_CENTRE_X - 32 * 900 * 108;
inline constexpr uint16_t VECTREX_TEST_BUTTONS = 0xc880;
inline constexpr double VECTREX_TEST_TONE = 1500000.0 / 16 / 150;

inline std::vector<uint8_t> vectrex_test_bios() {
  return vectrex_rom_image({
    {0xe000, {0x10, 0xce, 0xcb, 0xf0}},                          // reset: LDS #$CBF0        the stack at the top of the work RAM (4)
    {0xe004, {0x86, 0xd0}},                                      // LDA #$D0                 (2)
    {0xe006, {0x1f, 0x8b}},                                      // TFR A,DP                 direct page: the VIA (6)
    {0xe008, {0x86, 0xff}},                                      // LDA #$FF                 (2)
    {0xe00a, {0x97, 0x03}},                                      // STA <$03                 DDR A: all outputs (the DAC) (4)
    {0xe00c, {0x86, 0x9f}},                                      // LDA #$9F                 (2)
    {0xe00e, {0x97, 0x02}},                                      // STA <$02                 DDR B: bits 5 and 6 are inputs (4)
    {0xe010, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0xe012, {0x97, 0x00}},                                      // STA <$00                 port B: ramp off, multiplexer off (4)
    {0xe014, {0x86, 0x18}},                                      // LDA #$18                 (2)
    {0xe016, {0x97, 0x0b}},                                      // STA <$0B                 ACR: shift register out under the clock (4)
    {0xe018, {0x86, 0xce}},                                      // LDA #$CE                 (2)
    {0xe01a, {0x97, 0x0c}},                                      // STA <$0C                 PCR: CA2 high (integrators run), CB2 low (4)
    {0xe01c, {0xfc, 0x00, 0x00}},                                // LDD $0000                (6)
    {0xe01f, {0x10, 0x83, 0x67, 0x20}},                          // CMPD #$6720              "g " (5)
    {0xe023, {0x26, 0x13}},                                      // BNE idle                 (3)
    {0xe025, {0xfc, 0x00, 0x02}},                                // LDD $0002                (6)
    {0xe028, {0x10, 0x83, 0x47, 0x43}},                          // CMPD #$4743              "GC" (5)
    {0xe02c, {0x26, 0x0a}},                                      // BNE idle                 (3)
    {0xe02e, {0xb6, 0x00, 0x04}},                                // LDA $0004                (5)
    {0xe031, {0x81, 0x45}},                                      // CMPA #$45                "E" (2)
    {0xe033, {0x26, 0x03}},                                      // BNE idle                 (3)
    {0xe035, {0x7e, 0x00, 0x20}},                                // JMP $0020                the cartridge's code follows its header (4)
    {0xe038, {0x20, 0xfe}},                                      // idle: BRA idle           (3)
    {0xe03a, {0x3b}},                                            // irq: RTI                 every interrupt returns at once (6)
    {0xfff2, {0xe0, 0x3a, 0xe0, 0x3a, 0xe0, 0x3a, 0xe0, 0x3a}},  // FDB irq,irq,irq,irq,irq,irq SWI3, SWI2, FIRQ, IRQ, SWI, NMI
    {0xfffa, {0xe0, 0x3a, 0xe0, 0x3a}},
    {0xfffe, {0xe0, 0x00}},                                      // FDB reset
  }, 0xe000, 0x2000);
}

inline std::vector<uint8_t> vectrex_test_cart() {
  return vectrex_rom_image({
    {0x0000, {0x67, 0x20, 0x47, 0x43, 0x45}},                    // FCC "g GCE"              the header the BIOS checks
    {0x0005, {0x20, 0x4f, 0x52, 0x56, 0x4f, 0x20, 0x54, 0x45}},  // FCC " ORVO TEST"
    {0x000d, {0x53, 0x54}},
    {0x0020, {0x86, 0x00}},                                      // start: LDA #$00          AY tone A: period 150 (625 Hz) (2)
    {0x0022, {0xc6, 0x96}},                                      // LDB #150                 (2)
    {0x0024, {0xbd, 0x00, 0xf4}},                                // JSR ay                   (8)
    {0x0027, {0x86, 0x01}},                                      // LDA #$01                 (2)
    {0x0029, {0xc6, 0x00}},                                      // LDB #$00                 (2)
    {0x002b, {0xbd, 0x00, 0xf4}},                                // JSR ay                   (8)
    {0x002e, {0x86, 0x07}},                                      // LDA #$07                 mixer: tone A only, port A input (2)
    {0x0030, {0xc6, 0x3e}},                                      // LDB #$3E                 (2)
    {0x0032, {0xbd, 0x00, 0xf4}},                                // JSR ay                   (8)
    {0x0035, {0x86, 0x08}},                                      // LDA #$08                 channel A at full volume (2)
    {0x0037, {0xc6, 0x0f}},                                      // LDB #$0F                 (2)
    {0x0039, {0xbd, 0x00, 0xf4}},                                // JSR ay                   (8)
    {0x003c, {0x86, 0x84}},                                      // LDA #$84                 (2)
    {0x003e, {0x97, 0x00}},                                      // STA <$00                 multiplexer on channel 2 (brightness) (4)
    {0x0040, {0x86, 0x7f}},                                      // LDA #$7F                 (2)
    {0x0042, {0x97, 0x01}},                                      // STA <$01                 brightness 127 (4)
    {0x0044, {0x86, 0x82}},                                      // LDA #$82                 (2)
    {0x0046, {0x97, 0x00}},                                      // STA <$00                 channel 1 (offset) (4)
    {0x0048, {0x86, 0x00}},                                      // LDA #$00                 (2)
    {0x004a, {0x97, 0x01}},                                      // STA <$01                 offset 0 (4)
    {0x004c, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x004e, {0x97, 0x00}},                                      // STA <$00                 multiplexer off (4)
    {0x0050, {0x86, 0x30}},                                      // loop: LDA #$30           (2)
    {0x0052, {0x97, 0x08}},                                      // STA <$08                 timer 2 latch low (4)
    {0x0054, {0x86, 0x75}},                                      // LDA #$75                 (2)
    {0x0056, {0x97, 0x09}},                                      // STA <$09                 timer 2: 0x7530 cycles (20 ms), started (4)
    {0x0058, {0x86, 0x0e}},                                      // LDA #$0E                 (2)
    {0x005a, {0x97, 0x01}},                                      // STA <$01                 AY register 14 (port A: the buttons) (4)
    {0x005c, {0x86, 0x99}},                                      // LDA #$99                 (2)
    {0x005e, {0x97, 0x00}},                                      // STA <$00                 latch it (4)
    {0x0060, {0x0f, 0x03}},                                      // CLR <$03                 DDR A: inputs (6)
    {0x0062, {0x86, 0x89}},                                      // LDA #$89                 (2)
    {0x0064, {0x97, 0x00}},                                      // STA <$00                 the AY drives the bus (4)
    {0x0066, {0x96, 0x01}},                                      // LDA <$01                 (4)
    {0x0068, {0xb7, 0xc8, 0x80}},                                // STA $C880                the buttons, 0 while pressed (5)
    {0x006b, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x006d, {0x97, 0x00}},                                      // STA <$00                 bus released (4)
    {0x006f, {0x86, 0xff}},                                      // LDA #$FF                 (2)
    {0x0071, {0x97, 0x03}},                                      // STA <$03                 DDR A: outputs again (4)
    {0x0073, {0x86, 0xcc}},                                      // LDA #$CC                 (2)
    {0x0075, {0x97, 0x0c}},                                      // STA <$0C                 CA2 low: beam to the centre (4)
    {0x0077, {0x86, 0xce}},                                      // LDA #$CE                 (2)
    {0x0079, {0x97, 0x0c}},                                      // STA <$0C                 CA2 high (4)
    {0x007b, {0x86, 0x00}},                                      // LDA #$00                 side 1: right (2)
    {0x007d, {0xc6, 0x20}},                                      // LDB #32                  (2)
    {0x007f, {0x8d, 0x55}},                                      // BSR side                 (7)
    {0x0081, {0x86, 0x20}},                                      // LDA #32                  side 2: up (2)
    {0x0083, {0xc6, 0x00}},                                      // LDB #$00                 (2)
    {0x0085, {0x8d, 0x4f}},                                      // BSR side                 (7)
    {0x0087, {0x86, 0x00}},                                      // LDA #$00                 side 3: left (2)
    {0x0089, {0xc6, 0xe0}},                                      // LDB #-32                 (2)
    {0x008b, {0x8d, 0x49}},                                      // BSR side                 (7)
    {0x008d, {0x86, 0xe0}},                                      // LDA #-32                 side 4: down, back to the centre (2)
    {0x008f, {0xc6, 0x00}},                                      // LDB #$00                 (2)
    {0x0091, {0x8d, 0x43}},                                      // BSR side                 (7)
    {0x0093, {0x86, 0xcc}},                                      // LDA #$CC                 (2)
    {0x0095, {0x97, 0x0c}},                                      // STA <$0C                 centre again (4)
    {0x0097, {0x86, 0xce}},                                      // LDA #$CE                 (2)
    {0x0099, {0x97, 0x0c}},                                      // STA <$0C                 (4)
    {0x009b, {0x86, 0x80}},                                      // LDA #$80                 (2)
    {0x009d, {0x97, 0x00}},                                      // STA <$00                 vertical rate 0 (4)
    {0x009f, {0x86, 0x00}},                                      // LDA #$00                 (2)
    {0x00a1, {0x97, 0x01}},                                      // STA <$01                 (4)
    {0x00a3, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x00a5, {0x97, 0x00}},                                      // STA <$00                 (4)
    {0x00a7, {0x86, 0xe0}},                                      // LDA #-32                 (2)
    {0x00a9, {0x97, 0x01}},                                      // STA <$01                 x rate -32 (4)
    {0x00ab, {0x86, 0x00}},                                      // LDA #$00                 (2)
    {0x00ad, {0x97, 0x0a}},                                      // STA <$0A                 blanked (4)
    {0x00af, {0x86, 0x01}},                                      // LDA #$01                 (2)
    {0x00b1, {0x97, 0x00}},                                      // STA <$00                 ramp on (4)
    {0x00b3, {0x86, 0x14}},                                      // LDA #20                  (2)
    {0x00b5, {0x4a}},                                            // dmove: DECA              (2)
    {0x00b6, {0x26, 0xfd}},                                      // BNE dmove                (3)
    {0x00b8, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x00ba, {0x97, 0x00}},                                      // STA <$00                 ramp off: 108 cycles of ramp (4)
    {0x00bc, {0x86, 0x01}},                                      // LDA #$01                 (2)
    {0x00be, {0x97, 0x0a}},                                      // STA <$0A                 unblanked, standing: a dot (4)
    {0x00c0, {0x86, 0x14}},                                      // LDA #20                  (2)
    {0x00c2, {0x4a}},                                            // ddot: DECA               (2)
    {0x00c3, {0x26, 0xfd}},                                      // BNE ddot                 (3)
    {0x00c5, {0x86, 0xcc}},                                      // LDA #$CC                 (2)
    {0x00c7, {0x97, 0x0c}},                                      // STA <$0C                 CA2 low ends the dot (4)
    {0x00c9, {0x86, 0xce}},                                      // LDA #$CE                 (2)
    {0x00cb, {0x97, 0x0c}},                                      // STA <$0C                 (4)
    {0x00cd, {0x96, 0x0d}},                                      // wait: LDA <$0D           (4)
    {0x00cf, {0x85, 0x20}},                                      // BITA #$20                timer 2 run out? (2)
    {0x00d1, {0x27, 0xfa}},                                      // BEQ wait                 (3)
    {0x00d3, {0x7e, 0x00, 0x50}},                                // JMP loop                 (4)
    {0x00d6, {0x97, 0x01}},                                      // side: STA <$01           A: the vertical rate, B: the x rate (4)
    {0x00d8, {0x86, 0x80}},                                      // LDA #$80                 (2)
    {0x00da, {0x97, 0x00}},                                      // STA <$00                 multiplexer on channel 0: holds the vertical rate (4)
    {0x00dc, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x00de, {0x97, 0x00}},                                      // STA <$00                 multiplexer off: the rate is held (4)
    {0x00e0, {0xd7, 0x01}},                                      // STB <$01                 x rate on the DAC (4)
    {0x00e2, {0x86, 0xff}},                                      // LDA #$FF                 (2)
    {0x00e4, {0x97, 0x0a}},                                      // STA <$0A                 lit (4)
    {0x00e6, {0x86, 0x01}},                                      // LDA #$01                 (2)
    {0x00e8, {0x97, 0x00}},                                      // STA <$00                 ramp on (4)
    {0x00ea, {0x86, 0x2c}},                                      // LDA #44                  (2)
    {0x00ec, {0x4a}},                                            // sdelay: DECA             (2)
    {0x00ed, {0x26, 0xfd}},                                      // BNE sdelay               (3)
    {0x00ef, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x00f1, {0x97, 0x00}},                                      // STA <$00                 ramp off: 228 cycles of ramp (4)
    {0x00f3, {0x39}},                                            // RTS                      (5)
    {0x00f4, {0x97, 0x01}},                                      // ay: STA <$01             A: register, B: value (4)
    {0x00f6, {0x86, 0x99}},                                      // LDA #$99                 (2)
    {0x00f8, {0x97, 0x00}},                                      // STA <$00                 latch the register (4)
    {0x00fa, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x00fc, {0x97, 0x00}},                                      // STA <$00                 (4)
    {0x00fe, {0xd7, 0x01}},                                      // STB <$01                 (4)
    {0x0100, {0x86, 0x91}},                                      // LDA #$91                 (2)
    {0x0102, {0x97, 0x00}},                                      // STA <$00                 write the value (4)
    {0x0104, {0x86, 0x81}},                                      // LDA #$81                 (2)
    {0x0106, {0x97, 0x00}},                                      // STA <$00                 (4)
    {0x0108, {0x39}},                                            // RTS                      (5)
  }, 0x0000, 0x0200);
}
