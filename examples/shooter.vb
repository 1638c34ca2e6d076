; Star Hopper: a small arcade shooter. Waves of aliens sway down the screen; the ship at the bottom
; moves with the cursor keys and fires with Space. Escape quits.
;
; Shows: double buffering with a frame timer, images drawn by the program, user types kept in lists,
; pixel-exact collisions, and a score kept between runs in a file.
;
; "vorn run shooter.vb demo" lets the computer play 600 frames as fast as it can and writes a summary
; to the debug log (run with --debug to see it); the tests use it.

Const WIDTH = 640, HEIGHT = 480
Const KEY_ESCAPE = 1, KEY_SPACE = 57, KEY_LEFT = 203, KEY_RIGHT = 205
Const DEMO_FRAMES = 600

Type Alien
    Field x#, y#, phase#
End Type

Type Shot
    Field x#, y#
End Type

Type Spark
    Field x#, y#, dx#, dy#, life
End Type

Global demo = (CommandLine() = "demo")
Global shipImage, alienImage, shotImage
Global shipX# = WIDTH / 2
Global score, lives = 3, wave, shotsFired, aliensHit
Global reload

AppTitle "Star Hopper"
Graphics WIDTH, HEIGHT, 32, 2
SetBuffer BackBuffer()
MakeImages()
If Not demo Then SeedRnd MilliSecs()
best = LoadBest()

RuntimeStats
timer = CreateTimer(60)
frame = 0
While lives > 0 And Not KeyHit(KEY_ESCAPE)
    ; A game keeps its speed by updating once per timer tick; the demo runs one update per frame.
    If demo Then steps = 1 Else steps = WaitTimer(timer)
    For i = 1 To steps
        Update()
    Next
    Draw(best)
    Flip 0
    frame = frame + 1
    If demo And frame = DEMO_FRAMES Then Exit
Wend

If score > best And Not demo Then SaveBest(score)
If demo
    DebugLog "shooter demo: frames " + frame + ", waves " + wave + ", shots " + shotsFired + ", hits " + aliensHit + ", score " + score + ", lives " + lives
Else
    Draw(best)
    Color 255, 255, 0
    Text WIDTH / 2, HEIGHT / 2, "GAME OVER", True, True
    Flip
    Delay 1500
EndIf
Delete Each Alien
Delete Each Shot
Delete Each Spark
RuntimeStats
End

; The pictures are drawn by the program, so the game needs no files.
Function MakeImages()
    shipImage = CreateImage(32, 20)
    SetBuffer ImageBuffer(shipImage)
    Color 80, 200, 255
    Rect 0, 14, 32, 6
    Oval 8, 2, 16, 16
    Rect 14, 0, 4, 8
    alienImage = CreateImage(28, 20)
    SetBuffer ImageBuffer(alienImage)
    Color 120, 255, 80
    Oval 0, 4, 28, 12
    Color 255, 80, 80
    Oval 6, 0, 6, 6
    Oval 16, 0, 6, 6
    shotImage = CreateImage(3, 10)
    SetBuffer ImageBuffer(shotImage)
    Color 255, 255, 160
    Rect 0, 0, 3, 10
    SetBuffer BackBuffer()
    MidHandle shipImage
    MidHandle alienImage
    MidHandle shotImage
End Function

Function NewWave()
    wave = wave + 1
    For row = 0 To 2
        For column = 0 To 7
            a.Alien = New Alien
            a\x = 80 + column * 64
            a\y = -40 - row * 40
            a\phase = column * 30 + row * 90
        Next
    Next
End Function

Function Update()
    If First Alien = Null Then NewWave()
    MoveShip()
    For a.Alien = Each Alien
        a\phase = a\phase + 2
        a\x = a\x + Sin(a\phase) * 1.5
        a\y = a\y + 0.35 + wave * 0.05
        If a\y > HEIGHT - 40
            lives = lives - 1
            Burst(a\x, a\y, 20)
            Delete a
        ElseIf ImagesCollide(alienImage, a\x, a\y, 0, shipImage, shipX, HEIGHT - 24, 0)
            lives = lives - 1
            Burst(shipX, HEIGHT - 24, 40)
            Delete a
        EndIf
    Next
    For s.Shot = Each Shot
        s\y = s\y - 8
        If s\y < -10
            Delete s
        Else
            For a.Alien = Each Alien
                If ImagesCollide(shotImage, s\x, s\y, 0, alienImage, a\x, a\y, 0)
                    score = score + 10 * wave
                    aliensHit = aliensHit + 1
                    Burst(a\x, a\y, 12)
                    Delete a
                    Delete s
                    Exit
                EndIf
            Next
        EndIf
    Next
    For p.Spark = Each Spark
        p\x = p\x + p\dx : p\y = p\y + p\dy
        p\life = p\life - 1
        If p\life <= 0 Then Delete p
    Next
End Function

Function MoveShip()
    goLeft = KeyDown(KEY_LEFT)
    goRight = KeyDown(KEY_RIGHT)
    fire = KeyDown(KEY_SPACE)
    If demo
        ; The computer steers under the lowest alien and fires when it is close.
        target.Alien = Lowest()
        goLeft = 0 : goRight = 0 : fire = 0
        If target <> Null
            If target\x < shipX - 4 Then goLeft = 1
            If target\x > shipX + 4 Then goRight = 1
            fire = Abs(target\x - shipX) < 20
        EndIf
    EndIf
    If goLeft And shipX > 20 Then shipX = shipX - 4
    If goRight And shipX < WIDTH - 20 Then shipX = shipX + 4
    If reload > 0 Then reload = reload - 1
    If fire And reload = 0
        s.Shot = New Shot
        s\x = shipX : s\y = HEIGHT - 36
        shotsFired = shotsFired + 1
        reload = 12
    EndIf
End Function

Function Lowest.Alien()
    found.Alien = Null
    For a.Alien = Each Alien
        If found = Null
            found = a
        ElseIf a\y > found\y
            found = a
        EndIf
    Next
    Return found
End Function

Function Burst(x#, y#, count)
    For i = 1 To count
        p.Spark = New Spark
        p\x = x : p\y = y
        p\dx = Rnd(-3, 3) : p\dy = Rnd(-3, 3)
        p\life = Rand(10, 30)
    Next
End Function

Function Draw(best)
    Cls
    For a.Alien = Each Alien
        DrawImage alienImage, a\x, a\y
    Next
    For s.Shot = Each Shot
        DrawImage shotImage, s\x, s\y
    Next
    Color 255, 200, 60
    For p.Spark = Each Spark
        Plot p\x, p\y
    Next
    If lives > 0 Then DrawImage shipImage, shipX, HEIGHT - 24
    Color 255, 255, 255
    Text 10, 8, "Score " + score
    Text WIDTH / 2, 8, "Best " + best, True
    Text WIDTH - 10 - StringWidth("Lives " + lives), 8, "Lives " + lives
End Function

Function LoadBest()
    file = ReadFile(BestFile())
    If file = 0 Then Return 0
    best = ReadInt(file)
    CloseFile file
    Return best
End Function

Function SaveBest(best)
    file = WriteFile(BestFile())
    If file Then WriteInt file, best : CloseFile file
End Function

Function BestFile$()
    Return SystemProperty("tempdir") + "starhopper.best"
End Function
