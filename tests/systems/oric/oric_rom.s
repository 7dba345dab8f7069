; A stand-in for the Oric ROM. At reset it copies a font of its own to the
; text character set, clears the screen to white on black, prints a line,
; starts a tone on the AY-3-8910 (channel A, period 142: 440 Hz) and enables
; the VIA's timer interrupt, then waits. Its interrupt routine counts the
; interrupts and looks at the SPACE key (keyboard row 4, column 0).
;   0x0010: SPACE seen (1)   0x0011: interrupts counted
VIA_PB   = $0300
VIA_PA   = $0301
VIA_DDRB = $0302
VIA_DDRA = $0303
VIA_PCR  = $030c
VIA_IER  = $030e
PCR_SELECT = $ee            ; BC1 and BDIR high: latch the register number
PCR_WRITE  = $ec            ; BDIR high: write the value
PCR_IDLE   = $cc
SCREEN   = $bb80
CHARSET  = $b400
seen  = $10
ticks = $11
ptr   = $12

        .segment "CODE"
reset:  sei
        cld
        ldx #$ff
        txs
        lda #0
        sta seen
        sta ticks
        ; the font: 96 characters from code 0x20
        lda #<font
        sta ptr
        lda #>font
        sta ptr+1
        lda #<(CHARSET + $100)
        sta ptr+2
        lda #>(CHARSET + $100)
        sta ptr+3
        ldx #3
        ldy #0
copy:   lda (ptr),y
        sta (ptr+2),y
        iny
        bne copy
        inc ptr+1
        inc ptr+3
        dex
        bne copy
        ; 28 rows of spaces
        lda #<SCREEN
        sta ptr
        lda #>SCREEN
        sta ptr+1
        ldx #5
        ldy #0
        lda #$20
clear:  sta (ptr),y
        iny
        bne clear
        inc ptr+1
        dex
        bne clear
        ldx #0
print:  lda banner,x
        beq sound
        sta SCREEN+40+2,x
        inx
        bne print
sound:  lda #$ff
        sta VIA_DDRA
        sta VIA_DDRB
        ldx #0
regs:   lda psg,x
        bmi keys
        jsr psg_write
        inx
        inx
        bne regs
keys:   lda #$c0            ; timer 1 interrupt on
        sta VIA_IER
        cli
wait:   jmp wait

; AY register psg,x := psg+1,x through the VIA's port A and PCR
psg_write:
        lda psg,x
        sta VIA_PA
        lda #PCR_SELECT
        sta VIA_PCR
        lda #PCR_IDLE
        sta VIA_PCR
        lda psg+1,x
        sta VIA_PA
        lda #PCR_WRITE
        sta VIA_PCR
        lda #PCR_IDLE
        sta VIA_PCR
        rts

irq:    pha
        txa
        pha
        inc ticks
        ldx #psg_columns - psg
        jsr psg_write
        lda #4              ; row 4
        sta VIA_PB
        lda VIA_PB
        and #$08
        beq irq_done
        lda #1
        sta seen
irq_done:
        pla
        tax
        pla
nmi:    rti

psg:    .byte 0, 142, 1, 0, 7, $3e, 8, 15
psg_columns:
        .byte 14, $fe
        .byte $ff
banner: .byte "ORIC STAND-IN", 0

        .segment "FONT"
font:
        .repeat 96, ch
        .repeat 8, line
        .if ch = 0
        .byte 0             ; the space is blank
        .else
        .byte ((ch * 5 + line * 11) ^ (ch >> 1)) & $3f
        .endif
        .endrepeat
        .endrepeat

        .segment "VECTORS"
        .word nmi, reset, irq

        .segment "BASIC"    ; where a loaded BASIC program is started
basic:  jmp basic
