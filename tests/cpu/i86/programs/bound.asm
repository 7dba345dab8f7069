; BOUND in and out of range (signed bounds), through INT 5 and the vector
; table: the handler counts its calls in BP and sets AX to 0, which is in
; range, so that the BOUND runs again and passes. The test checks DS:0104-0109
; (AX after each out-of-range case, 0; the count, 2) and DS:010A-010F (AX of
; the in-range cases unchanged: -10, 20, 5).
        cpu     186
        bits    16
        org     0x100
start:  xor     ax, ax                  ; vector 5 -> bound_fix
        mov     es, ax
        mov     word [es:5*4], bound_fix
        mov     word [es:5*4+2], cs
        mov     word [0x100], -10
        mov     word [0x102], 20
        mov     ax, -10
        bound   ax, [0x100]
        mov     [0x10a], ax
        mov     ax, 20
        bound   ax, [0x100]
        mov     [0x10c], ax
        mov     ax, 5
        bound   ax, [0x100]
        mov     [0x10e], ax
        mov     ax, 21
        bound   ax, [0x100]             ; out of range: bound_fix clears AX
        mov     [0x104], ax
        mov     ax, -11
        bound   ax, [0x100]
        mov     [0x106], ax
        mov     [0x108], bp             ; how many times INT 5 ran
        hlt

bound_fix:
        inc     bp
        mov     ax, 0
        iret
