; ENTER and LEAVE at nesting levels 0-3, PUSHA/POPA, PUSH immediate.
        cpu     186
        bits    16
        org     0x100
start:  mov     bp, 0x7777
        mov     ax, 0x1111
        mov     bx, 0x2222
        mov     cx, 0x3333
        mov     dx, 0x4444
        mov     si, 0x5555
        mov     di, 0x6666
        pusha
        xor     ax, ax
        mov     bx, ax
        mov     cx, ax
        mov     dx, ax
        mov     si, ax
        mov     di, ax
        mov     bp, ax
        popa
        mov     [0x10], ax
        mov     [0x12], bx
        mov     [0x14], cx
        mov     [0x16], dx
        mov     [0x18], si
        mov     [0x1a], di
        mov     [0x1c], bp
        mov     [0x1e], sp
        pusha
        pop     word [0x20]             ; DI
        pop     word [0x22]
        pop     word [0x24]
        pop     word [0x26]             ; SP of before
        add     sp, 8
        push    word 0x1234
        push    byte -5
        push    byte 0x7f
        pop     word [0x28]
        pop     word [0x2a]
        pop     word [0x2c]
        call    level0
        call    level1
        mov     [0x30], sp
        mov     [0x32], bp
        add     ax, bx
        hlt

level0: enter   6, 0
        mov     word [bp-2], 0xaaaa
        mov     word [bp-6], 0xbbbb
        mov     [0x40], bp
        mov     [0x42], sp
        leave
        ret

level1: enter   4, 1
        mov     [0x44], bp
        mov     [0x46], sp
        mov     word [bp-4], 0xcccc
        call    level2
        leave
        ret

level2: enter   2, 2
        mov     [0x48], bp
        mov     [0x4a], sp
        mov     ax, [bp-4]              ; the copied frame pointer
        mov     [0x4c], ax
        call    level3
        leave
        ret

level3: enter   8, 3
        mov     [0x4e], bp
        mov     [0x50], sp
        mov     ax, [bp-4]
        mov     [0x52], ax
        mov     ax, [bp-6]
        mov     [0x54], ax
        leave
        ret
