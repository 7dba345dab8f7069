; A bootable single-density disk (ATR, 720 sectors of 128 bytes) whose boot
; sector prints "BOOT OK" on the OS's screen (from SAVMSC), writes itself to
; sector 2 through the OS's serial I/O (status in $0601), marks $0600 and
; waits: the OS has opened its screen editor before it boots.
SAVMSC = $58
DDEVIC = $0300
SIOV   = $E459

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
        ldx #11
dcb:    lda write_dcb,x
        sta DDEVIC,x
        dex
        bpl dcb
        jsr SIOV
        sty $0601
        lda #$B7
        sta $0600
wait:   jmp wait
init:   rts

; device 1 of the disks, write with verify, the boot sector, 128 bytes to
; sector 2
write_dcb:
        .byte $31, 1, 'W', $80
        .word $0700
        .byte 7, 0
        .word 128
        .word 2

text:   .repeat .strlen("BOOT OK"), i
        .byte .strat("BOOT OK", i) - $20
        .endrep
        .byte $FF
