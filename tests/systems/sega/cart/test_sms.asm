GG: equ 0
include 'cart.asm'
