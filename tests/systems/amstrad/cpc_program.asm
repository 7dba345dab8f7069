; The CPC test snapshots' program, at 0000h in RAM (the snapshot turns the
; lower ROM off): stores what the snapshot restored, draws one byte value
; per raster line into the screen at C000h, starts a 440 Hz tone on the
; sound chip's channel A, then, with interrupts on, reads the ten keyboard
; rows through the 8255 and the sound chip's port A into 9000h-9009h for
; ever. Results for the tests:
;   9000h-9009h keyboard rows 0-9     9010h interrupts taken (mod 256)
;   9020h SP   9022h IX   9024h I   9025h AF'   9027h marker 5Ah
        org 0000h
        jp start
        defs 38h - $
irq:    push af
        ld a,(9010h)
        inc a
        ld (9010h),a
        pop af
        ei
        ret

start:  ld (9020h),sp
        ld (9022h),ix
        ld a,i
        ld (9024h),a
        ex af,af'
        push af
        pop hl
        ld (9025h),hl
        ex af,af'
; the picture: raster line k of every character row lies in C000h + k * 800h
        ld hl,lines
        ld de,0c000h
        ld c,8
pic:    ld a,(hl)
        inc hl
        push hl
        push bc
        ld (de),a
        ld h,d
        ld l,e
        inc de
        ld bc,07ffh
        ldir
        pop bc
        pop hl
        dec c
        jr nz,pic
; the tone: period 142 (1 MHz / 16 / 142 = 440.1 Hz), tone A only, full volume
        ld a,0
        ld e,142
        call psg_w
        ld a,1
        ld e,0
        call psg_w
        ld a,7
        ld e,3eh
        call psg_w
        ld a,8
        ld e,15
        call psg_w
        ld a,5ah
        ld (9027h),a
        ei
; the keyboard: register 14 read with port C's row
keys:   ld hl,9000h
        ld d,40h
row:    ld b,0f4h
        ld a,14
        out (c),a
        ld b,0f6h
        ld a,0c0h
        out (c),a
        xor a
        out (c),a
        ld b,0f7h
        ld a,92h
        out (c),a
        ld b,0f6h
        out (c),d
        ld b,0f4h
        in a,(c)
        ld (hl),a
        inc hl
        ld b,0f7h
        ld a,82h
        out (c),a
        ld b,0f6h
        xor a
        out (c),a
        inc d
        ld a,d
        cp 4ah
        jr nz,row
        jr keys

; a = register, e = value: through port A, with port C's select and write
psg_w:  ld b,0f4h
        out (c),a
        ld b,0f6h
        ld a,0c0h
        out (c),a
        xor a
        out (c),a
        ld b,0f4h
        out (c),e
        ld b,0f6h
        ld a,80h
        out (c),a
        xor a
        out (c),a
        ret

lines:  defb 00h, 0f0h, 0fh, 0ffh, 88h, 44h, 22h, 11h
