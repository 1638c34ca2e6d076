; expect exit 1
; An index past the end of a dimensioned array stops the program with the line and the call chain.
Dim table(5)
table(5) = 1
DebugLog "inside"
fill(6)
DebugLog "not reached"

Function fill(n)
    table(n) = 1
End Function
