; A 64 KB stand-in "tandy1t.rom" for the Tandy 1000 tests (no BIOS): from the
; reset vector it sets the bank register, the CRTC, the mode register and the
; colour array of the mode chosen by the byte at ROM offset 0x8000 (MODE when
; assembled with -DMODE=n, else 0; the tests may patch it), fills the 32-KB
; window with the pattern offset x 7 (text: code n, attribute n), starts a
; 441 Hz tone on the SN76496 (channel 0, N = 169) and halts. 0000:0503
; holds 0x5A when all is done.
;   mode 0: 40 x 25 text            mode 4: 80 x 25 text
;   mode 1: 320 x 200, 16 colours   mode 5: 320 x 200, four colours (CGA)
;   mode 2: 640 x 200, four colours mode 6: 640 x 200, two colours (CGA)
;   mode 3: two banks of 16 colours
; Every mode but 3 has both pages on page 7 (0x9C000).
%ifndef MODE
%define MODE 0
%endif
        cpu 8086
        org 0

start:  cli
        xor ax, ax
        mov ss, ax
        mov sp, 0x7c00
        mov ds, ax
        mov bl, [cs:selector]
        and bx, 7
        mov cl, 3
        shl bx, cl              ; 8 bytes a row of the mode table
        lea si, [modes + bx]
        mov dx, 0x3df
        mov al, [cs:si]         ; bank register
        out dx, al
        ; CRTC R1, R6, R9 (the rest stays 0)
        mov dx, 0x3d4
        mov al, 1
        out dx, al
        inc dx
        mov al, [cs:si + 1]
        out dx, al
        dec dx
        mov al, 6
        out dx, al
        inc dx
        mov al, [cs:si + 2]
        out dx, al
        dec dx
        mov al, 9
        out dx, al
        inc dx
        mov al, [cs:si + 3]
        out dx, al
        mov dx, 0x3d8           ; mode register
        mov al, [cs:si + 4]
        out dx, al
        ; colours 0-15 reversed through array registers 16-31
        mov cx, 16
        mov bl, 0
.array: mov dx, 0x3da
        mov al, bl
        add al, 16
        out dx, al
        mov dx, 0x3de
        mov al, 15
        sub al, bl
        out dx, al
        inc bl
        loop .array
        ; the pattern through the window
        mov ax, 0xb800
        mov es, ax
        xor di, di
        xor ax, ax
        mov cx, 0x8000
        cld
        cmp byte [cs:si + 5], 0
        jne .bytes
        mov cl, 3               ; text: code n, attribute n
        mov al, [cs:si + 6]
        xor ah, ah
        shl ax, cl
        mov cx, ax
        xor ax, ax
.text:  stosw
        add ax, 0x0101
        loop .text
        jmp .sound
.bytes: stosb
        add al, 7
        loop .bytes
.sound: mov al, 0x89            ; channel 0 tone, low bits of 169
        out 0xc0, al
        mov al, 0x0a            ; high bits
        out 0xc0, al
        mov al, 0x90            ; channel 0 at full volume
        out 0xc0, al
        mov al, 0xbf            ; the others silent
        out 0xc0, al
        mov al, 0xdf
        out 0xc0, al
        mov al, 0xff
        out 0xc0, al
        mov byte [0x0503], 0x5a
.halt:  hlt
        jmp .halt

; bank register, R1, R6, R9, mode register, graphics, text cells / 8, 0
modes:  db 0x3f, 40, 25, 7, 0x08, 0, 125, 0
        db 0xff, 80, 50, 3, 0x0a, 1, 0, 0
        db 0xff, 160, 25, 3, 0x1a, 1, 0, 0
        db 0xbf, 40, 100, 1, 0x0a, 1, 0, 0
        db 0x3f, 80, 25, 7, 0x09, 0, 250, 0
        db 0x3f, 40, 100, 1, 0x0a, 1, 0, 0
        db 0x3f, 40, 100, 1, 0x1a, 1, 0, 0
        db 0x3f, 40, 25, 7, 0x08, 0, 125, 0

        times 0x8000 - ($ - $$) db 0xff
selector: db MODE
        times 0xfff0 - ($ - $$) db 0xff
        jmp 0xf000:start        ; the reset vector, FFFF:0000
        times 0x10000 - ($ - $$) db 0xff
