; IRQ priority under the interrupt mask. The program masks interrupts, waits
; until the test sets zero-page $10 (the test asserts the lines meanwhile),
; then clears I and idles. Each handler appends its number (IRQ1 1, IRQ2 2,
; timer 3) to the log at zero-page $12 + the count in $11.
        .setcpu "huc6280"
        .segment "CODE"
reset:  sei
        lda #$F8
        tam #$02
        ldx #$FF
        txs
        stz $10
        stz $11
wait:   lda $10
        beq wait
        cli
idle:   bra idle

irq1:   pha
        lda #1
        bra log
irq2:   pha
        lda #2
        bra log
timer:  pha
        lda #3
log:    phx
        ldx $11
        sta $12,x
        inc $11
        plx
        pla
        rti
nmi:    rti

        .segment "VECTORS"
        .word irq2, irq1, timer, nmi, reset
