; MMC3 test cartridge: each 8 KB PRG bank starts with $A0 + its number and
; each 1 KB of CHR with $D0 + its number. The program switches banks and
; stores what it then reads:
;   $0400 $8000 at reset (the second-last bank)
;   $0401 $8000 after command 6 = 2      $0402 $A000 after command 7 = 3
;   $0403 $A000 after a second $8001 write (no command: unchanged)
;   $0404 $8000 after select_high set    $0405 $C000 after command 6 = 1 then
;   $0406 $8000 then                     $0407 CHR $1000 after command 2 = 5
;   $0408 CHR $0000 after inverted command 2 = 3
;   $0409 $AA when done
; Then it draws columns of tiles 1 (red) and 2 (green) and every vertical
; blank sets the horizontal scroll to 0, the line counter to 3 and enables
; the IRQ; the IRQ handler counts at $0420, disables it and scrolls by one
; tile, so that the columns change colour from the line after the IRQ's on.
; $6000: $3C.
.include "nes.inc"

.macro command c, value
  lda #c
  sta $8000
  lda #value
  sta $8001
.endmacro

.segment "HEADER"
  .byte "NES", $1A, 4, 1, $40, $00, 0, 0, 0, 0, 0, 0, 0, 0

.segment "BANK0"
  .byte $A0
.segment "BANK1"
  .byte $A1
.segment "BANK2"
  .byte $A2
.segment "BANK3"
  .byte $A3
.segment "BANK4"
  .byte $A4
.segment "BANK5"
  .byte $A5
.segment "BANK6"
  .byte $A6

.segment "CODE"
  .byte $A7
reset:
  start
  lda #0
  sta $0420
  lda $8000
  sta $0400
  command 6, 2
  lda $8000
  sta $0401
  command 7, 3
  lda $A000
  sta $0402
  lda #5
  sta $8001
  lda $A000
  sta $0403
  lda #$46
  sta $8000
  lda $8000
  sta $0404
  lda #1
  sta $8001
  lda $C000
  sta $0405
  lda $8000
  sta $0406
  command 2, 5
  chr_read $1000, $0407
  command $82, 3
  chr_read $0000, $0408
  lda #$3C
  sta $6000
  lda #$AA
  sta $0409
  ; palette 0: black, red, black, green
  load_palette palette, 4
  ; name table 0: tiles 1 and 2 in turn, every row (attributes stay 0)
  ppu_at $2000
  ldy #30
row:
  ldx #16
: lda #1
  sta PPUDATA
  lda #2
  sta PPUDATA
  dex
  bne :-
  dey
  bne row
  lda #$08
  sta PPUMASK
  lda #$80
  sta PPUCTRL
  cli
: jmp :-

nmi:
  pha
  lda #3
  sta $C000
  sta $E001
  bit PPUSTATUS
  lda #0
  sta PPUSCROLL
  sta PPUSCROLL
  pla
  rti

irq:
  pha
  inc $0420
  sta $E000
  bit PPUSTATUS
  lda #8
  sta PPUSCROLL
  pla
  rti

palette:
  .byte $0F, $16, $0F, $2A

.segment "VECTORS"
  .word nmi, reset, irq

.segment "CHR"
  ; every 1 KB: the marker in tile 0, tile 1 pen 1, tile 2 pen 3
  .repeat 8, i
  .byte $D0 + i
  .res 15, 0
  .res 8, $FF
  .res 8, 0
  .res 16, $FF
  .res $03D0, 0
  .endrepeat
