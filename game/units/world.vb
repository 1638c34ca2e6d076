; The world: 512 screens of 8 x 6 tiles, read from the map and tile-collision files; drawing the current
; screen with its collision pass and action tiles, the tunnel fronts drawn over the player, and the moves
; from screen to screen.

Global screennumber, mapx, mapy, screenx, screeny, screendata
Global tunnelpatchcount, secretpassagecolour, screenchanged
Global blobresetx, blobresety

Function startworld()
    Dim map(4096, 6)
    Dim tilecol(tilecount, 4, 3)
    Dim actioncol(tilecount, 4, 3)
    Dim screenvisited(512)
    Dim tunnelpatchx(48), tunnelpatchy(48), tunnelpatchtype(48)
    Dim tunref1(7), tunref2(7)
    Dim screenrecord(4)
    screennumber = 9
    mapx = 0
    mapy = 0
    screenx = 0
    screeny = 0
    screendata = 0
    screenvisited(9) = 1
    tunnelpatchcount = 0
    secretpassagecolour = 0
    screenchanged = 0
    blobresetx = 0
    blobresety = 0
    Restore tunnelpatchdata
    For k = 1 To 7
        Read tunref1(k)
        tunref2(k) = k
    Next
End Function

Function readmap()
    needfile MAPFILE, 6 * 4097 * 4
    Local file = ReadFile(MAPFILE)
    For y = 0 To 5
        For x = 0 To 4096
            map(x, y) = ReadInt(file)
        Next
    Next
    CloseFile file
End Function

Function readtilecollisions()
    needfile TILECOLFILE, (tilecount + 1) * 24 * 4
    Local file = ReadFile(TILECOLFILE)
    For t = 0 To tilecount
        For c = 1 To 4
            For r = 1 To 3
                tilecol(t, c, r) = ReadInt(file)
                actioncol(t, c, r) = ReadInt(file)
            Next
        Next
    Next
    CloseFile file
End Function

; The cell left of column 0 of screen 1 is column 4096 of the row above, where the map file keeps a spare
; column; every other column is the map's own.
Function mapcell(column, row)
    If column < 0 Then Return map(4096, row - 1)
    Return map(column, row)
End Function

Function drawscreen()
    mapx = (screennumber - 1) * 8
    mapy = 0
    For i = 1 To tunnelpatchcount - 1
        tunnelpatchx(i) = 0
        tunnelpatchy(i) = 0
    Next
    tunnelpatchcount = 1
    For i = 1 To 40
        electricx(i) = 0
        electricy(i) = 0
    Next
    electricount = 1

    For screeny = 0 To 5
        For screenx = 0 To 7
            px = 60 + 64 * screenx
            py = 120 + 48 * screeny
            column = mapx + screenx
            row = mapy + screeny

            If map(column, row) = 396 And blobonpad = 1 Then map(column, row) = 399
            If map(column, row) = 399 And blobonpad = 0 Then map(column, row) = 396
            If dooropen = 1 And map(column, row) = 420 Then map(column, row) = 441
            If dooropen = 0 And map(column, row) = 441 Then map(column, row) = 420
            If bridge = 1 And map(column, row) = 411 And px < blobx And blobx < px + 64 Then map(column, row) = 442
            If bridge = 0 And map(column, row) = 442 Then map(column, row) = 411

            screendata = map(column, row)
            v = screendata
            If v > 0 And v < 441
                If v > 1 And v < 121 And secretpassagecolour = 0
                    For g = 1 To 10
                        If 12 * g - 12 < v And v < 12 * g + 1
                            secretpassagecolour = g
                            Exit
                        EndIf
                    Next
                EndIf
                If v <> 402 And v <> 419 And v <> 403 And v <> 404 Then DrawImage orbtiles, px, py, v - 1
                If secretpassagecolour > 0
                    If v = 403 Then DrawImage sp, px, py, 2 * secretpassagecolour - 1
                    If v = 404 Then DrawImage sp, px, py, 2 * secretpassagecolour - 2
                EndIf
                If v = 419
                    If blobonpad = 0 Then DrawImage orbtiles, px, py, 418 Else DrawImage ltag, px, py, animationframe
                EndIf
                If v = 402
                    If blobonpad = 0 Then DrawImage orbtiles, px, py, 401 Else DrawImage rtag, px, py, animationframe
                EndIf
                If teleported = 2 And v = 398
                    placeblob px, py + 16
                    teleported = 0
                EndIf

                screencollision
                If blobactcoldown = 1 Or blobactcolleft = 1 Or blobactcolright = 1 Or blobactcolup = 1 Then actionroutines

                If v = 395 Then registernode px, py, 1
                If v = 407 Then registernode px, py, 2
                For k = 1 To 7
                    If v = tunref1(k) And tunnelpatchcount <= 48
                        tunnelpatchx(tunnelpatchcount) = px
                        tunnelpatchy(tunnelpatchcount) = py
                        tunnelpatchtype(tunnelpatchcount) = tunref2(k)
                        tunnelpatchcount = tunnelpatchcount + 1
                    EndIf
                Next
            EndIf
            If secretpassagel = 2 And v = 403
                placeblob px, py + 16
                secretpassagel = 0
            EndIf
            If secretpassager = 2 And v = 404
                placeblob px + 16, py + 16
                secretpassager = 0
            EndIf
        Next
    Next
End Function

; An arrival by teleporter or passage: the player is placed, and a spike death on this screen brings it
; back here.
Function placeblob(x, y)
    blobx = x
    bloby = y
    blobresetx = x
    blobresety = y
End Function

Function drawtunnelpatches()
    For i = 1 To tunnelpatchcount - 1
        If tunnelpatchx(i) > 0 And tunnelpatchy(i) > 0 Then DrawImage tunnelpatch, tunnelpatchx(i), tunnelpatchy(i), tunnelpatchtype(i) - 1
    Next
End Function

Function screenchange()
    Local changed = 0
    Local climbed = 0
    If blobx < 60 Or blobx > 540 Or bloby < 120 Or bloby > 376 Or secretpassager = 1 Or secretpassagel = 1 Or teleported = 1
        blobresetx = 0
        blobresety = 0
        changed = 1
        screenrecord(screenchanged) = screennumber
        For i = 1 To aliennumber
            alienxrecord(i, screenchanged) = alienx(i)
            alienyrecord(i, screenchanged) = alieny(i)
            alienrecordtype(i, screenchanged) = alien(i)
        Next
        screenchanged = screenchanged + 1
    EndIf
    If screenchanged = 2 Then screenchanged = 0

    ; A screen number outside the world (a passage, lift or door at its edge) keeps the player on this screen.
    If secretpassagel = 1
        If onmap(screennumber - 1) Then screennumber = screennumber - 1
        secretpassagel = 2
    EndIf
    If secretpassager = 1
        If onmap(screennumber + 1) Then screennumber = screennumber + 1
        secretpassager = 2
    EndIf
    If teleported = 1
        For i = 1 To 15
            If Lower(finalcode) = telecode(i) Then screennumber = telescreen(i)
        Next
        teleported = 2
    EndIf
    If blobx < 60
        If onmap(screennumber - 1)
            screennumber = screennumber - 1
            blobx = 540
            blobresetx = 540
        Else
            blobx = 60
        EndIf
    EndIf
    If blobx > 540
        If onmap(screennumber + 1)
            screennumber = screennumber + 1
            blobx = 60
            blobresetx = 60
        Else
            blobx = 540
        EndIf
    EndIf
    If bloby < 120
        If onmap(screennumber - 16)
            If KeyDown(bkd) And blobonpad = 0
                climbed = 1
                bloby = 360
                blobjumps(1) = 1
                blobjumptimer(1) = 0
                blobjumpx(1) = blobx
                blobjumpy(1) = 376
            Else
                bloby = 376
            EndIf
            screennumber = screennumber - 16
            blobresety = bloby
        Else
            bloby = 120
        EndIf
    EndIf
    If bloby > 376
        If onmap(screennumber + 16)
            screennumber = screennumber + 16
            bloby = 120
            blobresety = 120
        Else
            bloby = 376
        EndIf
    EndIf

    If changed
        If screenrecord(0) <> screennumber And screenrecord(1) <> screennumber
            For i = 1 To aliennumber
                alien(i) = -1
                alienx(i) = 0
                alieny(i) = 0
                alienframe(i) = 0
                alienframecount(i) = 0
                aliendir(i) = 0
                alienmovetype(i) = 0
                alienmovedistance(i) = 0
                alienmoveduration(i) = 0
                alienmovedurationcounter(i) = 0
                alienswirltimer(i) = 0
            Next
        EndIf
        For r = 0 To 1
            If screenrecord(r) = screennumber
                For i = 1 To aliennumber
                    alienx(i) = alienxrecord(i, r)
                    alieny(i) = alienyrecord(i, r)
                    alien(i) = alienrecordtype(i, r)
                    ; An empty slot has no pictures of its own.
                    If alien(i) > -1 Then alienframe(i) = 4 * alien(i) Else alienframe(i) = 0
                    alienframecount(i) = 0
                Next
            EndIf
        Next
        For i = 1 To aliennumber
            alienswirltimer(i) = 0
            aliendead(i) = 0
            aliendeadtimer(i) = 0
        Next
        If climbed = 1 And bjp > 0 Then clearplatforms 2 Else clearplatforms 1
        blobfired = 0
        secretpassagecolour = 0
        dooropen = 0
        bridge = 0
        blobfallheight = 0
        DebugLog "screen " + screennumber
    EndIf
End Function

Function onmap(s)
    Return s >= 1 And s <= 512
End Function

; The data table: the tile values that carry a tunnel front (the eighth is not read), then the screens of
; the fifteen teleporters.
.tunnelpatchdata
Data 397, 408, 409, 410, 413, 414, 416, 417
.screendata
Data 41, 67, 163, 151, 214, 290, 344, 458, 434, 381, 471, 500, 462, 507, 32
