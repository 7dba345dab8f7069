; The VZ test snapshot's program (type F1, at 7B00h): sets the latch from its
; MODE byte (the last byte of the program, patched by the test: 00h text,
; 08h graphics with colour set 0, 18h graphics with colour set 1), fills the
; video RAM with each byte's low address byte (every character and colour
; code in text mode), then forever reads keyboard row 0 through address
; 68FEh into 7A00h and video RAM 0 (the top left character shows it), and
; toggles the speaker bits with a fixed delay. Interrupts stay off, so one
; period is exactly 175 + 26 x 200 cycles.
        org 7b00h
start:  di
        ld a,(mode)
        ld (6800h),a
        ld hl,7000h
        ld bc,0800h
fill:   ld (hl),l
        inc hl
        dec bc
        ld a,b
        or c
        jr nz,fill
loop:   ld a,(68feh)
        ld (7a00h),a
        ld (7000h),a
        ld a,(mode)
        or 20h
        ld (6800h),a
        call delay
        ld a,(mode)
        or 01h
        ld (6800h),a
        call delay
        jr loop
delay:  ld b,200
d1:     djnz d1
        ret
mode:   db 0
