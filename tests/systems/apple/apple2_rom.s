; The stand-in Apple II ROM for the system tests (6502 code, so it runs on
; both families). At reset it:
;   1. clears the text page and reads track 0, sector 0 of drive 0 through
;      the Disk II ($C0EC) with the 6-and-2 decoder in the $C600 page, into
;      $1000-$10FF, and copies the 256 bytes onto the text page ($0400);
;   2. toggles the speaker every 511 cycles, 1,536 times: a 1,000.7 Hz tone;
;   3. fills hi-res page 1 with the bytes 0-255 of each page, shows it, starts
;      a tone of period 145 on the Mockingboard's first AY-3-8910 (440.8 Hz)
;      and waits about a second;
;   4. turns on mixed mode, writes "KEY:" on text row 21 and echoes every key
;      there and from $0310 on, for ever.
; $0300 holds the stage (1-4), $0301 the reader's result (0 good, 1 bad
; checksum).

        .setcpu "6502"

KBD     = $C000
STROBE  = $C010
SPKR    = $C030
TXTCLR  = $C050
TXTSET  = $C051
MIXCLR  = $C052
MIXSET  = $C053
LOWSCR  = $C054
LORES   = $C056
HIRES   = $C057
MB_CTL  = $C400         ; chip 0's control lines
MB_DATA = $C401         ; chip 0's data latch
PHASE0  = $C0E0         ; + 2n: phase n off, + 2n + 1: on
MOTORON = $C0E9
SELECT0 = $C0EA
NIBBLE  = $C0EC

STAGE   = $0300
RESULT  = $0301
ECHOED  = $0310
KEYROW  = $06D0         ; text row 21
RTAB    = $0E00         ; disk byte -> 6-bit value
AUX     = $0F00         ; the 86 groups of low bit pairs
SECTOR  = $1000

prev    = $00
tmp     = $01
ptr     = $02
count   = $04

; --- the disk reader, in slot 6's page of the internal ROM ---

.segment "DISK"

read_sector:
        ldx #63                 ; the translate table, reversed
:       lda xlate,x
        tay
        txa
        sta RTAB,y
        dex
        bpl :-
        lda MOTORON
        lda SELECT0
        ; Back to track 0: phases 3, 2, 1, 0 pull the head down a half-track
        ; each, 20 rounds from anywhere; the last phase 0 leaves it on 0.
        ldy #20
recal:  ldx #6
:       lda PHASE0+1,x          ; phase x/2 on
        lda PHASE0,x            ; and off
        dex
        dex
        bpl :-
        dey
        bne recal
find_address:
        jsr nibble
        cmp #$D5
        bne find_address
        jsr nibble
        cmp #$AA
        bne find_address
        jsr nibble
        cmp #$96
        bne find_address
        jsr read44              ; volume
        jsr read44              ; track
        jsr read44              ; sector
        cmp #0
        bne find_address
find_data:
        jsr nibble
        cmp #$D5
        bne find_data
        jsr nibble
        cmp #$AA
        bne find_data
        jsr nibble
        cmp #$AD
        bne find_data
        lda #0
        sta prev
        ldx #0
groups: jsr value
        sta AUX,x
        inx
        cpx #86
        bne groups
        ldx #0
highs:  jsr value
        sta SECTOR,x
        inx
        bne highs
        jsr nibble              ; the checksum: the last value again
        tay
        lda RTAB,y
        cmp prev
        beq :+
        lda #1
        sta RESULT
:       ldx #0                  ; two low bits back under each byte
        ldy #0
join:   lda AUX,y
        lsr a
        rol SECTOR,x
        lsr a
        rol SECTOR,x
        sta AUX,y
        iny
        cpy #86
        bne :+
        ldy #0
:       inx
        bne join
        rts

nibble: lda NIBBLE
        bpl nibble
        rts

; The next 6-bit value: the disk byte decoded, XOR the one before.
value:  jsr nibble
        tay
        lda RTAB,y
        eor prev
        sta prev
        rts

; 4-and-4: (odd bits << 1 | 1) AND even bits.
read44: jsr nibble
        sec
        rol a
        sta tmp
        jsr nibble
        and tmp
        rts

xlate:  .byte $96, $97, $9A, $9B, $9D, $9E, $9F, $A6, $A7, $AB, $AC, $AD, $AE, $AF, $B2, $B3
        .byte $B4, $B5, $B6, $B7, $B9, $BA, $BB, $BC, $BD, $BE, $BF, $CB, $CD, $CE, $CF, $D3
        .byte $D6, $D7, $D9, $DA, $DB, $DC, $DD, $DE, $DF, $E5, $E6, $E7, $E9, $EA, $EB, $EC
        .byte $ED, $EE, $EF, $F2, $F3, $F4, $F5, $F6, $F7, $F9, $FA, $FB, $FC, $FD, $FE, $FF

; --- the speaker loop: 4 + 2 + (5 x 99 - 1) + 6 + 2 + 3 = 511 cycles a flip ---

.segment "TONE"

tone:   ldy #0
        lda #6
        sta count
flip:   lda SPKR
        ldx #99
:       dex
        bne :-
        nop
        nop
        nop
        dey
        bne flip
        dec count
        bne flip
        rts

.segment "CODE"

reset:  sei
        cld
        ldx #$FF
        txs
        lda TXTSET
        lda LOWSCR
        lda MIXCLR
        lda LORES
        lda #0
        sta RESULT
        sta STAGE
        ldx #4                  ; the text page: spaces
        lda #$04
        ldy #$A0
        jsr fill
        inc STAGE               ; 1: the sector
        jsr read_sector
        ldx #0
:       lda SECTOR,x
        sta $0400,x
        inx
        bne :-
        inc STAGE               ; 2: the speaker
        jsr tone
        ldy #0                  ; hi-res page 1: 0-255 in each page
        sty ptr
        lda #$20
        sta ptr+1
        ldx #$20
hpage:  tya
        sta (ptr),y
        iny
        bne hpage
        inc ptr+1
        dex
        bne hpage
        lda HIRES
        lda TXTCLR
        inc STAGE               ; 3: hi-res and the Mockingboard
        ldx #0
:       lda ay_regs,x
        ldy ay_regs+1,x
        jsr ay_write
        inx
        inx
        cpx #ay_regs_end-ay_regs
        bne :-
        ldx #3                  ; about a second: 3 x 65,536 x 5 cycles
        ldy #0
wait:   lda #0
:       sec
        sbc #1
        bne :-
        dey
        bne wait
        dex
        bne wait
        lda MIXSET
        inc STAGE               ; 4: mixed, the key echo
        ldx #3
:       lda key_label,x
        sta KEYROW,x
        dex
        bpl :-
        ldx #0
echo:   lda KBD
        bpl echo
        sta KEYROW+5,x
        sta ECHOED,x
        sta STROBE
        inx
        cpx #30
        bne echo
        ldx #0
        beq echo

; Fills X pages from page A on with Y.
fill:   sta ptr+1
        tya
        ldy #0
        sty ptr
:       sta (ptr),y
        iny
        bne :-
        inc ptr+1
        dex
        bne :-
        rts

; AY-3-8910 register A = Y through the card's latch and control lines:
; 7 latches the register number, 6 writes the data, 4 is inactive.
ay_write:
        sta MB_DATA
        lda #7
        sta MB_CTL
        lda #4
        sta MB_CTL
        sty MB_DATA
        lda #6
        sta MB_CTL
        lda #4
        sta MB_CTL
        rts

; Tone A period 145 ($091), tone A only, full volume.
ay_regs:
        .byte 0, $91, 1, $00, 7, $3E, 8, $0F
ay_regs_end:

key_label:
        .byte $CB, $C5, $D9, $BA   ; "KEY:"

nmi:
irq:    rti

.segment "VECTORS"
        .word nmi, reset, irq
