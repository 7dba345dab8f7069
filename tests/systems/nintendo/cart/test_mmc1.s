; MMC1 test cartridge: each 16 KB PRG bank starts with $B0 + its number and
; each 4 KB of CHR with $C0 + its number. The program switches banks through
; the serial registers and stores what it then reads:
;   $0400 $8000 after selecting bank 1   $0401 after selecting bank 2
;   $0402 after a reset write mid-sequence and bank 0 written afresh
;   $0403 CHR byte at $0000 after 4 KB bank 3 went low
;   $0404 CHR byte at $1000 after 4 KB bank 1 went high
;   $0408 $AA when done                  $6000 $5A (cartridge RAM)
.include "nes.inc"

.segment "HEADER"
  .byte "NES", $1A, 4, 2, $10, $00, 0, 0, 0, 0, 0, 0, 0, 0

.segment "BANK0"
  .byte $B0
.segment "BANK1"
  .byte $B1
.segment "BANK2"
  .byte $B2

.segment "CODE"
  .byte $B3
reset:
  start
  lda #$80
  sta $8000
  mmc1_write $E000, 1
  lda $8000
  sta $0400
  mmc1_write $E000, 2
  lda $8000
  sta $0401
  ; two bits of a value, then the reset bit: the count starts again
  lda #1
  sta $E000
  sta $E000
  lda #$80
  sta $8000
  mmc1_write $E000, 0
  lda $8000
  sta $0402
  ; 16 KB PRG switching at $8000 kept, 4 KB CHR switching
  mmc1_write $8000, $1C
  mmc1_write $A000, 3
  chr_read $0000, $0403
  mmc1_write $C000, 1
  chr_read $1000, $0404
  lda #$5A
  sta $6000
  finish $0408

nmi:
irq:
  rti

.segment "VECTORS"
  .word nmi, reset, irq

.segment "CHR"
  .byte $C0
  .res $0FFF, 0
  .byte $C1
  .res $0FFF, 0
  .byte $C2
  .res $0FFF, 0
  .byte $C3
  .res $0FFF, 0
