; Power-ups and pyramids: laid out at random at the start of each game on the screens' spots; power-ups are
; collected by touch, pyramids show a key code and, with the access card, exchange one carried item.

Global poweruptemp, cheopstemp, screens

Function startpowerups()
    Dim powerup(512), powerupx(512), powerupy(512)
    Dim poweruptempx(48), poweruptempy(48)
    poweruptemp = 0
    Dim cheopx(512), cheopy(512)
    Dim cheoptempx(48), cheoptempy(48)
    cheopstemp = 0
    screens = 0
    Dim swapelement(5)
End Function

; A spot is a tile cell (1-394) in row 2 or below with an empty cell above it, where a picture can stand.
Function isspot(s, x, y)
    If y < 2 Then Return 0
    Local v = map(8 * (s - 1) + x, y)
    Return v >= 1 And v <= 394 And map(8 * (s - 1) + x, y - 1) = 0
End Function

; Where a 32 x 32 picture stands on the spot in column x or row y: centred in the cell above the tile.
Function spotx(x)
    Return 64 * x + 76
End Function

Function spoty(y)
    Return 48 * (y - 1) + 136
End Function

Function initpowerups()
    For k = 0 To 48
        poweruptempx(k) = 0
        poweruptempy(k) = 0
    Next
    For s = 1 To 512
        screens = s
        Local base = 8 * (s - 1)
        For screeny = 0 To 5
            For screenx = 0 To 7
                If isspot(s, screenx, screeny)
                    poweruptempx(poweruptemp) = spotx(screenx)
                    poweruptempy(poweruptemp) = spoty(screeny)
                    Local column = base + screenx
                    Local above = screeny - 1
                    If map(column, screeny - 2) = 0 And map(column + 1, above) = 0 And mapcell(column - 1, above) = 0
                        poweruptemp = poweruptemp + 1
                    EndIf
                EndIf
            Next
        Next
        Local r = Int(Rnd(4))
        If r <> 3
            k = Int(Rnd(poweruptemp))
            powerupx(s) = poweruptempx(k)
            powerupy(s) = poweruptempy(k)
            powerup(s) = Int(Rnd(1, 8))
        EndIf
        For k = 0 To poweruptemp
            poweruptempx(k) = 0
            poweruptempy(k) = 0
        Next
        poweruptemp = 0
    Next
End Function

Function initcheops()
    Local picked = 0
    Repeat
        cheoptempx(cheopstemp) = 0
        cheoptempy(cheopstemp) = 0
        For s = 1 To 512
            screens = s
            For screeny = 0 To 5
                For screenx = 0 To 7
                    If isspot(s, screenx, screeny)
                        cheoptempx(cheopstemp) = spotx(screenx)
                        cheoptempy(cheopstemp) = spoty(screeny)
                    EndIf
                Next
            Next
            Local r = Int(Rnd(10))
            If r = 1 And powerupx(s) = 0 And powerupy(s) = 0
                cheopx(s) = cheoptempx(cheopstemp)
                cheopy(s) = cheoptempy(cheopstemp)
                picked = picked + 1
            EndIf
            cheoptempx(cheopstemp) = 0
            cheoptempy(cheopstemp) = 0
        Next
    Until picked >= 20
End Function

Function powercheops()
    Local s = screennumber
    If powerup(s) > 0 And powerupx(s) > 0 And powerupy(s) > 0
        Local x = powerupx(s)
        Local y = powerupy(s)
        DrawImage powerups, x, y, powerup(s) - 1
        skipupdate = 1
        bx = x + 2
        by = y + 2
        bw = 28
        bh = 28
        screencollision
        If RectsOverlap(x, y, 32, 32, blobx, bloby, 32, blobheight + 8)
            powerupx(s) = 0
            powerupy(s) = 0
            powerupeffect powerup(s)
            If bli > 64 Then bli = 64
            If bjp > 64 Then bjp = 64
            If bfp > 64 Then bfp = 64
            score = Int(score + Rnd(100))
            DebugLog "power-up of kind " + powerup(s) + ", score " + score + ", lives " + lives
            powerup(s) = 0
        EndIf
    EndIf
    If cheopx(s) > 0 And cheopy(s) > 0
        DrawImage cheops, cheopx(s), cheopy(s), 0
        If RectsOverlap(cheopx(s), cheopy(s), 32, 32, blobx, bloby, 32, blobheight + 8) And KeyDown(bku) And blobonpad = 0 Then incheops
    EndIf
End Function

Function powerupeffect(kind)
    Select kind
        Case 1
            bli = bli + 32
        Case 2
            bli = bli + 16
        Case 3
            bli = bli + 64
        Case 4
            bfp = bfp + 32
        Case 5
            bfp = bfp + 16
        Case 6
            bjp = bjp + 32
        Case 7
            If lives = 0
                lives = lives + 1
            ElseIf lives > 0
                balanceenergies
            EndIf
        Case 8
            lives = lives + 1
    End Select
End Function

; Kind 7 with lives to spare: the lowest energy gets 64; of two equal lowest, one at random.
Function balanceenergies()
    If bjp > bli And bfp > bli
        bli = bli + 64
    ElseIf bli > bjp And bfp > bjp
        bjp = bjp + 64
    ElseIf bli > bfp And bjp > bfp
        bfp = bfp + 64
    Else
        Local r = Int(Rnd(2))
        If r = 0 Then bjp = bjp + 64
        If r = 1 Then bli = bli + 64
        If r = 2 Then bfp = bfp + 64
    EndIf
End Function

; The pyramid's key-code screen; with the access card it leads to the exchange.
Function incheops()
    For k = 1 To 2
        keysequence(k) = 0
        keyy(k) = 270
        keyx(k) = 258 + 60 * (k - 1)
        secdoorkey(k) = Int(Rnd(4))
    Next
    startreveal
    While keysequence(2) <> 4
        Cls
        gtext 5, 3, 3, "Cheops Pyramid"
        gtext 8, 7, 3, "Cheops Key Code"
        DrawImage cheops, 380, 151, 0
        revealpass 2
        revealverdict 2, 7, 15
        Flip 1
    Wend
    DebugLog "pyramid, access " + access
    Delay 1000
    If access = 1 Then elementswap
End Function

; One carried item for one of four offered, one of them the element the core needs next. The access card
; and the keycard are never given away.
Function elementswap()
    For k = 1 To 5
        swapelement(k) = 0
    Next
    For j = 1 To 9
        If corecomplete(j) = 0
            swapelement(Int(Rnd(1, 4))) = core(j)
            Exit
        EndIf
    Next
    For k = 1 To 4
        If swapelement(k) = 0 Then swapelement(k) = Int(Rnd(23))
    Next

    Local offered = 0
    For i = 1 To 4
        If inventory(i) = 24 Then offered = i
    Next
    For i = 4 To 1 Step -1
        If inventory(i) > 0 And inventory(i) < 24 Then offered = i
    Next
    If offered > 0 Then swapelement(5) = inventory(offered)

    Local passes = 0
    Local labelstyle = 0
    Local chosen = 0
    Repeat
        passes = passes + 1
        If passes > 3 And (passes - 1) Mod 3 = 0 Then labelstyle = Int(Rnd(1, 3))
        Cls
        gtext 5, 3, 3, "Cheops Pyramid"
        gtext 8, 7, 1, "Exchange    For"
        For k = 1 To 5
            gtext 1 + 7 * (k - 1), 9, labelstyle, k + "."
        Next
        DrawImage cheops, 380, 151, 0
        If swapelement(5) > 0 Then DrawImage coreelements, 330, 220, swapelement(5) - 1
        For k = 1 To 5
            If swapelement(k) > 0 Then DrawImage coreelements, 100 + 114 * (k - 1), 280, swapelement(k) - 1
        Next
        chosen = 0
        For k = 1 To 5
            If KeyDown(k + 1)
                chosen = k
                If offered > 0 Then inventory(offered) = swapelement(k)
            EndIf
        Next
        Flip 1
    Until chosen > 0
    DebugLog "exchange: choice " + chosen + ", inventory " + inventory(1) + " " + inventory(2) + " " + inventory(3) + " " + inventory(4)
    cheopx(screennumber) = 0
    cheopy(screennumber) = 0
End Function
