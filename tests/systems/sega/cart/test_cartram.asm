; ORVO's Master System cartridge-RAM test cartridge (32 KB, two pages). At
; each start it copies what the cartridge RAM holds into work RAM, leaves its
; mark in both RAM banks and counts its starts there:
;   c020-c023  8000h-8003h of RAM bank 0 as found    c024-c027  the same of bank 1
;   c028       8000h with the RAM unmapped: page 1's first byte (50h)
;   c029       8000h of RAM bank 0 after page 1 was selected for bank 3 (the RAM stays)
;   c02a       the starts counted at 8010h of RAM bank 0

control:  equ 0fffch
bank3:    equ 0ffffh
found:    equ 0c020h
unmapped: equ 0c028h
stays:    equ 0c029h
starts:   equ 0c02ah

          di
          im 1
          ld sp, 0dff0h
          ld a, 08h              ; RAM bank 0 in bank 3
          ld (control), a
          ld hl, 8000h
          ld de, found
          ld bc, 4
          ldir
          ld a, 0ch              ; RAM bank 1
          ld (control), a
          ld hl, 8000h
          ld bc, 4
          ldir
          ld a, 0b1h             ; bank 1's mark
          ld (8000h), a
          ld a, 08h              ; bank 0's mark
          ld (control), a
          ld hl, mark
          ld de, 8000h
          ld bc, 4
          ldir
          ld hl, 8010h
          inc (hl)
          ld a, 1                ; page 1 for bank 3, under the RAM
          ld (bank3), a
          ld a, (8000h)
          ld (stays), a
          ld a, (8010h)
          ld (starts), a
          xor a                  ; RAM out: page 1 shows
          ld (control), a
          ld a, (8000h)
          ld (unmapped), a
idle:     jr idle

mark:     defm "ORVO"

          defs 4000h - $, 0ffh
          defb 50h               ; page 1
          defs 8000h - $, 0ffh
