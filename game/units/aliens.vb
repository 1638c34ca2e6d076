; Aliens: up to four on the current screen, appearing in empty cells, wandering in three patterns or (the
; spiky kind) chasing the player, draining life on contact and exploding when shot.

Global aliennumber, alienswirltime, alienanimpause, alienxpos, alienypos, blobaliencol, alienexpload1

Function startaliens()
    aliennumber = 4
    Dim alien(4), alienx#(4), alieny#(4), alienspeed#(4), aliendir(4), alienmovetype(4)
    Dim alienmovedistance(4), aliendistance(4), alienmoveduration(4), alienmovedurationcounter(4)
    Dim spikeymovecounter(4), spikeymovedistance(4), spikeymoveenable(4)
    Dim aliendead(4), aliendeadtimer(4), aliendeadtime(4)
    Dim alienframe(4), alienframecount(4), alienframewaitcounter(4), alienswirltimer(4)
    Dim aliencolleft(4), aliencolright(4), aliencolup(4), aliencoldown(4)
    Dim alienxrecord(4, 2), alienyrecord(4, 2), alienrecordtype(4, 2)
    For i = 1 To aliennumber
        alien(i) = -1
        alienspeed(i) = Rnd(3)
        aliendeadtime(i) = 50
    Next
    alienswirltime = 100
    alienanimpause = 10
    alienxpos = 0
    alienypos = 0
    blobaliencol = 0
    alienexpload1 = 0
End Function

; Points for shooting an alien of each kind; the appearing form and an empty slot score nothing.
Function alienpoints(kind)
    Select kind
        Case 1, 7, 10
            Return 120
        Case 2, 4, 8
            Return 100
        Case 3, 11, 13
            Return 180
        Case 5
            Return 80
        Case 6, 9
            Return 140
        Case 12, 14
            Return 160
    End Select
    Return 0
End Function

Function alienroutines(count)
    For i = 1 To count
        If blobhasdied = 0 And alien(i) > -1 And alien(i) < 18
            If aliendeadtimer(i) < 10 Then DrawImage aliens, alienx(i), alieny(i), alienframe(i)
            If aliendeadtimer(i) > 10 And aliendeadtimer(i) < 20 Then DrawImage aliensdead, alienx(i), alieny(i), alienframe(i)
        EndIf
        If alien(i) = -1
            alienxpos = Int(Rnd(7))
            alienypos = Int(Rnd(5))
            If map(mapx + alienxpos, alienypos) = 0
                alienx(i) = 64 * alienxpos + 60 + 16
                alieny(i) = 48 * alienypos + 120 + 8
                alien(i) = 16
                alienframe(i) = 64
                alienframecount(i) = 0
                alienmovetype(i) = Int(Rnd(1, 3))
                aliendir(i) = Int(Rnd(1, 4))
                alienmoveduration(i) = Int(Rnd(50, 200))
            EndIf
        EndIf
        If alienframe(i) >= 64 And alienframe(i) <= 67
            alienswirltimer(i) = alienswirltimer(i) + 1
            If alienswirltimer(i) = alienswirltime
                alienswirltimer(i) = 0
                alien(i) = Int(Rnd(14))
                alienframe(i) = 4 * alien(i)
                alienframecount(i) = 0
            EndIf
        EndIf
    Next

    For i = 1 To count
        If aliendead(i) = 0
            If alien(i) <> 4
                If alienmovedurationcounter(i) >= alienmoveduration(i)
                    alienmovedurationcounter(i) = 0
                    alienmoveduration(i) = Int(Rnd(50, 200))
                    alienmovetype(i) = Int(Rnd(1, 3))
                    alienspeed(i) = Rnd(3)
                EndIf
                alienmovedurationcounter(i) = alienmovedurationcounter(i) + 1
                If alienmovetype(i) = 1 Then movediagonal i
                If alienmovetype(i) = 2 Or alienmovetype(i) = 3 Then movestraight i
            Else
                chaseplayer i
            EndIf

            If alienmovetype(i) = 1 Then aliendir(i) = diagonalbounce(aliendir(i), aliencolleft(i), aliencolright(i), aliencolup(i), aliencoldown(i))
            If alienmovetype(i) = 2 Or alienmovetype(i) = 3
                If aliencolleft(i) = 1 And aliendir(i) = 3 Then aliendir(i) = 4
                If aliencolright(i) = 1 And aliendir(i) = 4 Then aliendir(i) = 3
                If aliencolup(i) = 1 And aliendir(i) = 1 Then aliendir(i) = 2
                If aliencoldown(i) = 1 And aliendir(i) = 2 Then aliendir(i) = 1
            EndIf
        EndIf
    Next
End Function

; Pattern 1: diagonally, bouncing off whatever it meets.
Function movediagonal(i)
    alienx(i) = alienx(i) + alienspeed(i) * diagonalx(aliendir(i))
    alieny(i) = alieny(i) + alienspeed(i) * diagonaly(aliendir(i))
End Function

; Patterns 2 and 3: straight runs, long or short, stopped by walls.
Function movestraight(i)
    If alienmovedistance(i) >= aliendistance(i)
        aliendir(i) = Int(Rnd(1, 4))
        If alienmovetype(i) = 2 Then aliendistance(i) = Int(Rnd(10, 50)) Else aliendistance(i) = Int(Rnd(2, 10))
        alienmovedistance(i) = 0
    EndIf
    Local s# = alienspeed(i)
    If aliendir(i) = 1 And aliencolup(i) = 0 Then alieny(i) = alieny(i) - s
    If aliendir(i) = 2 And aliencoldown(i) = 0 Then alieny(i) = alieny(i) + s
    If aliendir(i) = 3 And aliencolleft(i) = 0 Then alienx(i) = alienx(i) - s
    If aliendir(i) = 4 And aliencolright(i) = 0 Then alienx(i) = alienx(i) + s
    alienmovedistance(i) = alienmovedistance(i) + 1
End Function

; The spiky kind: in some periods it makes for the player.
Function chaseplayer(i)
    If spikeymovecounter(i) >= spikeymovedistance(i)
        spikeymoveenable(i) = Int(Rnd(5))
        spikeymovecounter(i) = 0
        spikeymovedistance(i) = Int(Rnd(10, 60))
        alienspeed(i) = Rnd(3)
    EndIf
    spikeymovecounter(i) = spikeymovecounter(i) + 1
    If spikeymoveenable(i) > 3
        Local s# = alienspeed(i)
        If blobx > alienx(i) And aliencolright(i) = 0 Then alienx(i) = alienx(i) + s
        If blobx < alienx(i) And aliencolleft(i) = 0 Then alienx(i) = alienx(i) - s
        If bloby > alieny(i) And aliencoldown(i) = 0 Then alieny(i) = alieny(i) + s
        If bloby < alieny(i) And aliencolup(i) = 0 Then alieny(i) = alieny(i) - s
    EndIf
End Function

Function aliencollisioncheck()
    blobaliencol = 0
    For i = 1 To aliennumber
        Local x = alienx(i)
        Local y = alieny(i)
        If ImagesCollide(aliens, x, y, alienframe(i), blob, blobx, bloby, blobframe) And alienswirltimer(i) = 0 And aliendead(i) = 0
            If alien(i) <> 4
                blobaliencol = 1
                If blobhasdied = 0 Then bli = bli - 0.2
            Else
                If blobhasdied = 0 Then blobhasdied = 1
            EndIf
        EndIf
        If ImagesCollide(aliens, x, y, alienframe(i), blobfire1, blobfirex, blobfirey, 0) Or ImagesCollide(aliens, x, y, alienframe(i), blobfire2, blobfirex, blobfirey, 0)
            If aliendead(i) = 0 Then score = score + alienpoints(alien(i))
            If alienswirltimer(i) = 0 And aliendeadtimer(i) = 0
                blobfired = 0
                aliendead(i) = 1
                If ChannelPlaying(alienexpload1) = 0 Then alienexpload1 = PlaySound(alienexpload)
                DebugLog "alien of kind " + alien(i) + " shot, score " + score
            EndIf
        EndIf
        If aliendead(i) = 1
            DrawImage aliendeath, x, y, animationframe
            aliendeadtimer(i) = aliendeadtimer(i) + 1
            If aliendeadtimer(i) = aliendeadtime(i)
                aliendead(i) = 0
                alien(i) = -1
                aliendeadtimer(i) = 0
            EndIf
        EndIf
        If alien(i) <> 16 And alienswirltimer(i) > 0 Then alienswirltimer(i) = 0
    Next
End Function

Function animatealiens()
    For i = 1 To aliennumber
        If alien(i) > -1
            If alienframewaitcounter(i) = alienanimpause
                alienframewaitcounter(i) = 0
                alienframe(i) = alienframe(i) + 1
                alienframecount(i) = alienframecount(i) + 1
                If alienframecount(i) = 4
                    alienframecount(i) = 0
                    alienframe(i) = alienframe(i) - 4
                EndIf
            EndIf
            alienframewaitcounter(i) = alienframewaitcounter(i) + 1
        EndIf
    Next
End Function
