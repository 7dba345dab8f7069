; The KIM-1 test program (test.kim): keeps the number of the last key of
; keypad row 0 (keys 0-6) pressed, shows it on all six LED digits ("-"
; before any), and plays a 500 Hz square wave on the cassette line from
; RIOT 0's timer interrupt (divide by 8, 125 ticks: a toggle every 1 ms).
;   0x0010: the last key (0x10 for none)   0x0011: interrupts counted
;   0x0012: the cassette bit now           0x0013: keypad row 0 as read
.import __CODE_LOAD__, __CODE_SIZE__
RIOT1_PAD  = $1740          ; port A: keypad rows in, LED segments out
RIOT1_PADD = $1741
RIOT1_PBD  = $1742          ; port B: row / digit select, cassette bit 7
RIOT1_PBDD = $1743
RIOT0_T8I  = $170d          ; timer, divide by 8, interrupt on
RIOT0_STI  = $170f          ; status, interrupt stays on
IRQ_VECTOR = $17fe
last  = $10
count = $11
tape  = $12
pad   = $13

        .segment "HEADER"
        .byte "KIM1"
        .word __CODE_LOAD__, __CODE_SIZE__
        .byte 0

        .segment "CODE"
start:  sei
        lda #$10
        sta last
        lda #0
        sta count
        sta tape
        lda #<irq
        sta IRQ_VECTOR
        lda #>irq
        sta IRQ_VECTOR+1
        lda #124
        sta RIOT0_T8I
        cli

loop:   sei                 ; the pad and digit lines are shared with the tone
        lda #$1e
        sta RIOT1_PBDD
        lda #0
        sta RIOT1_PADD
        sta RIOT1_PBD       ; row 0
        lda RIOT1_PAD
        sta pad
        cli
        ldx #0
        ldy #$40
find:   tya
        and pad
        bne next            ; bit set: not pressed
        stx last
next:   inx
        tya
        lsr a
        tay
        bne find

        ldx #5
show:   sei
        lda #$ff
        sta RIOT1_PADD
        sta RIOT1_PBDD
        txa
        clc
        adc #4
        asl a
        sta RIOT1_PBD       ; digit x + 4
        ldy last
        lda segments,y
        ora #$80
        sta RIOT1_PAD
        cli
        dex
        bpl show
        jmp loop

        ; keys 0-6 as digits, then "-" for none
segments:
        .byte $3f, $06, $5b, $4f, $66, $6d, $7d
        .res 9, $00
        .byte $40

irq:    pha
        lda #$ff
        sta RIOT1_PBDD
        lda tape
        eor #$80
        sta tape
        ora #$27
        sta RIOT1_PBD
        lda RIOT0_STI
        inc count
        pla
        rti
