; The stand-in Apple II video ROM: 4 KB of our own, in the layout the
; driver's tile sets read. A set bit is a black dot, a clear bit a lit one.
;   $000-$7FF  256 characters of 8 rows; bits 0-6 of a row, bit 0 leftmost.
;              Codes $A0-$DF and $20-$5F are ASCII $20-$5F, $E0-$FF and
;              $60-$7F the same from $40 on, $80-$9F and $00-$1F from $40;
;              codes below $80 are drawn inverse.
;   $800-$FFF  tile n at $800 + 8n: byte 0 the hi-res dots n (bits 0-6),
;              bytes 2/6 the lo-res colours n & 15 / n >> 4 as 4-dot
;              patterns for even cells, bytes 3/7 the same two dots on for
;              odd cells (14 dots later); bytes 1, 4 and 5 unused.

.segment "VIDEO"
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $00 @ inverse
        .byte $88, $94, $A2, $A2, $BE, $A2, $A2, $80  ; $01 A inverse
        .byte $9E, $A2, $A2, $9E, $A2, $A2, $9E, $80  ; $02 B inverse
        .byte $9C, $A2, $82, $82, $82, $A2, $9C, $80  ; $03 C inverse
        .byte $9E, $A2, $A2, $A2, $A2, $A2, $9E, $80  ; $04 D inverse
        .byte $BE, $82, $82, $9E, $82, $82, $BE, $80  ; $05 E inverse
        .byte $BE, $82, $82, $9E, $82, $82, $82, $80  ; $06 F inverse
        .byte $9C, $A2, $82, $BA, $A2, $A2, $BC, $80  ; $07 G inverse
        .byte $A2, $A2, $A2, $BE, $A2, $A2, $A2, $80  ; $08 H inverse
        .byte $9C, $88, $88, $88, $88, $88, $9C, $80  ; $09 I inverse
        .byte $B8, $90, $90, $90, $90, $92, $8C, $80  ; $0A J inverse
        .byte $A2, $92, $8A, $86, $8A, $92, $A2, $80  ; $0B K inverse
        .byte $82, $82, $82, $82, $82, $82, $BE, $80  ; $0C L inverse
        .byte $A2, $B6, $AA, $AA, $A2, $A2, $A2, $80  ; $0D M inverse
        .byte $A2, $A2, $A6, $AA, $B2, $A2, $A2, $80  ; $0E N inverse
        .byte $9C, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $0F O inverse
        .byte $9E, $A2, $A2, $9E, $82, $82, $82, $80  ; $10 P inverse
        .byte $9C, $A2, $A2, $A2, $AA, $92, $AC, $80  ; $11 Q inverse
        .byte $9E, $A2, $A2, $9E, $8A, $92, $A2, $80  ; $12 R inverse
        .byte $BC, $82, $82, $9C, $A0, $A0, $9E, $80  ; $13 S inverse
        .byte $BE, $88, $88, $88, $88, $88, $88, $80  ; $14 T inverse
        .byte $A2, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $15 U inverse
        .byte $A2, $A2, $A2, $A2, $A2, $94, $88, $80  ; $16 V inverse
        .byte $A2, $A2, $A2, $AA, $AA, $AA, $94, $80  ; $17 W inverse
        .byte $A2, $A2, $94, $88, $94, $A2, $A2, $80  ; $18 X inverse
        .byte $A2, $A2, $94, $88, $88, $88, $88, $80  ; $19 Y inverse
        .byte $BE, $A0, $90, $88, $84, $82, $BE, $80  ; $1A Z inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $1B [ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $1C \ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $1D ] inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $1E ^ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $1F _ inverse
        .byte $80, $80, $80, $80, $80, $80, $80, $80  ; $20 space inverse
        .byte $88, $88, $88, $88, $88, $80, $88, $80  ; $21 ! inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $22 " inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $23 # inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $24 $ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $25 % inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $26 & inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $27 ' inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $28 ( inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $29 ) inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $2A * inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $2B + inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $2C , inverse
        .byte $80, $80, $80, $BE, $80, $80, $80, $80  ; $2D - inverse
        .byte $80, $80, $80, $80, $80, $8C, $8C, $80  ; $2E . inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $2F / inverse
        .byte $9C, $A2, $B2, $AA, $A6, $A2, $9C, $80  ; $30 0 inverse
        .byte $88, $8C, $88, $88, $88, $88, $9C, $80  ; $31 1 inverse
        .byte $9C, $A2, $A0, $98, $84, $82, $BE, $80  ; $32 2 inverse
        .byte $BE, $A0, $90, $98, $A0, $A2, $9C, $80  ; $33 3 inverse
        .byte $90, $98, $94, $92, $BE, $90, $90, $80  ; $34 4 inverse
        .byte $BE, $82, $9E, $A0, $A0, $A2, $9C, $80  ; $35 5 inverse
        .byte $98, $84, $82, $9E, $A2, $A2, $9C, $80  ; $36 6 inverse
        .byte $BE, $A0, $90, $88, $84, $84, $84, $80  ; $37 7 inverse
        .byte $9C, $A2, $A2, $9C, $A2, $A2, $9C, $80  ; $38 8 inverse
        .byte $9C, $A2, $A2, $BC, $A0, $90, $8C, $80  ; $39 9 inverse
        .byte $80, $8C, $8C, $80, $8C, $8C, $80, $80  ; $3A : inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $3B ; inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $3C < inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $3D = inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $3E > inverse
        .byte $9C, $A2, $A0, $90, $88, $80, $88, $80  ; $3F ? inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $40 @ inverse
        .byte $88, $94, $A2, $A2, $BE, $A2, $A2, $80  ; $41 A inverse
        .byte $9E, $A2, $A2, $9E, $A2, $A2, $9E, $80  ; $42 B inverse
        .byte $9C, $A2, $82, $82, $82, $A2, $9C, $80  ; $43 C inverse
        .byte $9E, $A2, $A2, $A2, $A2, $A2, $9E, $80  ; $44 D inverse
        .byte $BE, $82, $82, $9E, $82, $82, $BE, $80  ; $45 E inverse
        .byte $BE, $82, $82, $9E, $82, $82, $82, $80  ; $46 F inverse
        .byte $9C, $A2, $82, $BA, $A2, $A2, $BC, $80  ; $47 G inverse
        .byte $A2, $A2, $A2, $BE, $A2, $A2, $A2, $80  ; $48 H inverse
        .byte $9C, $88, $88, $88, $88, $88, $9C, $80  ; $49 I inverse
        .byte $B8, $90, $90, $90, $90, $92, $8C, $80  ; $4A J inverse
        .byte $A2, $92, $8A, $86, $8A, $92, $A2, $80  ; $4B K inverse
        .byte $82, $82, $82, $82, $82, $82, $BE, $80  ; $4C L inverse
        .byte $A2, $B6, $AA, $AA, $A2, $A2, $A2, $80  ; $4D M inverse
        .byte $A2, $A2, $A6, $AA, $B2, $A2, $A2, $80  ; $4E N inverse
        .byte $9C, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $4F O inverse
        .byte $9E, $A2, $A2, $9E, $82, $82, $82, $80  ; $50 P inverse
        .byte $9C, $A2, $A2, $A2, $AA, $92, $AC, $80  ; $51 Q inverse
        .byte $9E, $A2, $A2, $9E, $8A, $92, $A2, $80  ; $52 R inverse
        .byte $BC, $82, $82, $9C, $A0, $A0, $9E, $80  ; $53 S inverse
        .byte $BE, $88, $88, $88, $88, $88, $88, $80  ; $54 T inverse
        .byte $A2, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $55 U inverse
        .byte $A2, $A2, $A2, $A2, $A2, $94, $88, $80  ; $56 V inverse
        .byte $A2, $A2, $A2, $AA, $AA, $AA, $94, $80  ; $57 W inverse
        .byte $A2, $A2, $94, $88, $94, $A2, $A2, $80  ; $58 X inverse
        .byte $A2, $A2, $94, $88, $88, $88, $88, $80  ; $59 Y inverse
        .byte $BE, $A0, $90, $88, $84, $82, $BE, $80  ; $5A Z inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $5B [ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $5C \ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $5D ] inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $5E ^ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $5F _ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $60 @ inverse
        .byte $88, $94, $A2, $A2, $BE, $A2, $A2, $80  ; $61 A inverse
        .byte $9E, $A2, $A2, $9E, $A2, $A2, $9E, $80  ; $62 B inverse
        .byte $9C, $A2, $82, $82, $82, $A2, $9C, $80  ; $63 C inverse
        .byte $9E, $A2, $A2, $A2, $A2, $A2, $9E, $80  ; $64 D inverse
        .byte $BE, $82, $82, $9E, $82, $82, $BE, $80  ; $65 E inverse
        .byte $BE, $82, $82, $9E, $82, $82, $82, $80  ; $66 F inverse
        .byte $9C, $A2, $82, $BA, $A2, $A2, $BC, $80  ; $67 G inverse
        .byte $A2, $A2, $A2, $BE, $A2, $A2, $A2, $80  ; $68 H inverse
        .byte $9C, $88, $88, $88, $88, $88, $9C, $80  ; $69 I inverse
        .byte $B8, $90, $90, $90, $90, $92, $8C, $80  ; $6A J inverse
        .byte $A2, $92, $8A, $86, $8A, $92, $A2, $80  ; $6B K inverse
        .byte $82, $82, $82, $82, $82, $82, $BE, $80  ; $6C L inverse
        .byte $A2, $B6, $AA, $AA, $A2, $A2, $A2, $80  ; $6D M inverse
        .byte $A2, $A2, $A6, $AA, $B2, $A2, $A2, $80  ; $6E N inverse
        .byte $9C, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $6F O inverse
        .byte $9E, $A2, $A2, $9E, $82, $82, $82, $80  ; $70 P inverse
        .byte $9C, $A2, $A2, $A2, $AA, $92, $AC, $80  ; $71 Q inverse
        .byte $9E, $A2, $A2, $9E, $8A, $92, $A2, $80  ; $72 R inverse
        .byte $BC, $82, $82, $9C, $A0, $A0, $9E, $80  ; $73 S inverse
        .byte $BE, $88, $88, $88, $88, $88, $88, $80  ; $74 T inverse
        .byte $A2, $A2, $A2, $A2, $A2, $A2, $9C, $80  ; $75 U inverse
        .byte $A2, $A2, $A2, $A2, $A2, $94, $88, $80  ; $76 V inverse
        .byte $A2, $A2, $A2, $AA, $AA, $AA, $94, $80  ; $77 W inverse
        .byte $A2, $A2, $94, $88, $94, $A2, $A2, $80  ; $78 X inverse
        .byte $A2, $A2, $94, $88, $88, $88, $88, $80  ; $79 Y inverse
        .byte $BE, $A0, $90, $88, $84, $82, $BE, $80  ; $7A Z inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $7B [ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $7C \ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $7D ] inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $7E ^ inverse
        .byte $BE, $A2, $A2, $A2, $A2, $A2, $BE, $80  ; $7F _ inverse
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $80 @
        .byte $F7, $EB, $DD, $DD, $C1, $DD, $DD, $FF  ; $81 A
        .byte $E1, $DD, $DD, $E1, $DD, $DD, $E1, $FF  ; $82 B
        .byte $E3, $DD, $FD, $FD, $FD, $DD, $E3, $FF  ; $83 C
        .byte $E1, $DD, $DD, $DD, $DD, $DD, $E1, $FF  ; $84 D
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $C1, $FF  ; $85 E
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $FD, $FF  ; $86 F
        .byte $E3, $DD, $FD, $C5, $DD, $DD, $C3, $FF  ; $87 G
        .byte $DD, $DD, $DD, $C1, $DD, $DD, $DD, $FF  ; $88 H
        .byte $E3, $F7, $F7, $F7, $F7, $F7, $E3, $FF  ; $89 I
        .byte $C7, $EF, $EF, $EF, $EF, $ED, $F3, $FF  ; $8A J
        .byte $DD, $ED, $F5, $F9, $F5, $ED, $DD, $FF  ; $8B K
        .byte $FD, $FD, $FD, $FD, $FD, $FD, $C1, $FF  ; $8C L
        .byte $DD, $C9, $D5, $D5, $DD, $DD, $DD, $FF  ; $8D M
        .byte $DD, $DD, $D9, $D5, $CD, $DD, $DD, $FF  ; $8E N
        .byte $E3, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $8F O
        .byte $E1, $DD, $DD, $E1, $FD, $FD, $FD, $FF  ; $90 P
        .byte $E3, $DD, $DD, $DD, $D5, $ED, $D3, $FF  ; $91 Q
        .byte $E1, $DD, $DD, $E1, $F5, $ED, $DD, $FF  ; $92 R
        .byte $C3, $FD, $FD, $E3, $DF, $DF, $E1, $FF  ; $93 S
        .byte $C1, $F7, $F7, $F7, $F7, $F7, $F7, $FF  ; $94 T
        .byte $DD, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $95 U
        .byte $DD, $DD, $DD, $DD, $DD, $EB, $F7, $FF  ; $96 V
        .byte $DD, $DD, $DD, $D5, $D5, $D5, $EB, $FF  ; $97 W
        .byte $DD, $DD, $EB, $F7, $EB, $DD, $DD, $FF  ; $98 X
        .byte $DD, $DD, $EB, $F7, $F7, $F7, $F7, $FF  ; $99 Y
        .byte $C1, $DF, $EF, $F7, $FB, $FD, $C1, $FF  ; $9A Z
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $9B [
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $9C \
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $9D ]
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $9E ^
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $9F _
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF  ; $A0 space
        .byte $F7, $F7, $F7, $F7, $F7, $FF, $F7, $FF  ; $A1 !
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A2 "
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A3 #
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A4 $
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A5 %
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A6 &
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A7 '
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A8 (
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $A9 )
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $AA *
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $AB +
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $AC ,
        .byte $FF, $FF, $FF, $C1, $FF, $FF, $FF, $FF  ; $AD -
        .byte $FF, $FF, $FF, $FF, $FF, $F3, $F3, $FF  ; $AE .
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $AF /
        .byte $E3, $DD, $CD, $D5, $D9, $DD, $E3, $FF  ; $B0 0
        .byte $F7, $F3, $F7, $F7, $F7, $F7, $E3, $FF  ; $B1 1
        .byte $E3, $DD, $DF, $E7, $FB, $FD, $C1, $FF  ; $B2 2
        .byte $C1, $DF, $EF, $E7, $DF, $DD, $E3, $FF  ; $B3 3
        .byte $EF, $E7, $EB, $ED, $C1, $EF, $EF, $FF  ; $B4 4
        .byte $C1, $FD, $E1, $DF, $DF, $DD, $E3, $FF  ; $B5 5
        .byte $E7, $FB, $FD, $E1, $DD, $DD, $E3, $FF  ; $B6 6
        .byte $C1, $DF, $EF, $F7, $FB, $FB, $FB, $FF  ; $B7 7
        .byte $E3, $DD, $DD, $E3, $DD, $DD, $E3, $FF  ; $B8 8
        .byte $E3, $DD, $DD, $C3, $DF, $EF, $F3, $FF  ; $B9 9
        .byte $FF, $F3, $F3, $FF, $F3, $F3, $FF, $FF  ; $BA :
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $BB ;
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $BC <
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $BD =
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $BE >
        .byte $E3, $DD, $DF, $EF, $F7, $FF, $F7, $FF  ; $BF ?
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $C0 @
        .byte $F7, $EB, $DD, $DD, $C1, $DD, $DD, $FF  ; $C1 A
        .byte $E1, $DD, $DD, $E1, $DD, $DD, $E1, $FF  ; $C2 B
        .byte $E3, $DD, $FD, $FD, $FD, $DD, $E3, $FF  ; $C3 C
        .byte $E1, $DD, $DD, $DD, $DD, $DD, $E1, $FF  ; $C4 D
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $C1, $FF  ; $C5 E
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $FD, $FF  ; $C6 F
        .byte $E3, $DD, $FD, $C5, $DD, $DD, $C3, $FF  ; $C7 G
        .byte $DD, $DD, $DD, $C1, $DD, $DD, $DD, $FF  ; $C8 H
        .byte $E3, $F7, $F7, $F7, $F7, $F7, $E3, $FF  ; $C9 I
        .byte $C7, $EF, $EF, $EF, $EF, $ED, $F3, $FF  ; $CA J
        .byte $DD, $ED, $F5, $F9, $F5, $ED, $DD, $FF  ; $CB K
        .byte $FD, $FD, $FD, $FD, $FD, $FD, $C1, $FF  ; $CC L
        .byte $DD, $C9, $D5, $D5, $DD, $DD, $DD, $FF  ; $CD M
        .byte $DD, $DD, $D9, $D5, $CD, $DD, $DD, $FF  ; $CE N
        .byte $E3, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $CF O
        .byte $E1, $DD, $DD, $E1, $FD, $FD, $FD, $FF  ; $D0 P
        .byte $E3, $DD, $DD, $DD, $D5, $ED, $D3, $FF  ; $D1 Q
        .byte $E1, $DD, $DD, $E1, $F5, $ED, $DD, $FF  ; $D2 R
        .byte $C3, $FD, $FD, $E3, $DF, $DF, $E1, $FF  ; $D3 S
        .byte $C1, $F7, $F7, $F7, $F7, $F7, $F7, $FF  ; $D4 T
        .byte $DD, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $D5 U
        .byte $DD, $DD, $DD, $DD, $DD, $EB, $F7, $FF  ; $D6 V
        .byte $DD, $DD, $DD, $D5, $D5, $D5, $EB, $FF  ; $D7 W
        .byte $DD, $DD, $EB, $F7, $EB, $DD, $DD, $FF  ; $D8 X
        .byte $DD, $DD, $EB, $F7, $F7, $F7, $F7, $FF  ; $D9 Y
        .byte $C1, $DF, $EF, $F7, $FB, $FD, $C1, $FF  ; $DA Z
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $DB [
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $DC \
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $DD ]
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $DE ^
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $DF _
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $E0 @
        .byte $F7, $EB, $DD, $DD, $C1, $DD, $DD, $FF  ; $E1 A
        .byte $E1, $DD, $DD, $E1, $DD, $DD, $E1, $FF  ; $E2 B
        .byte $E3, $DD, $FD, $FD, $FD, $DD, $E3, $FF  ; $E3 C
        .byte $E1, $DD, $DD, $DD, $DD, $DD, $E1, $FF  ; $E4 D
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $C1, $FF  ; $E5 E
        .byte $C1, $FD, $FD, $E1, $FD, $FD, $FD, $FF  ; $E6 F
        .byte $E3, $DD, $FD, $C5, $DD, $DD, $C3, $FF  ; $E7 G
        .byte $DD, $DD, $DD, $C1, $DD, $DD, $DD, $FF  ; $E8 H
        .byte $E3, $F7, $F7, $F7, $F7, $F7, $E3, $FF  ; $E9 I
        .byte $C7, $EF, $EF, $EF, $EF, $ED, $F3, $FF  ; $EA J
        .byte $DD, $ED, $F5, $F9, $F5, $ED, $DD, $FF  ; $EB K
        .byte $FD, $FD, $FD, $FD, $FD, $FD, $C1, $FF  ; $EC L
        .byte $DD, $C9, $D5, $D5, $DD, $DD, $DD, $FF  ; $ED M
        .byte $DD, $DD, $D9, $D5, $CD, $DD, $DD, $FF  ; $EE N
        .byte $E3, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $EF O
        .byte $E1, $DD, $DD, $E1, $FD, $FD, $FD, $FF  ; $F0 P
        .byte $E3, $DD, $DD, $DD, $D5, $ED, $D3, $FF  ; $F1 Q
        .byte $E1, $DD, $DD, $E1, $F5, $ED, $DD, $FF  ; $F2 R
        .byte $C3, $FD, $FD, $E3, $DF, $DF, $E1, $FF  ; $F3 S
        .byte $C1, $F7, $F7, $F7, $F7, $F7, $F7, $FF  ; $F4 T
        .byte $DD, $DD, $DD, $DD, $DD, $DD, $E3, $FF  ; $F5 U
        .byte $DD, $DD, $DD, $DD, $DD, $EB, $F7, $FF  ; $F6 V
        .byte $DD, $DD, $DD, $D5, $D5, $D5, $EB, $FF  ; $F7 W
        .byte $DD, $DD, $EB, $F7, $EB, $DD, $DD, $FF  ; $F8 X
        .byte $DD, $DD, $EB, $F7, $F7, $F7, $F7, $FF  ; $F9 Y
        .byte $C1, $DF, $EF, $F7, $FB, $FD, $C1, $FF  ; $FA Z
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $FB [
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $FC \
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $FD ]
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $FE ^
        .byte $C1, $DD, $DD, $DD, $DD, $DD, $C1, $FF  ; $FF _
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF  ; tile $00
        .byte $FE, $FF, $EE, $BB, $FF, $FF, $FF, $FF  ; tile $01
        .byte $FD, $FF, $DD, $77, $FF, $FF, $FF, $FF  ; tile $02
        .byte $FC, $FF, $CC, $33, $FF, $FF, $FF, $FF  ; tile $03
        .byte $FB, $FF, $BB, $EE, $FF, $FF, $FF, $FF  ; tile $04
        .byte $FA, $FF, $AA, $AA, $FF, $FF, $FF, $FF  ; tile $05
        .byte $F9, $FF, $99, $66, $FF, $FF, $FF, $FF  ; tile $06
        .byte $F8, $FF, $88, $22, $FF, $FF, $FF, $FF  ; tile $07
        .byte $F7, $FF, $77, $DD, $FF, $FF, $FF, $FF  ; tile $08
        .byte $F6, $FF, $66, $99, $FF, $FF, $FF, $FF  ; tile $09
        .byte $F5, $FF, $55, $55, $FF, $FF, $FF, $FF  ; tile $0A
        .byte $F4, $FF, $44, $11, $FF, $FF, $FF, $FF  ; tile $0B
        .byte $F3, $FF, $33, $CC, $FF, $FF, $FF, $FF  ; tile $0C
        .byte $F2, $FF, $22, $88, $FF, $FF, $FF, $FF  ; tile $0D
        .byte $F1, $FF, $11, $44, $FF, $FF, $FF, $FF  ; tile $0E
        .byte $F0, $FF, $00, $00, $FF, $FF, $FF, $FF  ; tile $0F
        .byte $EF, $FF, $FF, $FF, $FF, $FF, $EE, $BB  ; tile $10
        .byte $EE, $FF, $EE, $BB, $FF, $FF, $EE, $BB  ; tile $11
        .byte $ED, $FF, $DD, $77, $FF, $FF, $EE, $BB  ; tile $12
        .byte $EC, $FF, $CC, $33, $FF, $FF, $EE, $BB  ; tile $13
        .byte $EB, $FF, $BB, $EE, $FF, $FF, $EE, $BB  ; tile $14
        .byte $EA, $FF, $AA, $AA, $FF, $FF, $EE, $BB  ; tile $15
        .byte $E9, $FF, $99, $66, $FF, $FF, $EE, $BB  ; tile $16
        .byte $E8, $FF, $88, $22, $FF, $FF, $EE, $BB  ; tile $17
        .byte $E7, $FF, $77, $DD, $FF, $FF, $EE, $BB  ; tile $18
        .byte $E6, $FF, $66, $99, $FF, $FF, $EE, $BB  ; tile $19
        .byte $E5, $FF, $55, $55, $FF, $FF, $EE, $BB  ; tile $1A
        .byte $E4, $FF, $44, $11, $FF, $FF, $EE, $BB  ; tile $1B
        .byte $E3, $FF, $33, $CC, $FF, $FF, $EE, $BB  ; tile $1C
        .byte $E2, $FF, $22, $88, $FF, $FF, $EE, $BB  ; tile $1D
        .byte $E1, $FF, $11, $44, $FF, $FF, $EE, $BB  ; tile $1E
        .byte $E0, $FF, $00, $00, $FF, $FF, $EE, $BB  ; tile $1F
        .byte $DF, $FF, $FF, $FF, $FF, $FF, $DD, $77  ; tile $20
        .byte $DE, $FF, $EE, $BB, $FF, $FF, $DD, $77  ; tile $21
        .byte $DD, $FF, $DD, $77, $FF, $FF, $DD, $77  ; tile $22
        .byte $DC, $FF, $CC, $33, $FF, $FF, $DD, $77  ; tile $23
        .byte $DB, $FF, $BB, $EE, $FF, $FF, $DD, $77  ; tile $24
        .byte $DA, $FF, $AA, $AA, $FF, $FF, $DD, $77  ; tile $25
        .byte $D9, $FF, $99, $66, $FF, $FF, $DD, $77  ; tile $26
        .byte $D8, $FF, $88, $22, $FF, $FF, $DD, $77  ; tile $27
        .byte $D7, $FF, $77, $DD, $FF, $FF, $DD, $77  ; tile $28
        .byte $D6, $FF, $66, $99, $FF, $FF, $DD, $77  ; tile $29
        .byte $D5, $FF, $55, $55, $FF, $FF, $DD, $77  ; tile $2A
        .byte $D4, $FF, $44, $11, $FF, $FF, $DD, $77  ; tile $2B
        .byte $D3, $FF, $33, $CC, $FF, $FF, $DD, $77  ; tile $2C
        .byte $D2, $FF, $22, $88, $FF, $FF, $DD, $77  ; tile $2D
        .byte $D1, $FF, $11, $44, $FF, $FF, $DD, $77  ; tile $2E
        .byte $D0, $FF, $00, $00, $FF, $FF, $DD, $77  ; tile $2F
        .byte $CF, $FF, $FF, $FF, $FF, $FF, $CC, $33  ; tile $30
        .byte $CE, $FF, $EE, $BB, $FF, $FF, $CC, $33  ; tile $31
        .byte $CD, $FF, $DD, $77, $FF, $FF, $CC, $33  ; tile $32
        .byte $CC, $FF, $CC, $33, $FF, $FF, $CC, $33  ; tile $33
        .byte $CB, $FF, $BB, $EE, $FF, $FF, $CC, $33  ; tile $34
        .byte $CA, $FF, $AA, $AA, $FF, $FF, $CC, $33  ; tile $35
        .byte $C9, $FF, $99, $66, $FF, $FF, $CC, $33  ; tile $36
        .byte $C8, $FF, $88, $22, $FF, $FF, $CC, $33  ; tile $37
        .byte $C7, $FF, $77, $DD, $FF, $FF, $CC, $33  ; tile $38
        .byte $C6, $FF, $66, $99, $FF, $FF, $CC, $33  ; tile $39
        .byte $C5, $FF, $55, $55, $FF, $FF, $CC, $33  ; tile $3A
        .byte $C4, $FF, $44, $11, $FF, $FF, $CC, $33  ; tile $3B
        .byte $C3, $FF, $33, $CC, $FF, $FF, $CC, $33  ; tile $3C
        .byte $C2, $FF, $22, $88, $FF, $FF, $CC, $33  ; tile $3D
        .byte $C1, $FF, $11, $44, $FF, $FF, $CC, $33  ; tile $3E
        .byte $C0, $FF, $00, $00, $FF, $FF, $CC, $33  ; tile $3F
        .byte $BF, $FF, $FF, $FF, $FF, $FF, $BB, $EE  ; tile $40
        .byte $BE, $FF, $EE, $BB, $FF, $FF, $BB, $EE  ; tile $41
        .byte $BD, $FF, $DD, $77, $FF, $FF, $BB, $EE  ; tile $42
        .byte $BC, $FF, $CC, $33, $FF, $FF, $BB, $EE  ; tile $43
        .byte $BB, $FF, $BB, $EE, $FF, $FF, $BB, $EE  ; tile $44
        .byte $BA, $FF, $AA, $AA, $FF, $FF, $BB, $EE  ; tile $45
        .byte $B9, $FF, $99, $66, $FF, $FF, $BB, $EE  ; tile $46
        .byte $B8, $FF, $88, $22, $FF, $FF, $BB, $EE  ; tile $47
        .byte $B7, $FF, $77, $DD, $FF, $FF, $BB, $EE  ; tile $48
        .byte $B6, $FF, $66, $99, $FF, $FF, $BB, $EE  ; tile $49
        .byte $B5, $FF, $55, $55, $FF, $FF, $BB, $EE  ; tile $4A
        .byte $B4, $FF, $44, $11, $FF, $FF, $BB, $EE  ; tile $4B
        .byte $B3, $FF, $33, $CC, $FF, $FF, $BB, $EE  ; tile $4C
        .byte $B2, $FF, $22, $88, $FF, $FF, $BB, $EE  ; tile $4D
        .byte $B1, $FF, $11, $44, $FF, $FF, $BB, $EE  ; tile $4E
        .byte $B0, $FF, $00, $00, $FF, $FF, $BB, $EE  ; tile $4F
        .byte $AF, $FF, $FF, $FF, $FF, $FF, $AA, $AA  ; tile $50
        .byte $AE, $FF, $EE, $BB, $FF, $FF, $AA, $AA  ; tile $51
        .byte $AD, $FF, $DD, $77, $FF, $FF, $AA, $AA  ; tile $52
        .byte $AC, $FF, $CC, $33, $FF, $FF, $AA, $AA  ; tile $53
        .byte $AB, $FF, $BB, $EE, $FF, $FF, $AA, $AA  ; tile $54
        .byte $AA, $FF, $AA, $AA, $FF, $FF, $AA, $AA  ; tile $55
        .byte $A9, $FF, $99, $66, $FF, $FF, $AA, $AA  ; tile $56
        .byte $A8, $FF, $88, $22, $FF, $FF, $AA, $AA  ; tile $57
        .byte $A7, $FF, $77, $DD, $FF, $FF, $AA, $AA  ; tile $58
        .byte $A6, $FF, $66, $99, $FF, $FF, $AA, $AA  ; tile $59
        .byte $A5, $FF, $55, $55, $FF, $FF, $AA, $AA  ; tile $5A
        .byte $A4, $FF, $44, $11, $FF, $FF, $AA, $AA  ; tile $5B
        .byte $A3, $FF, $33, $CC, $FF, $FF, $AA, $AA  ; tile $5C
        .byte $A2, $FF, $22, $88, $FF, $FF, $AA, $AA  ; tile $5D
        .byte $A1, $FF, $11, $44, $FF, $FF, $AA, $AA  ; tile $5E
        .byte $A0, $FF, $00, $00, $FF, $FF, $AA, $AA  ; tile $5F
        .byte $9F, $FF, $FF, $FF, $FF, $FF, $99, $66  ; tile $60
        .byte $9E, $FF, $EE, $BB, $FF, $FF, $99, $66  ; tile $61
        .byte $9D, $FF, $DD, $77, $FF, $FF, $99, $66  ; tile $62
        .byte $9C, $FF, $CC, $33, $FF, $FF, $99, $66  ; tile $63
        .byte $9B, $FF, $BB, $EE, $FF, $FF, $99, $66  ; tile $64
        .byte $9A, $FF, $AA, $AA, $FF, $FF, $99, $66  ; tile $65
        .byte $99, $FF, $99, $66, $FF, $FF, $99, $66  ; tile $66
        .byte $98, $FF, $88, $22, $FF, $FF, $99, $66  ; tile $67
        .byte $97, $FF, $77, $DD, $FF, $FF, $99, $66  ; tile $68
        .byte $96, $FF, $66, $99, $FF, $FF, $99, $66  ; tile $69
        .byte $95, $FF, $55, $55, $FF, $FF, $99, $66  ; tile $6A
        .byte $94, $FF, $44, $11, $FF, $FF, $99, $66  ; tile $6B
        .byte $93, $FF, $33, $CC, $FF, $FF, $99, $66  ; tile $6C
        .byte $92, $FF, $22, $88, $FF, $FF, $99, $66  ; tile $6D
        .byte $91, $FF, $11, $44, $FF, $FF, $99, $66  ; tile $6E
        .byte $90, $FF, $00, $00, $FF, $FF, $99, $66  ; tile $6F
        .byte $8F, $FF, $FF, $FF, $FF, $FF, $88, $22  ; tile $70
        .byte $8E, $FF, $EE, $BB, $FF, $FF, $88, $22  ; tile $71
        .byte $8D, $FF, $DD, $77, $FF, $FF, $88, $22  ; tile $72
        .byte $8C, $FF, $CC, $33, $FF, $FF, $88, $22  ; tile $73
        .byte $8B, $FF, $BB, $EE, $FF, $FF, $88, $22  ; tile $74
        .byte $8A, $FF, $AA, $AA, $FF, $FF, $88, $22  ; tile $75
        .byte $89, $FF, $99, $66, $FF, $FF, $88, $22  ; tile $76
        .byte $88, $FF, $88, $22, $FF, $FF, $88, $22  ; tile $77
        .byte $87, $FF, $77, $DD, $FF, $FF, $88, $22  ; tile $78
        .byte $86, $FF, $66, $99, $FF, $FF, $88, $22  ; tile $79
        .byte $85, $FF, $55, $55, $FF, $FF, $88, $22  ; tile $7A
        .byte $84, $FF, $44, $11, $FF, $FF, $88, $22  ; tile $7B
        .byte $83, $FF, $33, $CC, $FF, $FF, $88, $22  ; tile $7C
        .byte $82, $FF, $22, $88, $FF, $FF, $88, $22  ; tile $7D
        .byte $81, $FF, $11, $44, $FF, $FF, $88, $22  ; tile $7E
        .byte $80, $FF, $00, $00, $FF, $FF, $88, $22  ; tile $7F
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $77, $DD  ; tile $80
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $77, $DD  ; tile $81
        .byte $FF, $FF, $DD, $77, $FF, $FF, $77, $DD  ; tile $82
        .byte $FF, $FF, $CC, $33, $FF, $FF, $77, $DD  ; tile $83
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $77, $DD  ; tile $84
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $77, $DD  ; tile $85
        .byte $FF, $FF, $99, $66, $FF, $FF, $77, $DD  ; tile $86
        .byte $FF, $FF, $88, $22, $FF, $FF, $77, $DD  ; tile $87
        .byte $FF, $FF, $77, $DD, $FF, $FF, $77, $DD  ; tile $88
        .byte $FF, $FF, $66, $99, $FF, $FF, $77, $DD  ; tile $89
        .byte $FF, $FF, $55, $55, $FF, $FF, $77, $DD  ; tile $8A
        .byte $FF, $FF, $44, $11, $FF, $FF, $77, $DD  ; tile $8B
        .byte $FF, $FF, $33, $CC, $FF, $FF, $77, $DD  ; tile $8C
        .byte $FF, $FF, $22, $88, $FF, $FF, $77, $DD  ; tile $8D
        .byte $FF, $FF, $11, $44, $FF, $FF, $77, $DD  ; tile $8E
        .byte $FF, $FF, $00, $00, $FF, $FF, $77, $DD  ; tile $8F
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $66, $99  ; tile $90
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $66, $99  ; tile $91
        .byte $FF, $FF, $DD, $77, $FF, $FF, $66, $99  ; tile $92
        .byte $FF, $FF, $CC, $33, $FF, $FF, $66, $99  ; tile $93
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $66, $99  ; tile $94
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $66, $99  ; tile $95
        .byte $FF, $FF, $99, $66, $FF, $FF, $66, $99  ; tile $96
        .byte $FF, $FF, $88, $22, $FF, $FF, $66, $99  ; tile $97
        .byte $FF, $FF, $77, $DD, $FF, $FF, $66, $99  ; tile $98
        .byte $FF, $FF, $66, $99, $FF, $FF, $66, $99  ; tile $99
        .byte $FF, $FF, $55, $55, $FF, $FF, $66, $99  ; tile $9A
        .byte $FF, $FF, $44, $11, $FF, $FF, $66, $99  ; tile $9B
        .byte $FF, $FF, $33, $CC, $FF, $FF, $66, $99  ; tile $9C
        .byte $FF, $FF, $22, $88, $FF, $FF, $66, $99  ; tile $9D
        .byte $FF, $FF, $11, $44, $FF, $FF, $66, $99  ; tile $9E
        .byte $FF, $FF, $00, $00, $FF, $FF, $66, $99  ; tile $9F
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $55, $55  ; tile $A0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $55, $55  ; tile $A1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $55, $55  ; tile $A2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $55, $55  ; tile $A3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $55, $55  ; tile $A4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $55, $55  ; tile $A5
        .byte $FF, $FF, $99, $66, $FF, $FF, $55, $55  ; tile $A6
        .byte $FF, $FF, $88, $22, $FF, $FF, $55, $55  ; tile $A7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $55, $55  ; tile $A8
        .byte $FF, $FF, $66, $99, $FF, $FF, $55, $55  ; tile $A9
        .byte $FF, $FF, $55, $55, $FF, $FF, $55, $55  ; tile $AA
        .byte $FF, $FF, $44, $11, $FF, $FF, $55, $55  ; tile $AB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $55, $55  ; tile $AC
        .byte $FF, $FF, $22, $88, $FF, $FF, $55, $55  ; tile $AD
        .byte $FF, $FF, $11, $44, $FF, $FF, $55, $55  ; tile $AE
        .byte $FF, $FF, $00, $00, $FF, $FF, $55, $55  ; tile $AF
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $44, $11  ; tile $B0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $44, $11  ; tile $B1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $44, $11  ; tile $B2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $44, $11  ; tile $B3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $44, $11  ; tile $B4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $44, $11  ; tile $B5
        .byte $FF, $FF, $99, $66, $FF, $FF, $44, $11  ; tile $B6
        .byte $FF, $FF, $88, $22, $FF, $FF, $44, $11  ; tile $B7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $44, $11  ; tile $B8
        .byte $FF, $FF, $66, $99, $FF, $FF, $44, $11  ; tile $B9
        .byte $FF, $FF, $55, $55, $FF, $FF, $44, $11  ; tile $BA
        .byte $FF, $FF, $44, $11, $FF, $FF, $44, $11  ; tile $BB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $44, $11  ; tile $BC
        .byte $FF, $FF, $22, $88, $FF, $FF, $44, $11  ; tile $BD
        .byte $FF, $FF, $11, $44, $FF, $FF, $44, $11  ; tile $BE
        .byte $FF, $FF, $00, $00, $FF, $FF, $44, $11  ; tile $BF
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $33, $CC  ; tile $C0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $33, $CC  ; tile $C1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $33, $CC  ; tile $C2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $33, $CC  ; tile $C3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $33, $CC  ; tile $C4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $33, $CC  ; tile $C5
        .byte $FF, $FF, $99, $66, $FF, $FF, $33, $CC  ; tile $C6
        .byte $FF, $FF, $88, $22, $FF, $FF, $33, $CC  ; tile $C7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $33, $CC  ; tile $C8
        .byte $FF, $FF, $66, $99, $FF, $FF, $33, $CC  ; tile $C9
        .byte $FF, $FF, $55, $55, $FF, $FF, $33, $CC  ; tile $CA
        .byte $FF, $FF, $44, $11, $FF, $FF, $33, $CC  ; tile $CB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $33, $CC  ; tile $CC
        .byte $FF, $FF, $22, $88, $FF, $FF, $33, $CC  ; tile $CD
        .byte $FF, $FF, $11, $44, $FF, $FF, $33, $CC  ; tile $CE
        .byte $FF, $FF, $00, $00, $FF, $FF, $33, $CC  ; tile $CF
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $22, $88  ; tile $D0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $22, $88  ; tile $D1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $22, $88  ; tile $D2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $22, $88  ; tile $D3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $22, $88  ; tile $D4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $22, $88  ; tile $D5
        .byte $FF, $FF, $99, $66, $FF, $FF, $22, $88  ; tile $D6
        .byte $FF, $FF, $88, $22, $FF, $FF, $22, $88  ; tile $D7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $22, $88  ; tile $D8
        .byte $FF, $FF, $66, $99, $FF, $FF, $22, $88  ; tile $D9
        .byte $FF, $FF, $55, $55, $FF, $FF, $22, $88  ; tile $DA
        .byte $FF, $FF, $44, $11, $FF, $FF, $22, $88  ; tile $DB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $22, $88  ; tile $DC
        .byte $FF, $FF, $22, $88, $FF, $FF, $22, $88  ; tile $DD
        .byte $FF, $FF, $11, $44, $FF, $FF, $22, $88  ; tile $DE
        .byte $FF, $FF, $00, $00, $FF, $FF, $22, $88  ; tile $DF
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $11, $44  ; tile $E0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $11, $44  ; tile $E1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $11, $44  ; tile $E2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $11, $44  ; tile $E3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $11, $44  ; tile $E4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $11, $44  ; tile $E5
        .byte $FF, $FF, $99, $66, $FF, $FF, $11, $44  ; tile $E6
        .byte $FF, $FF, $88, $22, $FF, $FF, $11, $44  ; tile $E7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $11, $44  ; tile $E8
        .byte $FF, $FF, $66, $99, $FF, $FF, $11, $44  ; tile $E9
        .byte $FF, $FF, $55, $55, $FF, $FF, $11, $44  ; tile $EA
        .byte $FF, $FF, $44, $11, $FF, $FF, $11, $44  ; tile $EB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $11, $44  ; tile $EC
        .byte $FF, $FF, $22, $88, $FF, $FF, $11, $44  ; tile $ED
        .byte $FF, $FF, $11, $44, $FF, $FF, $11, $44  ; tile $EE
        .byte $FF, $FF, $00, $00, $FF, $FF, $11, $44  ; tile $EF
        .byte $FF, $FF, $FF, $FF, $FF, $FF, $00, $00  ; tile $F0
        .byte $FF, $FF, $EE, $BB, $FF, $FF, $00, $00  ; tile $F1
        .byte $FF, $FF, $DD, $77, $FF, $FF, $00, $00  ; tile $F2
        .byte $FF, $FF, $CC, $33, $FF, $FF, $00, $00  ; tile $F3
        .byte $FF, $FF, $BB, $EE, $FF, $FF, $00, $00  ; tile $F4
        .byte $FF, $FF, $AA, $AA, $FF, $FF, $00, $00  ; tile $F5
        .byte $FF, $FF, $99, $66, $FF, $FF, $00, $00  ; tile $F6
        .byte $FF, $FF, $88, $22, $FF, $FF, $00, $00  ; tile $F7
        .byte $FF, $FF, $77, $DD, $FF, $FF, $00, $00  ; tile $F8
        .byte $FF, $FF, $66, $99, $FF, $FF, $00, $00  ; tile $F9
        .byte $FF, $FF, $55, $55, $FF, $FF, $00, $00  ; tile $FA
        .byte $FF, $FF, $44, $11, $FF, $FF, $00, $00  ; tile $FB
        .byte $FF, $FF, $33, $CC, $FF, $FF, $00, $00  ; tile $FC
        .byte $FF, $FF, $22, $88, $FF, $FF, $00, $00  ; tile $FD
        .byte $FF, $FF, $11, $44, $FF, $FF, $00, $00  ; tile $FE
        .byte $FF, $FF, $00, $00, $FF, $FF, $00, $00  ; tile $FF
