; The mode floppy's boot sector: reads sector 2, sets the video mode of its
; first byte through INT 10h and fills the screen with a pattern: in the text
; modes every character code with attribute = code, in the graphics modes
; the bytes (offset x 7) in both banks, with palette 1 for mode 4. Then it
; idles; 0000:0503 holds 0x5A when the screen is drawn.
        cpu 8086
        org 0x7c00
%include "pc_start.inc"

start:  boot_start
        mov ax, 0x0201          ; sector 2 -> 0000:0600
        mov cx, 0x0002
        xor dx, dx
        mov bx, 0x0600
        int 0x13
        xor ah, ah
        mov al, [0x0600]
        push ax
        int 0x10
        mov ax, 0xb800
        mov es, ax
        xor di, di
        cld
        pop ax
        cmp al, 4
        jae .graphics
        xor ax, ax              ; text: code n, attribute n
        mov cx, 2000
.text:  stosw
        add ax, 0x0101
        loop .text
        jmp .done
.graphics:
        cmp al, 4
        jne .fill
        mov ah, 0x0b            ; palette 1 (cyan, magenta, white)
        mov bx, 0x0101
        int 0x10
.fill:  xor ax, ax
        mov cx, 0x4000
.byte:  stosb
        add al, 7
        loop .byte
.done:  mov byte [ss:0x0503], 0x5a
.idle:  hlt
        jmp .idle

        times 510 - ($ - $$) db 0
        dw 0xaa55
