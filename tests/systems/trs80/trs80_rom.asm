; A stand-in TRS-80 ROM for the tests. At 0: DI, XOR A, then the jump at 2
; whose operand a /CMD file's transfer record replaces. The ROM fills the
; video RAM with every character, reads track 1 sector 2 of drive 0 through
; the controller's registers, then with interrupts on (IM 1: the ISR counts
; every interrupt, the 40 Hz ticks and the controller's interrupts) scans the
; keyboard rows into RAM; ENTER held saves a SYSTEM tape "TRSTAP" and reads
; it back through the cassette port.
;   4300h ticks (16 bits)  4302h interrupts (16 bits)  4304h FDC interrupts
;   4310h-4317h rows 0-7, 4318h all rows   4320h seek status, 4321h read
;   status, 4322h bytes read, 4323h 40h: the
;   controller's interrupt seen   4340h tape: 1 saved, 2 read back
;   4400h-441Fh the tape's data read back   4500h-45FFh the sector
        org 0
        di
        xor a
        jp start

        defs 38h-$,0ffh         ; to the IM 1 vector
isr:    push af
        push hl
        ld hl,(4302h)
        inc hl
        ld (4302h),hl
        ld a,(37e0h)            ; the latch; reading clears it
        bit 7,a
        jr z,isr1
        ld hl,(4300h)
        inc hl
        ld (4300h),hl
isr1:   bit 6,a
        jr z,isr2
        ld hl,4304h
        inc (hl)
isr2:   pop hl
        pop af
        ei
        reti

start:  ld sp,7ff0h
        im 1
        ld hl,3c00h
fill:   ld (hl),l
        inc hl
        ld a,h
        cp 40h
        jr nz,fill
        ld hl,msg
        ld de,3c00h
        ld bc,msgend-msg
        ldir
; drive 0, seek track 1, read sector 2 into 4500h
        ld a,1
        ld (37e0h),a
        ld a,1
        ld (37efh),a
        ld a,10h
        ld (37ech),a
sk:     ld a,(37ech)
        bit 0,a
        jr nz,sk
        ld (4320h),a
        ld a,2
        ld (37eeh),a
        ld a,80h
        ld (37ech),a
        ld hl,4500h
        ld c,0
rd:     ld a,(37ech)
        bit 1,a
        jr nz,rdbyte
        bit 0,a
        jr nz,rd
        jr rddone
rdbyte: ld a,(37efh)
        ld (hl),a
        inc l                   ; stays in 4500h-45FFh
        inc c
        ld a,(37e0h)            ; the controller's interrupt after the
        and 40h                 ; last byte, before a status read clears it
        jr z,rd
        ld (4323h),a
        jr rd
rddone: ld (4321h),a
        ld a,c
        ld (4322h),a
        ei
main:   ld hl,4310h
        ld a,(3801h)
        ld (hl),a
        inc hl
        ld a,(3802h)
        ld (hl),a
        inc hl
        ld a,(3804h)
        ld (hl),a
        inc hl
        ld a,(3808h)
        ld (hl),a
        inc hl
        ld a,(3810h)
        ld (hl),a
        inc hl
        ld a,(3820h)
        ld (hl),a
        inc hl
        ld a,(3840h)
        ld (hl),a
        inc hl
        ld a,(3880h)
        ld (hl),a
        inc hl
        ld a,(38ffh)
        ld (hl),a
        ld a,(3840h)
        bit 0,a                 ; ENTER
        jr z,main
        ld a,(4340h)
        or a
        jr nz,main
        call save
        call load
        jr main

; --- tape out: a bit is a clock pulse, then after half a cell a data
; pulse when it is 1; cells of about 2,700 cycles.
save:   ld b,8
lead:   xor a
        call wbyte
        djnz lead
        ld hl,header
        ld b,dataend-header
sv1:    ld a,(hl)
        call wbyte
        inc hl
        djnz sv1
        ld b,0                  ; a pause (over 4,000 cycles), then one
sv2:    djnz sv2                ; more edge ends the recording
        ld a,1
        out (0ffh),a
        xor a
        out (0ffh),a
        ld a,1
        ld (4340h),a
        ret

wbyte:  push bc
        ld c,a
        ld d,8
wb1:    rl c
        call wbit
        dec d
        jr nz,wb1
        pop bc
        ret

wbit:   push af
        ld a,1
        out (0ffh),a
        ld b,8
wp1:    djnz wp1
        xor a
        out (0ffh),a
        ld b,100
wp2:    djnz wp2
        pop af
        jr nc,wzero
        ld a,1
        out (0ffh),a
        ld b,8
wp3:    djnz wp3
        xor a
        out (0ffh),a
wzero:  ld b,100
wp4:    djnz wp4
        ret

; --- tape in: the name at 41E8h, then bits until the sync byte A5h, the
; seven header bytes after it, and the 32 data bytes into 4400h.
load:   ld hl,header+2
        ld de,41e8h
        ld bc,6
        ldir
        ld c,0
sync:   call rbit
        rl c
        ld a,c
        cp 0a5h
        jr nz,sync
        ld b,7
ld1:    call rbyte
        djnz ld1
        ld hl,4400h
        ld b,32
ld2:    call rbyte
        ld (hl),a
        inc hl
        djnz ld2
        ld a,2
        ld (4340h),a
        ret

rbyte:  ld d,8
        ld e,0
rby1:   call rbit
        rl e
        dec d
        jr nz,rby1
        ld a,e
        ret

; Waits for a clock cell, then samples the data cell: carry = the bit.
rbit:   push bc
        xor a
        out (0ffh),a
rb1:    in a,(0ffh)
        rla
        jr nc,rb1
        xor a
        out (0ffh),a
        ld b,96
rb2:    in a,(0ffh)
        djnz rb2
        rla
        pop bc
        ret

msg:    defb "TRS-80 STAND-IN ROM"
msgend:
header: defb 0a5h,55h,"TRSTAP"
data:   defb 01h,02h,04h,08h,10h,20h,40h,80h,0ffh,00h,55h,0aah,0a5h,5ah,0c3h,3ch
        defb 11h,22h,33h,44h,55h,66h,77h,88h,99h,0aah,0bbh,0cch,0ddh,0eeh,0feh,0efh
dataend:
