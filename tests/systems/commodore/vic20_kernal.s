; A stand-in KERNAL for the VIC-20 tests (8 KB at 0xE000, also used as the
; VC-20's "kernal.pal"). At reset it points the RAM interrupt vectors at an
; RTI, looks for the cartridge signature "A0CBM" at 0xA004 and starts the
; cartridge through its cold-start vector at 0xA000; without a cartridge it
; waits. IRQ and NMI go through the vectors at 0x0314 and 0x0318, which the
; cartridge may replace.

IRQVEC  = $0314
NMIVEC  = $0318
CART    = $A000

.segment "KERNAL"
reset:  sei
        cld
        ldx #$ff
        txs
        lda #<no_irq
        sta IRQVEC
        sta NMIVEC
        lda #>no_irq
        sta IRQVEC+1
        sta NMIVEC+1
        ldx #4
check:  lda CART+4,x
        cmp signature,x
        bne idle
        dex
        bpl check
        jmp (CART)
idle:   jmp idle

signature:
        .byte $41, $30, $c3, $c2, $cd   ; "A0CBM"

irq:    jmp (IRQVEC)
nmi:    jmp (NMIVEC)
no_irq: rti

.segment "VECTORS"
        .word nmi, reset, irq
