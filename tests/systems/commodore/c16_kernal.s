; A stand-in KERNAL for the C16 and Plus/4 tests (16 KB at 0xC000, as
; "kernel2.c0" and "kernelv4.nts"). At reset it looks for a cartridge in
; cartridge 1's low ROM ("CBM" at 0x8007 with low bank 2 selected) and calls
; it, then starts a program at 0x1001 that begins with "TED" (at 0x1004);
; without one it waits. IRQs go through the RAM vector at 0x0314. The
; character set is at 0xD000 (the TED reads it as ROM at 0x1D000).
;
; 0xFF80: LOAD from drive 8 (the parallel interface at 0xFEE0): the name at
; (0xF0) with its length in 0xF2 is sent as a command between 0x20 0xF0 and
; 0x3F 0x3F 0x60; the answer goes to (0xF3) byte by byte until the drive's
; status reads 3 (at most 2 KB); 0xF5/0xF6 count the bytes stored.

IRQVEC  = $0314
DRIVE   = $FEE0             ; +0 port A, +1 port B, +2 port C, +3/+4/+5 their DDRs
BANK    = $FDD0             ; + low bank + 4 x high bank
CART    = $8000
PROGRAM = $1001

name    = $F0
namelen = $F2
dest    = $F3
count   = $F5
status  = $F7

.segment "KERNAL"
reset:  sei
        cld
        ldx #$ff
        txs
        lda #<no_irq
        sta IRQVEC
        lda #>no_irq
        sta IRQVEC+1
        sta BANK+2          ; low bank 2: cartridge 1 low
        ldx #2
cart:   lda CART+7,x
        cmp cbm,x
        bne nocart
        dex
        bpl cart
        jsr CART
nocart: sta BANK            ; BASIC and KERNAL again
        ldx #2
prog:   lda PROGRAM,x
        cmp ted,x
        bne idle
        dex
        bpl prog
        jmp PROGRAM+3
idle:   jmp idle

cbm:    .byte "CBM"
ted:    .byte "TED"

load8:  lda #$ff            ; data out, status in, handshake out on bit 6
        sta DRIVE+3
        lda #0
        sta DRIVE+4
        sta DRIVE+2
        lda #$40
        sta DRIVE+5
        lda #$20
        jsr send
        lda #$f0
        jsr send
        ldy #0
next:   cpy namelen
        beq named
        lda (name),y
        jsr send
        iny
        bne next
named:  lda #$3f
        jsr send
        lda #$3f
        jsr send
        lda #$60
        jsr send
        lda #0              ; data in
        sta DRIVE+3
        sta count
        sta count+1
        tay
take:   lda DRIVE+1
        sta status
        lda DRIVE
        sta (dest),y
        inc dest
        bne :+
        inc dest+1
:       inc count
        bne :+
        inc count+1
:       lda count+1
        cmp #8
        beq done
        lda status
        and #3
        cmp #3
        bne take
done:   rts

send:   sta DRIVE
        lda #$40
        sta DRIVE+2
        lda #0
        sta DRIVE+2
        rts

irq:    jmp (IRQVEC)
no_irq: rti

.segment "JUMPS"
        jmp load8

.segment "VECTORS"
        .word no_irq, reset, irq

.include "vic20_chargen.s"
