; A stand-in operating system for the Atari 800 and 800XL tests: it turns
; the XL's OS ROM on and BASIC and the self-test off through PIA port B,
; shows a 24-line text screen (ANTIC mode 2) of its own font, plays a tone
; on POKEY channel 1, counts frames and copies the keyboard registers in
; its vertical-blank interrupt, and starts a cartridge whose header at
; 0xBFFA says one is present. Built with -DXL it is the XL's 16 KB image:
; 6 KB (0xC000 and the self-test at 0x5000) of filler in front of the same
; 10 KB at 0xD800.
;
; Variables: $80 frames, $81 KBCODE, $82 SKSTAT, $83 cartridge marker
; (set by the cartridge), $84 PORTB as read back, $85 cartridge found,
; $86 the code of the last key seen held.

COLPF1 = $D017
COLPF2 = $D018
COLBK  = $D01A
AUDF1  = $D200
AUDC1  = $D201
AUDCTL = $D208
KBCODE = $D209
IRQEN  = $D20E
SKCTL  = $D20F
SKSTAT = $D20F
PORTB  = $D301
PACTL  = $D302
PBCTL  = $D303
DMACTL = $D400
DLISTL = $D402
DLISTH = $D403
CHBASE = $D409
NMIEN  = $D40E
NMIRES = $D40F

SCREEN = $1000
LINE   = 40

.ifdef XL
.segment "LOW"
        .res $1800, $EA
.endif

.segment "CODE"
reset:  sei
        cld
        ldx #$FF
        txs
        lda #0
        sta NMIEN
        sta IRQEN
        tax
clear:  sta $00,x
        sta SCREEN,x
        sta SCREEN+$100,x
        sta SCREEN+$200,x
        sta SCREEN+$300,x
        inx
        bne clear
        ; port B all outputs: OS ROM on, BASIC on, self-test off
        lda #$30
        sta PBCTL
        lda #$FF
        sta PORTB
        lda #$34
        sta PBCTL
        lda #$FF                ; OS ROM, BASIC and self-test off,
        sta PORTB
        lda #$FD                ; then BASIC (or the cartridge) on
        sta PORTB
        lda PORTB
        sta $84
        ; the screen
        lda #$0E
        sta COLPF1
        lda #$94
        sta COLPF2
        lda #$00
        sta COLBK
        lda #>font
        sta CHBASE
        lda #<dlist
        sta DLISTL
        lda #>dlist
        sta DLISTH
        lda #$22
        sta DMACTL
        ldx #0
msg:    lda title,x
        bmi msg_end
        sta SCREEN+2*LINE+4,x
        inx
        bne msg
msg_end:
        ; a block in each corner of the text area
        lda #1
        sta SCREEN
        sta SCREEN+LINE-1
        sta SCREEN+23*LINE
        sta SCREEN+24*LINE-1
        ; POKEY: keyboard scan on, channel 1 a pure tone
        lda #3
        sta SKCTL
        lda #0
        sta AUDCTL
        lda #71
        sta AUDF1
        lda #$AF
        sta AUDC1
        lda #$40
        sta NMIEN
        ; a cartridge: 0xBFFC reads 0 and stays 0 when written, and the run
        ; address lies in the cartridge
        lda $BFFC
        bne idle
        inc $BFFC
        lda $BFFC
        bne nocart
        lda $BFFB
        cmp #$A0
        bcc idle
        cmp #$C0
        bcs idle
        inc $85
        jsr cart_init
        jmp ($BFFA)
nocart: dec $BFFC
idle:   jmp idle
cart_init:
        jmp ($BFFE)

nmi:    bit $D40F
        bvc nmi_end
        pha
        inc $80
        lda KBCODE
        sta $81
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

title:  .repeat .strlen("ORVO TEST OS"), i
        .byte .strat("ORVO TEST OS", i) - $20
        .endrep
        .byte $FF

dlist:  .byte $70, $70, $70
        .byte $42, <SCREEN, >SCREEN
        .res 23, $02
        .byte $41, <dlist, >dlist

; The font at 0xE000.
.segment "FONT"
.include "atari_font.inc"

.segment "VECTORS"
        .word nmi, reset, irq
