; Strings: rounds of building a text from pieces and formatted numbers, then measuring it.
DebugLog "start"
total = 0
For round = 1 To 3000
    s$ = ""
    For i = 1 To 1000
        s = s + "item" + i + ":" + (i * 3) + ";"
    Next
    total = total + Len(s)
Next
s = ""
DebugLog "result " + total
