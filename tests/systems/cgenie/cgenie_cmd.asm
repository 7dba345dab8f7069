; The Colour Genie test /CMD program, loaded at 8000h and started through
; the ROM's jump at 0115h: the ROM's screen, graphics mode with the background of bit 2, 5Ah
; at 9050h, then a loop.
        org 8000h
start:  call 0118h              ; the ROM's screen set-up
        ld a,24h
        out (0ffh),a
        ld a,5ah
        ld (9050h),a
loop:   jr loop
