; The mouse floppy's boot sector: COM1 at 1,200 baud, 7 data bits, then DTR
; and RTS; the mouse's "M", then fifteen bytes (five packets); then RTS and
; DTR off, so that the mouse takes no more movement, and the game port, read
; once every frame as the vertical blank begins (the harness moves the mouse
; at the frame's end, as the blank begins, and the machine's input ports take
; whatever movement is left at its end): a write starts the axis timers, the
; first read is kept, then the reads are counted until each axis drops to 0.
; Results: 0000:0500 0x5A once the "M" has been read, 0501-050F the bytes
; after it; 0510 0x5A once the game port has been measured, 0511 the first
; read of the last measurement, 0512 its X count and 0514 its Y count
; (words), 0516 the number of measurements (a byte).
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
        mov cx, 15
.byte:  call receive
        stosb
        loop .byte

        mov dx, COM1 + 4
        xor al, al              ; the mouse off
        out dx, al

.frame: call blank_start
        call measure
        mov [0x0512], bp
        mov [0x0514], si
        inc byte [0x0516]
        mov byte [0x0510], 0x5a
        jmp .frame

; AL: the next byte from COM1.
receive:
        mov dx, COM1 + 5
.wait:  in al, dx
        test al, 0x01
        jz .wait
        mov dx, COM1
        in al, dx
        ret

; Returns as the next vertical blank begins (status bit 3: 0 in the blank).
blank_start:
        mov dx, 0x3da
.out:   in al, dx
        test al, 0x08
        jz .out
.in:    in al, dx
        test al, 0x08
        jnz .in
        ret

; One measurement: the first read at 0511, BP and SI the reads counted until
; X and Y read 0 (0xFFFF when one never did).
measure:
        mov dx, 0x201
        out dx, al
        in al, dx
        mov [0x0511], al
        mov bp, -1
        mov si, bp
        xor cx, cx
.read:  in al, dx
        test al, 0x01
        jnz .y
        cmp bp, -1
        jne .y
        mov bp, cx
.y:     test al, 0x02
        jnz .next
        cmp si, -1
        jne .next
        mov si, cx
.next:  test al, 0x03
        jz .done
        inc cx
        jnz .read
.done:  ret

        times 510 - ($ - $$) db 0
        dw 0xaa55
