; The PC-Engine test HuCard. It maps the I/O page at logical 0000 (MPR0 =
; FF), work RAM at 2000 (MPR1 = F8, the zero page) and backup RAM at 4000
; (MPR2 = F7); sets up the VCE's colours and the VDC (256 x 239 picture, a
; 32 x 32 map, raster interrupt at line 100, vertical-blank interrupt, an
; interrupt after each sprite-table copy); loads tiles, map, a sprite cell and
; the sprite table through the data ports (ST0-ST2 and the mapped ports).
; Every frame it scrolls the background one pixel to the left above the
; raster split (below it the scroll is 0), reads the pad, moves sprite 0 right
; while RIGHT is held and asks for a sprite-table copy. At boot it counts the
; runs in backup RAM. Its variables (zero page, physical 1F0000) are below.
        .setcpu "huc6280"

; (ca65 takes the ports below 100h for zero-page addresses: they are
; written a:NAME, absolute.)
VDC_STATUS = $0000
VDC_LOW    = $0002
VDC_HIGH   = $0003
VCE_INDEX  = $0402
VCE_INDEXH = $0403
VCE_LOW    = $0404
VCE_HIGH   = $0405
PAD        = $1000
BRAM       = $4000

frames     = $00    ; vertical-blank interrupts taken
rasters    = $01    ; raster interrupts taken
pad        = $02    ; directions << 4 | buttons, a pressed one 0
status     = $03    ; the status read at the last raster interrupt
status2    = $04    ; the status read right after it (its bit 2 cleared)
copies     = $05    ; sprite-table copies reported
scroll     = $06    ; background x scroll above the split
sprite_x   = $07    ; sprite 0's left pixel
boots      = $08    ; the run count kept in backup RAM
vram1      = $09    ; the word at 1000h read twice through register 2
vram2      = $0b
vbl_flag   = $0d
ptr        = $0e
raw        = $10    ; the status of the interrupt being served

        .segment "CODE"
reset:  sei
        csh
        lda #$ff
        tam #$01
        lda #$f8
        tam #$02
        lda #$f7
        tam #$04
        ldx #$ff
        txs
        ldx #$00
clear:  stz $00,x
        inx
        bne clear
        lda #100
        sta sprite_x

        ; the run count in backup RAM
        inc BRAM
        lda BRAM
        sta boots

        ; VDC registers from the table: number, low, high
        ldx #$00
regs:   lda vdc_regs,x
        cmp #$ff
        beq regs_done
        sta a:VDC_STATUS
        lda vdc_regs+1,x
        sta a:VDC_LOW
        lda vdc_regs+2,x
        sta a:VDC_HIGH
        inx
        inx
        inx
        bra regs
regs_done:

        ; colours: entry, low, high
        ldx #$00
colours:
        lda vce_colours,x
        cmp #$ff
        beq colours_done
        sta VCE_INDEX
        lda vce_colours+1,x
        sta VCE_INDEXH
        lda vce_colours+2,x
        sta VCE_LOW
        lda vce_colours+3,x
        sta VCE_HIGH
        txa
        clc
        adc #4
        tax
        bra colours
colours_done:

        ; the map: 32 x 32 entries of tile 100h, row 4 tile 101h in palette
        ; 1, and one entry of tile FFFh (past the video RAM's words)
        st0 #$00
        st1 #$00
        st2 #$00
        st0 #$02
        ldy #$00        ; row
map_row:
        ldx #$00        ; column
map_col:
        cpy #4
        bne plain
        st1 #$01
        st2 #$11
        bra next_col
plain:  cpy #10
        bne normal
        cpx #0
        bne normal
        st1 #$ff
        st2 #$0f
        bra next_col
normal: st1 #$00
        st2 #$01
next_col:
        inx
        cpx #32
        bne map_col
        iny
        cpy #32
        bne map_row

        ; tiles 100h and 101h at word 1000h
        st0 #$00
        st1 #$00
        st2 #$10
        st0 #$02
        lda #<tiles
        sta ptr
        lda #>tiles
        sta ptr+1
        ldx #32
        jsr vram_copy

        ; the sprite cell 80h at word 2000h
        st0 #$00
        st1 #$00
        st2 #$20
        st0 #$02
        lda #<cell
        sta ptr
        lda #>cell
        sta ptr+1
        ldx #64
        jsr vram_copy

        ; the sprite table at word 7F00h: the listed sprites, the rest 0
        st0 #$00
        st1 #$00
        st2 #$7f
        st0 #$02
        ldy #$00
satb_loop:
        lda sprites,y
        sta a:VDC_LOW
        iny
        lda sprites,y
        sta a:VDC_HIGH
        iny
        cpy #(sprites_end - sprites)
        bne satb_loop
        ldx #(256 - (sprites_end - sprites) / 2)
satb_zero:
        st1 #$00
        st2 #$00
        dex
        bne satb_zero

        ; the word at 1000h read twice through register 2
        st0 #$01
        st1 #$00
        st2 #$10
        st0 #$02
        lda a:VDC_LOW
        sta vram1
        lda a:VDC_HIGH
        sta vram1+1
        lda a:VDC_LOW
        sta vram2
        lda a:VDC_HIGH
        sta vram2+1

        ; a sprite-table copy at the next vertical blank
        st0 #19
        st1 #$00
        st2 #$7f
        cli

main:   lda vbl_flag
        beq main
        stz vbl_flag
        inc scroll
        lda pad
        and #$20
        bne moved
        inc sprite_x
moved:  sei
        st0 #$00        ; sprite 0's x word
        st1 #$01
        st2 #$7f
        st0 #$02
        lda sprite_x
        clc
        adc #32
        sta a:VDC_LOW
        cla
        adc #0
        sta a:VDC_HIGH
        st0 #19
        st1 #$00
        st2 #$7f
        cli
        bra main

irq1:   pha
        lda a:VDC_STATUS
        sta raw  ; the whole status, for the checks below
        and #$04
        beq no_raster
        lda raw
        sta status
        lda a:VDC_STATUS
        sta status2
        inc rasters
        st0 #7          ; below the split: no scroll
        st1 #$00
        st2 #$00
no_raster:
        lda raw
        and #$08
        beq no_copy
        inc copies
no_copy:
        lda raw
        and #$20
        beq done
        inc frames
        st0 #7
        lda scroll
        sta a:VDC_LOW
        st2 #$00
        jsr read_pad
        lda #1
        sta vbl_flag
done:   pla
        rti

; The directions (select 1) in the high nibble, the buttons (select 0) low.
read_pad:
        lda #$01
        sta PAD
        lda PAD
        asl a
        asl a
        asl a
        asl a
        sta pad
        lda #$00
        sta PAD
        lda PAD
        and #$0f
        ora pad
        sta pad
        rts

; Copies X words (at most 128) from (ptr) to the VDC's data port.
vram_copy:
        ldy #$00
copy_word:
        lda (ptr),y
        sta a:VDC_LOW
        iny
        lda (ptr),y
        sta a:VDC_HIGH
        iny
        dex
        bne copy_word
        rts

other:  rti

        .segment "RODATA"
vdc_regs:
        .byte 5,  $cc, $00      ; background, sprites, raster and vblank interrupts; step 1
        .byte 6,  164, $00      ; raster compare: line 100
        .byte 7,  $00, $00
        .byte 8,  $00, $00
        .byte 9,  $00, $00      ; 32 x 32 map
        .byte 11, $1f, $00      ; 256 pixels
        .byte 13, $ef, $00      ; 239 lines
        .byte 15, $01, $00      ; interrupt after a sprite-table copy
        .byte $ff

; entry (low, high), colour (low, high): bits 0-2 blue, 3-5 red, 6-8 green
vce_colours:
        .byte $00, 0, $03, $00  ; backdrop: dark blue
        .byte $01, 0, $38, $00  ; red
        .byte $02, 0, $c0, $01  ; green
        .byte $03, 0, $ff, $01  ; white
        .byte $13, 0, $f8, $01  ; palette 1 colour 3: yellow
        .byte $01, 1, $ff, $01  ; sprite colour 1: white
        .byte $02, 1, $3f, $00  ; sprite colour 2: magenta
        .byte $03, 1, $07, $00  ; sprite colour 3: blue
        .byte $ff

; Tile 100h: columns 0-3 colour 1, 4-7 colour 2; tile 101h: colour 3.
tiles:  .repeat 8
        .word $0ff0
        .endrepeat
        .repeat 8
        .word $0000
        .endrepeat
        .repeat 8
        .word $ffff
        .endrepeat
        .repeat 8
        .word $0000
        .endrepeat

; Sprite cell: a colour-1 square, colour 3 in its middle and in its left
; column (so a flip shows).
cell:   .repeat 16
        .word $ffff
        .endrepeat
        .repeat 4
        .word $8000
        .endrepeat
        .repeat 8
        .word $8ff0
        .endrepeat
        .repeat 4
        .word $8000
        .endrepeat
        .repeat 32
        .word $0000
        .endrepeat

; y, x, pattern, attributes
sprites:
        .word 64 + 50, 32 + 100, $0100, $0000   ; 0: 16 x 16
        .word 64 + 50, 32 + 140, $0100, $8800   ; 1: flipped both ways
        .word 64 + 150, 32 + 200, $07fe, $3100  ; 2: 32 x 64 from cell 3FFh, past the video RAM
        .word 64 + 150, 32 + 40, $07fe, $b900   ; 3: the same, flipped
sprites_end:

        .segment "VECTORS"
        .word other, irq1, other, other, reset
