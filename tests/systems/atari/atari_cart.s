; A test cartridge for the Atari 800: 8 KB at 0xA000 with its header at
; 0xBFFA (run address, 0 = present, flags, init address). It writes its
; marker and "CART OK" on the screen's fifth line, raises the tone an
; octave and waits.
SCREEN = $1000
AUDF1  = $D200

.segment "CART"
run:    lda #$C7
        sta $83
        ldx #0
msg:    lda text,x
        bmi done
        sta SCREEN+4*40+4,x
        inx
        bne msg
done:   lda #35
        sta AUDF1
wait:   jmp wait
init:   rts

text:   .repeat .strlen("CART OK"), i
        .byte .strat("CART OK", i) - $20
        .endrep
        .byte $FF

.segment "HEADER"
        .word run
        .byte 0, 4
        .word init
