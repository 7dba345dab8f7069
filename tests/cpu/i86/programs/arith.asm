; IMUL with three operands and shifts and rotates by an immediate count. The
; results and the defined flags (CF, OF for IMUL; CF for the shifts) go to
; ES:0000 on, the shift carries to DS:010A.
        cpu     186
        bits    16
        org     0x100
start:  mov     ax, 0x3000
        mov     es, ax
        mov     di, 0
        mov     si, values
        mov     cx, (values_end - values) / 2
mul:    mov     bx, [cs:si]
        imul    ax, bx, 3
        stosw
        imul    ax, bx, -7
        stosw
        imul    dx, bx, 0x1234
        mov     ax, dx
        stosw
        imul    ax, bx, 300
        pushf
        pop     ax
        and     ax, 0x0801              ; OF, CF
        stosw
        imul    ax, [cs:si], -32768
        stosw
        add     si, 2
        loop    mul
        ; shifts and rotates by immediates 1-15
        mov     di, 0x200
        mov     bx, 0x9c35
        mov     dx, 0
shifts: mov     ax, bx
        shl     ax, 3
        adc     dx, 0
        stosw
        mov     ax, bx
        shr     ax, 5
        adc     dx, 0
        stosw
        mov     ax, bx
        sar     ax, 7
        adc     dx, 0
        stosw
        mov     ax, bx
        rol     ax, 4
        adc     dx, 0
        stosw
        mov     ax, bx
        ror     ax, 9
        adc     dx, 0
        stosw
        mov     ax, bx
        rcl     ax, 2
        stosw
        mov     ax, bx
        rcr     ax, 11
        stosw
        mov     al, bl
        shl     al, 2
        sar     al, 1
        shr     al, 3
        stosb
        shl     word [es:0x200], 6
        sar     byte [es:0x202], 2
        rol     word [es:0x204], 15
        add     bx, 0x1357
        inc     byte [0x10c]
        cmp     byte [0x10c], 12
        jne     shifts
        mov     [0x10a], dx
        sub     dx, 3
        hlt

values: dw      0, 1, 2, -1, 0x7fff, 0x8000, 0x1234, 0xfedc, 100, 0x4000, -300
values_end:
