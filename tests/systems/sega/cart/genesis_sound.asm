; The Genesis test cartridge's sound program, copied by the 68000 into the
; Z80's RAM. It sets the bank latch to 0xFF8000 with nine writes and pokes
; 5Ah through the window (68000 work RAM 0xFF8000), plays a YM2612 note on
; channel 1 (one carrier, algorithm 7, block 4, F-number 1084: 440.5 Hz) for
; 60 frames, then keys it off and plays an SN76496 tone on channel 0
; (divider 508: clock / 32 / 508) until frame 130, when it turns the tone
; off: from then on every source is silent.

latch:    equ 6000h
window:   equ 8000h
fm_addr:  equ 4000h
fm_data:  equ 4001h
psg:      equ 7f11h

fnum:     equ 1084
block:    equ 4
divider:  equ 508

          di
          ld sp, 2000h
          im 1
          jp main
          defs 38h - $, 0

; The frame interrupt counts frames.
irq:      push af
          ld a, (frames)
          inc a
          ld (frames), a
          pop af
          ei
          reti

main:     ld hl, latch
          ld b, 9
set_bank: ld (hl), 1
          djnz set_bank
          ld a, 5ah
          ld (window), a

          ld hl, fm_regs
fm_next:  ld a, (hl)
          or a
          jr z, fm_done
          ld (fm_addr), a
          inc hl
          ld a, (hl)
          ld (fm_data), a
          inc hl
          jr fm_next
fm_done:  ei

wait:     halt
          ld a, (frames)
          cp 60
          jr c, wait

          ld a, 28h                 ; key off channel 1
          ld (fm_addr), a
          xor a
          ld (fm_data), a
          ld a, 80h | (divider & 0fh)
          ld (psg), a
          ld a, divider >> 4
          ld (psg), a
          ld a, 90h                 ; channel 0 at full volume
          ld (psg), a
tone:     halt
          ld a, (frames)
          cp 130
          jr c, tone
          ld a, 9fh                 ; channel 0 silent
          ld (psg), a
idle:     halt
          jr idle

; Register, value pairs; register 0 ends the list.
fm_regs:  defb 22h, 00h, 27h, 00h, 0b0h, 07h, 0b4h, 0c0h
          defb 30h, 01h, 34h, 01h, 38h, 01h, 3ch, 01h        ; MUL 1
          defb 40h, 7fh, 44h, 7fh, 48h, 7fh, 4ch, 00h        ; only S4 sounds
          defb 50h, 1fh, 54h, 1fh, 58h, 1fh, 5ch, 1fh        ; attack 31
          defb 60h, 00h, 64h, 00h, 68h, 00h, 6ch, 00h
          defb 70h, 00h, 74h, 00h, 78h, 00h, 7ch, 00h
          defb 80h, 0fh, 84h, 0fh, 88h, 0fh, 8ch, 0fh
          defb 0a4h, (block << 3) | (fnum >> 8), 0a0h, fnum & 0ffh
          defb 28h, 0f0h                                     ; key on
          defb 0
frames:   defb 0
