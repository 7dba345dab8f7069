; A stand-in Colour Genie BASIC ROM for the tests. At 0115h, on the start-up
; path, the jump that a /CMD file's transfer record replaces. The ROM sets
; the CRTC (40 x 25 cells of 8 lines, the screen 4 columns and 8 lines in,
; a steady cursor on lines 5-7 of cell 41), fills the video RAM with every
; character, the colour RAM with every colour and the programmable font,
; takes characters 128-191 from it, starts a tone on AY channel A (period
; 256: 488.28 Hz at 2 MHz), reads track 1 sector 12 of drive 0, then with
; interrupts on scans the keyboard and the keypads.
;   9000h ticks (16 bits)  9002h interrupts (16 bits)  9010h-9017h rows,
;   9018h all rows  9020h port B with port A FEh (keypad 1, [3] [6] [9] [#])
;   9021h port B with port A 50h (joysticks above 50h)  9030h read status
;   9031h bytes read  9040h colour RAM byte 0 read back  9100h the sector
        org 0
        di
        jp boot
        defs 38h-$,0ffh
isr:    push af
        push hl
        ld hl,(9002h)
        inc hl
        ld (9002h),hl
        ld a,(0ffe0h)
        bit 7,a
        jr z,isr1
        ld hl,(9000h)
        inc hl
        ld (9000h),hl
isr1:   pop hl
        pop af
        ei
        reti
        defs 100h-$,0ffh
boot:   ld sp,0bff0h
        im 1
        defs 115h-$,0
        jp start
        jp setup                ; 0118h: the screen set-up, for programs

crtc:   defb 0,60, 1,40, 2,42, 4,30, 5,0, 6,25, 7,25, 9,7
        defb 10,65h, 11,7, 12,0, 13,0, 14,0, 15,41
crtcend:
ay:     defb 0,0, 1,1, 7,7eh, 8,0fh
ayend:

start:  call setup
        ld a,(0f000h)
        ld (9040h),a
        ld a,08h                ; 128-191 programmable, 192-255 ROM
        out (0ffh),a
        jr sound

setup:  ld hl,crtc
        ld b,(crtcend-crtc)/2
cr1:    ld a,(hl)
        out (0fah),a
        inc hl
        ld a,(hl)
        out (0fbh),a
        inc hl
        djnz cr1
        ld hl,4000h
vf:     ld (hl),l
        inc hl
        ld a,h
        cp 44h
        jr nz,vf
        ld hl,0f000h
cf:     ld a,l
        ld (hl),a
        inc hl
        ld a,h
        cp 0f4h
        jr nz,cf
        ld hl,0f400h
ff:     ld a,l
        rrca
        xor 5ah
        ld (hl),a
        inc hl
        ld a,h
        cp 0f8h
        jr nz,ff
        ret

sound:  ld hl,ay
        ld b,(ayend-ay)/2
ay1:    ld a,(hl)
        out (0f8h),a
        inc hl
        ld a,(hl)
        out (0f9h),a
        inc hl
        djnz ay1
; drive 0, seek track 1, read sector 12 into 9100h
        ld a,1
        ld (0ffe0h),a
        ld a,1
        ld (0ffefh),a
        ld a,10h
        ld (0ffech),a
sk:     ld a,(0ffech)
        bit 0,a
        jr nz,sk
        ld a,12
        ld (0ffeeh),a
        ld a,80h
        ld (0ffech),a
        ld hl,9100h
        ld c,0
rd:     ld a,(0ffech)
        bit 1,a
        jr nz,rdbyte
        bit 0,a
        jr nz,rd
        jr rddone
rdbyte: ld a,(0ffefh)
        ld (hl),a
        inc l
        inc c
        jr rd
rddone: ld (9030h),a
        ld a,c
        ld (9031h),a
        ei
main:   ld hl,9010h
        ld de,0f801h
        ld b,8
kb:     ld a,(de)
        ld (hl),a
        inc hl
        sla e
        djnz kb
        ld a,(0f8ffh)
        ld (hl),a
        ld a,14
        out (0f8h),a
        ld a,0feh
        out (0f9h),a
        ld a,15
        out (0f8h),a
        in a,(0f9h)
        ld (9020h),a
        ld a,14
        out (0f8h),a
        ld a,50h
        out (0f9h),a
        ld a,15
        out (0f8h),a
        in a,(0f9h)
        ld (9021h),a
        jr main
