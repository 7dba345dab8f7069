; The C16 / Plus/4 test program (test.prg at 0x1001, started by the stand-in
; KERNAL through its "TED" mark). It loads drive 8's "$" listing to 0x1800,
; sets the TED for text from the KERNAL's character set with the video
; matrix at 0x0800 (attributes) / 0x0C00 (codes) and draws: row 0 the
; sixteen hex digits in colours 0x71-0x7F, 0x10; row 2 eight reversed
; digits. Voice 1 plays setting 924 at volume 15. Timer 1 interrupts every
; PERIOD clocks (counted in ticks) and the raster interrupt at line 204 once
; a frame (counted in frames); at frame 40 the program turns to bitmap mode
; (the bitmap at 0x2000: stripes; cell 0 has attribute 0x71 and code 0x2E).
; The main loop scans the keyboard through the latch at 0xFD30 and TED
; register 8 and shows on row 6 the last row with a key down and its byte
; in hex ("F FF" with no key).

TED     = $FF00
LATCH   = $FD30
ATTR    = $0800
CODES   = $0C00
BITMAP  = $2000
IRQVEC  = $0314
LOAD8   = $FF80
LISTING = $1800
PERIOD  = $4000             ; timer 1
TONE    = 924               ; voice 1

ticks   = $10               ; timer interrupts (16 bits)
frames  = $12               ; raster interrupts
keyrow  = $14               ; the last row with a key down, $FF for none
keybyte = $15
flags   = $16
ptr     = $20

.segment "HEADER"
        .word $1001

.segment "CODE"
        .byte "TED"
start:  sei
        ldx #$ff
        txs

        lda #<dollar        ; LOAD "$",8
        sta $F0
        lda #>dollar
        sta $F1
        lda #1
        sta $F2
        lda #<LISTING
        sta $F3
        lda #>LISTING
        sta $F4
        jsr LOAD8

        ldx #0              ; spaces in red, cell attributes cleared
clear:  lda #$20
        sta CODES,x
        sta CODES+$100,x
        sta CODES+$200,x
        sta CODES+$300,x
        lda #$32
        sta ATTR,x
        sta ATTR+$100,x
        sta ATTR+$200,x
        sta ATTR+$300,x
        inx
        bne clear

        ldx #15             ; row 0: the digits
digits: lda hexchars,x
        sta CODES,x
        txa
        ora #$70
        sta ATTR,x
        dex
        bpl digits
        lda #$10
        sta ATTR+15

        ldx #7              ; row 2: reversed digits
rev:    txa
        ora #$b0
        sta CODES+80,x
        lda #$46
        sta ATTR+80,x
        dex
        bpl rev

        lda #<BITMAP        ; the bitmap: each byte its own address's low byte
        sta ptr
        lda #>BITMAP
        sta ptr+1
        ldy #0
fill:   tya
        sta (ptr),y
        iny
        bne fill
        inc ptr+1
        lda ptr+1
        cmp #>(BITMAP+$2000)
        bne fill

        lda #0
        sta ticks
        sta ticks+1
        sta frames
        lda #<irq
        sta IRQVEC
        lda #>irq
        sta IRQVEC+1

        ldx #ted_end-ted_table-1
tedset: lda ted_table,x
        sta TED+6,x
        dex
        bpl tedset
        lda #<TONE          ; voice 1
        sta TED+14
        lda #<PERIOD        ; timer 1, high byte last
        sta TED+0
        lda #>PERIOD
        sta TED+1
        lda #204            ; the raster line
        sta TED+11
        lda #$0a            ; raster and timer 1 interrupts
        sta TED+10
        cli

main:   lda #$ff
        sta keyrow
        sta keybyte
        ldx #7
scan:   lda rowmask,x
        sta LATCH
        lda #$ff            ; no joystick
        sta TED+8
        lda TED+8
        cmp #$ff
        beq none
        stx keyrow
        sta keybyte
none:   dex
        bpl scan

        lda keyrow
        and #$0f
        tax
        lda hexchars,x
        sta CODES+240
        lda keybyte
        lsr a
        lsr a
        lsr a
        lsr a
        tax
        lda hexchars,x
        sta CODES+242
        lda keybyte
        and #$0f
        tax
        lda hexchars,x
        sta CODES+243
        jmp main

irq:    pha
        lda TED+9
        sta flags
        lda #0              ; every flag served
        sta TED+9
        lda flags
        and #$08
        beq raster
        inc ticks
        bne raster
        inc ticks+1
raster: lda flags
        and #$02
        beq out
        inc frames
        lda frames
        cmp #40
        bne out
        lda #$3b            ; bitmap mode
        sta TED+6
        lda #$71            ; cell 0: attribute 0x71, code 0x2E
        sta ATTR
        lda #$2e
        sta CODES
out:    pla
        rti

dollar: .byte "$"
hexchars:
        .byte $30, $31, $32, $33, $34, $35, $36, $37, $38, $39, $01, $02, $03, $04, $05, $06
rowmask:
        .byte $fe, $fd, $fb, $f7, $ef, $df, $bf, $7f
; TED registers 6-25: text, 25 rows; reverse on; cursor off the screen;
; regs 14-17 sound (voice 1 on, volume 15); reg 18 bitmap 0x2000, ROM
; characters, voice 1's high bits; characters 0xD000; matrix 0x0800; white
; background, then 2, 3, 4 and the border.
ted_table:
        .byte $1b, $08, $ff, $00, $00, $00, $03, $ff
        .byte $00, $00, $00, $1f, $0c | >TONE, $d0, $08, $71
        .byte $22, $53, $44, $6e
ted_end:
