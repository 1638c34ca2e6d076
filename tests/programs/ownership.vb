; Strings and objects held by locals, parameters and temporaries are let go of on every way out.
RuntimeStats
Type Node
    Field name$, next.Node
End Type
For i = 1 To 4 : n.Node = New Node : n\name = "n" + i : Next
n = Null
For i = 1 To 3
    DebugLog early$(i) + " " + findName$("n" + i) + " " + pick$(i)
Next
Upper "discarded" : Len("twice" + "x")
For i = 1 To 3
    Select "k" + i
    Case "k1" : Goto skipped
    Case "k2" : Exit
    End Select
    .skipped
Next
DebugLog "after select " + i
chain(First Node)
DebugLog "chained " + Str(First Node)
For m.Node = Each Node : m\next = Null : Next
m = Null
Delete Each Node
RuntimeStats

; Returns from inside a loop, with string locals alive.
Function early$(limit)
    Local text$ = "start"
    For k = 1 To 10
        text = text + k
        If k = limit Then Return text
    Next
    Return "never"
End Function

; Leaves a For Each early holding an object, and takes a string parameter.
Function findName$(wanted$)
    For node.Node = Each Node
        If node\name = wanted Then Exit
    Next
    Return node\name + "?"
End Function

Function pick$(i)
    Select i
    Case 1 : Return "one"
    Case 2
        s$ = "two"
        Return s
    End Select
End Function

Function chain(node.Node)
    While node <> Null
        following.Node = After node
        node\next = following
        node = following
    Wend
End Function
