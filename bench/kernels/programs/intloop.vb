; Integer arithmetic in a counted loop: shifts, bit operations and a remainder by a constant, wrapping at
; 32 bits.
DebugLog "start"
s = 0
For i = 1 To 150000000
    s = s + ((i Xor (i Shr 3)) And 1023) - (i Mod 7)
Next
DebugLog "result " + s
