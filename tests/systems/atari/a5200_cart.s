; An 8 KB test cartridge for the 5200, built for 0xA000 with its header at
; 0xBFE8 (title, year, start address); the loader repeats it through
; 0x4000-0xBFFF. It shows a text screen of the test font, plays a tone on
; POKEY channel 1, enables the keypad scan and waits.
COLPF1 = $C017
COLPF2 = $C018
COLBK  = $C01A
DMACTL = $D400
DLISTL = $D402
DLISTH = $D403
CHBASE = $D409
NMIEN  = $D40E
AUDF1  = $E800
AUDC1  = $E801
AUDCTL = $E808
SKCTL  = $E80F

SCREEN = $1000

.segment "CART"
start:  ldx #0
        txa
clear:  sta SCREEN,x
        sta SCREEN+$100,x
        sta SCREEN+$200,x
        sta SCREEN+$300,x
        inx
        bne clear
msg:    lda title,x
        bmi shown
        sta SCREEN+2*40+4,x
        inx
        bne msg
shown:  lda #$0E
        sta COLPF1
        lda #$46
        sta COLPF2
        lda #$00
        sta COLBK
        lda #>font
        sta CHBASE
        lda #<dlist
        sta DLISTL
        lda #>dlist
        sta DLISTH
        lda #$22
        sta DMACTL
        lda #3
        sta SKCTL
        lda #0
        sta AUDCTL
        lda #71
        sta AUDF1
        lda #$AF
        sta AUDC1
        lda #$C5
        sta $83
        lda #$40
        sta NMIEN
wait:   jmp wait

title:  .repeat .strlen("ORVO TEST CART"), i
        .byte .strat("ORVO TEST CART", i) - $20
        .endrep
        .byte $FF

dlist:  .byte $70, $70, $70
        .byte $42, <SCREEN, >SCREEN
        .res 23, $02
        .byte $41, <dlist, >dlist

.segment "FONT"
.include "atari_font.inc"

.segment "HEADER"
        .res 20, $00                  ; title (blank)
        .byte $FF                     ; year: none
        .byte $FF
        .word start
