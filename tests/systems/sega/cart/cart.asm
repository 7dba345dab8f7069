; ORVO's own Master System / Game Gear test cartridge (64 KB, four pages).
; Draws a checkerboard of two tiles (one mirrored on odd rows, the lower half
; in the sprite palette), a sprite the pad moves, scrolls the background one
; pixel a frame, plays a 440 Hz tone on channel 0, counts frame and line
; interrupts, and pages code under its own feet once.
;
; Work RAM:
;   c000 last pad byte (port dc)   c001 last start byte (port 00)
;   c002 frame count               c003 line interrupts
;   c004 frame flag (set by the interrupt routine)
;   c005 sprite x                  c006 sprite y
;   c010 result of the paging check (22h: the switched page ran)
;   c011 paging check done (1)

pad:      equ 0c000h
start_in: equ 0c001h
frames:   equ 0c002h
lines:    equ 0c003h
flag:     equ 0c004h
spr_x:    equ 0c005h
spr_y:    equ 0c006h
paged:    equ 0c010h
paged_ok: equ 0c011h

vdp_data: equ 0beh
vdp_ctrl: equ 0bfh
psg:      equ 07fh

          di
          im 1
          ld sp, 0dff0h
          jp main
          defs 38h - $, 0ffh

; Interrupt: the status tells a frame (bit 7) from a line interrupt (bit 6).
irq:      push af
          in a, (vdp_ctrl)
          bit 7, a
          jr z, irq_line
          ld a, 1
          ld (flag), a
          pop af
          ei
          reti
irq_line: ld a, (lines)
          inc a
          ld (lines), a
          pop af
          ei
          reti
          defs 66h - $, 0ffh
          retn

; VDP register values, written 0 to 10.
regs:     defb 10h, 60h, 0ffh, 0ffh, 0ffh, 0ffh, 0fbh, 00h, 00h, 00h, 63

if GG
; Game Gear: 32 colours of two bytes, GGGGRRRR ----BBBB.
palette:  defb 00h, 00h,  0fh, 00h,  0f0h, 00h,  00h, 0fh,  0ffh, 0fh,  088h, 08h,  0f0h, 0fh,  0fh, 0fh
          defb 00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h
          defb 00h, 06h,  0ffh, 00h,  0f0h, 0fh,  00h, 0fh,  0ffh, 0fh,  04h, 00h,  40h, 00h,  08h, 08h
          defb 00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h,  00h, 00h
palsize:  equ 64
else
; Master System: 32 colours of one byte, 00BBGGRR.
palette:  defb 00h, 03h, 0ch, 30h, 3fh, 15h, 3ch, 33h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h
          defb 10h, 0fh, 3ch, 30h, 3fh, 01h, 04h, 2ah, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h
palsize:  equ 32
endif

; Tile 1: left half colour 1, right half colour 2, the top row colour 4.
; Tile 2: solid colour 3 with a colour 6 dot. Tile 3 (sprite): colour 4 box
; with a colour 1 centre.
tiles:    defb 0ffh, 00h, 0ffh, 00h
          defb 0f0h, 0fh, 00h, 00h, 0f0h, 0fh, 00h, 00h, 0f0h, 0fh, 00h, 00h
          defb 0f0h, 0fh, 00h, 00h, 0f0h, 0fh, 00h, 00h, 0f0h, 0fh, 00h, 00h
          defb 0f0h, 0fh, 00h, 00h
          defb 0ffh, 0ffh, 00h, 00h, 0ffh, 0ffh, 00h, 00h, 0e7h, 0ffh, 018h, 00h
          defb 0e7h, 0ffh, 018h, 00h, 0ffh, 0ffh, 00h, 00h, 0ffh, 0ffh, 00h, 00h
          defb 0ffh, 0ffh, 00h, 00h, 0ffh, 0ffh, 00h, 00h
          defb 00h, 00h, 0ffh, 00h, 00h, 00h, 0ffh, 00h, 018h, 00h, 0e7h, 00h
          defb 018h, 00h, 0e7h, 00h, 018h, 00h, 0e7h, 00h, 018h, 00h, 0e7h, 00h
          defb 00h, 00h, 0ffh, 00h, 00h, 00h, 0ffh, 00h
tilesize: equ 96

; Sets the VRAM write address to hl.
vram_hl:  ld a, l
          out (vdp_ctrl), a
          ld a, h
          or 40h
          out (vdp_ctrl), a
          ret

; Writes b bytes from hl to the data port.
copy:     ld a, (hl)
          out (vdp_data), a
          inc hl
          djnz copy
          ret

main:     ld hl, regs            ; registers 0-10
          ld c, 80h
          ld b, 11
reg_loop: ld a, (hl)
          out (vdp_ctrl), a
          ld a, c
          out (vdp_ctrl), a
          inc hl
          inc c
          djnz reg_loop

          ld hl, 3800h           ; clear the name and sprite tables
          call vram_hl
          ld de, 0800h
clear:    xor a
          out (vdp_data), a
          dec de
          ld a, d
          or e
          jr nz, clear

          xor a                  ; colour RAM from 0
          out (vdp_ctrl), a
          ld a, 0c0h
          out (vdp_ctrl), a
          ld hl, palette
          ld b, palsize
          call copy

          ld hl, 20h             ; tiles 1-3
          call vram_hl
          ld hl, tiles
          ld b, tilesize
          call copy

          ld hl, 3800h           ; name table: 28 rows of 32 entries
          call vram_hl
          ld d, 0                ; row
nt_row:   ld e, 0                ; column
nt_col:   ld a, d
          add a, e
          and 1
          inc a                  ; tile 1 or 2
          out (vdp_data), a
          ld a, d
          and 1
          add a, a               ; odd rows: bit 9, mirrored in x
          ld b, a
          ld a, d
          cp 14
          ld a, b
          jr c, nt_upper
          or 08h                 ; rows 14 on: sprite palette
nt_upper: out (vdp_data), a
          inc e
          ld a, e
          cp 32
          jr nz, nt_col
          inc d
          ld a, d
          cp 28
          jr nz, nt_row

          ld a, 120
          ld (spr_x), a
          ld a, 90
          ld (spr_y), a
          call sprites

          ld a, 80h | 0ah        ; tone 0: period 298 (12ah): 4194304 / 32 / 298 = 440 Hz
          out (psg), a
          ld a, 12h
          out (psg), a
          ld a, 90h              ; channel 0 full volume
          out (psg), a
          ld a, 0bfh             ; channels 1, 2 and noise silent
          out (psg), a
          ld a, 0dfh
          out (psg), a
          ld a, 0ffh
          out (psg), a

          ei
frame:    ld a, (flag)
          or a
          jr z, frame
          xor a
          ld (flag), a
          ld a, (frames)
          inc a
          ld (frames), a
          out (vdp_ctrl), a      ; register 8: scroll one pixel a frame
          ld a, 88h
          out (vdp_ctrl), a
          in a, (0)
          ld (start_in), a
          in a, (0dch)
          ld (pad), a
          ld hl, spr_x
          bit 3, a
          jr nz, not_right
          inc (hl)
not_right: bit 2, a
          jr nz, not_left
          dec (hl)
not_left: ld hl, spr_y
          bit 1, a
          jr nz, not_down
          inc (hl)
not_down: bit 0, a
          jr nz, not_up
          dec (hl)
not_up:   call sprites
          ld a, (paged_ok)
          or a
          jr nz, frame
          ld a, 1                ; once: bank 2 = page 1, then run its code
          ld (0fffeh), a
          call 5000h
          ld a, 1
          ld (paged_ok), a
          ld (0fffeh), a
          jr frame

; Sprite 0 at (spr_x, spr_y) with tile 3; sprite 1 ends the table.
sprites:  ld hl, 3f00h
          call vram_hl
          ld a, (spr_y)
          out (vdp_data), a
          ld a, 0d0h
          out (vdp_data), a
          ld hl, 3f80h
          call vram_hl
          ld a, (spr_x)
          out (vdp_data), a
          ld a, 3
          out (vdp_data), a
          ret

; Page 1: at 5000h switches bank 2 to page 2 under its own feet; the next
; opcode comes from page 2, which stores 22h (page 1 would store 11h).
          defs 5000h - $, 0ffh
          ld a, 2
          ld (0fffeh), a
          ld a, 11h
          ld (paged), a
          ret

          defs 7ff0h - $, 0ffh
          defm "TMR SEGA"
          defb 0ffh, 0ffh, 00h, 00h, 00h
if GG
          defb 4ch               ; Game Gear
else
          defb 7ch               ; Master System
endif
          defb 0, 0

; Page 2: the same place in bank 2, other code after the switch.
          defs 9000h - $, 0ffh
          ld a, 2
          ld (0fffeh), a
          ld a, 22h
          ld (paged), a
          ret
; Page 3: unused.
          defs 10000h - $, 0ffh
