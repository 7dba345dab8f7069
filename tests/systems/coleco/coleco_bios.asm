; A stand-in BIOS for the Colecovision tests (8 KB at 0x0000). It sets up the
; stack, then starts the cartridge through its start vector (0x800A) when the
; cartridge begins with 0xAA 0x55 or 0x55 0xAA, and passes every NMI on to the
; cartridge's handler at 0x8021. Without a cartridge it shows a dark red
; backdrop and waits.

        org 0x0000
        di
        ld sp, 0x7400           ; top of the work RAM (through a mirror)
        im 1
        jp start

        ds 0x0038 - $, 0xff
        ei                      ; maskable interrupts are not wired: return
        reti

        ds 0x0066 - $, 0xff
        jp 0x8021               ; NMI: the cartridge's handler

start:  ld hl, (0x8000)
        ld de, 0x55aa           ; bytes 0xAA 0x55
        or a
        sbc hl, de
        jr z, cart
        ld hl, (0x8000)
        ld de, 0xaa55           ; bytes 0x55 0xAA
        or a
        sbc hl, de
        jr z, cart

        ld a, 0x06              ; register 7: dark red backdrop
        out (0xbf), a
        ld a, 0x87
        out (0xbf), a
        ld a, 0xc0              ; register 1: 16 KB, display on
        out (0xbf), a
        ld a, 0x81
        out (0xbf), a
idle:   halt
        jr idle

cart:   ld hl, (0x800a)
        jp (hl)

        ds 0x2000 - $, 0xff
