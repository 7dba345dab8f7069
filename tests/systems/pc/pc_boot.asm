; The test floppy's boot sector (loaded at 0000:7C00 by the BIOS):
; - prints a line through INT 10h;
; - reads sector 2 of the disk through INT 13h to 0000:0600;
; - starts a 440 Hz note on the YM3812 (block 4, F-number 580, a sustained
;   sine: the modulator silenced);
; - reads sector 0 of hard disk 0 by the controller's ports with DMA
;   channel 3 to 0000:0800, keeping the completion byte;
; - waits for a key through INT 16h and prints its scan code.
; Results for the tests: 0000:0500 scan code, 0501 the INT 13h status,
; 0502 the hard disk's completion byte, 0503 0x5A when all done.
        cpu 8086
        org 0x7c00
%include "pc_start.inc"

        jmp short start
        nop
; The BIOS parameter block of a 360 KB disk (offsets 3-29): bytes per sector
; at 11, sectors per track at 24, heads at 26.
        db "ORVO1.0 "                   ; 3: OEM name
        dw 512                          ; 11: bytes per sector
        db 2                            ; 13: sectors per cluster
        dw 1                            ; 14: reserved sectors
        db 2                            ; 16: FATs
        dw 112                          ; 17: root entries
        dw 720                          ; 19: sectors
        db 0xfd                         ; 21: media
        dw 2                            ; 22: sectors per FAT
        dw 9                            ; 24: sectors per track
        dw 2                            ; 26: heads
        dw 0                            ; 28: hidden sectors

start:  boot_start
        mov si, banner
        call print

        ; sector 2 of cylinder 0, head 0 -> 0000:0600
        mov ax, 0x0201
        mov cx, 0x0002
        xor dx, dx
        mov bx, 0x0600
        int 0x13
        mov [0x0501], ah

        ; the OPL note
        mov si, opl_writes
.opl:   lodsw
        cmp al, 0xff
        je .opl_done
        mov dx, 0x388
        out dx, al
        inc dx
        mov al, ah
        out dx, al
        jmp .opl
.opl_done:

        ; hard disk 0: reset, DMA channel 3 for 512 bytes to 0x00800
        mov dx, 0x321
        out dx, al
        mov al, 0x47            ; single, increment, write to memory, channel 3
        out 0x0b, al
        out 0x0c, al            ; clear the byte pointer
        mov al, 0x00
        out 0x06, al            ; address 0x0800
        mov al, 0x08
        out 0x06, al
        mov al, 0xff            ; count 511
        out 0x07, al
        mov al, 0x01
        out 0x07, al
        mov al, 0x00
        out 0x82, al            ; page 0
        mov al, 0x03
        out 0x0a, al            ; unmask channel 3
        mov si, hd_read
        mov cx, 6
.cmd:   mov dx, 0x321
.wait:  in al, dx
        test al, 0x01           ; request
        jz .wait
        dec dx
        lodsb
        out dx, al
        loop .cmd
        mov dx, 0x321
.busy:  in al, dx
        test al, 0x20           ; interrupt pending: done
        jz .busy
        dec dx
        in al, dx
        mov [0x0502], al

        mov si, press
        call print
        xor ah, ah
        int 0x16
        mov [0x0500], ah
        mov al, ah
        call hex
        mov byte [0x0503], 0x5a
.idle:  sti
        hlt
        jmp .idle

; Prints the NUL-ended string at SI.
print:  lodsb
        test al, al
        jz .end
        mov ah, 0x0e
        xor bx, bx
        int 0x10
        jmp print
.end:   ret

; Prints AL as two hex digits.
hex:    push ax
        mov cl, 4
        shr al, cl
        call .digit
        pop ax
        and al, 0x0f
.digit: add al, '0'
        cmp al, '9'
        jbe .out
        add al, 'A' - '9' - 1
.out:   mov ah, 0x0e
        xor bx, bx
        int 0x10
        ret

banner: db "ORVO PC boot sector", 13, 10, 0
press:  db "Key: ", 0
hd_read: db 0x08, 0x00, 0x00, 0x00, 0x01, 0x05   ; read 1 block from 0/0/0
; register, value pairs; 0xFF ends
opl_writes:
        db 0x20, 0x21, 0x23, 0x21       ; multiple 1, sustained envelope
        db 0x40, 0x3f, 0x43, 0x00       ; modulator silent, carrier loud
        db 0x60, 0xf0, 0x63, 0xf0       ; fast attack
        db 0x80, 0x00, 0x83, 0x00       ; full sustain
        db 0xc0, 0x00
        db 0xa0, 0x44                   ; F-number 580 = 0x244
        db 0xb0, 0x32                   ; key on, block 4
        db 0xff, 0xff

        times 510 - ($ - $$) db 0
        dw 0xaa55
