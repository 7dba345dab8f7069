; The first bytes of the test disk's sector 1 (track 0, side 0); the image
; writer fills the rest of the 256 bytes with a count.
        db "EXDOS SECTOR 1"
