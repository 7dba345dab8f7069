; The benchmark's mixed loop, everlasting: register and memory moves, ALU
; operations on registers and memory, a call and return, pushes and pops, a
; short block move, a multiply, a shift, a counted inner loop. Every pass
; runs the same instructions (no data-dependent branch) and counts itself in
; the double word at DS:0000.
        cpu     186
        bits    16
        org     0x100
start:  mov     sp, 0xfffe
outer:  add     word [0x0000], 1
        adc     word [0x0002], 0
        mov     cx, 8
        mov     si, 0x100
        mov     bx, 0x40
inner:  mov     ax, [si]
        add     ax, cx
        xor     ax, 0x5a5a
        mov     [bx+si+0x100], ax
        adc     dx, [si+2]
        add     si, 2
        and     byte [bx], 0x7f
        cmp     ax, dx
        loop    inner
        call    helper
        push    ds
        pop     es
        mov     si, 0x100
        mov     di, 0x400
        mov     cx, 4
        cld
        rep     movsw
        mov     ax, [0x0000]
        mov     bl, 3
        mul     bl
        shl     ax, 2
        mov     [0x0004], ax
        jmp     outer

helper: push    bp
        mov     bp, sp
        sub     sp, 4
        mov     word [bp-2], 0x1234
        mov     ax, [bp-2]
        inc     ax
        mov     sp, bp
        pop     bp
        ret
