; MMC1 cartridge of 256 KB PRG and pattern RAM (header: 16 PRG banks, no
; CHR banks, mapper 1). Every 16 KB bank begins with the same short routine,
; which stores its own bank number found in its own bytes; the fixed bank
; selects each of the 16 banks in turn at $8000 (16 KB mode, $C000 fixed to
; the last bank), calls the routine there and checks that the last bank
; still answers at $C000. Results in cartridge RAM:
;   $6001-$6010  $A0 + n, written by the code of bank n
;   $6011        $C0 + the banks whose $C000 was still the last bank
; Then, from a routine in RAM, a mode change remaps at once, as on the
; chip: bank 7 selected in the mode that switches $8000, then the mode that
; switches $C000 (and fixes bank 0 at $8000), bank 3 selected, then a reset
; write, which brings back the mode that fixes the last bank at $C000:
;   $6012/$6013  the banks at $8000 / $C000 after the mode change (0, 7)
;   $6014/$6015  the same after bank 3 was selected (0, 3)
;   $6016/$6017  the same after the reset write (3, 15)
;   $6000        $5A once all was done (written last)
.include "nes.inc"

; The routine at the start of every bank, its bank number in its 11th byte:
; it reads that byte as seen at $8000, so it runs at $8000 from every bank,
; the last included.
BANK_NUMBER = $0A
.macro bank_routine n
  ldx $8000 + BANK_NUMBER
  txa
  ora #$A0
  sta $6001,x
  rts
  .assert * - 10 = $8000 || * - 10 = $C000, error, "the bank number must be the 11th byte"
  .byte n
.endmacro

.segment "HEADER"
  .byte "NES", $1A, 16, 0, $10, $00, 0, 0, 0, 0, 0, 0, 0, 0

.repeat 15, n
.segment .sprintf("BANK%d", n)
  bank_routine n
.endrepeat

.segment "CODE"
  bank_routine 15
reset:
  start
  lda #$80
  sta $8000
  lda #$0E                ; vertical mirroring, 16 KB banks at $8000, 8 KB CHR
  mmc1_write $8000
  lda #$C0
  sta $6011
  ldy #0
visit:
  tya
  mmc1_write $E000
  jsr $8000
  lda $C000 + BANK_NUMBER
  cmp #15
  bne :+
  inc $6011
: iny
  cpy #16
  bne visit
  ldx #0
: lda __RAMCODE_LOAD__,x
  sta __RAMCODE_RUN__,x
  inx
  cpx #<__RAMCODE_SIZE__
  bne :-
  jsr __RAMCODE_RUN__
  lda #$5A
  sta $6000
idle:
  jmp idle

nmi:
irq:
  rti

.import __RAMCODE_LOAD__, __RAMCODE_RUN__, __RAMCODE_SIZE__
.segment "RAMCODE"
  lda #7
  mmc1_write $E000
  lda #$0A                ; vertical mirroring, 16 KB banks at $C000
  mmc1_write $8000
  lda $8000 + BANK_NUMBER
  sta $6012
  lda $C000 + BANK_NUMBER
  sta $6013
  lda #3
  mmc1_write $E000
  lda $8000 + BANK_NUMBER
  sta $6014
  lda $C000 + BANK_NUMBER
  sta $6015
  lda #$80
  sta $8000
  lda $8000 + BANK_NUMBER
  sta $6016
  lda $C000 + BANK_NUMBER
  sta $6017
  rts

.segment "VECTORS"
  .word nmi, reset, irq
