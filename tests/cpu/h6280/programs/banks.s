; Bank switching, a block move and a checksum. Zero page and stack go to RAM
; bank $F8 (MPR1); bank $10 (through MPR2 at $4000) is filled with i ^ $5A,
; TII copies it to bank $11 (through MPR3 at $6000), and the 16-bit sum of
; the copy lands in zero page $00/$01 ($7F80: the pattern is a permutation of
; 0-255). TMA reads MPR3 back into $02. Ends in a loop that jumps to itself.
        .setcpu "huc6280"
        .segment "CODE"
reset:  sei
        csh
        lda #$F8
        tam #$02
        ldx #$FF
        txs
        lda #$10
        tam #$04
        ldx #0
fill:   txa
        eor #$5A
        sta $4000,x
        inx
        bne fill
        lda #$11
        tam #$08
        tii $4000, $6000, $0100
        stz $00
        stz $01
        ldx #0
sum:    clc
        lda $6000,x
        adc $00
        sta $00
        bcc :+
        inc $01
:       inx
        bne sum
        cla
        tma #$08
        sta $02
done:   bra done
nothing: rti

        .segment "VECTORS"
        .word nothing, nothing, nothing, nothing, reset
