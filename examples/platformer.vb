; One screen of a platform game: run and jump up the ledges with the cursor keys and Space, pick up
; every coin and leave through the door. A beetle patrols the floor; touching it sends you back to the
; start.
; Escape quits.
;
; Shows: a tile map read from Data statements, tiles drawn with DrawBlock, gravity and jumping with
; collisions against the map, and a frame timer keeping the speed.
;
; "vorn run platformer.vb demo" plays a recorded run (also in Data statements) as fast as it can and writes
; the outcome to the debug log (run with --debug to see it); the tests use it.

Const TILE = 32, COLUMNS = 20, ROWS = 15
Const KEY_ESCAPE = 1, KEY_SPACE = 57, KEY_LEFT = 203, KEY_RIGHT = 205
Const GRAVITY# = 0.5, JUMP# = -10.5, RUN# = 3, FALL_LIMIT# = 10
Const PLAYER_W = 20, PLAYER_H = 28

; The map: # wall, = ledge, o coin, D door, P the player's start, . air.
.level
Data "####################"
Data "#..................#"
Data "#..................#"
Data "#..................#"
Data "#.............o.D..#"
Data "#............=====.#"
Data "#..................#"
Data "#.........o........#"
Data "#.......=====......#"
Data "#..................#"
Data "#....o.............#"
Data "#..=====...........#"
Data "#..................#"
Data "#P.................#"
Data "####################"

; The recorded run: how many frames to hold which keys (1 left, 2 right, 4 jump); 0 frames ends it.
.recording
Data 132, 2                       ; run into the beetle: back to the start
Data 5, 0, 25, 6, 20, 2           ; jump onto the low ledge, take its coin
Data 9, 2, 26, 6, 20, 2           ; up to the middle ledge and its coin
Data 7, 2, 26, 6, 40, 2           ; up to the top ledge, its coin, and out through the door
Data 0, 0

Dim map$(COLUMNS - 1, ROWS - 1)
Global startX#, startY#, playerX#, playerY#, speedY#, onGround
Global coins, coinsLeft, caught, escaped
Global beetleX# = 10 * TILE, beetleDirection = 1
Global demo = (CommandLine() = "demo")
Global recordFrames, recordKeys

AppTitle "Coin Cave"
Graphics COLUMNS * TILE, ROWS * TILE, 32, 2
SetBuffer BackBuffer()
wall = MakeTile(90, 70, 60)
ledge = MakeTile(60, 120, 60)
LoadLevel()
playerX = startX : playerY = startY
Restore recording

timer = CreateTimer(60)
frames = 0
While escaped = 0 And Not KeyHit(KEY_ESCAPE)
    If demo Then steps = 1 Else steps = WaitTimer(timer)
    For i = 1 To steps
        keys = PlayerKeys()
        If keys < 0 Then Exit
        Advance(keys)
    Next
    If keys < 0 Then Exit
    DrawLevel(wall, ledge)
    Flip 0
    frames = frames + 1
Wend
If demo Then DebugLog "platformer demo: frames " + frames + ", coins " + coins + " of " + (coins + coinsLeft) + ", caught " + caught + ", escaped " + escaped
End

; Keys held this frame: from the keyboard, or from the recording in the demo; -1 when the recording ends.
Function PlayerKeys()
    If Not demo Then Return KeyDown(KEY_LEFT) + KeyDown(KEY_RIGHT) * 2 + KeyDown(KEY_SPACE) * 4
    While recordFrames = 0
        Read recordFrames, recordKeys
        If recordFrames = 0 Then Return -1
    Wend
    recordFrames = recordFrames - 1
    Return recordKeys
End Function

Function MakeTile(red, green, blue)
    picture = CreateImage(TILE, TILE)
    SetBuffer ImageBuffer(picture)
    ClsColor red, green, blue
    Cls
    Color red + 40, green + 40, blue + 40
    Rect 0, 0, TILE, TILE, False
    ClsColor 0, 0, 0
    SetBuffer BackBuffer()
    Return picture
End Function

Function LoadLevel()
    Restore level
    For row = 0 To ROWS - 1
        Read cells$
        For column = 0 To COLUMNS - 1
            cell$ = Mid(cells, column + 1, 1)
            If cell = "P"
                startX = column * TILE + (TILE - PLAYER_W) / 2
                startY = row * TILE + TILE - PLAYER_H
                cell = "."
            EndIf
            If cell = "o" Then coinsLeft = coinsLeft + 1
            map(column, row) = cell
        Next
    Next
End Function

; Whether the map is solid at a pixel: walls and ledges are, and so is everything outside the screen.
Function Solid(x#, y#)
    column = Floor(x / TILE)
    row = Floor(y / TILE)
    If column < 0 Or column >= COLUMNS Or row < 0 Or row >= ROWS Then Return True
    Return map(column, row) = "#" Or map(column, row) = "="
End Function

; Whether the player's box at (x, y) overlaps anything solid, tested at its corners and middles.
Function Blocked(x#, y#)
    far# = x + PLAYER_W - 1
    bottom# = y + PLAYER_H - 1
    middle# = y + PLAYER_H / 2
    Return Solid(x, y) Or Solid(far, y) Or Solid(x, bottom) Or Solid(far, bottom) Or Solid(x, middle) Or Solid(far, middle)
End Function

Function Advance(keys)
    ; Across: move, then step back out of any wall.
    If keys And 1 Then playerX = playerX - RUN
    If keys And 2 Then playerX = playerX + RUN
    While Blocked(playerX, playerY)
        If keys And 1 Then playerX = playerX + 1 Else playerX = playerX - 1
    Wend
    ; Up and down: jump from the ground, fall with gravity, land on what is below.
    If (keys And 4) <> 0 And onGround Then speedY = JUMP
    speedY = speedY + GRAVITY
    If speedY > FALL_LIMIT Then speedY = FALL_LIMIT
    playerY = playerY + speedY
    onGround = False
    While Blocked(playerX, playerY)
        If speedY > 0
            playerY = Floor(playerY) - 1
            onGround = True
        Else
            playerY = Floor(playerY) + 1
        EndIf
    Wend
    If onGround Or (speedY < 0 And Blocked(playerX, playerY - 1)) Then speedY = 0
    CollectCoins()
    MoveBeetle()
    If RectsOverlap(playerX, playerY, PLAYER_W, PLAYER_H, beetleX, (ROWS - 1) * TILE - 12, 24, 12)
        caught = caught + 1
        playerX = startX : playerY = startY : speedY = 0
    EndIf
    column = Floor((playerX + PLAYER_W / 2) / TILE)
    row = Floor((playerY + PLAYER_H / 2) / TILE)
    If map(column, row) = "D" And coinsLeft = 0 Then escaped = True
End Function

Function CollectCoins()
    For row = Floor(playerY / TILE) To Floor((playerY + PLAYER_H - 1) / TILE)
        For column = Floor(playerX / TILE) To Floor((playerX + PLAYER_W - 1) / TILE)
            If map(column, row) = "o"
                map(column, row) = "."
                coins = coins + 1
                coinsLeft = coinsLeft - 1
            EndIf
        Next
    Next
End Function

Function MoveBeetle()
    beetleX = beetleX + beetleDirection
    If beetleX < 9 * TILE Or beetleX > 17 * TILE Then beetleDirection = -beetleDirection
End Function

Function DrawLevel(wall, ledge)
    ClsColor 16, 18, 40
    Cls
    For row = 0 To ROWS - 1
        For column = 0 To COLUMNS - 1
            x = column * TILE : y = row * TILE
            Select map(column, row)
                Case "#" : DrawBlock wall, x, y
                Case "=" : DrawBlock ledge, x, y
                Case "o"
                    Color 255, 220, 0
                    Oval x + 10, y + 10, 12, 12
                Case "D"
                    If coinsLeft = 0 Then Color 255, 255, 255 Else Color 90, 60, 30
                    Rect x + 4, y - TILE + 4, TILE - 8, TILE * 2 - 4
            End Select
        Next
    Next
    Color 200, 60, 60
    Oval beetleX, (ROWS - 1) * TILE - 12, 24, 12
    Color 100, 200, 255
    Rect playerX, playerY, PLAYER_W, PLAYER_H
    Color 255, 255, 255
    Text 8, 4, "Coins " + coins + "   Left " + coinsLeft
End Function
