; Counts the interrupts of VIA timer 1, free-running at 1 kHz (1 MHz CPU):
; the 16-bit count is at $0010. Assembled with xa65 into a 4 KB image for
; $F000-$FFFF.
via     = $8000
count   = $0010

        * = $f000
reset   sei
        ldx #$ff
        txs
        lda #0
        sta count
        sta count+1
        lda #$40            ; ACR, timer 1 free-running, PB7 untouched
        sta via+11
        lda #$c0            ; IER, enable timer 1
        sta via+14
        lda #<997           ; 997 + 3 cycles, one expiry per 1,000 cycles
        sta via+4
        lda #>997
        sta via+5           ; loads the counter and starts timer 1
        cli
idle    jmp idle

irq     pha
        lda via+4           ; reading the counter low byte clears the flag
        inc count
        bne irq_done
        inc count+1
irq_done
        pla
nmi     rti

        .dsb $fffa-*, $ff
        .word nmi, reset, irq
