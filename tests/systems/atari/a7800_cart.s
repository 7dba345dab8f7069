; The Atari 7800 test cartridge: 16 KB at 0xC000 behind an A78 header that
; asks for a POKEY. It builds a display-list list and its display lists in
; RAM: two zones of pictures, the first in 160A (mode 0) with a direct entry,
; an indirect (character) entry and an object the joystick moves, the second
; in 320A (mode 3). Display-list interrupts switch the mode at the second
; zone and back after it. It plays a TIA tone for 64 frames, then a POKEY
; tone; each frame it reads the joystick and the first button, counts frames
; and interrupts and waits out a few lines through WSYNC.
;
; With NO_END defined the first zone's display list has no end marker: it
; runs into 256 bytes of 0xFF, which MARIA must cut short.

INPTCTRL = $01
INPT4    = $08              ; player 1's first button (bit 7)
AUDC0    = $15
AUDF0    = $17
AUDV0    = $19
BACKGRND = $20
WSYNC    = $24
MSTAT    = $28              ; bit 7: vertical blank
DPPH     = $2c
DPPL     = $30
CHBASE   = $34
CTRL     = $3c
SWCHA    = $280             ; joysticks, active low (player 1 right = bit 7)
POKEY    = $4000

; Variables (the tests watch them).
frames   = $1800
nmis     = $1801
joy      = $1802
fire     = $1803
dli_n    = $1804
objx     = $1805
DLL      = $1900

.segment "HEADER"
        .byte 1
        .byte "ATARI7800"
        .res 49 - 10, 0
        .byte $00, $00, $40, $00    ; 16 KB, big-endian
        .byte 0
        .byte $01                   ; a POKEY at 0x4000
        .res 128 - 55, 0

.segment "CODE"
reset:  sei
        cld
        ldx #$ff
        txs
        lda #$60                    ; DMA off while the lists are built
        sta CTRL
        lda #0
        tax
clear:  sta frames,x
        inx
        bne clear
        ldx #(dll_end - dll_rom - 1)
cdll:   lda dll_rom,x
        sta DLL,x
        dex
        bpl cdll
        ldx #(dl_size - 1)
cdl:    lda dl_rom,x
        sta dl_empty,x
        dex
        bpl cdl
.ifdef NO_END
        lda #$ff
        ldx #0
junk:   sta a:dl_empty + dl_size,x
        inx
        bne junk
.endif
        ldx #(colours_end - colours - 1)
cpal:   lda colours,x
        sta BACKGRND,x
        dex
        bpl cpal
        lda #>chars_gfx
        sta CHBASE
        lda #>DLL
        sta DPPH
        lda #<DLL
        sta DPPL
        lda #4                      ; TIA channel 0: pure tone, 31400 / 64 Hz
        sta AUDC0
        lda #31
        sta AUDF0
        lda #15
        sta AUDV0
        lda #100
        sta objx
        lda #$40                    ; DMA on, 160A
        sta CTRL

main:   bit MSTAT                   ; wait for the vertical blank
        bpl main
        inc frames
        lda #0
        sta dli_n
        lda SWCHA
        sta joy
        lda INPT4
        sta fire
        lda joy
        bmi noright
        inc objx
noright: lda joy
        and #$40
        bne noleft
        dec objx
noleft: lda objx
        sta obj_x
        lda fire                    ; the button turns the background red
        bpl nofire
        lda #$30
        bne setbg
nofire: lda #$80
setbg:  sta BACKGRND
        lda frames
        cmp #64
        bne lines
        lda #0                      ; the TIA falls silent, the POKEY sounds
        sta AUDV0
        sta POKEY + 8               ; AUDCTL: 64 kHz base
        lda #71                     ; 1790000 / 28 / 2 / 72 Hz
        sta POKEY + 0
        lda #$a8                    ; pure tone, volume 8
        sta POKEY + 1
lines:  ldx #4
wsync:  sta WSYNC
        dex
        bne wsync
vbend:  bit MSTAT                   ; wait for the blank to end
        bmi vbend
        jmp main

; Display-list interrupts: the first of a frame switches to 320A, the second
; back to 160A.
nmi:    pha
        inc nmis
        lda dli_n
        bne back
        inc dli_n
        lda #$43
        sta CTRL
        pla
        rti
back:   lda #$40
        sta CTRL
        pla
irq:    rti

; BACKGRND and the palettes, from 0x20 on (every fourth byte a gap).
colours:
        .byte $80, $00, $00, $00    ; background; palette 0 unused
        .byte 0, $1a, $45, $c7      ; palette 1
        .byte 0, $0f, $30, $ff      ; palette 2
        .byte 0, $11, $10, $0f      ; palette 3
        .byte 0, $11, $ff, $10      ; palette 4
colours_end:

; The display-list list: 16-line zones; the fourth and fifth ask for an
; interrupt (taken as each is reached, before its first line).
dll_rom:
        .byte $0f, >dl_empty, <dl_empty     ; lines 16-31
        .byte $0f, >dl_empty, <dl_empty     ; 32-47
        .byte $0f, >dl_z2, <dl_z2           ; 48-63: 160A
        .byte $8f, >dl_z3, <dl_z3           ; 64-79: 320A
        .byte $8f, >dl_empty, <dl_empty     ; 80-95
        .repeat 12
        .byte $0f, >dl_empty, <dl_empty
        .endrep
dll_end:

; The display lists as they run from RAM at 0x1A00.
dl_rom:
.org $1a00
dl_empty:
        .byte 0, 0
dl_z3:  .byte <gfx_bands, $90, >gfx_bands, 40  ; palette 4, 16 bytes at 80
        .byte 0, 0
dl_z2:  .byte <gfx_blocks, $38, >gfx_blocks, 20 ; palette 1, 8 bytes at 40
        .byte <codes, $60, >codes, $5c, 60      ; indirect: palette 2, 4 characters at 120
        .byte <gfx_object, $7e                  ; palette 3, 2 bytes
        .byte >gfx_object
obj_x:  .byte 100
.ifndef NO_END
        .byte 0, 0
.endif
dl_end:
.reloc
dl_size = dl_end - dl_empty

; Graphics: sixteen pages, one per line of a zone (the zone's top line reads
; the highest page).
.segment "GFX"
.repeat 16, page
        .byte $55, $55, $aa, $aa, $ff, $ff, $1b, $e4
        .res 8, 0
        .byte $ff, $ff
        .res 14, 0
  .if (page >> 2) & 1
        .byte $f0, $f0, $0f, $0f, $f0, $f0, $0f, $0f, $f0, $f0, $0f, $0f, $f0, $f0, $0f, $0f
  .else
        .byte $0f, $0f, $f0, $f0, $0f, $0f, $f0, $f0, $0f, $0f, $f0, $f0, $0f, $0f, $f0, $f0
  .endif
        .res 16, 0
        .byte 0, 1, 2, 3
        .res 256 - $44, 0
.endrep
gfx_blocks = $d000
gfx_object = $d010
gfx_bands  = $d020
codes      = $d040

; Characters 0-3, one byte a line.
.segment "CHARS"
chars_gfx:
.repeat 16
        .byte $55, $aa, $ff, $1b
        .res 252, 0
.endrep

.segment "VECTORS"
        .word nmi, reset, irq
