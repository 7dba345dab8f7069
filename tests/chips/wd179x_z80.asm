; A small Z80 machine's disk program: the WD179x sits at ports 0xF0-0xF3
; (status/command, track, sector, data). It reads sectors 0-3 of tracks 0
; and 1 into memory from 0x8000 (2,048 bytes), polling BUSY and DRQ, then
; writes the complement of the first sector read back to track 1, sector 9.
; At the end 0x7F00 holds 0xAA (done) or 0xEE (a status error, whose status
; is at 0x7F01) and the CPU halts.

fdc_st: equ 0xf0
fdc_tr: equ 0xf1
fdc_se: equ 0xf2
fdc_da: equ 0xf3
result: equ 0x7f00
buffer: equ 0x8000
outbuf: equ 0x9000

        org 0
        ld sp, 0x7ff0
        ld hl, buffer
        ld c, 0                 ; track
track:  ld a, c
        out (fdc_da), a         ; target track
        ld a, 0x13              ; SEEK, step rate 3
        out (fdc_st), a
seekw:  in a, (fdc_st)
        bit 0, a
        jr nz, seekw
        ld b, 0                 ; sector
sector: ld a, b
        out (fdc_se), a
        ld a, 0x80              ; READ_SEC
        out (fdc_st), a
rbyte:  in a, (fdc_st)
        bit 1, a
        jr nz, rtake
        bit 0, a
        jr nz, rbyte
        and 0x1c
        jr nz, fail
        inc b
        ld a, b
        cp 4
        jr nz, sector
        inc c
        ld a, c
        cp 2
        jr nz, track
        jr write
rtake:  in a, (fdc_da)
        ld (hl), a
        inc hl
        jr rbyte

write:  ld hl, buffer           ; the complement of the first sector
        ld de, outbuf
        ld b, 0
cpl1:   ld a, (hl)
        cpl
        ld (de), a
        inc hl
        inc de
        djnz cpl1
        ld a, 9
        out (fdc_se), a         ; still on track 1
        ld hl, outbuf
        ld a, 0xa0              ; WRITE_SEC
        out (fdc_st), a
wbyte:  in a, (fdc_st)
        bit 1, a
        jr nz, wgive
        bit 0, a
        jr nz, wbyte
        and 0x5c
        jr nz, fail
        ld a, 0xaa
        ld (result), a
        halt
wgive:  ld a, (hl)
        out (fdc_da), a
        inc hl
        jr wbyte

fail:   ld (result + 1), a
        ld a, 0xee
        ld (result), a
        halt
