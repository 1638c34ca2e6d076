; Graphics, images, input and timing, as games use them.
Graphics 320, 240, 32, 2
SetBuffer BackBuffer()
Global score = 0
Const SPEED# = 1.5
Type Alien
    Field x#, y#, frame
End Type
ship = CreateImage(16, 16, 2)
For i = 1 To 5
    a.Alien = New Alien
    a\x = i * 40 : a\y = 20
Next
timer = CreateTimer(60)
Repeat
    Cls
    For a.Alien = Each Alien
        a\y = a\y + SPEED
        If a\y > 240 Then Delete a : score = score + 1 Else DrawImage ship, a\x, a\y, a\frame
    Next
    Text 10, 10, "Score: " + score, False, False
    Flip
    WaitTimer timer
Until KeyHit(1) Or score >= 5
FreeImage ship
End
