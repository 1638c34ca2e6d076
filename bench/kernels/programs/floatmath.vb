; Single-precision arithmetic in a loop: an oscillator stepped with a square root of its energy, whose
; level is smoothed.
DebugLog "start"
x# = 1 : v# = 0 : dt# = 0.001 : level# = 0
For i = 1 To 30000000
    v = v - x * 4.0 * dt
    x = x + v * dt
    level = level * 0.999 + Sqr(x * x + v * v * 0.25)
Next
DebugLog "result " + Int(level * 1000)
