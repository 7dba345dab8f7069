; Z80 CTC and PIO interrupts in IM 2 through the daisy chain (4 MHz CPU).
; CTC channel 1 runs a timer of 256 x 125 cycles (8 ms) and interrupts at
; vector 12h; PIO port A, in output mode, interrupts at vector 20h each time
; the device side takes its byte. The PIO handler re-enables interrupts and
; waits for two CTC interrupts, which nest inside it; the log shows the order
; of entries and returns: P C c C c p.
ctc0:     equ 00h
ctc1:     equ 01h
pio_a_data: equ 10h
pio_a_ctl:  equ 11h

ctc_count:  equ 9000h
pio_count:  equ 9001h
bad_vector: equ 9002h
log_ptr:    equ 9004h
log:        equ 9100h
log_end:    equ 9500h

          org 0000h
          di
          ld sp, 8000h
          xor a
          ld (ctc_count), a
          ld (pio_count), a
          ld (bad_vector), a
          ld hl, log
          ld (log_ptr), hl
          ld a, vectors / 256
          ld i, a
          im 2
          ld a, 10h           ; CTC vector: channels at 10h, 12h, 14h, 16h
          out (ctc0), a
          ld a, 0a5h          ; channel 1: interrupt, timer, prescaler 256, constant follows
          out (ctc1), a
          ld a, 125
          out (ctc1), a
          ld a, 0fh           ; PIO port A: output mode
          out (pio_a_ctl), a
          ld a, 20h           ; vector
          out (pio_a_ctl), a
          ld a, 55h           ; a byte waits for the device: ready, no request
          out (pio_a_data), a
          ld a, 87h           ; interrupts on
          out (pio_a_ctl), a
          ei
idle:     jr idle

; Appends A to the log while there is room.
put_log:  push hl
          ld hl, (log_ptr)
          push af
          ld a, h
          cp log_end / 256
          jr z, full
          pop af
          ld (hl), a
          inc hl
          ld (log_ptr), hl
          pop hl
          ret
full:     pop af
          pop hl
          ret

ctc_isr:  push af
          ld a, 'C'
          call put_log
          ld a, (ctc_count)
          inc a
          ld (ctc_count), a
          ld a, 'c'
          call put_log
          pop af
          ei
          reti

pio_isr:  push af
          push bc
          ld a, 'P'
          call put_log
          ld a, (pio_count)
          inc a
          ld (pio_count), a
          out (pio_a_data), a  ; the next byte: the request goes
          ei
          ld a, (ctc_count)
          add a, 2
          ld b, a
pio_wait: ld a, (ctc_count)
          cp b
          jr nz, pio_wait
          ld a, 'p'
          call put_log
          pop bc
          pop af
          ei
          reti

wrong:    push af
          ld a, 1
          ld (bad_vector), a
          pop af
          ei
          reti

          defs 0100h - $, 0ffh
vectors:  dw wrong, wrong, wrong, wrong, wrong, wrong, wrong, wrong  ; 00h-0Eh
          dw wrong, ctc_isr, wrong, wrong, wrong, wrong, wrong, wrong  ; 10h-1Eh
          dw pio_isr, wrong, wrong, wrong, wrong, wrong, wrong, wrong  ; 20h-2Eh
