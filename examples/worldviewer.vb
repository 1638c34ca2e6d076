; Orbifrost world viewer: flick through the 512 screens of the generated world with the cursor keys.
; Runs in the game's folder (build/game), where the pictures, the music and the map are.

Const TILEW = 64, TILEH = 48
Const PLAYX = 64, PLAYY = 24
Const MAPX = 472, MAPY = 330

AppTitle "Orbifrost world viewer"
Graphics 640, 480, 32, 2
SetBuffer BackBuffer()

Global tiles = LoadAnimImage("gfx\orbtiles.bmp", TILEW, TILEH, 0, 440)
If tiles = 0 Then RuntimeError "Cannot load gfx\orbtiles.bmp: run the viewer in the game's folder"

Dim map(4096, 5)
loadmap("data\orbdata.dat")
Dim visited(512)

music = PlayMusic("music\music1.xm")
screen = 9
timer = CreateTimer(60)
While Not KeyHit(1)
    WaitTimer timer
    screen = flick(screen)
    visited(screen) = 1
    ClsColor 8, 10, 24
    Cls
    drawscreen(screen)
    drawminimap(screen)
    Color 200, 220, 255
    Text PLAYX, 330, "Screen " + screen + " of 512"
    Text PLAYX, 350, "Cursor keys: move to the next screen"
    Text PLAYX, 370, "Escape: quit"
    Flip
Wend
End

Function loadmap(name$)
    file = ReadFile(name)
    If file = 0 Then RuntimeError "Cannot open " + name
    For y = 0 To 5
        For x = 0 To 4096
            map(x, y) = ReadInt(file)
        Next
    Next
    CloseFile file
End Function

; The screen the cursor keys lead to; the outer edges of the world are closed.
Function flick(s)
    If KeyHit(203) Then If (s - 1) Mod 16 <> 0 Then Return s - 1
    If KeyHit(205) Then If s Mod 16 <> 0 Then Return s + 1
    If KeyHit(200) Then If s > 16 Then Return s - 16
    If KeyHit(208) Then If s <= 496 Then Return s + 16
    Return s
End Function

Function drawscreen(s)
    Color 20, 26, 48
    Rect PLAYX, PLAYY, 8 * TILEW, 6 * TILEH
    For y = 0 To 5
        For x = 0 To 7
            v = map(8 * (s - 1) + x, y)
            If v >= 1 And v <= 440 Then DrawImage tiles, PLAYX + x * TILEW, PLAYY + y * TILEH, v - 1
        Next
    Next
End Function

Function drawminimap(s)
    For row = 0 To 31
        For column = 0 To 15
            n = row * 16 + column + 1
            If n = s
                Color 255, 255, 255
            ElseIf visited(n)
                Color 90, 140, 220
            Else
                Color 30, 40, 64
            EndIf
            Rect MAPX + column * 6, MAPY + row * 4, 5, 3
        Next
    Next
End Function
