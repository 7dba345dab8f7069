| ORVO's own Genesis test cartridge (GNU as -m68000, linked at address 0).
| It copies the sound program (genesis_sound.asm) into the Z80's RAM, resets
| and starts the Z80, then sets up the video chip: tiles by a transfer from
| the cartridge, plane B by a fill, the sprite table by a transfer from work
| RAM, the palettes, plane A, the scroll tables by the data port; plane A
| scrolls 8 pixels right, plane B 3 pixels left and 4 up. Two sprites
| overlap (the later one high priority, mirrored). The frame interrupt
| (level 6) counts frames and reads the pads and the version byte.
|
| Work RAM:
|   ff0000.w frame count      ff0002.b pad 1, select 0x40 (up down left right B C)
|   ff0003.b pad 1, select 0  (A Start)   ff0004.b version byte
|   ff0005.b bus request read back after the request (0: bus granted)
|   ff8000.b written by the Z80 through its window (5Ah)

        .equ    VDP_DATA, 0xc00000
        .equ    VDP_CTRL, 0xc00004
        .equ    FRAMES, 0xff0000
        .equ    PAD_HIGH, 0xff0002
        .equ    PAD_LOW, 0xff0003
        .equ    VERSION, 0xff0004
        .equ    BUSREQ_READ, 0xff0005
        .equ    SPRITES_RAM, 0xff0100
        .equ    TILES, 0x2000           | in the cartridge; eight tiles, tile 1 first

        .text
vectors:
        .long   0x00fffe00              | initial supervisor stack
        .long   start
        .rept   26                      | 2-27
        .long   unexpected
        .endr
        .long   line_interrupt          | 28: level 4
        .long   unexpected              | 29
        .long   frame_interrupt         | 30: level 6
        .rept   33                      | 31-63
        .long   unexpected
        .endr

        .org    0x100
        .ascii  "SEGA GENESIS    "
        .ascii  "(C)ORVO 2026.DEC"
        .org    0x1f0
        .ascii  "U               "

        .org    0x200
start:
        move.w  #0x2700, %sr
        | The Z80: bus requested (a byte write), its program copied in.
        move.b  #1, 0xa11100
        move.w  0xa11100, %d0
        lsr.w   #8, %d0
        move.b  %d0, BUSREQ_READ
        lea     sound_program(%pc), %a0
        lea     0xa00000, %a1
        move.w  #sound_end - sound_program - 1, %d0
copy_z80:
        move.b  (%a0)+, (%a1)+
        dbf     %d0, copy_z80
        move.b  #0, 0xa11200            | reset
        move.b  #0, 0xa11100            | bus released: the Z80 runs

        lea     VDP_CTRL, %a5
        lea     VDP_DATA, %a4
        lea     registers(%pc), %a0
        moveq   #registers_end - registers - 1, %d0
        lsr.w   #1, %d0
set_regs:
        move.w  (%a0)+, (%a5)
        dbf     %d0, set_regs

        | Tiles 1-8 from the cartridge at 0x2000 to video RAM 0x0020.
        move.w  #0x9380, (%a5)          | 128 words
        move.w  #0x9400, (%a5)
        move.w  #0x9500, (%a5)          | source 0x2000 >> 1 = 0x001000
        move.w  #0x9610, (%a5)
        move.w  #0x9700, (%a5)          | mode 0: from the cartridge
        move.w  #0x4020, (%a5)
        move.w  #0x0080, (%a5)          | video RAM write, transfer

        | Plane B (0xE000, 64 x 32 cells) filled with tile 1.
        move.w  #0x9300, (%a5)          | 2048 entries
        move.w  #0x9408, (%a5)
        move.w  #0x9780, (%a5)          | mode 2: fill
        move.w  #0x6000, (%a5)
        move.w  #0x0083, (%a5)
        move.w  #0x0001, (%a4)          | the fill value
        | Plane B row 20 transparent: the backdrop shows there.
        move.l  #0x6a000003, (%a5)      | 0xE000 + 20 * 128 = 0xEA00
        moveq   #63, %d0
clear_row:
        move.w  #0, (%a4)
        dbf     %d0, clear_row
        | One high-priority plane B cell over the low-priority sprite.
        move.l  #0x659a0003, (%a5)      | 0xE000 + 11 * 128 + 13 * 2 = 0xE59A
        move.w  #0x8001, (%a4)

        | The sprite table built in work RAM, moved to 0xD800 by a transfer.
        lea     SPRITES_RAM, %a0
        lea     sprite_table(%pc), %a1
        moveq   #7, %d0
copy_sprites:
        move.w  (%a1)+, (%a0)+
        dbf     %d0, copy_sprites
        move.w  #0x9308, (%a5)          | 8 words
        move.w  #0x9400, (%a5)
        move.w  #0x9580, (%a5)          | source 0xFF0100 >> 1 = 0x7F8080
        move.w  #0x9680, (%a5)
        move.w  #0x977f, (%a5)          | mode 1: from work RAM
        move.w  #0x5800, (%a5)
        move.w  #0x0083, (%a5)

        | Palettes 0 and 1.
        move.l  #0xc0000000, (%a5)
        lea     palettes(%pc), %a0
        moveq   #31, %d0
set_colours:
        move.w  (%a0)+, (%a4)
        dbf     %d0, set_colours

        | Plane A (0xC000) row 3: a cycle of five entries across the row.
        move.l  #0x41800003, (%a5)      | 0xC000 + 3 * 128 = 0xC180
        moveq   #63, %d0
        moveq   #0, %d1
plane_a_row:
        lea     plane_a_cycle(%pc), %a0
        move.w  %d1, %d2
        add.w   %d2, %d2
        move.w  0(%a0, %d2.w), (%a4)
        addq.w  #1, %d1
        cmp.w   #5, %d1
        bne.s   1f
        moveq   #0, %d1
1:      dbf     %d0, plane_a_row
        | A high-priority box over the sprites.
        move.l  #0x45180003, (%a5)      | 0xC000 + 10 * 128 + 12 * 2 = 0xC518
        move.w  #0x8003, (%a4)

        | Horizontal scroll (0xFC00): A 8, B -3; vertical: A 0, B 4.
        move.l  #0x7c000003, (%a5)
        move.w  #8, (%a4)
        move.w  #-3, (%a4)
        move.l  #0x40000010, (%a5)
        move.w  #0, (%a4)
        move.w  #4, (%a4)

        move.w  #0x8174, (%a5)          | display, frame interrupt, transfers
        move.w  #0x2000, %sr
idle:   stop    #0x2000
        bra.s   idle

frame_interrupt:
        addq.w  #1, FRAMES
        move.b  #0x40, 0xa10003
        move.b  0xa10003, PAD_HIGH
        move.b  #0x00, 0xa10003
        move.b  0xa10003, PAD_LOW
        move.b  0xa10001, VERSION
        rte

line_interrupt:
        rte

unexpected:
        move.w  #0xbad0, FRAMES
        stop    #0x2700

        .even
registers:
        .word   0x8004, 0x8114          | no line interrupt; transfers on, display off
        .word   0x8230, 0x833c          | plane A 0xC000, window 0xF000
        .word   0x8407, 0x856c          | plane B 0xE000, sprites 0xD800
        .word   0x8708, 0x8a00          | backdrop colour 8
        .word   0x8b00, 0x8c81          | whole-screen scroll, 320 wide
        .word   0x8d3f, 0x8f02          | horizontal scroll 0xFC00, increment 2
        .word   0x9001, 0x9100, 0x9200  | planes 64 x 32 cells
registers_end:

palettes:
        .word   0x0000, 0x000e, 0x00e0, 0x0e00, 0x0eee, 0x00ee, 0x0e0e, 0x0ee0
        .word   0x0888, 0x0222, 0x0444, 0x0666, 0x0aaa, 0x0ccc, 0x0246, 0x0642
        .word   0x0000, 0x0004, 0x0040, 0x0400, 0x0444, 0x0046, 0x0604, 0x0660
        .word   0x00a0, 0x0a00, 0x000a, 0x0aa0, 0x0a0a, 0x00aa, 0x0468, 0x0864

plane_a_cycle:
        .word   0x0002, 0x2003, 0x8802, 0x1008, 0x0000

| y, size and link, attributes, x (each position + 128).
sprite_table:
        .word   128 + 80, 0x0501, 0x2004, 128 + 100     | 2 x 2 cells, tiles 4-7, palette 1
        .word   128 + 88, 0x0000, 0x8802, 128 + 108     | high priority, mirrored, tile 2

        .even
sound_program:
        .incbin "genesis_sound.bin"
sound_end:

        .org    TILES
        .long   0x11112222, 0x11112222, 0x11112222, 0x11112222   | 1: checker
        .long   0x22221111, 0x22221111, 0x22221111, 0x22221111
        .long   0x30000000, 0x03000000, 0x00300000, 0x00030000   | 2: diagonal
        .long   0x00003000, 0x00000300, 0x00000030, 0x00000003
        .long   0x44444444, 0x40000004, 0x40000004, 0x40000004   | 3: box
        .long   0x40000004, 0x40000004, 0x40000004, 0x44444444
        .long   0x55555555, 0x55555555, 0x55555555, 0x55500555   | 4-7: the sprite
        .long   0x55500555, 0x55555555, 0x55555555, 0x55555555
        .long   0x66666666, 0x66666666, 0x66666666, 0x66600666
        .long   0x66600666, 0x66666666, 0x66666666, 0x66666666
        .long   0x77777777, 0x77777777, 0x77777777, 0x77700777
        .long   0x77700777, 0x77777777, 0x77777777, 0x77777777
        .long   0x88888888, 0x88888888, 0x88888888, 0x88800888
        .long   0x88800888, 0x88888888, 0x88888888, 0x88888888
        .long   0x12345678, 0x9abcdef1, 0x23456789, 0xabcdef12   | 8: every colour
        .long   0x3456789a, 0xbcdef123, 0x456789ab, 0xcdef1234
        .org    0x4000
