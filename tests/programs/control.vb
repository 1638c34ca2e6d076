; Every loop and branch form.
RuntimeStats
x = 3
If x = 3 Then DebugLog "one-line then"
If x = 4 Then DebugLog "wrong" Else DebugLog "one-line else"
If x > 1 Then DebugLog "a" : DebugLog "b" Else DebugLog "c"
If x > 1 DebugLog "without Then"
If x = 1
    DebugLog "wrong"
ElseIf x = 2
    DebugLog "wrong"
Else If x = 3 Then
    DebugLog "else if"
Else
    DebugLog "wrong"
End If
If x = 3 Then
    If x > 5 Then DebugLog "wrong" Else DebugLog "nested"
EndIf
For i = 1 To 3 : DebugLog "for " + i : Next
DebugLog "after for " + i
For i = 10 To 1 Step -4 : DebugLog "down " + i : Next i
For i = 5 To 1 : DebugLog "never" : Next
DebugLog "not run " + i
For f# = 0 To 1 Step 0.25 : DebugLog "float " + f : Next
limit = 3
For i = 1 To limit : limit = 1 : Next
DebugLog "limit once " + i
For i = 2147483600 To 2147483647 Step 20 : n = n + 1 : Next
DebugLog "to the end of the int range " + n + " " + i
n = 0
n = 0
While n < 3 : n = n + 1 : Wend
DebugLog "while " + n
Repeat : n = n - 1 : Until n = 0
DebugLog "repeat " + n
Repeat
    n = n + 1
    If n = 4 Then Exit
Forever
DebugLog "forever " + n
For i = 1 To 10
    For j = 1 To 10
        If j = 2 Then Exit
    Next
    If i = 3 Then Exit
Next
DebugLog "exit " + i + " " + j
For i = 1 To 4
    Select i
    Case 1 : DebugLog "case one"
    Case 2, 3
        DebugLog "case two or three"
    Default
        DebugLog "default " + i
    End Select
Next
Select "b"
Case "a" : DebugLog "wrong"
Case "b" : DebugLog "string case"
End Select
Select 2.5
Case 2 : DebugLog "wrong"
Case 2.5 : DebugLog "float case"
End Select
Select 9
Case 1 : DebugLog "wrong"
End Select
Goto skip
DebugLog "wrong"
.skip
Gosub routine
Gosub .routine
DebugLog "count " + calls
RuntimeStats
End
DebugLog "wrong"
.routine
calls = calls + 1
DebugLog "gosub " + calls
Return
