; A test cartridge for the Colecovision (16 KB at 0x8000). It draws a
; Graphic 1 screen (a border of boxes, a band of checks, one magnified
; sprite), plays a tone of 3579545 / (32 x 254) = 440.4 Hz on the SN76496's
; first channel, and at every NMI shows the code of the first controller's
; keypad as the backdrop colour (0x0F, white, when no key is held) and counts
; frames at 0x6000. Between NMIs it sums the cartridge space, so the CPU is
; never idle.

frames: equ 0x6000
vdata:  equ 0xbe
vctrl:  equ 0xbf
psg:    equ 0xff

        org 0x8000
        db 0xaa, 0x55           ; cartridge present
        dw 0, 0, 0, 0           ; tables the real BIOS reads (unused here)
        dw main                 ; start vector (0x800A)
        ds 0x8021 - $, 0
        jp nmi                  ; NMI vector (0x8021)

main:   xor a
        ld (frames), a
        ld hl, regs             ; registers 0-7, display off
        ld c, 0x80
rloop:  ld a, (hl)
        out (vctrl), a
        ld a, c
        out (vctrl), a
        inc hl
        inc c
        ld a, c
        cp 0x88
        jr nz, rloop

        ld de, 0x0000           ; clear all 16 KB
        ld bc, 0x4000
        ld l, 0
        call vfill
        ld hl, patterns         ; characters 1 and 2
        ld de, 0x0008
        ld bc, 16
        call vwrite
        ld de, 0x2000           ; characters 0-7: red on the backdrop
        ld bc, 1
        ld l, 0x80
        call vfill
        ld de, 0x1800           ; top row of boxes
        ld bc, 32
        ld l, 2
        call vfill
        ld de, 0x1800 + 23 * 32 ; bottom row of boxes
        ld bc, 32
        ld l, 2
        call vfill
        ld de, 0x1800 + 8 * 32  ; rows 8-15 of checks
        ld bc, 256
        ld l, 1
        call vfill
        ld hl, smiley           ; sprite pattern 0
        ld de, 0x3800
        ld bc, 8
        call vwrite
        ld hl, sprites          ; sprite attributes
        ld de, 0x1b00
        ld bc, 5
        call vwrite

        ld a, 0x8e              ; tone 0: period 254 = 0x0FE
        out (psg), a
        ld a, 0x0f
        out (psg), a
        ld a, 0x90              ; tone 0 at full volume
        out (psg), a
        ld a, 0xbf              ; the other channels silent
        out (psg), a
        ld a, 0xdf
        out (psg), a
        ld a, 0xff
        out (psg), a

        ld a, 0xe1              ; register 1: 16 KB, display, interrupt, sprites x2
        out (vctrl), a
        ld a, 0x81
        out (vctrl), a
; Keeps the CPU busy all the time (so that a speed measurement counts every
; cycle): sums the cartridge space into the word at 0x6002, over and over.
loop:   ld hl, 0x8000
        ld de, 0
sum:    ld a, (hl)
        add a, e
        ld e, a
        ld a, d
        adc a, 0
        ld d, a
        inc hl
        ld a, h
        or a                    ; done when HL wraps to 0x0000
        jr nz, sum
        ld (0x6002), de
        jr loop

nmi:    push af
        in a, (vctrl)           ; clears the frame flag and the interrupt
        out (0x80), a           ; keypad mode
        in a, (0xfc)
        and 0x0f
        out (vctrl), a          ; register 7: backdrop = keypad code
        ld a, 0x87
        out (vctrl), a
        ld a, (frames)
        inc a
        ld (frames), a
        pop af
        retn

; DE = VRAM address, HL = source, BC = count.
vwrite: call vaddr
vw1:    ld a, (hl)
        out (vdata), a
        inc hl
        dec bc
        ld a, b
        or c
        jr nz, vw1
        ret

; DE = VRAM address, L = value, BC = count.
vfill:  call vaddr
vf1:    ld a, l
        out (vdata), a
        dec bc
        ld a, b
        or c
        jr nz, vf1
        ret

vaddr:  ld a, e
        out (vctrl), a
        ld a, d
        or 0x40                 ; write set-up
        out (vctrl), a
        ret

regs:   db 0x00, 0x80, 0x06, 0x80, 0x00, 0x36, 0x07, 0x04
patterns:
        db 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55
        db 0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff
smiley: db 0x3c, 0x42, 0xa5, 0x81, 0xa5, 0x99, 0x42, 0x3c
sprites:
        db 79, 120, 0, 0x0b     ; y + 1 = 80, x = 120, pattern 0, light yellow
        db 208                  ; end of the list

        ds 0xc000 - $, 0xff
