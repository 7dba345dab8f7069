; A bootable single-density disk (ATR, 720 sectors of 128 bytes) whose boot
; sector prints "BOOT OK" on the OS's screen (from SAVMSC) and marks $0600,
; then waits: the OS has opened its screen editor before it boots.
SAVMSC = $58

.segment "HEADER"
        .byte $96, $02                ; ATR magic
        .word 720 * 128 / 16          ; image size in 16-byte paragraphs
        .word 128                     ; sector size
        .res 10, 0

.segment "BOOT"
        .byte 0                       ; flags
        .byte 1                       ; sectors to load
        .word $0700                   ; load address
        .word init                    ; initialisation address
        ldy #0
print:  lda text,y
        bmi printed
        sta (SAVMSC),y
        iny
        bne print
printed:
        lda #$B7
        sta $0600
wait:   jmp wait
init:   rts

text:   .repeat .strlen("BOOT OK"), i
        .byte .strat("BOOT OK", i) - $20
        .endrep
        .byte $FF
