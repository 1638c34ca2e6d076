; Integer and float arithmetic, conversions and the rounding rules.
RuntimeStats
DebugLog "ints: " + (7 + 3 * 2) + " " + ((7 + 3) * 2) + " " + (2 - 3 - 4) + " " + (-7 / 2) + " " + (7 / -2)
DebugLog "mod: " + (7 Mod 3) + " " + (-7 Mod 3) + " " + (7 Mod -3)
a = 17 : b = 5
DebugLog "vars: " + (a / b) + " " + (a Mod b) + " " + (a * b) + " " + (a - b * 2)
DebugLog "bits: " + ($F0 And %1010) + " " + ($F0 Or 1) + " " + (6 Xor 3) + " " + (~0) + " " + (1 Shl 4) + " " + (-16 Sar 2) + " " + (-16 Shr 28)
DebugLog "wrap: " + (2147483647 + 1) + " " + (-2147483648 / -1) + " " + $FFFFFFFF
DebugLog "round: " + Int(2.5) + " " + Int(3.5) + " " + Int(-2.5) + " " + Int(2.6) + " " + Int(-0.4)
i = 2.5 : j = 3.5 : k# = 7.5
DebugLog "stored: " + i + " " + j + " " + Int(k)
DebugLog "floats: " + (1.0 / 4) + " " + (10 / 4.0) + " " + (2 * 0.5) + " " + 1.5e3 + " " + .25 + " " + Pi
DebugLog "power: " + (2 ^ 10) + " " + (2 ^ 3 ^ 2) + " " + (-2 ^ 2) + " " + (9 ^ 0.5)
DebugLog "fmod: " + (7.5 Mod 2) + " " + (-7.5 Mod 2)
DebugLog "abs sgn: " + Abs(-5) + " " + Abs(-2.5) + " " + Sgn(-3) + " " + Sgn(0) + " " + Sgn(0.5)
x# = 1
For n = 1 To 10 : x = x * 1.5 : Next
DebugLog "loop float: " + x
DebugLog "conv: " + Float(7) / 2 + " " + Int("42abc") + " " + Float("2.5") * 2 + " " + Int(True) + " " + False
DebugLog "compare: " + (1 < 2) + (2 < 1) + (2 <= 2) + (3 >= 4) + (1 = 1) + (1 <> 1) + (1.5 > 1)
DebugLog "not: " + (Not 0) + " " + (Not 5) + " " + (Not 1 = 2)
zero# = 0
DebugLog "inf: " + (1 / zero) + " " + (-1 / zero)
huge# = 123456789
DebugLog "big: " + huge + " " + 0.0001 + " " + 1234567.0
RuntimeStats
