; The speaker floppy's boot sector: counter 2 of the 8253 at 2,711 (1,193,180
; / 2,711 = 440.1 Hz) in mode 3, then the 8255's port B gate and data bits on,
; and idle. 0000:0503 holds 0x5A once the speaker is on.
        cpu 8086
        org 0x7c00

start:  cli
        xor ax, ax
        mov ds, ax
        mov ss, ax
        mov sp, 0x7c00
        mov al, 0xb6            ; counter 2, low then high byte, mode 3
        out 0x43, al
        mov ax, 2711
        out 0x42, al
        mov al, ah
        out 0x42, al
        in al, 0x61
        or al, 0x03             ; gate and data
        out 0x61, al
        mov byte [0x0503], 0x5a
        sti
.idle:  hlt
        jmp .idle

        times 510 - ($ - $$) db 0
        dw 0xaa55
