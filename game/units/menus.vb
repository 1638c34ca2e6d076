; Everything written on screen: the bitmap-font text routine, the title menu with the flight report, the
; status panel above the play area, the game-over report and the high-score table.

Global score, lives, scores$, live$, panelpause, panelwait, paneldim, titleoption

Function startmenus()
    score = 0
    lives = 4
    scores = ""
    live = ""
    panelpause = 0
    panelwait = 5
    paneldim = 4
    titleoption = 2
    Dim hs$(3, 8), hsc(8)
    highscore 1, "RTQ", "103825", "35", 1
    highscore 2, "PLK", "096470", "31", 3
    highscore 3, "WQA", "086475", "25", 3
    highscore 4, "ZEF", "073210", "19", 3
    highscore 5, "YOB", "053115", "17", 3
    highscore 6, "UIM", "031240", "13", 2
    highscore 7, "XAR", "011185", "6", 2
    highscore 8, "QOZ", "005640", "3", 2
End Function

Function highscore(n, initials$, points$, adventure$, style)
    hs(1, n) = initials
    hs(2, n) = points
    hs(3, n) = adventure
    hsc(n) = style
End Function

; Writes text with its first character in text cell (x, y), in font style 1, 2 or 3.
Function gtext(x, y, style, text$)
    For i = 1 To Len(text)
        Local c = Asc(Mid(text, i, 1))
        If c >= 97 And c <= 122
            c = c - 97
        ElseIf c >= 65 And c <= 90
            c = c - 65
        ElseIf c >= 48 And c <= 53
            c = c - 22
        ElseIf c = 54
            c = -1
        ElseIf c >= 55 And c <= 57
            c = c - 22
        ElseIf c = 46
            c = 36
        ElseIf c = 47
            c = 37
        ElseIf c = 64
            c = 38
        ElseIf c = 95
            c = 39
        ElseIf c = 58
            c = 40
        ElseIf c = 37
            c = 41
        EndIf
        If c > -2 And c < 42 And c <> 32
            If c = -1 Then c = 32
            If style = 1 Then DrawImage orbfont, 60 + 16 * x, 120 + 16 * y, c
            If style = 2 Then DrawImage orbfont2, 60 + 16 * x, 120 + 16 * y, c
            If style = 3 Then DrawImage orbfont3, 60 + 16 * x, 120 + 16 * y, c
        EndIf
        x = x + 1
    Next
End Function

; A number in a row of cells 16 pixels apart from x, padded on the left with the glyph of 0.
Function drawdigits(font, text$, x, y, cells)
    Local pad = cells - Len(text)
    For k = 1 To pad
        DrawImage font, x, y, 26
        x = x + 16
    Next
    If pad < 0 Then x = x + 16 * pad
    For k = 1 To Len(text)
        Local c = Asc(Mid(text, k, 1))
        If c <> 32 Then DrawImage font, x, y, c - 22
        x = x + 16
    Next
End Function

Function titlescreen()
    If ChannelPlaying(titlemusic) = 0 Then titlemusic = PlayMusic(MUSIC)
    Local blink = 0
    Local blinkcounter = 0
    Local attract = 0
    Local shot = 0
    Repeat
        WaitTimer frametimer
        Cls
        DrawImage titleframe, 60, 48
        gtext 8, -1, 1, "O/R/B/I/F/R/O/S/T"
        menuoption 1, "1. JOYSTICK", blink
        menuoption 2, "2. CURSOR KEYS", blink
        menuoption 3, "3. KEYBOARD ... OPAQM", blink
        menuoption 4, "4. UDK KEYBOARD ... OPAQM", blink
        gtext 4, 10, 1, "5. DEFINE YOU OWN KEYS"
        gtext 4, 12, 1, "0. START GAME"
        gtext 4, 14, 1, "Q. QUIT"
        gtext 3, 16, 1, "WRITTEN IN VORN BASIC"
        attract = attract + 1
        If attract = 1000
            attract = 0
            highscores
        EndIf
        blinkcounter = blinkcounter + 1
        If blinkcounter > 10
            blink = 1 - blink
            blinkcounter = 0
        EndIf
        If KeyDown(1) Then End
        For k = 1 To 4
            If KeyDown(k + 1) Then titleoption = k
        Next
        If KeyDown(31) Then shot = screenshot(shot)
        Flip 1
    Until KeyDown(11)

    keywait
    StopChannel titlemusic
    LoopSound reportmusicloop
    Local report = PlaySound(reportmusicloop)
    Repeat
        Cls
        WaitTimer frametimer
        DrawImage titleframe2, 60, 48
        gtext 5, 0, 3, "Flight Computer Report"
        gtext 3, 3, 2, "Touchdown Imminent Prepare"
        gtext 5, 5, 2, "For mission Orbifrost..."
        gtext 4, 7, 2, "Crash... bang... smash..."
        gtext 11, 9, 2, "Touchdown"
        gtext 5, 11, 2, "Comthuter malthunction"
        gtext 7, 13, 2, "Malfunnythinkin..."
        Local pressed = anykeydown()
        If KeyDown(31) Then shot = screenshot(shot)
        Flip 1
    Until pressed
    StopChannel report
End Function

; A control scheme of the menu; the chosen one blinks.
Function menuoption(n, text$, blink)
    If n = titleoption And blink = 0 Then gtext 4, 2 * n, 1, text Else gtext 4, 2 * n, 2, text
End Function

Function statuspanel()
    DrawBlock statuspanel, 60, 12, 0
    If blobaliencol = 1 And blobhasdied = 0
        If panelpause = panelwait
            panelpause = 0
            paneldim = paneldim - 1
            If paneldim < 0 Then paneldim = 4
        EndIf
        panelpause = panelpause + 1
    Else
        paneldim = 4
    EndIf
    DrawImage panellights, 221, 27, paneldim
    scores = score
    live = lives
    drawdigits orbfont, scores, 96, 44, 6
    drawdigits orbfont, live, 222, 62, 2
    If bli > 0 Then DrawImageRect benergy, 316, 31, 0, 0, Int(bli), 12, 0
    If bjp > 0 Then DrawImageRect bpenergy, 316, 47, 0, 0, Int(bjp), 12, 0
    If bfp > 0 Then DrawImageRect bfenergy, 316, 62, 0, 0, Int(bfp), 12, 0
    If bli <= 0 And blobhasdied = 0 Then blobhasdied = -1
    For i = 1 To 4
        If inventory(i) > 0 Then DrawImage coreelements, 406 + 32 * (i - 1), 30, inventory(i) - 1
    Next
End Function

Function gameover()
    timer2 = MilliSecs()
    Local visited = 0
    For s = 1 To 512
        If screenvisited(s) = 1 Then visited = visited + 1
    Next
    Local adventure = (visited * 100) Sar 9
    Local filled = 0
    For n = 1 To 9
        If corecomplete(n) = 1 Then filled = filled + 1
    Next
    DebugLog "game over, score " + score + ", adventure " + adventure + "%, core " + filled
    Repeat
        Local t = timer2 - timer1
        Local minutes = (t / 1000) / 60
        Local seconds = (t / 1000) Mod 60
        Cls
        DrawImage titleframe2, 60, 48
        gtext 11, -1, 1, "GAME  OVER"
        gtext 10, 1, 3, "SCORE"
        gtext 7, 4, 2, "ADVENTURE SCORE"
        gtext 23, 4, 2, adventure + "%"
        gtext 8, 7, 3, "TIME TAKEN   ."
        gtext 5, 10, 1, "CORE ELEMENTS"
        gtext 7, 12, 1, "REPLACED"
        gtext 10, 14, 1, "0" + filled
        If minutes >= 10 Then gtext 19, 7, 3, minutes Else gtext 20, 7, 3, minutes
        gtext 22, 7, 3, seconds
        drawdigits orbfont3, score, 332, 136, 6
        For n = 1 To 9
            Local x = 364 + 32 * corecolumn(n)
            Local y = 247 + 32 * corerow(n)
            If core(n) > 0 Then DrawImage coreelements, x, y, core(n) - 1
            If corecomplete(n) = 1 Then DrawImage coreelements, x, y, n - 1
        Next
        Local pressed = anykeydown()
        Flip 1
    Until pressed
End Function

Function highscores()
    Local frames = 0
    Repeat
        WaitTimer frametimer
        Cls
        DrawImage titleframe, 60, 48
        gtext 9, -1, 3, "CORE OF HEROES"
        For n = 1 To 8
            gtext 8, 2 * n, hsc(n), n + "."
            gtext 10, 2 * n, hsc(n), hs(1, n)
            gtext 14, 2 * n, hsc(n), hs(2, n)
            gtext 21, 2 * n, hsc(n), hs(3, n) + "%"
        Next
        Local pressed = anykeydown()
        frames = frames + 1
        If frames > 1000 Then pressed = 1
        Flip 1
    Until pressed
End Function
