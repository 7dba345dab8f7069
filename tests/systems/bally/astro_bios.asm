; A stand-in BIOS for the Astrocade tests (8 KB at 0x0000). It puts the stack
; in the 16 bytes of screen RAM below 0x5000 that no line shows, points the
; interrupt mode 2 table at 0x0100 with the vector of port 0x0D, and starts
; the cartridge at 0x2000 when its first byte is a JP. Without a cartridge it
; sets a grey background and waits.

        org 0x0000
        di
        ld sp, 0x5000
        ld a, 0x01
        ld i, a
        xor a
        out (0x0d), a           ; vector 0x00: the table entry at 0x0100
        im 2
        ld a, (0x2000)
        cp 0xc3
        jp z, 0x2000

        ld a, 0x04              ; hue 0, level 4 in every colour register
        ld b, 8
grey:   out (0x0b), a
        djnz grey
idle:   jr idle

        ds 0x0100 - $, 0xff
        defw 0x2003             ; the line interrupt: the cartridge's entry

        ds 0x2000 - $, 0xff
