; The mouse floppy's boot sector: COM1 at 1,200 baud, 7 data bits, then DTR
; and RTS; the mouse's "M", then nine bytes (three packets); then RTS and DTR
; off, so that the mouse takes no more movement, and the game port: a write
; starts its timers and the reads are counted until X drops to 0, once, then
; again and again until a count falls short of the first (the stick pushed
; left: X drops at once).
; Results: 0000:0500 0x5A once the "M" has been read, 0501-0509 the bytes
; after it; 0510 the game port's first read, 0511 the first count (a word),
; 0513 0x5A when the short count is in, 0514 that count (a word).
        cpu 8086
        org 0x7c00
%include "pc_start.inc"

COM1    equ 0x3f8

start:  boot_start
        mov dx, COM1 + 3
        mov al, 0x80            ; divisor latch
        out dx, al
        mov dx, COM1
        mov al, 0x60            ; 96: 1,200 baud
        out dx, al
        inc dx
        xor al, al
        out dx, al
        mov dx, COM1 + 3
        mov al, 0x02            ; 7 data bits, no parity, 1 stop bit
        out dx, al
        mov dx, COM1 + 1
        xor al, al              ; no interrupts: polled
        out dx, al
        mov dx, COM1 + 4
        mov al, 0x03            ; DTR and RTS
        out dx, al

.sync:  call receive
        cmp al, 'M'
        jne .sync
        mov byte [0x0500], 0x5a
        mov di, 0x0501
        mov cx, 9
.byte:  call receive
        stosb
        loop .byte

        mov dx, COM1 + 4
        xor al, al              ; the mouse off
        out dx, al

        mov dx, 0x201
        out dx, al
        in al, dx
        mov [0x0510], al
        call axis
        mov [0x0511], cx
        sub cx, 4
        mov bx, cx
.again: call axis
        cmp cx, bx
        jae .again
        mov [0x0514], cx
        mov byte [0x0513], 0x5a
.idle:  hlt
        jmp .idle

; AL: the next byte from COM1.
receive:
        mov dx, COM1 + 5
.wait:  in al, dx
        test al, 0x01
        jz .wait
        mov dx, COM1
        in al, dx
        ret

; CX: the game port's reads from a write until X reads 0.
axis:   mov dx, 0x201
        out dx, al
        xor cx, cx
.read:  in al, dx
        test al, 0x01
        jz .done
        inc cx
        jnz .read
.done:  ret

        times 510 - ($ - $$) db 0
        dw 0xaa55
