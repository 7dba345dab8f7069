; The Spectrum test snapshot's program, at 8000h (the snapshot's stack word
; points here): fills the top third of the screen with a pattern in bright
; white on black, the middle third's attributes with blue paper, then stores
; what the snapshot restored for the tests to peek at 9000h:
;   9000h SP (after the PC was popped), 9002h IX, 9004h I, 9005h marker 5Ah.
        org 8000h
start:  ld hl,4000h
        ld de,4001h
        ld bc,07ffh
        ld (hl),0aah
        ldir
        ld hl,5800h
        ld de,5801h
        ld bc,00ffh
        ld (hl),47h
        ldir
        ld hl,5900h
        ld de,5901h
        ld bc,00ffh
        ld (hl),08h
        ldir
        ld (9000h),sp
        ld (9002h),ix
        ld a,i
        ld (9004h),a
        ld a,5ah
        ld (9005h),a
loop:   jr loop
