; The stand-in 6530-003: nothing of the cassette routines, only NOPs.
        .segment "CODE"
        nop
