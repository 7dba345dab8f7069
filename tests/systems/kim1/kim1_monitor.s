; A stand-in for the KIM-1's 6530-002 monitor ROM: at reset it starts the
; program at 0x0200; NMI and IRQ go through the RAM vectors at 0x17FA and
; 0x17FE as on the board.
        .segment "MONITOR"
reset:  ldx #$ff
        txs
        cld
        jmp $0200
nmi:    jmp ($17fa)
irq:    jmp ($17fe)

        .segment "VECTORS"
        .word nmi, reset, irq
