; Mapper-0 test cartridge: draws a background of two tiles and four sprites
; (sprite 0, a sprite behind the background, one under sprite 0), plays a
; square tone of period 0xFD on channel A, reads pad 1 every frame (RIGHT
; scrolls the picture one pixel a frame) and keeps its findings in RAM:
;   $10 pad 1 (bit 0 A ... bit 7 right)   $11 frame count
;   $12/$13 two status reads in the NMI   $14/$15 two reads of $4015
;   $16/$17 two $2007 reads after $2006 = $2000 (skipped read, then the tile)
;   $18 horizontal scroll (RIGHT adds 1)  $19 vertical scroll (DOWN adds 1)
;   $0300-$0308 nine raw pad reads
;   $6000 the frame count again, in cartridge RAM
; The sprite table lies in PRG at $FE00 and is copied by sprite DMA.
.include "nes.inc"

pad = $10
frames = $11
scroll = $18
yscroll = $19

.segment "HEADER"
  .byte "NES", $1A, 1, 1, $01, $00, 0, 0, 0, 0, 0, 0, 0, 0

.segment "CODE"
reset:
  start
  lda #0
  sta PPUCTRL
  sta PPUMASK
  sta scroll
  sta yscroll
  sta frames
  ; four whole frames before drawing: each waits for the vertical-blank
  ; bit to clear (a new frame) and then to set
  ldx #4
wait:
: bit PPUSTATUS
  bmi :-
: bit PPUSTATUS
  bpl :-
  dex
  bne wait
  ; palette
  load_palette palette, 32
  ; name table 0: even rows tile 1, odd rows tile 2
  ppu_at $2000
  ldy #0
row:
  tya
  and #1
  clc
  adc #1
  ldx #32
: sta PPUDATA
  dex
  bne :-
  iny
  cpy #30
  bne row
  ; attributes: the first block shows all four palettes, the rest palette 0
  lda #$E4
  sta PPUDATA
  lda #0
  ldx #63
: sta PPUDATA
  dex
  bne :-
  ; the first read after an address write returns 0, the next the byte
  ppu_at $2000
  lda PPUDATA
  sta $16
  lda PPUDATA
  sta $17
  lda #0
  sta PPUSCROLL
  sta PPUSCROLL
  lda #$80
  sta PPUCTRL
: jmp :-

nmi:
  pha
  txa
  pha
  lda #$FE
  sta $4014
  lda PPUSTATUS
  sta $12
  lda PPUSTATUS
  sta $13
  lda $4015
  sta $14
  lda $4015
  sta $15
  lda scroll
  sta PPUSCROLL
  lda yscroll
  sta PPUSCROLL
  lda #$80
  sta PPUCTRL
  lda #$18
  sta PPUMASK
  ; pad 1: strobe, then nine reads (the ninth is A again)
  lda #1
  sta $4016
  lda #0
  sta $4016
  ldx #0
: lda $4016
  sta $0300,x
  lsr a
  ror pad
  inx
  cpx #8
  bne :-
  lda $4016
  sta $0308
  lda pad
  bpl :+
  inc scroll
: lda pad
  and #$20
  beq :+
  inc yscroll
: ; the tone: period 0xFD, length index 31, rewritten every frame
  lda #$FD
  sta $4002
  lda #$F8
  sta $4003
  inc frames
  lda frames
  sta $6000
  pla
  tax
  pla
irq:
  rti

palette:
  .byte $21, $16, $2A, $30,  $21, $12, $14, $18,  $21, $06, $1A, $2C,  $21, $0C, $1C, $3C
  .byte $21, $27, $19, $05,  $21, $01, $11, $20,  $21, $27, $19, $05,  $21, $27, $19, $05

.segment "SPRITES"
  ; Y, tile, attributes, X
  .byte 99, 3, $00, 120        ; sprite 0, on top of sprite 5
  .byte 31, 3, $20, 44         ; behind the background
  .res 12, $F0
  .byte 99, 2, $01, 124        ; sprite 5, under sprite 0
  .res 256 - 24, $F0

.segment "VECTORS"
  .word nmi, reset, irq

.segment "CHR"
  ; tile 0: blank
  .res 16, 0
  ; tile 1: rows 0-3 left half pen 1 (right half pen 0), rows 4-7 pen 2
  .byte $F0, $F0, $F0, $F0, $00, $00, $00, $00
  .byte $00, $00, $00, $00, $FF, $FF, $FF, $FF
  ; tile 2: pen 3
  .res 16, $FF
  ; tile 3: pen 1 with a pen-3 centre
  .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF
  .byte $00, $00, $3C, $3C, $3C, $3C, $00, $00
