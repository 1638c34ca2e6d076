; Functions: defaults, recursion, results of every type, calls before the definition, and a function
; that takes the name of a command.
RuntimeStats
Global total = 100, weight# = 1.5
DebugLog "fib " + fib(20)
DebugLog "clamp " + clamp(5) + " " + clamp(-1) + " " + clamp(0.5) + " " + clamp(5, 0, 10)
DebugLog "greet " + greet() + " " + greet("you")
DebugLog "upper " + Upper("x")
DebugLog "none " + nothing() + nothingText() + "|" + nothingFloat()
DebugLog "local " + shadow() + " global " + total
bump : bump() : bump 5
DebugLog "total " + total
DebugLog "left to right " + (total + raised()) + " " + (weight - heavier()) + " " + total + " " + weight
DebugLog "round " + half(5)
DebugLog "chain " + Len(greet$("abc"))
If total > 0
    Global label$ = "declared in a block", slots[2]
EndIf
slots[2] = HALF
DebugLog "block declarations " + label + " " + scaled(3) + " " + slots[2]
label = ""
RuntimeStats

Function fib(n)
    If n < 2 Then Return n
    Return fib(n - 1) + fib(n - 2)
End Function

Function clamp#(v#, lo# = 0, hi# = 1)
    If v < lo Then Return lo
    If v > hi Then Return hi
    Return v
End Function

Function greet$(who$ = "world")
    Local text$ = "hello "
    Return text + who
End Function

Function Upper$(s$)
    Return "program's own " + s
End Function

Function nothing()
End Function

Function nothingText$()
End Function

Function nothingFloat#()
End Function

Function shadow()
    Local total = 1
    total = total + 1
    Return total
End Function

Function bump(by = 1)
    total = total + by
End Function

Function half(n)
    Return n / 2.0
End Function

Function scaled(n)
    Const FACTOR = 10, HALF = FACTOR / 2
    Return n * FACTOR
End Function

Function raised()
    total = total + 10
    Return 1
End Function

Function heavier#()
    weight = weight + 1
    Return 2
End Function
