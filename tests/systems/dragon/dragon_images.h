// The test material of the Dragon and Color Computer tests, built at run
// time: a 16 KB stub BASIC ROM, a .PAK test cartridge, a cassette and a disk
// image. Debian has no 6809 assembler, so the programs are bytes here with
// their listings beside them.
//
// The stub ROM (CPU 0x8000): sets up both PIAs as BASIC does (PIA 0 port B
// the keyboard columns, CB1 rising edge onto IRQ; PIA 1 port A the DAC and
// the cassette bit, CB2 high: sound on), text mode with the picture at
// 0x0400, and opens FIRQ: with a cartridge the held FIRQ jumps to 0xC000.
// Without one it turns the cassette motor on, decodes 16 bytes from the
// cassette input into 0x0400 (each bit: one 0 sample then a 1 is a 1 bit, two
// 0 samples then two 1s a 0 bit; least significant bit first), turns the
// motor off and idles. Its IRQ counts frames in 0x0100-0x0101; its NMI
// continues at the address held in 0x0112.
//
// The cartridge (CPU 0xC000): reads the joystick comparator with the DAC at
// 0x80 and 0x88 (0x0121, 0x0122), fills the text screen with bytes 0x00-0xFF
// twice, on a disk machine reads track 1 sector 2 into 0x2000 and writes its
// complement to track 1 sector 3 (status after each in 0x0115, 0x0116); then
// shows by frame count: text until 30, semigraphics 6 until 60, 256 x 192
// two-colour graphics (CSS set) until 90, 128 x 192 four-colour until 120,
// while ANDing the keyboard row read with column 1 driven into 0x0120; from
// frame 120 on it plays a square wave on the DAC with interrupts masked.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace dragon_images {

inline void place(std::vector<uint8_t>& image, int at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) image[size_t(at++)] = b;
}

// The cycles of one half period of the cartridge's tone loop: STA ext (5),
// COMA (2), LDX # (3), then 100 times LEAX -1,X (5) + BNE (3), and BRA (3).
inline constexpr int TONE_HALF_CYCLES = 5 + 2 + 3 + 100 * (5 + 3) + 3;
inline constexpr double CPU_CLOCK = 894886.0;
inline constexpr double TONE_HZ = CPU_CLOCK / (2.0 * TONE_HALF_CYCLES);

inline std::vector<uint8_t> stub_rom() {
  std::vector<uint8_t> rom(0x4000, 0x12);  // NOP
  place(rom, 0x0000, {
      0x10, 0xce, 0x7f, 0x00,  // 8000 RESET LDS   #$7F00
      0x7f, 0xff, 0x01,        // 8004       CLR   $FF01   PIA 0 CRA: DDR
      0x7f, 0xff, 0x00,        // 8007       CLR   $FF00   port A in (rows)
      0x86, 0x34,              // 800A       LDA   #$34    data, CA2 low (X axis)
      0xb7, 0xff, 0x01,        // 800C       STA   $FF01
      0x7f, 0xff, 0x03,        // 800F       CLR   $FF03   PIA 0 CRB: DDR
      0x86, 0xff,              // 8012       LDA   #$FF
      0xb7, 0xff, 0x02,        // 8014       STA   $FF02   port B out (columns)
      0x86, 0x37,              // 8017       LDA   #$37    data, CB1 rising edge IRQ
      0xb7, 0xff, 0x03,        // 8019       STA   $FF03
      0x7f, 0xff, 0x21,        // 801C       CLR   $FF21   PIA 1 CRA: DDR
      0x86, 0xfe,              // 801F       LDA   #$FE    DAC out, bit 0 cassette in
      0xb7, 0xff, 0x20,        // 8021       STA   $FF20
      0x86, 0x34,              // 8024       LDA   #$34    data, CA2 low (motor off)
      0xb7, 0xff, 0x21,        // 8026       STA   $FF21
      0x7f, 0xff, 0x23,        // 8029       CLR   $FF23   PIA 1 CRB: DDR
      0x86, 0xf8,              // 802C       LDA   #$F8    VDG mode bits out
      0xb7, 0xff, 0x22,        // 802E       STA   $FF22
      0x86, 0x3c,              // 8031       LDA   #$3C    data, CB2 high (sound on)
      0xb7, 0xff, 0x23,        // 8033       STA   $FF23
      0x7f, 0xff, 0x22,        // 8036       CLR   $FF22   VDG text
      0xb7, 0xff, 0xc9,        // 8039       STA   $FFC9   SAM F1: picture at 0x0400
      0x1c, 0xaf,              // 803C       ANDCC #$AF    IRQ and FIRQ open
      0x86, 0x3c,              // 803E       LDA   #$3C    motor on
      0xb7, 0xff, 0x21,        // 8040       STA   $FF21
      0x8e, 0x04, 0x00,        // 8043       LDX   #$0400
      0xc6, 0x08,              // 8046 BYTE  LDB   #8
      0x7f, 0x01, 0x30,        // 8048       CLR   $0130
      0x7f, 0x01, 0x31,        // 804B BIT   CLR   $0131   zero samples seen
      0xb6, 0xff, 0x20,        // 804E Z     LDA   $FF20
      0x84, 0x01,              // 8051       ANDA  #1
      0x26, 0x05,              // 8053       BNE   ONE
      0x7c, 0x01, 0x31,        // 8055       INC   $0131
      0x20, 0xf4,              // 8058       BRA   Z
      0xb6, 0x01, 0x31,        // 805A ONE   LDA   $0131
      0x81, 0x01,              // 805D       CMPA  #1
      0x27, 0x07,              // 805F       BEQ   GOT1
      0xb6, 0xff, 0x20,        // 8061       LDA   $FF20   a 0 bit's second 1
      0x1c, 0xfe,              // 8064       ANDCC #$FE    C = 0
      0x20, 0x02,              // 8066       BRA   SHIFT
      0x1a, 0x01,              // 8068 GOT1  ORCC  #$01    C = 1
      0x76, 0x01, 0x30,        // 806A SHIFT ROR   $0130
      0x5a,                    // 806D       DECB
      0x26, 0xdb,              // 806E       BNE   BIT
      0xb6, 0x01, 0x30,        // 8070       LDA   $0130
      0xa7, 0x80,              // 8073       STA   ,X+
      0x8c, 0x04, 0x10,        // 8075       CMPX  #$0410
      0x26, 0xcc,              // 8078       BNE   BYTE
      0x86, 0x34,              // 807A       LDA   #$34    motor off
      0xb7, 0xff, 0x21,        // 807C       STA   $FF21
      0x20, 0xfe,              // 807F IDLE  BRA   IDLE
      0xb6, 0xff, 0x02,        // 8081 IRQ   LDA   $FF02   clears the field-sync flag
      0xbe, 0x01, 0x00,        // 8084       LDX   $0100
      0x30, 0x01,              // 8087       LEAX  1,X
      0xbf, 0x01, 0x00,        // 8089       STX   $0100
      0x3b,                    // 808C       RTI
      0x10, 0xce, 0x7f, 0x00,  // 808D FIRQ  LDS   #$7F00
      0x7e, 0xc0, 0x00,        // 8091       JMP   $C000
      0x6e, 0x9f, 0x01, 0x12,  // 8094 NMI   JMP   [$0112]
  });
  place(rom, 0x3ff0, {
      0x80, 0x7f, 0x80, 0x7f, 0x80, 0x7f,  // BFF0 reserved, SWI3, SWI2: IDLE
      0x80, 0x8d,                          // BFF6 FIRQ
      0x80, 0x81,                          // BFF8 IRQ
      0x80, 0x7f,                          // BFFA SWI: IDLE
      0x80, 0x94,                          // BFFC NMI
      0x80, 0x00,                          // BFFE RESET
  });
  return rom;
}

// The cartridge's bytes from 0xC000 on; `disk`: run the disk part.
inline std::vector<uint8_t> cartridge(bool disk) {
  std::vector<uint8_t> c(0x111b, 0x12);
  place(c, 0x0000, {
      0x7e, 0xc0, 0x10,        // C000       JMP   START
      uint8_t(disk ? 1 : 0),   // C003       the disk part's flag
  });
  place(c, 0x0010, {
      0x10, 0xce, 0x7f, 0x00,  // C010 START LDS   #$7F00
      0x1c, 0xef,              // C014       ANDCC #$EF    IRQ open, FIRQ stays shut
      0x86, 0x7f,              // C016       LDA   #$7F
      0xb7, 0x01, 0x20,        // C018       STA   $0120   keyboard row AND
      0x86, 0x80,              // C01B       LDA   #$80
      0xb7, 0xff, 0x20,        // C01D       STA   $FF20   DAC 0x80
      0xb6, 0xff, 0x00,        // C020       LDA   $FF00
      0x84, 0x80,              // C023       ANDA  #$80    the comparator
      0xb7, 0x01, 0x21,        // C025       STA   $0121
      0x86, 0x88,              // C028       LDA   #$88
      0xb7, 0xff, 0x20,        // C02A       STA   $FF20   DAC 0x88
      0xb6, 0xff, 0x00,        // C02D       LDA   $FF00
      0x84, 0x80,              // C030       ANDA  #$80
      0xb7, 0x01, 0x22,        // C032       STA   $0122
      0x8e, 0x04, 0x00,        // C035       LDX   #$0400
      0x1f, 0x10,              // C038 T1    TFR   X,D
      0xe7, 0x80,              // C03A       STB   ,X+     the address's low byte
      0x8c, 0x06, 0x00,        // C03C       CMPX  #$0600
      0x26, 0xf7,              // C03F       BNE   T1
      0x7d, 0xc0, 0x03,        // C041       TST   $C003
      0x27, 0x03,              // C044       BEQ   NODISK
      0xbd, 0xd0, 0x00,        // C046       JSR   DISK
      0xcc, 0x00, 0x1e,        // C049 NODISK LDD  #30
      0xbd, 0xd1, 0x00,        // C04C       JSR   WAIT
      0x86, 0x10,              // C04F       LDA   #$10    GM0: semigraphics 6
      0xb7, 0xff, 0x22,        // C051       STA   $FF22
      0xcc, 0x00, 0x3c,        // C054       LDD   #60
      0xbd, 0xd1, 0x00,        // C057       JSR   WAIT
      0xb7, 0xff, 0xc3,        // C05A       STA   $FFC3   SAM V1
      0xb7, 0xff, 0xc5,        // C05D       STA   $FFC5   SAM V2
      0x8e, 0x06, 0x00,        // C060       LDX   #$0600
      0x1f, 0x10,              // C063 T2    TFR   X,D
      0xe7, 0x80,              // C065       STB   ,X+
      0x8c, 0x1c, 0x00,        // C067       CMPX  #$1C00
      0x26, 0xf7,              // C06A       BNE   T2
      0x86, 0x98,              // C06C       LDA   #$98    A/G, GM0, CSS: 256 x 192
      0xb7, 0xff, 0x22,        // C06E       STA   $FF22
      0xcc, 0x00, 0x5a,        // C071       LDD   #90
      0xbd, 0xd1, 0x00,        // C074       JSR   WAIT
      0x86, 0x80,              // C077       LDA   #$80    A/G: 128 x 192, 4 colours
      0xb7, 0xff, 0x22,        // C079       STA   $FF22
      0xcc, 0x00, 0x78,        // C07C       LDD   #120
      0xbd, 0xd1, 0x00,        // C07F       JSR   WAIT
      0x1a, 0x50,              // C082       ORCC  #$50
      0x86, 0xfc,              // C084       LDA   #$FC
      0xb7, 0xff, 0x20,        // C086 L     STA   $FF20
      0x43,                    // C089       COMA
      0x8e, 0x00, 0x64,        // C08A       LDX   #100
      0x30, 0x1f,              // C08D D     LEAX  -1,X
      0x26, 0xfc,              // C08F       BNE   D
      0x20, 0xf3,              // C091       BRA   L
  });
  place(c, 0x1000, {
      0x86, 0x89,              // D000 DISK  LDA   #$89    NMI on, motor, drive 0
      0xb7, 0xff, 0x40,        // D002       STA   $FF40
      0x86, 0x01,              // D005       LDA   #1
      0xb7, 0xff, 0x4b,        // D007       STA   $FF4B   the seek's track
      0x86, 0x14,              // D00A       LDA   #$14
      0xb7, 0xff, 0x48,        // D00C       STA   $FF48   seek
      0x86, 0x02,              // D00F       LDA   #2
      0xb7, 0xff, 0x4a,        // D011       STA   $FF4A   sector 2
      0x8e, 0xd0, 0x40,        // D014       LDX   #RCONT
      0xbf, 0x01, 0x12,        // D017       STX   $0112
      0x8e, 0x20, 0x00,        // D01A       LDX   #$2000
      0x86, 0x80,              // D01D       LDA   #$80
      0xb7, 0xff, 0x48,        // D01F       STA   $FF48   read sector
      0xb6, 0xff, 0x4b,        // D022 R1    LDA   $FF4B
      0xa7, 0x80,              // D025       STA   ,X+
      0x20, 0xf9,              // D027       BRA   R1      until the NMI
  });
  place(c, 0x1040, {
      0xa7, 0x80,              // D040 RCONT STA   ,X+     the 256th byte
      0x32, 0x6c,              // D042       LEAS  12,S    drop the NMI's frame
      0xb6, 0xff, 0x48,        // D044       LDA   $FF48
      0xb7, 0x01, 0x15,        // D047       STA   $0115
      0x86, 0x03,              // D04A       LDA   #3
      0xb7, 0xff, 0x4a,        // D04C       STA   $FF4A   sector 3
      0x8e, 0xd0, 0x80,        // D04F       LDX   #WCONT
      0xbf, 0x01, 0x12,        // D052       STX   $0112
      0x8e, 0x20, 0x00,        // D055       LDX   #$2000
      0x86, 0xa0,              // D058       LDA   #$A0
      0xb7, 0xff, 0x48,        // D05A       STA   $FF48   write sector
      0xa6, 0x80,              // D05D W2    LDA   ,X+
      0x43,                    // D05F       COMA
      0xb7, 0xff, 0x4b,        // D060       STA   $FF4B
      0x20, 0xf8,              // D063       BRA   W2      until the NMI
  });
  place(c, 0x1080, {
      0x32, 0x6c,              // D080 WCONT LEAS  12,S
      0x1c, 0xef,              // D082       ANDCC #$EF    the NMI shut IRQ
      0xb6, 0xff, 0x48,        // D084       LDA   $FF48
      0xb7, 0x01, 0x16,        // D087       STA   $0116
      0x7f, 0xff, 0x40,        // D08A       CLR   $FF40   drives off
      0x39,                    // D08D       RTS
  });
  place(c, 0x1100, {
      0xfd, 0x01, 0x10,        // D100 WAIT  STD   $0110   the frame to wait for
      0x86, 0xfd,              // D103 W1    LDA   #$FD    column 1 driven
      0xb7, 0xff, 0x02,        // D105       STA   $FF02
      0xb6, 0xff, 0x00,        // D108       LDA   $FF00
      0xb4, 0x01, 0x20,        // D10B       ANDA  $0120
      0xb7, 0x01, 0x20,        // D10E       STA   $0120
      0xfc, 0x01, 0x00,        // D111       LDD   $0100   frames counted
      0x10, 0xb3, 0x01, 0x10,  // D114       CMPD  $0110
      0x25, 0xe9,              // D118       BLO   W1
      0x39,                    // D11A       RTS
  });
  return c;
}

// A .PAK: length and load address (little-endian), then the bytes.
inline std::vector<uint8_t> pak(int address, const std::vector<uint8_t>& bytes) {
  const int n = int(bytes.size());
  std::vector<uint8_t> p(4 + bytes.size());
  p[0] = uint8_t(n), p[1] = uint8_t(n >> 8), p[2] = uint8_t(address), p[3] = uint8_t(address >> 8);
  std::copy(bytes.begin(), bytes.end(), p.begin() + 4);
  return p;
}

inline std::vector<uint8_t> test_pak(bool disk) { return pak(0xc000, cartridge(disk)); }

// "CASSETTE LOADED." in VDG codes: what the stub decodes into 0x0400.
inline std::vector<uint8_t> cassette() {
  return {0x03, 0x01, 0x13, 0x13, 0x05, 0x14, 0x14, 0x05, 0x20, 0x0c, 0x0f, 0x01, 0x04, 0x05, 0x04, 0x2e};
}

// Three tracks; byte k of track t, sector s is (t * 18 + s + k) & 0xFF.
inline constexpr int DISK_TRACKS = 3;
inline uint8_t disk_byte(int track, int sector, int k) { return uint8_t(track * 18 + sector + k); }
inline std::vector<uint8_t> disk() {
  std::vector<uint8_t> d;
  for (int t = 0; t < DISK_TRACKS; ++t)
    for (int s = 1; s <= 18; ++s)
      for (int k = 0; k < 256; ++k) d.push_back(disk_byte(t, s, k));
  return d;
}

}  // namespace dragon_images
