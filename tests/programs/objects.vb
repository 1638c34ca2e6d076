; Object types: New, fields, Delete inside For Each, Insert, First, Last, After, Before, handles, Str.
RuntimeStats
Type Point
    Field x, y#, label$, link.Point
End Type
Type Other
    Field value
End Type
For i = 1 To 5
    p.Point = New Point
    p\x = i : p\y = i / 2.0 : p\label = "p" + i
Next
DebugLog "count " + countPoints()
DebugLog "first " + (First Point)\x + " last " + (Last Point)\x
DebugLog "after " + (After First Point)\x + " before " + (Before Last Point)\x
p = First Point
p\link = Last Point
DebugLog "str " + Str(p)
p\link = p
DebugLog "self " + Str(p)
p\link = Null
For q.Point = Each Point
    If q\x Mod 2 = 0 Then Delete q
Next
DebugLog "odd left " + listPoints()
Insert Last Point Before First Point
DebugLog "moved " + listPoints()
Insert First Point After Last Point
DebugLog "moved back " + listPoints()
h = Handle(p)
DebugLog "handle " + (h > 0) + " same " + (Handle(p) = h) + " back " + (Object.Point(h) = p)
DebugLog "wrong type " + (Object.Other(h) = Null)
DebugLog "through the handle " + Object.Point(h)\x + " " + After(First Point)\x
Delete p
DebugLog "deleted " + (p = Null) + " " + Str(p) + " " + (Object.Point(h) = Null) + " " + Handle(p)
o.Other = New Other
DebugLog "null checks " + (o <> Null) + " " + (Null = o) + (Not o)
r.Point = makePoint(42)
DebugLog "made " + r\x + " " + describe(r)
DebugLog "gone " + (gone() = Null)
Delete Each Point
Delete Each Other
DebugLog "empty " + countPoints() + " " + (First Point = Null)
p = Null : q = Null : r = Null : o = Null
RuntimeStats

Function countPoints()
    n = 0
    For p.Point = Each Point : n = n + 1 : Next
    Return n
End Function

Function listPoints$()
    For p.Point = Each Point : s$ = s + p\x : Next
    Return s
End Function

Function makePoint.Point(x)
    p.Point = New Point
    p\x = x
    Return p
End Function

Function describe$(p.Point)
    p\label = "seen"
    Return p\label + " " + p\x
End Function

Function gone.Point()
    p.Point = New Point
    Delete p
    Return p
End Function
