// The stand-in TI-99/4A ROMs (ti99_stub_roms.h): TMS9900 programs as words
// with their TI mnemonics, the GROM and DSR marks, and the file writer.
#include "ti99_stub_roms.h"

#include <cstdio>
#include <filesystem>

namespace {

// The console ROM: vectors, the start-up, the main loop, the interrupt
// routine and the tables (workspace 0x8300, interrupt workspace 0x83C0).
const Ti99StubImage console_rom = {
    "994arom.bin", 0x0000, 0x2000, {
        {0x0000, {
            0x8300, 0x0008,          // 0000  reset: WP >8300, PC START
            0x83C0, 0x0164,          // 0004  level 1: WP >83C0, PC ISR
            0x0300, 0x0000,          // 0008  START: LIMI 0
            0x02E0, 0x8300,          // 000C  LWPI >8300
            0x0201, 0x8340,          // 0010  LI R1,>8340  ; clear the results >8340->835F
            0x0202, 0x0010,          // 0014  LI R2,16
            0x04F1,                  // 0018  CLRRES: CLR *R1+
            0x0602,                  // 001A  DEC R2
            0x16FD,                  // 001C  JNE CLRRES
            0x0201, 0x0182,          // 001E  LI R1,VDPREGS  ; eight register writes: value, >80 + number
            0x0202, 0x0010,          // 0022  LI R2,16
            0xD831, 0x8C02,          // 0026  VREG: MOVB *R1+,@>8C02
            0x0602,                  // 002A  DEC R2
            0x16FC,                  // 002C  JNE VREG
            0x04C0,                  // 002E  CLR R0
            0xD800, 0x8C02,          // 0030  MOVB R0,@>8C02  ; VRAM address >0000 for writing
            0x0200, 0x4000,          // 0034  LI R0,>4000
            0xD800, 0x8C02,          // 0038  MOVB R0,@>8C02
            0x04C0,                  // 003C  CLR R0
            0x0202, 0x1000,          // 003E  LI R2,>1000
            0xD800, 0x8C00,          // 0042  VCLR: MOVB R0,@>8C00
            0x0602,                  // 0046  DEC R2
            0x16FC,                  // 0048  JNE VCLR
            0x0203, 0x0198,          // 004A  LI R3,VBLOCKS  ; copy the VRAM blocks: address, length, data
            0xC033,                  // 004E  VBLK: MOV *R3+,R0
            0x130F,                  // 0050  JEQ VDONE
            0x06C0,                  // 0052  SWPB R0
            0xD800, 0x8C02,          // 0054  MOVB R0,@>8C02  ; low address byte
            0x06C0,                  // 0058  SWPB R0
            0xD800, 0x8C02,          // 005A  MOVB R0,@>8C02  ; high address byte + >40
            0xC0B3,                  // 005E  MOV *R3+,R2  ; length
            0xC073,                  // 0060  MOV *R3+,R1  ; data
            0xC133,                  // 0062  MOV *R3+,R4  ; step: 0 repeats one byte, 1 copies
            0xD811, 0x8C00,          // 0064  VCPY: MOVB *R1,@>8C00
            0xA044,                  // 0068  A R4,R1
            0x0602,                  // 006A  DEC R2
            0x16FB,                  // 006C  JNE VCPY
            0x10EF,                  // 006E  JMP VBLK
            0x0201, 0x0192,          // 0070  VDONE: LI R1,SNDTAB  ; tone 0: N = >0FE at full volume, others off
            0x0202, 0x0006,          // 0074  LI R2,6
            0xD831, 0x8400,          // 0078  SND: MOVB *R1+,@>8400
            0x0602,                  // 007C  DEC R2
            0x16FC,                  // 007E  JNE SND
            0x04CC,                  // 0080  CLR R12
            0x0201, 0x493F,          // 0082  LI R1,>493F  ; (9375 << 1) | 1: clock mode, then the clock register
            0x33C1,                  // 0086  LDCR R1,15
            0x1E00,                  // 0088  SBZ 0  ; interrupt mode: the timer starts
            0x1D02,                  // 008A  SBO 2  ; mask: video interrupt
            0x1D03,                  // 008C  SBO 3  ; mask: timer interrupt
            0x0200, 0x7F00,          // 008E  LI R0,>7F00  ; GROM address >7FFE
            0xD800, 0x9C02,          // 0092  MOVB R0,@>9C02
            0x0200, 0xFE00,          // 0096  LI R0,>FE00
            0xD800, 0x9C02,          // 009A  MOVB R0,@>9C02
            0x0201, 0x8344,          // 009E  LI R1,>8344
            0xDC60, 0x9800,          // 00A2  MOVB @>9800,*R1+  ; >7FFE
            0xDC60, 0x9800,          // 00A6  MOVB @>9800,*R1+  ; >7FFF
            0xDC60, 0x9800,          // 00AA  MOVB @>9800,*R1+  ; wrapped: >6000
            0xDC60, 0x9800,          // 00AE  MOVB @>9800,*R1+  ; >6001
            0xDC60, 0x9802,          // 00B2  MOVB @>9802,*R1+  ; address read-back: high byte of >6003
            0x0200, 0x6000,          // 00B6  LI R0,>6000  ; speak external, then twelve bytes of silent frames
            0xD800, 0x9400,          // 00BA  MOVB R0,@>9400
            0x0202, 0x000C,          // 00BE  LI R2,12  ; nine or more in the FIFO start the speech
            0x04C0,                  // 00C2  CLR R0
            0xD800, 0x9400,          // 00C4  SPK: MOVB R0,@>9400
            0x0602,                  // 00C8  DEC R2
            0x16FC,                  // 00CA  JNE SPK
            0xDC60, 0x9000,          // 00CC  MOVB @>9000,*R1+  ; speech status to >8349
            0x06A0, 0x6020,          // 00D0  BL @>6020  ; into the cartridge: bank 0, bank 1, back
            0xC820, 0x4000, 0x8350,  // 00D4  MOV @>4000,@>8350  ; card off: reads 0
            0x020C, 0x1100,          // 00DA  LI R12,>1100  ; CRU >0880
            0x1D00,                  // 00DE  SBO 0  ; card on
            0xC820, 0x4000, 0x8352,  // 00E0  MOV @>4000,@>8352  ; the DSR ROM's first word
            0x1E07,                  // 00E6  SBZ 7  ; side 0
            0x1D04,                  // 00E8  SBO 4  ; drive 0
            0x0200, 0xFF00,          // 00EA  LI R0,>FF00  ; restore (>00 inverted)
            0xD800, 0x5FF8,          // 00EE  MOVB R0,@>5FF8
            0x06A0, 0x0148,          // 00F2  BL @WAIT
            0x0200, 0xFE00,          // 00F6  LI R0,>FE00  ; sector register 1
            0xD800, 0x5FFC,          // 00FA  MOVB R0,@>5FFC
            0x0200, 0x7F00,          // 00FE  LI R0,>7F00  ; read sector (>80 inverted)
            0xD800, 0x5FF8,          // 0102  MOVB R0,@>5FF8
            0x0201, 0x8354,          // 0106  LI R1,>8354
            0x0202, 0x0100,          // 010A  LI R2,256
            0xD020, 0x5FF6,          // 010E  SEC: MOVB @>5FF6,R0
            0x0540,                  // 0112  INV R0
            0x0282, 0x00FD,          // 0114  CI R2,253  ; keep bytes 0-3
            0x1A01,                  // 0118  JL SECN
            0xDC40,                  // 011A  MOVB R0,*R1+
            0x0602,                  // 011C  SECN: DEC R2
            0x16F7,                  // 011E  JNE SEC
            0xDC40,                  // 0120  MOVB R0,*R1+  ; byte 255
            0x06A0, 0x0148,          // 0122  BL @WAIT
            0xDC43,                  // 0126  MOVB R3,*R1+  ; the status after the read
            0x020C, 0x0024,          // 0128  LI R12,>0024  ; CRU >0012: keyboard column select
            0x0201, 0x0B00,          // 012C  LI R1,>0B00  ; column 3, alpha lock not selected
            0x3101,                  // 0130  LDCR R1,4
            0x0300, 0x0002,          // 0132  LIMI 2
            0x020C, 0x0006,          // 0136  LOOP: LI R12,>0006  ; CRU >0003: the eight key lines
            0x3602,                  // 013A  STCR R2,8
            0xD802, 0x834A,          // 013C  MOVB R2,@>834A
            0x020C, 0x0024,          // 0140  LI R12,>0024
            0x3101,                  // 0144  LDCR R1,4  ; column again (leaves clock mode)
            0x10F7,                  // 0146  JMP LOOP
            0x0202, 0x03E8,          // 0148  WAIT: LI R2,1000
            0xD0E0, 0x5FF0,          // 014C  WAITL: MOVB @>5FF0,R3
            0x0543,                  // 0150  INV R3
            0x0243, 0xFF00,          // 0152  ANDI R3,>FF00
            0x20E0, 0x0162,          // 0156  COC @BUSY,R3
            0x1602,                  // 015A  JNE WAITX
            0x0602,                  // 015C  DEC R2
            0x16F6,                  // 015E  JNE WAITL
            0x045B,                  // 0160  WAITX: B *R11
            0x0100,                  // 0162  BUSY: the busy bit in the high byte
            0x04CC,                  // 0164  ISR: CLR R12
            0x1F02,                  // 0166  TB 2  ; video line: 0 while pending
            0x1304,                  // 0168  JEQ NOVDP
            0xD060, 0x8802,          // 016A  MOVB @>8802,R1  ; reading the status clears it
            0x05A0, 0x8340,          // 016E  INC @>8340
            0x1D00,                  // 0172  NOVDP: SBO 0  ; clock mode: bit 15 reads 1 while the output is off
            0x1F0F,                  // 0174  TB 15
            0x1E00,                  // 0176  SBZ 0
            0x1303,                  // 0178  JEQ ISRX
            0x1D03,                  // 017A  SBO 3  ; writing the timer mask clears the timer interrupt
            0x05A0, 0x8342,          // 017C  INC @>8342
            0x0380,                  // 0180  ISRX: RTWP
            0x0080, 0xE081, 0x0082, 0x0E83, 0x0184, 0x0685, 0x0086, 0xF487, // 0182  VDPREGS: graphics I, 16 KB,
                                                                                    // on, interrupt; tables >0000 >0380
                                                                                    // >0800 >0300; white on dark blue
            0x8E0F, 0x90BF, 0xDFFF,  // 0192  SNDTAB: tone 0 >0FE, volume 0, channels 1-3 off
            0x4300, 0x0001, 0x01DA, 0x0000, // 0198  VBLOCKS: >0300: sprite list end
            0x4381, 0x0001, 0x01DC, 0x0000, // 01A0  >0381: characters 8-15 white on dark red
            0x4840, 0x0008, 0x01DE, 0x0000, // 01A8  >0840: character 8 solid
            0x4848, 0x0008, 0x01E4, 0x0001, // 01B0  >0848: character 9 checked
            0x4000, 0x0020, 0x01E0, 0x0000, // 01B8  row 0: character 8
            0x4180, 0x0020, 0x01E2, 0x0000, // 01C0  row 12: character 9
            0x42E0, 0x0020, 0x01E0, 0x0000, // 01C8  row 23: character 8
            0x40A4, 0x0018, 0x01E0, 0x0000, // 01D0  row 5, columns 4-27: character 8
            0x0000,                  // 01D8  end
            0xD000,                  // 01DA  D0: DATA
            0xF600,                  // 01DC  F6: DATA
            0xFF00,                  // 01DE  FF: DATA
            0x0800,                  // 01E0  C8: DATA
            0x0900,                  // 01E2  C9: DATA
            0xAA55, 0xAA55, 0xAA55, 0xAA55, // 01E4  CHK: DATA
        }},
    }};

// The DSR ROM's header word (0xAA: a valid DSR) and a mark.
const Ti99StubImage disk_rom = {"disk.bin", 0x4000, 0x2000, {{0x4000, {0xAA02, 0x4453}}}};

// The console GROMs and the speech ROM: marks only.
const Ti99StubImage console_grom = {"994agrom.bin", 0x0000, 0x6000, {{0x0000, {0xAA00, 0x4752}}}};
const Ti99StubImage speech_rom = {"spchrom.bin", 0x0000, 0x8000, {{0x0000, {0x5350}}}};

// The cartridge's GROM (at GROM 0x6000): marks at both ends of the 8 KB GROM.
const Ti99StubImage cartridge_grom = {"testg.bin", 0x6000, 0x2000, {{0x6000, {0xA1A2}}, {0x7FFE, {0xB1B2}}}};

// ROM bank 0, called at 0x6020: keeps its mark and switches to bank 1 in
// the middle of the code; bank 1 goes on from there and switches back.
const Ti99StubImage cartridge_bank0 = {
    "testc.bin", 0x6000, 0x2000, {
        {0x6000, {
            0xAA01,                  // 6000  bank 0 mark
        }},
        {0x6020, {
            0xC820, 0x6000, 0x834C,  // 6020  MOV @>6000,@>834C  ; bank 0's mark
            0x04E0, 0x6002,          // 6026  CLR @>6002  ; bank 1: the next word comes from it
        }},
        {0x6034, {
            0x045B,                  // 6034  B *R11  ; back in bank 0: return
        }},
    }};

const Ti99StubImage cartridge_bank1 = {
    "testd.bin", 0x6000, 0x2000, {
        {0x6000, {
            0xBB02,                  // 6000  bank 1 mark
        }},
        {0x602A, {
            0xC820, 0x6000, 0x834E,  // 602A  MOV @>6000,@>834E  ; bank 1's mark
            0x04E0, 0x6000,          // 6030  CLR @>6000  ; bank 0 again
        }},
    }};

}  // namespace

const std::vector<Ti99StubImage>& ti99_stub_images() {
  static const std::vector<Ti99StubImage> images = {console_rom,    disk_rom,        speech_rom,     console_grom,
                                                    cartridge_grom, cartridge_bank0, cartridge_bank1};
  return images;
}

std::vector<uint8_t> ti99_stub_bytes(const Ti99StubImage& image) {
  std::vector<uint8_t> bytes(size_t(image.size), 0);
  for (const Ti99StubWords& b : image.blocks) {
    size_t at = size_t(b.at - image.base);
    for (uint16_t w : b.words) {
      bytes.at(at++) = uint8_t(w >> 8);
      bytes.at(at++) = uint8_t(w);
    }
  }
  return bytes;
}

std::vector<uint8_t> ti99_stub_disk() {
  std::vector<uint8_t> disk(TI99_DISK_SIZE);
  for (int i = 0; i < TI99_DISK_SIZE; i++) disk[size_t(i)] = ti99_disk_byte(i);
  return disk;
}

namespace {

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool ti99_write_stub_files(const std::string& dir) {
  const std::filesystem::path system = std::filesystem::path(dir) / "ti994a";
  std::error_code ec;
  std::filesystem::create_directories(system, ec);
  for (const Ti99StubImage& image : ti99_stub_images())
    if (!write_file(system / image.name, ti99_stub_bytes(image))) return false;
  return write_file(system / "test.dsk", ti99_stub_disk());
}
