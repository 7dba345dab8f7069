; The VIC-20 test cartridge (.a0, 8 KB at 0xA000), started by the stand-in
; KERNAL through its "A0CBM" signature. It sets the VIC for the usual 22 x 23
; screen at 0x1E00 with its colours at 0x9600, white on a cyan border, and
; draws: row 0 the sixteen hex digits in colours 0-7; row 2 eight
; multicolour cells (bands of background, border, the cell's colour and the
; auxiliary red) in colours 0-7; row 4 eight inverted digits in red and eight
; solid blocks in green. Voice 3 plays setting 95 at volume 15. VIA 1's
; timer 1 runs free with PERIOD and interrupts; the handler counts the
; interrupts. The main loop scans the keyboard through VIA 1 (a column low on
; port B, the rows on port A) and shows on row 6 the last column with a key
; down and its row byte in hex ("F FF" with no key).

VIC     = $9000
VIA1    = $9120             ; +0 port B, +1 port A, +2/+3 DDR B/A, +4/+5 timer 1, +11 ACR, +14 IER
SCREEN  = $1E00
COLOUR  = $9600
IRQVEC  = $0314
PERIOD  = $1000             ; timer 1 latch

ticks   = $10               ; timer interrupts (16 bits)
loops   = $12               ; main loop passes (16 bits)
keycol  = $14               ; the last column with a key down, $FF for none
keyrow  = $15               ; its row byte

.segment "CART"
        .word start, nmi
        .byte $41, $30, $c3, $c2, $cd   ; "A0CBM"

start:  sei
        ldx #$ff
        txs
        ldx #15
vicset: lda vic_table,x
        sta VIC,x
        dex
        bpl vicset

        ldx #0              ; spaces in blue
clear:  lda #$20
        sta SCREEN,x
        sta SCREEN+$100,x
        lda #6
        sta COLOUR,x
        sta COLOUR+$100,x
        inx
        bne clear

        ldx #15             ; row 0: the digits in colours 0-7
digits: lda hexchars,x
        sta SCREEN,x
        txa
        and #7
        sta COLOUR,x
        dex
        bpl digits

        ldx #7              ; row 2: multicolour cells
multi:  lda #$40
        sta SCREEN+44,x
        txa
        ora #8
        sta COLOUR+44,x
        dex
        bpl multi

        ldx #7              ; row 4: inverted digits, then solid blocks
invert: txa
        ora #$b0
        sta SCREEN+88,x
        lda #2
        sta COLOUR+88,x
        lda #$41
        sta SCREEN+96,x
        lda #5
        sta COLOUR+96,x
        dex
        bpl invert

        lda #$ff            ; VIA 1: columns out, rows in
        sta VIA1+2
        lda #0
        sta VIA1+3
        sta ticks
        sta ticks+1
        sta loops
        sta loops+1
        lda #<irq
        sta IRQVEC
        lda #>irq
        sta IRQVEC+1
        lda #$40            ; timer 1 free-running
        sta VIA1+11
        lda #<PERIOD
        sta VIA1+4
        lda #>PERIOD
        sta VIA1+5
        lda #$c0            ; its interrupt on
        sta VIA1+14
        cli

main:   lda #$ff
        sta keycol
        sta keyrow
        ldx #7
scan:   lda colmask,x
        sta VIA1
        lda VIA1+1
        cmp #$ff
        beq next
        stx keycol
        sta keyrow
next:   dex
        bpl scan

        lda keycol
        and #$0f
        tax
        lda hexchars,x
        sta SCREEN+132
        lda keyrow
        lsr a
        lsr a
        lsr a
        lsr a
        tax
        lda hexchars,x
        sta SCREEN+134
        lda keyrow
        and #$0f
        tax
        lda hexchars,x
        sta SCREEN+135
        inc loops
        bne main
        inc loops+1
        jmp main

irq:    pha
        lda VIA1+4          ; clears the timer 1 flag
        inc ticks
        bne :+
        inc ticks+1
:       pla
        rti

nmi:    rti

hexchars:
        .byte $30, $31, $32, $33, $34, $35, $36, $37, $38, $39, $01, $02, $03, $04, $05, $06
colmask:
        .byte $fe, $fd, $fb, $f7, $ef, $df, $bf, $7f
; VIC registers 0-15: window at x 20, y 22; 22 columns, screen bit 9;
; 23 rows of 8 x 8; screen 0x1E00 and characters 0x8000; voice 3 on at
; setting 95; auxiliary red, volume 15; white background, normal, cyan border.
vic_table:
        .byte $05, $19, $96, $2e, $00, $f0, $00, $00
        .byte $00, $00, $00, $00, $df, $00, $2f, $1b
