; Enterprise stand-in "exos.rom": pages the first video RAM page in at 4000h
; and the last RAM page at C000h (stack), builds a line parameter table in
; video RAM (border, pixel, attribute, character and low-resolution bands, a
; frame-end block that reloads the table), points Nick at it, reads a sector
; through EXDOS, then reads keyboard row 8 through Dave for ever while the
; keyboard interrupt counts in RAM.
;
; Results at 4000h: +0 interrupts, +1 row 8 (all reads ANDed), +2 WD status
; after the read, +3 card status, +4 the sector's 256 bytes; 4300h the
; controller's status right after the drive select.

RESULTS: equ 4000h
LPT:    equ 4800h          ; Nick 0800h
BITMAP: equ 5000h          ; Nick 1000h
ATTRS:  equ 6000h          ; Nick 2000h
PIXELS: equ 6100h          ; Nick 2100h
CODES:  equ 6200h          ; Nick 2200h
FONT:   equ 7000h          ; Nick 3000h
NOTREADY: equ 4300h        ; the controller's status after the drive select

        org 0
        di
        jp start

        ds 38h-$, 0ffh      ; z80asm does not pad an org
irq:    push af
        ld a,(RESULTS)
        inc a
        ld (RESULTS),a
        in a,(0b4h)
        ld a,20h            ; clear the keyboard latch
        out (0b4h),a
        pop af
        ei
        reti

start:  ld a,0fch
        out (0b1h),a        ; video RAM page 0 at 4000h
        ld a,0ffh
        out (0b3h),a        ; RAM at C000h
        ld sp,0
        ld hl,RESULTS       ; clear results and buffer
        ld de,RESULTS+1
        ld bc,0fffh
        ld (hl),0
        ldir
        ld a,0ffh
        ld (RESULTS+1),a
; bitmap: 2,560 bytes, byte = low address byte
        ld hl,BITMAP
        ld bc,0a00h
fillb:  ld (hl),l
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,fillb
; attributes 9Ah, pixels F0h, codes 0-39, font 2 KB of a pattern
        ld hl,ATTRS
        ld b,40
filla:  ld (hl),9ah
        inc hl
        djnz filla
        ld hl,PIXELS
        ld b,0
fillp:  ld (hl),0f0h
        inc hl
        djnz fillp
        ld hl,CODES
        xor a
        ld b,40
fillc:  ld (hl),a
        inc a
        inc hl
        djnz fillc
        ld hl,FONT
        ld bc,0800h
fillf:  ld a,l
        xor h
        rlca
        ld (hl),a
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,fillf
; the table
        ld hl,table
        ld de,LPT
        ld bc,table_end-table
        ldir
; Nick: fixed-colour bias 3, border 49h, table at 0800h
        ld a,3
        out (80h),a
        ld a,49h
        out (81h),a
        ld a,80h
        out (82h),a
        xor a
        out (83h),a
; EXDOS: drive 0 side 0, restore, read sector 1 of track 0
        ld a,01h
        out (18h),a
        in a,(10h)
        ld (NOTREADY),a
        ld a,03h
        out (10h),a
        ld a,1
        out (12h),a
        ld a,80h
        out (10h),a
        ld hl,RESULTS+4
        ld bc,1000h         ; a few frames at most
rd:     in a,(18h)
        bit 7,a
        jr nz,rddata
        bit 1,a
        jr nz,rddone
        dec bc
        ld a,b
        or c
        jr nz,rd
        jr rddone
rddata: in a,(13h)
        ld (hl),a
        inc hl
        ld a,h              ; never past the buffer
        cp 42h
        jr c,rd
rddone: in a,(18h)          ; the card first: a status read ends the request
        ld (RESULTS+3),a
        in a,(10h)
        ld (RESULTS+2),a
; the keyboard, for ever; the latches of the start-up's row changes cleared
        ld a,0aah
        out (0b4h),a
        im 1
        ei
keys:   ld a,8
        out (0b5h),a
        in a,(0b5h)
        ld b,a
        ld a,(RESULTS+1)
        and b
        ld (RESULTS+1),a
        jr keys

; line parameter blocks: lines, mode, left, right, data 1, data 2, palette
table:  db 0f8h,02h,11,11          ; 8 lines of border only
        dw 1000h,0000h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 0e0h,02h,11,51          ; 32 lines, pixel mode, 2 colours
        dw 1000h,0000h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 0f0h,04h,11,51          ; 16 lines, attribute mode
        dw 2000h,2100h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 0f8h,26h,11,51          ; 8 lines, 256 characters, 4 colours
        dw 2200h,0030h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 0f8h,6eh,11,51          ; 8 lines, low resolution, 256 colours
        dw 1000h,0000h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 030h,02h,11,11          ; 208 lines of border
        dw 1000h,0000h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
        db 0ffh,81h,11,11          ; frame end; reloads the table
        dw 1000h,0000h
        db 00h,0ffh,07h,38h,0c0h,24h,12h,09h
table_end:
