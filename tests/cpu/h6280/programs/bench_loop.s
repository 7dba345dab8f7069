; The benchmark's mixed loop: loads and stores in every common mode, ALU
; operations, read-modify-write, a subroutine call, a bank-register round
; trip, a short block move and branches. It never ends and writes only to
; banks $F8 (zero page, stack) and $F9.
        .setcpu "huc6280"
        .segment "CODE"
reset:  sei
        lda #$F8
        tam #$02
        lda #$F9
        tam #$04
        ldx #$FF
        txs
        lda #<$4000
        sta $20
        lda #>$4000
        sta $21
outer:  ldy #0
inner:  lda ($20),y
        clc
        adc #3
        sta ($20),y
        eor $30
        sta $30
        lda $31
        and #$0F
        tax
        inc $40,x
        lda $4100,y
        ora #$11
        and #$F7
        sta $4100,y
        asl $32
        rol $33
        bit $34
        cmp #$80
        bcc :+
        sbc #1
:       jsr sub
        iny
        bne inner
        tma #$04
        tam #$04
        tii $4000, $4200, $0010
        inc $31
        bra outer
sub:    sax
        sax
        inx
        dex
        rts
nothing: rti

        .segment "VECTORS"
        .word nothing, nothing, nothing, nothing, reset
