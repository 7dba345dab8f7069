; Repeated string instructions: MOVS, STOS, LODS, CMPS, SCAS forwards and
; backwards, with a segment override on the source. Results go to DS:0x8000.
        cpu     186
        bits    16
        org     0x100
start:  cld
        mov     di, 0                   ; ES:0000 = 0, 1, 2, ... 255
        xor     ax, ax
fill:   stosb
        inc     al
        jnz     fill
        push    ds
        push    es
        pop     ds                      ; DS = ES for the copies
        pop     bx
        mov     si, 0
        mov     di, 0x100
        mov     cx, 100
        rep     movsb                   ; ES:0100 = 0..99
        mov     si, 0x10
        mov     di, 0x200
        mov     cx, 20
        rep     movsw                   ; words
        std
        mov     si, 0x0ff
        mov     di, 0x3ff
        mov     cx, 0x80
        rep     movsb                   ; backwards
        cld
        mov     ds, bx                  ; DS back
        mov     di, 0x400
        mov     ax, 0xa55a
        mov     cx, 33
        rep     stosw
        mov     si, 0
        mov     di, 0x500
        mov     cx, 16
        es rep movsb                    ; source ES:SI through the override
        ; compares: stop at the first difference / match
        mov     si, 0x100
        mov     di, 0x100
        push    ds
        push    es
        pop     ds
        mov     byte [0x140], 0xee
        mov     cx, 100
        repe    cmpsb                   ; the same bytes: runs to CX = 0
        mov     [es:0x600], cx
        mov     [es:0x602], si
        mov     si, 0x100
        mov     di, 0x000
        mov     cx, 100
        repe    cmpsb                   ; the copy against the original: stops at the poke
        mov     [es:0x604], cx
        mov     di, 0
        mov     al, 0x37
        mov     cx, 300
        repne   scasb
        mov     [es:0x606], cx
        mov     [es:0x608], di
        mov     di, 0x400
        mov     ax, 0xa55a
        mov     cx, 40
        repe    scasw
        mov     [es:0x60a], cx
        pop     ds
        mov     si, 0                   ; sum of LODSB over 200 bytes of ES
        push    ds
        push    es
        pop     ds
        mov     cx, 200
        xor     dx, dx
        xor     ah, ah
sum:    lodsb
        add     dx, ax
        loop    sum
        pop     ds
        mov     [0x8000], dx
        mov     [0x8002], si
        lodsw                           ; from DS
        mov     bx, 0x1234
        add     bx, 0x4321
        hlt
