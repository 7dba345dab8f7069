; The Astrocade test cartridge (at 0x2000, started by the test BIOS). It sets
; the colour registers with a block write, the boundary, the background and
; the vertical-blank line, draws bands with plain writes and a row of magic
; (expand, shift, XOR) writes, keeps a count of line interrupts, plays tone A
; (master 0x7F written through port 0x18 with B = 1, frequency 0x0F) and
; shows the keypad's "1" key as colour register 1.
;
; Variables in the unseen top of screen RAM:
;   0x4FF0 line interrupts taken, 0x4FF1 the line counter read in the
;   handler, 0x4FF2 the intercept flags of the XOR write.

count:  equ 0x4ff0
line:   equ 0x4ff1
flags:  equ 0x4ff2

        org 0x2000
        jp start
        jp irq

start:  ld hl, colours          ; registers 7 down to 0
        ld bc, 0x080b
        otir
        ld a, 0x8a              ; boundary 10 bytes (40 pixels), background 2
        out (0x09), a
        ld a, 180               ; lines 180-203 show the background
        out (0x0a), a
        xor a
        out (0x08), a           ; low resolution
        ld (count), a

        ld hl, 0x4000           ; RAM rows 0-29: pixel 1
        ld de, 0x4001
        ld bc, 30 * 40 - 1
        ld (hl), 0x55
        ldir
        ld hl, 0x4000 + 30 * 40 ; rows 30-59: pixel 2
        ld de, 0x4000 + 30 * 40 + 1
        ld bc, 30 * 40 - 1
        ld (hl), 0xaa
        ldir

        ld a, 0x0d              ; expand: 0 bits pixel 1, 1 bits pixel 3
        out (0x19), a
        ld a, 0x08
        out (0x0c), a
        ld hl, 60 * 40          ; row 60 through the magic window
        ld b, 40
expand: ld (hl), 0xf0           ; high nibble 0xFF, then low nibble 0x55
        inc hl
        djnz expand

        ld a, 0x01              ; shift by one pixel, carried along row 61
        out (0x0c), a
        ld hl, 61 * 40
        ld b, 40
shift:  ld (hl), 0xc3
        inc hl
        djnz shift

        ld a, 0x20              ; XOR 0xC0 over row 0's first byte (0x55)
        out (0x0c), a
        ld a, 0xc0
        ld (0x0000), a
        in a, (0x08)
        ld (flags), a

        ld bc, 0x0118           ; register 8, B = 1: register 0, master 0x7F
        ld a, 0x7f
        out (c), a
        ld a, 0x0f
        out (0x11), a           ; tone A frequency 0x0F
        xor a
        out (0x14), a           ; no vibrato
        out (0x15), a           ; tone C and the noise off
        ld a, 0x0f
        out (0x16), a           ; tone A at volume 15

        ld a, 100               ; line interrupt at line 100
        out (0x0f), a
        ld a, 0x08
        out (0x0e), a
        ei

main:   in a, (0x17)            ; keypad column with "1" in bit 4
        and 0x10
        ld a, 0x07              ; white
        jr z, show
        ld a, 0x5c              ; hue 11, level 4
show:   out (0x01), a
        jr main

irq:    push af
        ld a, (count)
        inc a
        ld (count), a
        in a, (0x0e)
        ld (line), a
        pop af
        ei
        reti

colours:                        ; registers 7, 6, ... 0
        defb 0xf6, 0xc5, 0x8d, 0x03, 0x64, 0x2c, 0x07, 0x00
