; Functions, arrays, vectors, Select, Data and Gosub.
Dim grid(3, 3)
Local v[4]
Function fact(n)
    If n <= 1 Then Return 1
    Return n * fact(n - 1)
End Function
Function describe$(n%)
    Select n Mod 3
        Case 0 : Return "fizz"
        Case 1, 2 : Return Str(n)
        Default : Return ""
    End Select
End Function
Restore numbers
While Not done
    Read value
    If value < 0 Then done = True Else grid(value Mod 4, value / 4 Mod 4) = fact(value)
Wend
Gosub report
End
.report
For i = 0 To 3 : v[i] = grid(i, i) Shl 1 : Next
DebugLog describe(v[1]) + Chr(65) + Mid("abc", 2, 1) + Hex(255) + Float(7) / 2
Return
.numbers
Data 1, 2, 3, 5, 8, -1
