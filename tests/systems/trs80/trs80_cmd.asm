; The test /CMD program, loaded at 5000h and started through its transfer
; record: 32-column mode, the video RAM filled with every character and
; "CMD" in the top row, 5Ah at 6000h, then with interrupts off a square
; wave on the cassette port's DAC: one period is 106 + 26 x 200 cycles.
        org 5000h
start:  di
        ld sp,7ff0h
        ld a,8
        out (0ffh),a
        ld hl,3c00h
fill:   ld (hl),l
        inc hl
        ld a,h
        cp 40h
        jr nz,fill
        ld a,'C'
        ld (3c00h),a
        ld a,'M'
        ld (3c02h),a
        ld a,'D'
        ld (3c04h),a
        ld a,5ah
        ld (6000h),a
loop:   ld a,9
        out (0ffh),a
        call delay
        ld a,8
        out (0ffh),a
        call delay
        jr loop
delay:  ld b,200
d1:     djnz d1
        ret
