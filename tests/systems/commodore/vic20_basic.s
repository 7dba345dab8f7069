; The BASIC ROM's place (8 KB at 0xC000): the tests never enter it.
.segment "DATA"
        .res $2000, $ea
