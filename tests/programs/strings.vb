; Building, comparing and converting strings; every temporary is released.
RuntimeStats
a$ = "Vorn"
b$ = a + " " + "Basic"
DebugLog b + "!" + 1 + 2.5 + (1 + 2)
DebugLog "len " + Len(b) + " left " + Left(b, 4) + " mid " + Mid(b, 6) + " upper " + Upper(a)
DebugLog "compare " + ("abc" < "abd") + ("b" > "abc") + ("" < "a") + ("x" = "x") + (a = "Vorn") + (a <> "vorn")
c$ = ""
If c Then DebugLog "empty is true" Else DebugLog "empty is false"
If a Then DebugLog "text is true"
If Not c Then DebugLog "not empty"
n = "12"
f# = "3.25"
s$ = 42
t$ = 1.5
DebugLog "convert " + (n + 1) + " " + (f * 2) + " " + s + t
quote$ = Chr(34) + "q" + Chr(34)
DebugLog quote + " " + Asc("A") + " " + Replace("a-b-c", "-", "+")
u$ = ""
For i = 1 To 5 : u = u + i : Next
DebugLog u + " " + Str(i) + " " + Str 7
DebugLog "join " + join$("x", 3)
Global g$ = "ab"
g = g + readG()
DebugLog "global join " + g
big$ = ""
For i = 1 To 20000 : big = big + "xy" : Next
big = big + big
DebugLog "built " + Len(big) + " " + Mid(big, 39999, 4)
a = "" : b = "" : c = "" : s = "" : t = "" : quote = "" : u = "" : g = "" : big = ""
RuntimeStats
Function join$(part$, times)
    Local out$
    For k = 1 To times : out = out + part : Next
    Return out + "."
End Function

Function readG$()
    Return g
End Function
