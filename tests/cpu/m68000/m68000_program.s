| The 68000 program of the core's whole-program test and its benchmark
| (GNU as -m68000, linked at address 0). It runs `rounds` times: a checksum
| subroutine over a table of words (LINK/UNLK frame, MOVEM save and restore,
| register and memory shifts and rotates), TRAP #0, a line-A word, three
| CHKs (two trapping), two TRAPVs (one trapping). Then it calls the
| subroutine once more through JSR, drops to user mode where a STOP takes the
| privilege-violation vector, comes back through TRAP #1, runs RTR, and
| STOPs with the mask at 0 until the host raises interrupt level 3. At the
| end it writes "DONE" and STOPs with the mask at 7. Any other exception
| writes 0xBAD0BAD0 instead and stops.

        .equ    RESULTS, 0x3000
        .equ    TRAP0_COUNT, RESULTS + 0x00
        .equ    LINEA_COUNT, RESULTS + 0x04
        .equ    CHK_COUNT, RESULTS + 0x08
        .equ    TRAPV_COUNT, RESULTS + 0x0c
        .equ    PRIV_COUNT, RESULTS + 0x10
        .equ    IRQ_COUNT, RESULTS + 0x14
        .equ    CHECKSUM, RESULTS + 0x18
        .equ    DONE, RESULTS + 0x1c
        .equ    IRQ_STACKED_SR, RESULTS + 0x20
        .equ    IRQ_SR, RESULTS + 0x22
        .equ    MEMORY_SHIFTED, RESULTS + 0x24
        .equ    USER_SR, RESULTS + 0x26
        .equ    RTR_SR, RESULTS + 0x28

        .text
vectors:
        .long   0x00010000              | initial supervisor stack
        .long   start
        .rept   4                       | bus, address error, illegal, zero divide
        .long   unexpected
        .endr
        .long   chk_taken               | 6
        .long   trapv_taken             | 7
        .long   privilege_taken         | 8
        .long   unexpected              | 9
        .long   line_a_taken            | 10
        .rept   16                      | 11-26
        .long   unexpected
        .endr
        .long   level3_taken            | 27
        .rept   4                       | 28-31
        .long   unexpected
        .endr
        .long   trap0_taken             | 32
        .long   trap1_taken             | 33
        .rept   222                     | 34-255
        .long   unexpected
        .endr

table:                                  | 0x400: 32 words summed by checksum_block
        .word   0x0001, 0x8000, 0x7fff, 0xffff, 0x1234, 0xfedc, 0x5555, 0xaaaa
        .word   0x0f0f, 0xf0f0, 0x00ff, 0xff00, 0x8001, 0x4002, 0x2004, 0x1008
        .word   0x3c3c, 0xc3c3, 0x6996, 0x9669, 0x0000, 0x7ffe, 0x8002, 0x1357
        .word   0x2468, 0xace0, 0xbdf1, 0x0246, 0x8ace, 0x1111, 0xeeee, 0x4321
rounds:                                 | 0x440: patched by the host
        .long   3

start:
        lea     RESULTS, %a0
        moveq   #15, %d0
clear:  clr.l   (%a0)+
        dbf     %d0, clear
        move.l  #0x22222222, %d2        | kept across the subroutine by MOVEM
        move.l  #0x33333333, %d3
        move.l  #0x44444444, %d4
        move.l  #0x55555555, %d5
        move.l  #0x66666666, %d6
        move.l  #0x11110000, %a1
        move.l  #0x22220000, %a2
        move.l  #0x33330000, %a3
        move.l  #0x44440000, %a4
        move.l  rounds, %d7
        subq.l  #1, %d7
round:
        bsr.w   checksum_block
        trap    #0
        .word   0xa123                  | line A: the handler skips it
        moveq   #-1, %d0
        chk.w   #100, %d0               | negative: traps
        move.w  #200, %d0
        chk.w   #100, %d0               | above the bound: traps
        move.w  #50, %d0
        chk.w   #100, %d0               | within: no trap
        move.w  #2, %ccr
        trapv                           | V set: traps
        move.w  #0, %ccr
        trapv
        dbf     %d7, round

        jsr     checksum_block
        lea     0x8000, %a0
        move.l  %a0, %usp
        move.w  #0x0000, %sr            | user mode, mask 0
        stop    #0x2000                 | privileged: the handler steps over it
        move.w  %sr, %d0                | unprivileged on the 68000
        move.w  %d0, USER_SR
        trap    #1                      | back to supervisor mode
        pea     after_rtr
        move.w  #0xff1f, -(%sp)         | RTR takes X N Z V C only
        rtr
after_rtr:
        move.w  %sr, RTR_SR
        move.w  #0x2000, %sr
        stop    #0x2000                 | until the host's level-3 interrupt
        move.l  #0x444f4e45, DONE
        stop    #0x2700

| The checksum of the table, folded into CHECKSUM (see the test's model).
checksum_block:
        link    %a6, #-8
        movem.l %d0-%d6/%a0-%a4, -(%sp)
        lea     table(%pc), %a0
        move.l  CHECKSUM, %d0
        moveq   #31, %d1
        moveq   #9, %d5
sum:    move.w  (%a0)+, %d2
        rol.l   #5, %d0
        eor.w   %d2, %d0
        move.l  %d0, %d3
        lsr.l   #3, %d3
        lsl.l   %d5, %d3
        eor.l   %d3, %d0
        move.w  %d2, %d4
        asr.w   #2, %d4
        ext.l   %d4
        add.l   %d4, %d0                | X from the carry
        roxl.l  #1, %d0
        ror.w   #3, %d0
        dbf     %d1, sum
        swap    %d0
        move.l  %d0, -4(%a6)
        lea     MEMORY_SHIFTED, %a1
        move.w  %d0, (%a1)
        asl.w   (%a1)
        lsr.w   (%a1)
        rol.w   (%a1)
        move.l  -4(%a6), CHECKSUM
        movem.l (%sp)+, %d0-%d6/%a0-%a4
        unlk    %a6
        rts

trap0_taken:
        addq.l  #1, TRAP0_COUNT
        rte
line_a_taken:
        addq.l  #1, LINEA_COUNT
        addq.l  #2, 2(%sp)
        rte
chk_taken:
        addq.l  #1, CHK_COUNT
        rte
trapv_taken:
        addq.l  #1, TRAPV_COUNT
        rte
privilege_taken:
        addq.l  #1, PRIV_COUNT
        addq.l  #4, 2(%sp)              | past the STOP and its word
        rte
trap1_taken:
        ori.w   #0x2000, (%sp)
        rte
level3_taken:
        addq.l  #1, IRQ_COUNT
        move.w  (%sp), IRQ_STACKED_SR
        move.w  %sr, IRQ_SR
        rte
unexpected:
        move.l  #0xbad0bad0, DONE
        stop    #0x2700
