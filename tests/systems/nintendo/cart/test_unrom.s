; Mapper-2 test cartridge with pattern RAM (no CHR ROM): each 16 KB PRG bank
; starts with $E0 + its number. The program switches the bank at $8000,
; writes tile 1 (rows of pens 1, 0, 1, 0, ...) into pattern RAM, fills name
; table 0 with it and shows the background; it stores what it read:
;   $0400 $8000 after selecting bank 1   $0401 after selecting bank 2
;   $0402 pattern RAM $0010 read back    $0408 $AA when done
.include "nes.inc"

.segment "HEADER"
  .byte "NES", $1A, 4, 0, $21, $00, 0, 0, 0, 0, 0, 0, 0, 0

.segment "BANK0"
  .byte $E0
.segment "BANK1"
  .byte $E1
.segment "BANK2"
  .byte $E2

.segment "CODE"
  .byte $E3
reset:
  start
  lda #1
  sta $8000
  lda $8000
  sta $0400
  lda #2
  sta $8000
  lda $8000
  sta $0401
  load_palette palette, 4
  ; tile 1: plane 0 $AA on every row, plane 1 clear
  ppu_at $0010
  lda #$AA
  ldx #8
: sta PPUDATA
  dex
  bne :-
  lda #0
  ldx #8
: sta PPUDATA
  dex
  bne :-
  chr_read $0010, $0402
  ; name table 0: tile 1 everywhere (the attributes stay 0)
  ppu_at $2000
  ldy #30
row:
  lda #1
  ldx #32
: sta PPUDATA
  dex
  bne :-
  dey
  bne row
  lda #0
  sta PPUSCROLL
  sta PPUSCROLL
  lda #$08
  sta PPUMASK
  finish $0408

nmi:
irq:
  rti

palette:
  .byte $0F, $16, $0F, $0F

.segment "VECTORS"
  .word nmi, reset, irq
