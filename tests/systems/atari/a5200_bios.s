; A stand-in 5200 BIOS (2 KB at 0xF800): it clears zero page, starts the
; cartridge through its header's start address at 0xBFFE, and in its
; vertical-blank interrupt counts frames ($80) and keeps SKSTAT ($82) and
; the code of the last keypad key seen held ($86).
KBCODE = $E809
SKSTAT = $E80F
NMIST  = $D40F
NMIRES = $D40F
NMIEN  = $D40E

.segment "BIOS"
reset:  sei
        cld
        ldx #$FF
        txs
        lda #0
        sta NMIEN
        tax
clear:  sta $00,x
        inx
        bne clear
        jmp ($BFFE)

nmi:    bit NMIST
        bvc nmi_end
        pha
        inc $80
        lda SKSTAT
        sta $82
        and #4
        bne nmi_key
        lda KBCODE
        sta $86
nmi_key:
        pla
nmi_end:
        sta NMIRES
irq:    rti

.segment "VECTORS"
        .word nmi, reset, irq
