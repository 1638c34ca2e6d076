; The player: the collision pass every solid thing goes through, walking, falling, jump platforms, hover
; pads, the shot, dying and coming back, and the player's animation.

Global bku, bkd, bkl, bkr, bkf, bkc
Global blobx#, bloby#, blobspeed#, blobgravity#, blobheight, blobframe, blobdir, blobsdir
Global blobanimwait, blobpause, blobonpad, blobjumped, blobjumpprevent, blobjumpers, blobjumptime
Global blobfallheight, blobhasdied, blobflash, blobflashtimer, blobflashtimer2, blobflashtime, blobflashtime2
Global blobdeathtimer, blobdeathtime, blobspiked, blobfrags
Global blobfired, blobfirex, blobfirey, blobfiredir, blobfirespeed, blobfirecount, bloblazer1
Global bli#, bjp#, bfp#
Global blobcolleft, blobcolright, blobcolup, blobcoldown, blobfallcol, blobheadcol
Global blobcolleft1, blobcolleft2, blobcolright1, blobcolright2
Global blobactcolleft, blobactcolright, blobactcolup, blobactcoldown, actiontile, actionx, actiony
Global blobfirecolleft, blobfirecolright, blobfirecolup, blobfirecoldown
Global bx, by, bw, bh, skipupdate

Function startplayer()
    bku = 200
    bkd = 208
    bkl = 203
    bkr = 205
    bkf = 29
    bkc = 56
    blobx = 334
    bloby = 280
    blobspeed = 2
    blobgravity = 0.1
    blobheight = 24
    blobframe = 5
    blobdir = 0
    blobsdir = 7
    blobanimwait = 0
    blobpause = 6
    blobonpad = 0
    blobjumped = 0
    blobjumpprevent = 0
    blobjumpers = 20
    Dim blobjumps(20), blobjumpx(20), blobjumpy(20), blobjumptimer(20)
    blobjumptime = 80
    blobfallheight = 0
    blobhasdied = 0
    blobflash = 0
    blobflashtimer = 0
    blobflashtimer2 = 0
    blobflashtime = 100
    blobflashtime2 = 2
    blobdeathtimer = 0
    blobdeathtime = 150
    blobspiked = 0
    blobfrags = 4
    Dim blobxfrags#(4), blobyfrags#(4), fragmentspeed#(4), fragmentdir(4)
    Dim fragcolleft(4), fragcolright(4), fragcolup(4), fragcoldown(4)
    blobfired = 0
    blobfirex = 640
    blobfirey = 0
    blobfiredir = 0
    blobfirespeed = 8
    blobfirecount = 0
    bloblazer1 = 0
    bli = 64
    bjp = 24
    bfp = 64
    clearblobflags
    actiontile = 0
    actionx = 0
    actiony = 0
    bx = 0
    by = 0
    bw = 0
    bh = 0
    skipupdate = 0
End Function

; A collision entry outside the tile sheet (an empty cell, an open door, a broken bridge) is empty.
Function tilesolid(v, c, r)
    If v < 1 Or v > tilecount Then Return 0
    Return tilecol(v - 1, c, r) = 1
End Function

Function tileaction(v, c, r)
    If v < 1 Or v > tilecount Then Return 0
    Return actioncol(v - 1, c, r) = 1
End Function

; The collision pass of the tile screendata at cell (screenx, screeny), or of a box handed in with skipupdate.
Function screencollision()
    Local v = screendata
    Local px = 60 + 64 * screenx
    Local py = 120 + 48 * screeny
    For c = 1 To 4
        For r = 1 To 3
            If skipupdate = 0
                cellbox tilesolid(v, c, r), px, py, c, r
            Else
                skipupdate = 0
            EndIf
            If blobonpad = 0 Then blobheight = 24
            If blobonpad = 1 Then blobheight = 40

            For i = 1 To aliennumber
                Local sides = screenedges(alienx(i), alieny(i)) Or boxsides(alienx(i), alieny(i))
                If sides And 1 Then aliencolleft(i) = 1
                If sides And 2 Then aliencolright(i) = 1
                If sides And 4 Then aliencolup(i) = 1
                If sides And 8 Then aliencoldown(i) = 1
            Next

            If blobhasdied = 2
                For i = 1 To blobfrags
                    sides = screenedges(blobxfrags(i), blobyfrags(i)) Or boxsides(blobxfrags(i), blobyfrags(i))
                    If sides And 1 Then fragcolleft(i) = 1
                    If sides And 2 Then fragcolright(i) = 1
                    If sides And 4 Then fragcolup(i) = 1
                    If sides And 8 Then fragcoldown(i) = 1
                Next
            EndIf

            If RectsOverlap(bx, by, bw, bh, blobx - 2, bloby + 4, 4, blobheight + 2) Then blobcolleft = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 30, bloby + 4, 4, blobheight + 2) Then blobcolright = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 3, bloby, 26, 4) Then blobcolup = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 3, bloby + blobheight + 6, 26, 4) Then blobcoldown = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 4, bloby + blobheight + 16, 24, 4) Then blobfallcol = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 4, bloby - 8, 24, 4) Then blobheadcol = 1
            Local f# = bloby + blobheight + 10
            If RectsOverlap(bx, by, bw, bh, blobx - 6, f, 4, 4) Then blobcolleft1 = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 3, f, 26, 4) Then blobcolleft2 = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 34, f, 4, 4) Then blobcolright1 = 1
            If RectsOverlap(bx, by, bw, bh, blobx + 3, f, 26, 4) Then blobcolright2 = 1

            If blobfirey < 120 Or blobfirey > 376 Or blobfirex < 60 Or blobfirex > 540 Then blobfired = 0
            sides = boxsides(blobfirex, blobfirey)
            If sides And 4 Then blobfirecolup = 1
            If sides And 8 Then blobfirecoldown = 1
            If sides And 1 Then blobfirecolleft = 1
            If sides And 2 Then blobfirecolright = 1
        Next
    Next

    For c = 1 To 4
        For r = 1 To 3
            cellbox tileaction(v, c, r), px, py, c, r
            If RectsOverlap(bx, by, bw, bh, blobx - 2, bloby + 4, 4, blobheight)
                blobactcolleft = 1
                actioncell v, px, py
            EndIf
            If RectsOverlap(bx, by, bw, bh, blobx + 30, bloby + 4, 4, blobheight)
                blobactcolright = 1
                actioncell v, px, py
            EndIf
            If RectsOverlap(bx, by, bw, bh, blobx + 4, bloby, 24, 4)
                blobactcolup = 1
                actioncell v, px, py
            EndIf
            If RectsOverlap(bx, by, bw, bh, blobx + 4, bloby + blobheight + 6, 24, 4)
                blobactcoldown = 1
                actioncell v, px, py
            EndIf
        Next
    Next
End Function

; The collision box: the 16 x 16 area of cell (c, r) of the tile drawn at (px, py) when the cell is there,
; else no area at all.
Function cellbox(there, px, py, c, r)
    If there
        bx = px + 16 * c - 16
        by = py + 16 * r - 16
        bw = 16
        bh = 16
    Else
        bx = 0
        by = 0
        bw = 0
        bh = 0
    EndIf
End Function

; The sides of a 32 x 32 sprite at (x, y) that the collision box touches: 1 left, 2 right, 4 top, 8 bottom.
Function boxsides(x#, y#)
    Local sides = 0
    If RectsOverlap(bx, by, bw, bh, x, y + 4, 4, 24) Then sides = sides Or 1
    If RectsOverlap(bx, by, bw, bh, x + 28, y + 4, 4, 24) Then sides = sides Or 2
    If RectsOverlap(bx, by, bw, bh, x + 4, y, 24, 4) Then sides = sides Or 4
    If RectsOverlap(bx, by, bw, bh, x + 4, y + 28, 24, 4) Then sides = sides Or 8
    Return sides
End Function

; The edges of the play area that a sprite at (x, y) has crossed, numbered as boxsides numbers sides.
Function screenedges(x#, y#)
    Local edges = 0
    If x < 60 Then edges = edges Or 1
    If x > 540 Then edges = edges Or 2
    If y < 120 Then edges = edges Or 4
    If y > 376 Then edges = edges Or 8
    Return edges
End Function

Function actioncell(v, px, py)
    actiontile = v - 394
    actionx = px
    actiony = py
End Function

Function moveblob()
    FlushKeys

    For i = 1 To blobjumpers
        If blobjumps(i) = 1 And blobjumpx(i) > 0 And blobjumpy(i) > 0
            Local t = blobjumptimer(i)
            Local l = blobjumptime
            If t >= 0 And t <= l - 30 Then DrawImage blobjump, blobjumpx(i), blobjumpy(i) + 16, 0
            If t >= l - 30 And t <= l - 20 Then DrawImage blobjump, blobjumpx(i), blobjumpy(i) + 16, 1
            If t >= l - 20 And t <= l - 10 Then DrawImage blobjump, blobjumpx(i), blobjumpy(i) + 16, 2
            If t >= l - 10 And t <= l Then DrawImage blobjump, blobjumpx(i), blobjumpy(i) + 16, 3
            skipupdate = 1
            bx = blobjumpx(i)
            by = blobjumpy(i) + 16
            bw = 32
            bh = 16
            screencollision
        EndIf
    Next

    ; Ground diagonally below with none straight below blocks that side.
    If blobonpad = 0
        If blobcolleft1 = 1 And blobcolleft2 = 0 Then blobcolleft = 1
        If blobcolright1 = 1 And blobcolright2 = 0 Then blobcolright = 1
    EndIf

    If blobjumpprevent = 1 And blobonpad = 0 And KeyDown(bkd) = 0 Then blobjumpprevent = 0

    If blobhasdied = 0
        If blobonpad = 1
            If KeyDown(bku)
                blobdir = 1
                If blobcolup = 0 Then bloby = bloby - blobspeed
            EndIf
            If KeyDown(bkd)
                blobdir = 2
                If blobcoldown = 0 Then bloby = bloby + blobspeed
            EndIf
        EndIf
        If intunnellift = 0
            If KeyDown(bkl)
                blobdir = 3
                If blobcolleft = 0 Then blobx = blobx - blobspeed
            EndIf
            If KeyDown(bkr)
                blobdir = 4
                If blobcolright = 0 Then blobx = blobx + blobspeed
            EndIf
        EndIf
        If intunnellift = 0 And blobjumpprevent = 0 And blobonpad = 0 And KeyDown(bkd) And blobjumped = 0 And blobheadcol = 0
            bjp = bjp - 0.5
            blobjumped = 1
            bloby = Int(bloby)
            blobgravity = 2
        EndIf
        If intunnellift > 0 Then bloby = bloby - 2
    EndIf

    If blobjumped = 1
        For i = 1 To blobjumpers
            If blobjumps(i) = 0
                If bjp > 0
                    blobjumps(i) = 1
                    blobjumptimer(i) = 0
                    blobjumpx(i) = blobx
                    blobjumpy(i) = bloby
                EndIf
                bloby = bloby - 16
                blobjumped = 2
                Exit
            EndIf
        Next
    EndIf

    For i = 1 To blobjumpers
        If blobjumps(i) = 1
            blobjumptimer(i) = blobjumptimer(i) + 1
            If blobjumptimer(i) > blobjumptime
                blobjumps(i) = 0
                blobjumpx(i) = 0
                blobjumpy(i) = 0
            EndIf
        EndIf
    Next

    If KeyDown(bkd) = 0 And blobjumped = 2 Then blobjumped = 0

    If blobonpad = 0 And blobcoldown = 0 And blobhasdied = 0 And intunnellift = 0
        bloby = bloby + blobgravity
        blobfallheight = blobfallheight + 1
        If blobfallcol = 0 And blobgravity < 4 Then blobgravity = blobgravity + 0.1
    EndIf
    If blobfallcol = 1
        blobgravity = 2
        bloby = Int(bloby)
    EndIf
    If blobcoldown = 1 Then blobfallheight = 0
End Function

Function fireblob()
    If blobfired = 0
        blobfirex = 0
        blobfirey = 640
        blobfirecount = 0
    EndIf

    Local up = KeyDown(bku)
    Local down = KeyDown(bkd)
    Local left = KeyDown(bkl)
    Local right = KeyDown(bkr)
    If blobonpad = 1
        If up Then blobsdir = 1
        If up And left Then blobsdir = 2
        If up And right Then blobsdir = 3
        If down Then blobsdir = 4
        If down And left Then blobsdir = 5
        If down And right Then blobsdir = 6
    EndIf
    If left And up = 0 And down = 0 Then blobsdir = 7
    If right And up = 0 And down = 0 Then blobsdir = 8

    If KeyDown(bkf) And blobhasdied = 0 And bfp > 0 And blobfired = 0
        bfp = bfp - 0.5
        blobfired = 1
        blobfirex = blobx
        blobfirey = bloby
        blobfiredir = blobsdir
        If ChannelPlaying(bloblazer1) = 0 Then bloblazer1 = PlaySound(bloblazer)
    EndIf

    If blobfired = 1
        If blobonpad = 0 Then DrawImage blobfire1, blobfirex, blobfirey, animationframe
        If blobonpad = 1 Then DrawImage blobfire2, blobfirex, blobfirey, animationframe
        Local s = blobfirespeed
        Select blobfiredir
            Case 1
                blobfirey = blobfirey - s
            Case 2
                blobfirex = blobfirex - s
                blobfirey = blobfirey - s
            Case 3
                blobfirex = blobfirex + s
                blobfirey = blobfirey - s
            Case 4
                blobfirey = blobfirey + s
            Case 5
                blobfirex = blobfirex - s
                blobfirey = blobfirey + 4
            Case 6
                blobfirex = blobfirex + s
                blobfirey = blobfirey + s
            Case 7
                blobfirex = blobfirex - s
            Case 8
                blobfirex = blobfirex + s
        End Select
    EndIf

    If blobonpad = 0
        If blobfirecolleft = 1 Or blobfirecolright = 1 Then blobfired = 0
    Else
        bounceshot
    EndIf
End Function

; A shot fired from a pad bounces off walls; each bounce that is counted brings it closer to its end.
Function bounceshot()
    If blobfirecolleft = 1 And blobfiredir = 7
        blobfiredir = pickdir(3, 6, 8)
        countbounce 1
    EndIf
    If blobfirecolright = 1 And blobfiredir = 8
        blobfiredir = pickdir(2, 5, 7)
        countbounce 1
    EndIf
    If blobfirecolup = 1 And blobfiredir = 1
        blobfiredir = pickdir(5, 6, 4)
        countbounce 1
    EndIf
    If blobfirecoldown = 1 And blobfiredir = 4
        blobfiredir = pickdir(1, 2, 3)
        countbounce blobfiredir <> 1
    EndIf
    If blobfirecolup = 1
        If blobfiredir = 2
            blobfiredir = 5
            countbounce 1
        ElseIf blobfiredir = 3
            blobfiredir = 6
            blobfirecount = blobfirecount + 1
        EndIf
    EndIf
    If blobfirecoldown = 1
        If blobfiredir = 5
            blobfiredir = 2
            countbounce 1
        ElseIf blobfiredir = 6
            blobfiredir = 3
            countbounce 1
        EndIf
    EndIf
    If blobfirecolleft = 1
        If blobfiredir = 2
            blobfiredir = 3
            countbounce 1
        ElseIf blobfiredir = 5
            blobfiredir = 6
            countbounce 0
        EndIf
    EndIf
    If blobfirecolright = 1
        If blobfiredir = 3
            blobfiredir = 2
            countbounce 1
        ElseIf blobfiredir = 6
            blobfiredir = 5
            countbounce 0
        EndIf
    EndIf
End Function

; One of three directions, for r = int(Rnd(2)) = 0, 1 or 2.
Function pickdir(d0, d1, d2)
    Local r = Int(Rnd(2))
    If r = 0 Then Return d0
    If r = 1 Then Return d1
    Return d2
End Function

; A bounce, counted or not, followed by the end test.
Function countbounce(counted)
    If counted Then blobfirecount = blobfirecount + 1
    firestart
End Function

Function firestart()
    If blobfirecount > 2
        blobfired = 0
        blobfirecount = 0
    EndIf
End Function

Function blobdies()
    If blobhasdied = -1
        If blobflashtimer >= blobflashtime
            blobflashtimer = 0
            blobhasdied = 1
        Else
            If blobflashtimer2 >= blobflashtime2
                blobflash = 1 - blobflash
                blobflashtimer2 = 0
            EndIf
            blobflashtimer = blobflashtimer + 1
        EndIf
        blobflashtimer2 = blobflashtimer2 + 1
    EndIf

    If blobhasdied = 1
        For i = 1 To blobfrags
            blobxfrags(i) = blobx
            blobyfrags(i) = bloby
            fragmentdir(i) = i
            fragmentspeed(i) = Rnd(2.4, 1.4)
        Next
        blobhasdied = 2
    EndIf

    If blobhasdied = 2
        For i = 1 To blobfrags
            DrawImage blobfire2, blobxfrags(i), blobyfrags(i), animationframe
            blobxfrags(i) = blobxfrags(i) + fragmentspeed(i) * diagonalx(fragmentdir(i))
            blobyfrags(i) = blobyfrags(i) + fragmentspeed(i) * diagonaly(fragmentdir(i))
            fragmentdir(i) = diagonalbounce(fragmentdir(i), fragcolleft(i), fragcolright(i), fragcolup(i), fragcoldown(i))
        Next
    EndIf

    If blobhasdied > 0
        blobdeathtimer = blobdeathtimer + 1
        If blobdeathtimer = blobdeathtime Then blobcomesback
    EndIf
End Function

; The diagonal directions of fragments and aliens: 1 up-left, 2 down-left, 3 up-right, 4 down-right; a
; step of each axis for each (none for any other number).
Function diagonalx(direction)
    If direction = 1 Or direction = 2 Then Return -1
    If direction = 3 Or direction = 4 Then Return 1
    Return 0
End Function

Function diagonaly(direction)
    If direction = 1 Or direction = 3 Then Return -1
    If direction = 2 Or direction = 4 Then Return 1
    Return 0
End Function

; A diagonal direction turned away from the walls it touches, tested left, right, top and bottom in turn.
Function diagonalbounce(direction, left, right, up, down)
    If left = 1
        If direction = 1 Then direction = 3
        If direction = 2 Then direction = 4
    EndIf
    If right = 1
        If direction = 3 Then direction = 1
        If direction = 4 Then direction = 2
    EndIf
    If up = 1
        If direction = 3 Then direction = 4
        If direction = 1 Then direction = 2
    EndIf
    If down = 1
        If direction = 4 Then direction = 3
        If direction = 2 Then direction = 1
    EndIf
    Return direction
End Function

; The platform slots from firstslot to the last, emptied.
Function clearplatforms(firstslot)
    For i = firstslot To blobjumpers
        blobjumps(i) = 0
        blobjumpx(i) = 0
        blobjumpy(i) = 0
        blobjumptimer(i) = 0
    Next
End Function

; The end of a death: a life is gone, the screen's aliens and electric nodes start afresh.
Function blobcomesback()
    blobdeathtimer = 0
    blobhasdied = 0
    blobflash = 0
    blobflashtimer = 0
    blobflashtimer2 = 0
    For i = 1 To aliennumber
        alien(i) = -1
        alienspeed(i) = Rnd(3)
    Next
    For i = 1 To 40
        electricon(i) = 0
        electrictimer(i) = 0
        electrictime(i) = Int(Rnd(100, 400))
    Next
    lives = lives - 1
    bli = 64
    If blobspiked = 1
        blobspiked = 0
        If blobresetx > 0 Then blobx = blobresetx
        If blobresety > 0 Then bloby = blobresety
    EndIf
    If bjp <= 0 Then bjp = 4
    DebugLog "life lost, lives " + lives
End Function

; The player's frame, the aliens' frames and the shared animation phase.
Function animate()
    If blobonpad = 0
        If blobdir = 3
            If blobframe > 6 Then blobframe = 6
            If blobanimwait = blobpause
                blobanimwait = 0
                blobframe = blobframe - 1
            EndIf
            blobanimwait = blobanimwait + 1
            If blobframe < 0 Then blobframe = 3
        EndIf
        If blobdir = 4
            If blobframe < 4 Then blobframe = 4
            If blobanimwait = blobpause
                blobanimwait = 0
                blobframe = blobframe + 1
            EndIf
            blobanimwait = blobanimwait + 1
            If blobframe > 10 Then blobframe = 7
        EndIf
    Else
        If blobdir = 3
            If blobframe > 6 Then blobframe = 6
            If blobframe > 0
                If blobanimwait = blobpause
                    blobanimwait = 0
                    blobframe = blobframe - 1
                EndIf
                blobanimwait = blobanimwait + 1
            EndIf
        EndIf
        If blobdir = 4
            If blobframe < 4 Then blobframe = 4
            If blobframe < 10
                If blobanimwait = blobpause
                    blobanimwait = 0
                    blobframe = blobframe + 1
                EndIf
                blobanimwait = blobanimwait + 1
            EndIf
        EndIf
    EndIf

    animatealiens

    If animationtimer >= animationtime
        animationframe = animationframe + 1
        If animationframe > 3 Then animationframe = 0
        animationtimer = 0
    EndIf
    animationtimer = animationtimer + 1
End Function
