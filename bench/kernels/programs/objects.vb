; Objects: rounds of creating particles, moving them all, deleting a third of them while walking the list,
; summing the rest and deleting everything.
Type Particle
    Field id, x, y, vx, vy
End Type

DebugLog "start"
total = 0
For round = 1 To 1200
    For k = 1 To 2000
        p.Particle = New Particle
        p\id = k : p\x = k : p\y = k * 3 : p\vx = k And 7 : p\vy = 3 - (k And 3)
    Next
    For stepping = 1 To 10
        For p.Particle = Each Particle
            p\x = p\x + p\vx : p\y = p\y + p\vy
        Next
    Next
    For p.Particle = Each Particle
        If p\id Mod 3 = 0 Then Delete p
    Next
    For p.Particle = Each Particle
        total = total + (p\x Xor p\y)
    Next
    Delete Each Particle
Next
DebugLog "result " + total
