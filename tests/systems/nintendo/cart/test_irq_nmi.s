; An MMC3 line IRQ on the last visible line and the vertical-blank NMI three
; lines later, every frame, in both orders of overlap:
; - 8 frames with IRQs enabled: the IRQ handler stays in for about five
;   lines, so the NMI arrives while it runs and nests inside it;
; - 8 frames with IRQs masked: the IRQ waits, its line held, across the NMI;
;   once the NMI has been counted the program unmasks for two instructions
;   and the waiting IRQ is taken.
; Counts (copied to cartridge RAM when done, then $6000 = $5A):
;   $6001 NMIs (16)   $6002 IRQs (16)
;   $6003 NMIs that arrived inside an IRQ handler (8)
;   $6004 IRQs taken after an NMI had been counted, their line held (8)
.include "nes.inc"

nmis = $10
irqs = $11
nested = $12
held = $13
phase = $14
seen = $15
before = $16

.segment "HEADER"
  .byte "NES", $1A, 2, 0, $40, $00, 0, 0, 0, 0, 0, 0, 0, 0

.segment "CODE"
reset:
  start
  lda #0
  sta PPUCTRL
  sta PPUMASK
  ldx #7
: sta nmis,x
  dex
  bpl :-
  ; in a vertical blank, the line counter set to reach 0 on line 239 and the
  ; NMI on
: bit PPUSTATUS
  bmi :-
: bit PPUSTATUS
  bpl :-
  lda #240
  sta $C001
  sta $E000
  sta $E001
  lda #$80
  sta PPUCTRL
  ; the first 8 frames with IRQs enabled
  cli
: lda nmis
  cmp #8
  bcc :-
  ; then 8 with IRQs masked
  sei
  inc phase
  ldy #8
frame:
  lda nmis
: cmp nmis
  beq :-
  lda irqs
  sta before
  cli
  nop
  nop
  sei
  lda irqs
  cmp before
  beq :+
  inc held
: dey
  bne frame
  ; done: NMI and IRQ off, the counts into cartridge RAM
  lda #0
  sta PPUCTRL
  sta $E000
  ldx #3
: lda nmis,x
  sta $6001,x
  dex
  bpl :-
  finish $6000

nmi:
  inc nmis
  rti

irq:
  pha
  txa
  pha
  inc irqs
  sta $E000               ; the counter reloaded from its latch (240), off
  sta $E001               ; and on again for the next frame
  lda phase
  bne leave
  ; stay about five lines: the NMI of line 242 comes in here
  lda nmis
  sta seen
  ldx #120
: dex
  bne :-
  lda nmis
  cmp seen
  beq leave
  inc nested
leave:
  pla
  tax
  pla
  rti

.segment "VECTORS"
  .word nmi, reset, irq
