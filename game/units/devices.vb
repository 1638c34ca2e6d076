; Devices: what action tiles do when the player touches them (hover pads, tunnel lifts, passages, spikes,
; bridges, keycard doors), the teleporter and security-door screens, and the electric nodes.

Global intunnellift, entrylevel, secretpassagel, secretpassager, bridge, dooropen, access, keycard
Global doorentryside, teleported, entryletter, finalcode$, electricount
Global keyreveal, keyline, keyblink, keyblue

Function startdevices()
    intunnellift = 0
    entrylevel = 0
    secretpassagel = 0
    secretpassager = 0
    bridge = 0
    dooropen = 0
    access = 0
    keycard = 0
    doorentryside = 0
    teleported = 0
    Dim entrycode$(5)
    entryletter = 0
    finalcode = ""
    Dim telecode$(20), telescreen(20)
    Dim keycode(3, 512)
    For k = 1 To 3
        For s = 1 To 512
            keycode(k, s) = -1
        Next
    Next
    Dim keyx(3), keyy(3), keysequence(3), secdoorkey(3)
    Dim electricon(40), electrictime(40), electrictimer(40), electricx(40), electricy(40), electrictype(40)
    For i = 1 To 6
        electrictime(i) = Int(Rnd(100, 400))
    Next
    electricount = 1

    telecode(1) = "maple"
    telecode(2) = "quilt"
    telecode(3) = "brave"
    telecode(4) = "dunes"
    telecode(5) = "fjord"
    telecode(6) = "glyph"
    telecode(7) = "hazel"
    telecode(8) = "jumbo"
    telecode(9) = "kiosk"
    telecode(10) = "lemur"
    telecode(11) = "mirth"
    telecode(12) = "nudge"
    telecode(13) = "oxbow"
    telecode(14) = "plume"
    telecode(15) = "quark"
    Restore screendata
    For i = 1 To 15
        Read telescreen(i)
    Next
End Function

; Registers an electrode (type 1) or gate (type 2) node of the screen being drawn; a screen has room for 40.
Function registernode(x, y, kind)
    If electricount > 40 Then Return
    electricx(electricount) = x
    electricy(electricount) = y
    electrictype(electricount) = kind
    electricount = electricount + 1
End Function

Function actionroutines()
    Local a = actiontile
    Local dx# = blobx - actionx
    Local dy# = bloby - actiony
    Local sideways = KeyDown(bkl) Or KeyDown(bkr)
    If a = 2 And dx = 16 And KeyDown(bku)
        If blobonpad = 0 Then DebugLog "on a hover pad"
        blobonpad = 1
        blobjumpprevent = 1
    EndIf
    If a = 5 And blobonpad = 1 And sideways
        blobonpad = 0
        DebugLog "off the hover pad"
    EndIf
    If a = 4 And blobactcolright = 1 And KeyDown(bkr) Then inteleporter
    If a = 7 And blobactcolleft = 1 And KeyDown(bkl)
        doorentryside = 1
        securitydoors
    EndIf
    If a = 6 And blobactcolright = 1 And KeyDown(bkr)
        doorentryside = 2
        securitydoors
    EndIf
    If a = 26 And keycard = 1 And (blobactcolleft = 1 Or blobactcolright = 1) Then dooropen = 1
    Local liftentry = a = 16 Or a = 19 Or a = 20
    If liftentry And dx > 15 And dx < 18 And entrylevel = 0
        If intunnellift = 0 Then DebugLog "into the lift"
        intunnellift = 1
    EndIf
    If (a = 14 Or a = 21 Or a = 22) And dy < 17
        If intunnellift = 1 Then DebugLog "out of the lift at the top"
        intunnellift = 0
        entrylevel = 0
    EndIf
    If liftentry And dy < 17 And sideways And entrylevel > 48
        If intunnellift = 1 Then DebugLog "out of the lift sideways"
        intunnellift = 0
    EndIf
    If liftentry And (dx < 15 Or dx > 18) Then entrylevel = 0
    If a = 10 And KeyDown(bkl) Then secretpassagel = 1
    If a = 9 And KeyDown(bkr) Then secretpassager = 1
    If (a = 11 Or a = 12) And blobhasdied = 0
        blobhasdied = 1
        blobspiked = 1
    EndIf
    If a = 17 And blobfallheight > 20
        bridge = 1
        blobfallheight = 0
    EndIf
End Function

; The teleporter's code-entry screen; typing a known five-letter code sends the player there.
Function inteleporter()
    clearplatforms 1
    For j = 0 To 4
        entrycode(j) = "_"
    Next
    entryletter = 0
    Local firstpass = 1
    While entryletter < 5 And KeyDown(1) = 0
        Cls
        DrawImage orbtiles, 428, 184, 397
        gtext 4, 3, 1, "you have entered"
        gtext 8, 5, 1, "teleport"
        gtext 6, 7, 1, "code :"
        For i = 1 To 15
            If telescreen(i) = screennumber Then gtext 13, 7, 2, telecode(i)
        Next
        gtext 8, 9, 1, "enter teleportal"
        gtext 8, 11, 1, "destination code"
        If firstpass = 0
            Local k = WaitKey()
            If (k >= 65 And k <= 90) Or (k >= 97 And k <= 122)
                entrycode(entryletter) = Chr(k)
                entryletter = entryletter + 1
            EndIf
        EndIf
        For j = 0 To 4
            gtext 12 + 2 * j, 14, 3, entrycode(j)
        Next
        If entrycode(4) <> "_"
            finalcode = entrycode(0) + entrycode(1) + entrycode(2) + entrycode(3) + entrycode(4)
            If knowncode(finalcode)
                gtext 9, 16, 3, "now teleporting"
            Else
                gtext 6, 16, 2, "code not recognised"
            EndIf
            teleported = 1
            DebugLog "teleporter code " + finalcode
        EndIf
        Flip 1
        If teleported = 1 Then Delay 1000
        If firstpass = 0 Then FlushKeys
        firstpass = 0
    Wend
    ; The later tiles of this frame must not open the screen again.
    actiontile = 0
End Function

Function knowncode(code$)
    For i = 1 To 15
        If Lower(code) = telecode(i) Then Return 1
    Next
    Return 0
End Function

; The security door's access-code screen; with the access card the player passes the door.
Function securitydoors()
    For k = 1 To 3
        keysequence(k) = 0
        keyy(k) = 340
        keyx(k) = 262 + 40 * (k - 1)
    Next
    For k = 1 To 3
        If keycode(k, screennumber) = -1 Then keycode(k, screennumber) = Int(Rnd(4))
        secdoorkey(k) = keycode(k, screennumber)
    Next
    startreveal
    While keysequence(3) <> 4
        Cls
        gtext 10, 3, 1, "SECURITY DOORS"
        gtext 11, 11, 1, "ACCESS CODE"
        DrawImage orbtiles, screenoffsetx + 192, screenoffsety + 96, 399
        DrawImage orbtiles, screenoffsetx + 192 + 256, screenoffsety + 96, 400
        revealpass 3
        revealverdict 3, 8, 17
        Flip 1
    Wend
    If access = 1
        If doorentryside = 2 Then blobx = blobx + 96
        If doorentryside = 1 Then blobx = blobx - 96
    EndIf
    DebugLog "security door, access " + access
    actiontile = 0
    Delay 1000
End Function

; The reveal of a key code, shared by the security doors and the pyramids: each symbol is uncovered row by
; row under a blinking line, 34 passes a symbol.
Function startreveal()
    keyreveal = 1
    keyline = 0
    keyblink = 0
    keyblue = 0
End Function

Function revealpass(symbols)
    Local n = keyreveal
    If keysequence(n) = 0
        keysequence(n) = 1
        keyline = 0
    EndIf
    If keysequence(n) = 1
        If keyline > 32 Then keysequence(n) = 2
        DrawBlockRect coreelements, keyx(n), keyy(n), 0, 0, 32, keyline, keyframe(n)
        keyblink = keyblink + 1
        If keyblink > 2
            keyblue = 1 - keyblue
            keyblink = 0
        EndIf
        If keyblue Then Color 0, 0, 255 Else Color 255, 255, 255
        Line keyx(n), keyy(n) + keyline, keyx(n) + 31, keyy(n) + keyline
        keyline = keyline + 1
    EndIf
    If keysequence(n) = 2
        keysequence(n) = 3
        keyreveal = n + 1
    EndIf
    For k = 1 To symbols
        If keysequence(k) = 3 Then DrawImage coreelements, keyx(k), keyy(k), keyframe(k)
    Next
End Function

; Under a code whose last symbol has been revealed, whether the access card opens it.
Function revealverdict(symbols, column, row)
    If keysequence(symbols) <> 3 Then Return
    If access = 1 Then gtext column, row, 1, "ACCESS AUTHORISED" Else gtext column, row, 2, "ACCESS CODE INVALID"
    keysequence(symbols) = 4
End Function

; The access symbols: frames 35-39 of the element pictures with the access card, 9-13 without.
Function keyframe(k)
    If access = 1 Then Return secdoorkey(k) + 35
    Return secdoorkey(k) + 9
End Function

Function electricnodegates()
    If blobhasdied <> 0 Then Return
    For i = 1 To 40
        If electrictimer(i) > electrictime(i) And electricon(i) = 0
            electricon(i) = 1
            electrictimer(i) = 0
            electrictime(i) = Int(Rnd(100, 400))
        ElseIf electrictimer(i) > electrictime(i) And electricon(i) = 1
            electricon(i) = 0
            electrictimer(i) = 0
            electrictime(i) = Int(Rnd(100, 400))
        EndIf
        electrictimer(i) = electrictimer(i) + 1
        If electricon(i) = 1 And electricx(i) > 0 And electricy(i) > 0
            If electrictype(i) = 1 Then DrawImage electrode, electricx(i), electricy(i), animationframe
            If electrictype(i) = 2 Then DrawImage gate, electricx(i), electricy(i), animationframe
        EndIf
        If electricon(i) = 1 And RectsOverlap(electricx(i) + 16, electricy(i) + 4, 32, 16, blobx, bloby, 32, 32) Then blobhasdied = 1
    Next
End Function
