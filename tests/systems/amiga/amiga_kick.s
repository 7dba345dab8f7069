| A 512 KB Kickstart of our own for the Amiga tests (GNU as -m68000, linked
| at 0xF80000). It sets up a four-plane low-resolution picture with a copper
| list (bitplane pointers, 16 colours, colour splits by WAITs, one in the
| middle of a line), runs three blits (an A -> D copy shifted by 4, a
| descending inclusive fill, a line), starts CIA-A timer A and CIA-B timer A,
| enables the disk, CIA, vertical-blank and blitter interrupts and counts
| them into RAM, then reads a block of drive 0 by word-sync DMA and writes
| its sector number, its data checksum check and the XOR of its decoded data
| longs. While the host key Z is held (CIA-A port A bit 6) the vertical-blank
| handler turns the picture's background magenta for the next frame.

        .equ    CUSTOM, 0xdff000
        .equ    DMACONR, 0x002
        .equ    INTREQR, 0x01e
        .equ    DSKPTH, 0x020
        .equ    DSKLEN, 0x024
        .equ    BLTCON0, 0x040
        .equ    BLTCON1, 0x042
        .equ    BLTAFWM, 0x044
        .equ    BLTALWM, 0x046
        .equ    BLTCPTH, 0x048
        .equ    BLTBPTH, 0x04c
        .equ    BLTAPTH, 0x050
        .equ    BLTDPTH, 0x054
        .equ    BLTSIZE, 0x058
        .equ    BLTCMOD, 0x060
        .equ    BLTBMOD, 0x062
        .equ    BLTAMOD, 0x064
        .equ    BLTDMOD, 0x066
        .equ    BLTBDAT, 0x072
        .equ    BLTADAT, 0x074
        .equ    DSKSYNC, 0x07e
        .equ    COP1LCH, 0x080
        .equ    COPJMP1, 0x088
        .equ    DIWSTRT, 0x08e
        .equ    DIWSTOP, 0x090
        .equ    DDFSTRT, 0x092
        .equ    DDFSTOP, 0x094
        .equ    DMACON, 0x096
        .equ    INTENA, 0x09a
        .equ    INTREQ, 0x09c
        .equ    ADKCON, 0x09e
        .equ    BPLCON0, 0x100
        .equ    BPL1MOD, 0x108
        .equ    BPL2MOD, 0x10a

        .equ    CIAA_PRA, 0xbfe001
        .equ    CIAA_TALO, 0xbfe401
        .equ    CIAA_TAHI, 0xbfe501
        .equ    CIAA_ICR, 0xbfed01
        .equ    CIAA_CRA, 0xbfee01
        .equ    CIAB_PRB, 0xbfd100
        .equ    CIAB_TALO, 0xbfd400
        .equ    CIAB_TAHI, 0xbfd500
        .equ    CIAB_ICR, 0xbfdd00
        .equ    CIAB_CRA, 0xbfde00

        .equ    RESULTS, 0x1000
        .equ    VBLANKS, RESULTS + 0x00
        .equ    CIAA_TIMERS, RESULTS + 0x02
        .equ    CIAB_TIMERS, RESULTS + 0x04
        .equ    BLITS, RESULTS + 0x06
        .equ    DISK_BLOCKS, RESULTS + 0x08
        .equ    SECTOR, RESULTS + 0x0a
        .equ    CHECKSUM_OK, RESULTS + 0x0b
        .equ    DATA_XOR, RESULTS + 0x0c
        .equ    Z_FRAMES, RESULTS + 0x10
        .equ    TROUBLE, RESULTS + 0x12
        .equ    IDLE_LOOPS, RESULTS + 0x14

        .equ    COPPER, 0x3000
        .equ    BLIT_SOURCE, 0x4000
        .equ    DISK_BUFFER, 0x10000
        .equ    DISK_WORDS, 544
        .equ    PLANES, 0x20000
        .equ    PLANE_SIZE, 0x2000
        .equ    ROW, 40
        .equ    BACKGROUND, 0x0115
        .equ    Z_BACKGROUND, 0x0f0f

        .text
        .long   0                       | the stack pointer comes from RAM at 0
        .long   start

start:
        lea     0x7fff0, %sp
        lea     CUSTOM, %a6
        move.w  #0x7fff, INTENA(%a6)
        move.w  #0x7fff, INTREQ(%a6)
        move.w  #0x7fff, DMACON(%a6)

        | Every exception but the four autovectors used is trouble.
        lea     8, %a0
        move.w  #61, %d0
1:      move.l  #unexpected, (%a0)+
        dbra    %d0, 1b
        move.l  #level1, 0x64
        move.l  #level2, 0x68
        move.l  #level3, 0x6c
        move.l  #level6, 0x78

        lea     RESULTS, %a0
        moveq   #11, %d0
1:      clr.w   (%a0)+
        dbra    %d0, 1b

        | The copper list into chip RAM.
        lea     copper_list, %a0
        lea     COPPER, %a1
        move.w  #(copper_end - copper_list) / 2 - 1, %d0
1:      move.w  (%a0)+, (%a1)+
        dbra    %d0, 1b

        | Plane 0: 8-pixel stripes; plane 1: 16-pixel columns; plane 2:
        | 16-line bands; plane 3: 32-line bands of a fine pattern.
        lea     PLANES, %a0
        move.w  #PLANE_SIZE / 2 - 1, %d0
1:      move.w  #0xff00, (%a0)+
        dbra    %d0, 1b
        move.w  #PLANE_SIZE / 4 - 1, %d0
1:      move.w  #0xffff, (%a0)+
        clr.w   (%a0)+
        dbra    %d0, 1b
        moveq   #0, %d1                 | row
2:      moveq   #ROW / 2 - 1, %d0
        moveq   #0, %d2
        btst    #4, %d1
        beq     1f
        moveq   #-1, %d2
1:      move.w  %d2, (%a0)+
        dbra    %d0, 1b
        addq.w  #1, %d1
        cmp.w   #PLANE_SIZE / ROW, %d1
        bne     2b
        moveq   #0, %d1
2:      moveq   #ROW / 2 - 1, %d0
        moveq   #0, %d2
        btst    #5, %d1
        beq     1f
        move.w  #0x0f0f, %d2
1:      move.w  %d2, (%a0)+
        dbra    %d0, 1b
        addq.w  #1, %d1
        cmp.w   #PLANE_SIZE / ROW, %d1
        bne     2b

        | The copy's source: 4 words x 16 rows.
        lea     BLIT_SOURCE, %a0
        moveq   #63, %d0
        move.w  #0x8421, %d1
1:      move.w  %d1, (%a0)+
        rol.w   #3, %d1
        eor.w   #0x0101, %d1
        dbra    %d0, 1b
        | The fill's edges in plane 1, rows 150-169, words 10 and 13.
        lea     PLANES + PLANE_SIZE + 150 * ROW, %a0
        moveq   #19, %d0
1:      move.w  #0x0010, 20(%a0)
        clr.w   22(%a0)
        clr.w   24(%a0)
        move.w  #0x1000, 26(%a0)
        lea     ROW(%a0), %a0
        dbra    %d0, 1b

        move.w  #0xe06a, INTENA(%a6)    | master, CIA-B, blitter, vblank, CIA-A, disk
        andi.w  #0xf8ff, %sr
        move.w  #0x8240, DMACON(%a6)    | DMA and blitter on
        move.w  #0xffff, BLTAFWM(%a6)
        move.w  #0xffff, BLTALWM(%a6)

        | Copy A -> D, A shifted by 4, into plane 3 at row 100, word 5.
        move.w  #0x49f0, BLTCON0(%a6)
        clr.w   BLTCON1(%a6)
        move.l  #BLIT_SOURCE, BLTAPTH(%a6)
        move.l  #PLANES + 3 * PLANE_SIZE + 100 * ROW + 10, BLTDPTH(%a6)
        clr.w   BLTAMOD(%a6)
        move.w  #ROW - 8, BLTDMOD(%a6)
        move.w  #(16 << 6) + 4, BLTSIZE(%a6)
        bsr     blit_wait

        | Descending inclusive fill of plane 1, rows 150-169, words 10-13.
        move.w  #0x09f0, BLTCON0(%a6)
        move.w  #0x000a, BLTCON1(%a6)
        move.l  #PLANES + PLANE_SIZE + 169 * ROW + 26, %d0
        move.l  %d0, BLTAPTH(%a6)
        move.l  %d0, BLTDPTH(%a6)
        move.w  #ROW - 8, BLTAMOD(%a6)
        move.w  #ROW - 8, BLTDMOD(%a6)
        move.w  #(20 << 6) + 4, BLTSIZE(%a6)
        bsr     blit_wait

        | A line in plane 2 from (10, 20) to (150, 80): dx 140, dy 60.
        move.w  #0xabca, BLTCON0(%a6)   | start bit 10, A, C, D, D = AB + /AC
        move.w  #0x0051, BLTCON1(%a6)   | SIGN, SUD, LINE
        move.l  #4 * 60 - 2 * 140, BLTAPTH(%a6)
        move.w  #4 * (60 - 140), BLTAMOD(%a6)
        move.w  #4 * 60, BLTBMOD(%a6)
        move.w  #ROW, BLTCMOD(%a6)
        move.w  #ROW, BLTDMOD(%a6)
        move.w  #0x8000, BLTADAT(%a6)
        move.w  #0xffff, BLTBDAT(%a6)
        move.l  #PLANES + 2 * PLANE_SIZE + 20 * ROW, %d0
        move.l  %d0, BLTCPTH(%a6)
        move.l  %d0, BLTDPTH(%a6)
        move.w  #(141 << 6) + 2, BLTSIZE(%a6)
        bsr     blit_wait

        | The display: a 320 x 200 window of four planes.
        move.w  #0x2c81, DIWSTRT(%a6)
        move.w  #0xf4c1, DIWSTOP(%a6)
        move.w  #0x0038, DDFSTRT(%a6)
        move.w  #0x00d0, DDFSTOP(%a6)
        move.w  #0x4200, BPLCON0(%a6)
        clr.w   BPL1MOD(%a6)
        clr.w   BPL2MOD(%a6)
        move.l  #COPPER, COP1LCH(%a6)
        move.w  %d0, COPJMP1(%a6)

        | CIA-A timer A every 0x4000 E clocks, CIA-B timer A every 0xFFFF.
        move.b  #0x00, CIAA_TALO
        move.b  #0x40, CIAA_TAHI
        move.b  #0x81, CIAA_ICR
        move.b  #0x11, CIAA_CRA
        move.b  #0xff, CIAB_TALO
        move.b  #0xff, CIAB_TAHI
        move.b  #0x81, CIAB_ICR
        move.b  #0x11, CIAB_CRA

        move.w  #0x83d0, DMACON(%a6)    | copper, bitplanes, blitter, disk

        | Drive 0: select, motor on; wait until it is ready.
        move.b  #0x77, CIAB_PRB
1:      btst    #5, CIAA_PRA
        bne     1b
        | One block after the next sync word.
        move.w  #0x4489, DSKSYNC(%a6)
        move.w  #0x8400, ADKCON(%a6)    | word sync
        move.l  #DISK_BUFFER, DSKPTH(%a6)
        move.w  #0x4000, DSKLEN(%a6)
        move.w  #0x8000 + DISK_WORDS, DSKLEN(%a6)
        move.w  #0x8000 + DISK_WORDS, DSKLEN(%a6)
1:      tst.w   DISK_BLOCKS
        beq     1b
        move.w  #0x4000, DSKLEN(%a6)

        | The buffer starts with the second sync word; the info long's odd
        | and even halves follow at 2 and 6, the data checksum's at 50 and
        | 54, the data's at 58 and 570.
        lea     DISK_BUFFER, %a0
        move.l  #0x55555555, %d5
        move.l  2(%a0), %d0
        move.l  6(%a0), %d1
        bsr     decode
        lsr.w   #8, %d0
        move.b  %d0, SECTOR
        move.l  50(%a0), %d0
        move.l  54(%a0), %d1
        bsr     decode
        move.l  %d0, %d4                | the recorded data checksum
        lea     58(%a0), %a1
        move.w  #255, %d2
        moveq   #0, %d3
1:      move.l  (%a1)+, %d0
        eor.l   %d0, %d3
        dbra    %d2, 1b
        cmp.l   %d3, %d4
        seq     %d0
        and.b   #1, %d0
        move.b  %d0, CHECKSUM_OK
        lea     58(%a0), %a1
        lea     570(%a0), %a2
        moveq   #127, %d2
        moveq   #0, %d3
1:      move.l  (%a1)+, %d0
        move.l  (%a2)+, %d1
        bsr     decode
        eor.l   %d0, %d3
        dbra    %d2, 1b
        move.l  %d3, DATA_XOR

        | The CPU stays busy, as a real Kickstart's would be.
idle:   addq.l  #1, IDLE_LOOPS
        bra     idle

| d0 = (odd & 0x55555555) << 1 | (even & 0x55555555), odd in d0, even in d1.
decode:
        and.l   %d5, %d0
        add.l   %d0, %d0
        and.l   %d5, %d1
        or.l    %d1, %d0
        rts

blit_wait:
        btst    #6, DMACONR(%a6)        | BBUSY, bit 14 of the word
        bne     blit_wait
        rts

| Each handler counts only what it finds pending: a level is raised again by
| any set write of INTREQ while its bit is still set.
level1:                                 | disk block done
        btst    #1, CUSTOM + INTREQR + 1
        beq     1f
        addq.w  #1, DISK_BLOCKS
        move.w  #0x0002, CUSTOM + INTREQ
1:      rte

level2:                                 | CIA-A: reading ICR clears it
        btst    #0, CIAA_ICR
        beq     1f
        addq.w  #1, CIAA_TIMERS
1:      move.w  #0x0008, CUSTOM + INTREQ
        rte

level3:                                 | vertical blank and blitter
        move.l  %d0, -(%sp)
        move.w  CUSTOM + INTREQR, %d0
        btst    #6, %d0
        beq     1f
        addq.w  #1, BLITS
        move.w  #0x0040, CUSTOM + INTREQ
1:      btst    #5, %d0
        beq     3f
        addq.w  #1, VBLANKS
        move.w  #BACKGROUND, COPPER + (copper_background - copper_list)
        btst    #6, CIAA_PRA
        bne     2f
        move.w  #Z_BACKGROUND, COPPER + (copper_background - copper_list)
        addq.w  #1, Z_FRAMES
2:      move.w  #0x0020, CUSTOM + INTREQ
3:      move.l  (%sp)+, %d0
        rte

level6:                                 | CIA-B
        btst    #0, CIAB_ICR
        beq     1f
        addq.w  #1, CIAB_TIMERS
1:      move.w  #0x2000, CUSTOM + INTREQ
        rte

unexpected:
        move.w  #0xbad0, TROUBLE
        stop    #0x2700
        bra     unexpected

        .balign 2
copper_list:
        .word   0x00e0, 0x0002, 0x00e2, 0x0000  | the four plane pointers
        .word   0x00e4, 0x0002, 0x00e6, 0x2000
        .word   0x00e8, 0x0002, 0x00ea, 0x4000
        .word   0x00ec, 0x0002, 0x00ee, 0x6000
        .word   0x0180
copper_background:
        .word   BACKGROUND
        .word   0x0182, 0x0fff, 0x0184, 0x0f00, 0x0186, 0x00f0
        .word   0x0188, 0x000f, 0x018a, 0x0ff0, 0x018c, 0x00ff
        .word   0x018e, 0x0f0f, 0x0190, 0x0888, 0x0192, 0x0f80
        .word   0x0194, 0x08f0, 0x0196, 0x008f, 0x0198, 0x0f08
        .word   0x019a, 0x0444, 0x019c, 0x0cc0, 0x019e, 0x00c8
        .word   0x9001, 0xfffe, 0x0180, 0x0800  | line 0x90: dark red
        .word   0x9071, 0xfffe, 0x0180, 0x0080  | mid-line at 0x70: dark green
        .word   0xe001, 0xfffe, 0x0180, BACKGROUND
        .word   0xffff, 0xfffe                  | the end of the list
copper_end:
