GG: equ 1
include 'cart.asm'
