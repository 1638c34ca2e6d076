; Dim, re-Dim, arrays of every element type, vectors in locals, globals and fields.
RuntimeStats
Dim squares(10)
For i = 0 To 10 : squares(i) = i * i : Next
DebugLog "squares " + squares(0) + " " + squares(7) + " " + squares(10)
Dim grid#(4, 2)
For x = 0 To 4 : For y = 0 To 2 : grid(x, y) = x + y / 10.0 : Next : Next
DebugLog "grid " + grid(3, 2) + " " + grid(4, 0) + " " + grid(0, 1)
Dim cube(2, 3, 4)
cube(2, 3, 4) = 99 : cube(1, 2, 3) = 7
DebugLog "cube " + cube(2, 3, 4) + " " + cube(1, 2, 3) + " " + cube(0, 0, 0)
Dim words$(3)
words(0) = "zero" : words(3) = "three"
DebugLog "words " + words(0) + "," + words(1) + "," + words(3)
Dim words$(1)
DebugLog "redim " + words(0) + "|" + words(1) + "|"
n = 5
Dim squares(n * 2)
DebugLog "resized " + squares(10) + " " + squares(3)
Type Item
    Field id, tags$[2]
End Type
Dim items.Item(2)
For i = 0 To 2 : items(i) = New Item : items(i)\id = i * 10 : items(i)\tags[i] = "tag" + i : Next
DebugLog "items " + items(2)\id + " " + items(1)\tags[1] + " " + items(2)\tags[2]
Global totals[3]
totals[0] = 4 : totals[3] = 6
DebugLog "global vector " + (totals[0] + totals[3])
DebugLog "local vector " + vectorSum(4)
Dim items.Item(0)
Delete Each Item
Dim words$(0)
RuntimeStats

Function vectorSum(n)
    Local v[4], names$[2]
    For i = 0 To n : v[i] = i : Next
    names[1] = "released at return"
    sum = 0
    For i = 0 To 4 : sum = sum + v[i] : Next
    Return sum
End Function
