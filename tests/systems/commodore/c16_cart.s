; The test cartridge (16 KB for cartridge 1's low ROM at 0x8000, "CBM" at
; offset 7), called by the stand-in KERNAL: it leaves "CART" in RAM at
; 0x0400 and returns.
.segment "CART"
        jmp start
        .byte 0, 0, 0, 0
        .byte "CBM"
start:  ldx #3
copy:   lda mark,x
        sta $0400,x
        dex
        bpl copy
        rts
mark:   .byte "CART"
