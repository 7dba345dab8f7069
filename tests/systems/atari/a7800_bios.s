; A stand-in BIOS for the Atari 7800 tests (4 KB at 0xF000). The real one
; checks the cartridge's signature; this one trusts it: it copies a short
; routine to RAM and runs it there, because the routine's first write (0x05
; to TIA register 1: the cartridge's top 4 KB over the BIOS, and the switch
; locked) takes the BIOS away from under it. The routine then starts the
; cartridge through its reset vector.

INPTCTRL = $01              ; TIA register 1: the BIOS switch
CTRL     = $3c              ; MARIA control
RAMCODE  = $2300

.segment "BIOS"
reset:  sei
        cld
        ldx #$ff
        txs
        lda #$60            ; MARIA's DMA off
        sta CTRL
        ldx #(switch_end - switch - 1)
copy:   lda switch,x
        sta RAMCODE,x
        dex
        bpl copy
        jmp RAMCODE

switch: lda #$05
        sta INPTCTRL
        jmp ($fffc)
switch_end:

spare:  rti                 ; NMI and IRQ before the switch

.segment "VECTORS"
        .word spare, reset, spare
