; A 16 KB filler ROM (BASIC, the Plus/4's function ROMs): MARK in its first
; byte and at offset 0x3F20 (where bank 8 shows a high ROM), the rest 0xFF.
.segment "ROM"
        .byte MARK
        .res $3F1F, $FF
        .byte MARK
