; Oric test tapes of one block each, at 0x0600.
; test.tap (autoloaded): red on blue text with an inverse and a
; double-height row, asks the ROM's tape routine for "../x" (refused) and
; then "GAME" (GAME.tap), and after 150 interrupts switches to the
; high-resolution screen with a pattern and a yellow line attribute.
;   0x0021: 1 once in hi-res
; GAME.tap (with -DGAME, linked for 0x0700): two marker bytes.
.import __CODE_LOAD__, __CODE_SIZE__
SCREEN = $bb80
MODE   = $bfdf
HIRES  = $a000
NAME   = $0035              ; the tape name of a 1.0 ROM
TAPE_LOAD = $e4b2           ; the ROM's tape load, patched into the trap
ticks = $11
target = $20
inhires = $21

        .segment "HEADER"
        .byte $16, $16, $16, $24, 0, 0, $80, 0
        .byte >(__CODE_LOAD__ + __CODE_SIZE__), <(__CODE_LOAD__ + __CODE_SIZE__)
        .byte >__CODE_LOAD__, <__CODE_LOAD__
        .byte 0
.ifdef GAME
        .byte "GAME", 0
.else
        .byte "TEST", 0
.endif

        .segment "CODE"
.ifdef GAME
        .byte "GM"
.else
start:  lda #0
        sta inhires
        lda ticks           ; a second from now
        clc
        adc #100
        sta target
        ldx #0
text:   lda row0,x          ; row 0: red ink, blue paper, HELLO
        sta SCREEN,x
        lda row4,x          ; rows 4 and 5: double height
        sta SCREEN+4*40,x
        sta SCREEN+5*40,x
        inx
        cpx #8
        bne text
        lda #$c1            ; an inverse A on row 2
        sta SCREEN+2*40+3
        lda #'.'            ; "../x": refused
        sta NAME
        sta NAME+1
        lda #'/'
        sta NAME+2
        lda #'x'
        sta NAME+3
        lda #0
        sta NAME+4
        jsr TAPE_LOAD
        ldx #4              ; "GAME": GAME.tap
name:   lda game,x
        sta NAME,x
        dex
        bpl name
        jsr TAPE_LOAD
wait:   lda ticks
        cmp target
        bne wait
        ; the high-resolution area: stripes, line 8 with yellow ink
        ldx #0
        lda #$55
fill:   sta HIRES,x
        sta HIRES+$100,x
        inx
        bne fill
        lda #3
        sta HIRES+8*40+10
        lda #$1e
        sta MODE
        lda #1
        sta inhires
done:   jmp done

row0:   .byte 1, 20, "HELLO", 0
row4:   .byte 10, "BIG!", 0, 0, 0
game:   .byte "GAME", 0
.endif

        .segment "TAIL"
        .byte 0
