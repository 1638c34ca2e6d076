; The planet core: sixteen elements scattered over the world, the access card and the keycard, the four-slot
; inventory that carries them, and the core screen where matching elements are fitted into the nine slots.

Global activateinventory, elementcollected, elementtemp

Function startcore()
    Dim element(20), elementtype(20), elementx(20), elementy(20)
    Dim inventory(4), elementinventory(4), oldinventory(4), oldelementinventory(4)
    activateinventory = 0
    elementcollected = 0
    Dim core(9), coreflash(9), corecomplete(9)
    Dim elementtempx(48), elementtempy(48)
    elementtemp = 0
End Function

; The grid column and row (1-3) of core slot n.
Function corecolumn(n)
    Return ((n - 1) Mod 3) + 1
End Function

Function corerow(n)
    Return ((n - 1) / 3) + 1
End Function

Function hasposition(i)
    Return elementx(i) <> 0 Or elementy(i) <> 0
End Function

Function initcoreelements()
    Repeat
        elementtemp = 0
        For k = 0 To 48
            elementtempx(k) = 0
            elementtempy(k) = 0
        Next
        For i = 1 To 16
            If hasposition(i) = 0
                element(i) = Int(Rnd(1, 512))
                elementtype(i) = Int(Rnd(1, 24))
            EndIf
        Next

        For s = 1 To 512
            Local record = 0
            For i = 16 To 1 Step -1
                If element(i) = s Then record = i
            Next
            If record > 0
                screens = s
                If s <> 200 Then findelementspots s
                k = Int(Rnd(elementtemp))
                If hasposition(record) = 0
                    elementx(record) = elementtempx(k)
                    elementy(record) = elementtempy(k)
                EndIf
                For k = 0 To elementtemp
                    elementtempx(k) = 0
                    elementtempy(k) = 0
                Next
                elementtemp = 0
            EndIf
        Next

        Local placed = 0
        For i = 1 To 16
            If hasposition(i) Then placed = placed + 1
        Next
    Until placed = 16

    Repeat
        For n = 1 To 9
            core(n) = Int(Rnd(1, 24))
        Next
    Until alldifferent()

    putelement 17, 25, 252, 328
    putelement 18, 26, 316, 280
End Function

; The candidate places of an element on screen s: its spots, except where the screen's power-up stands,
; kept when the tile has an empty cell two above it or beside it.
Function findelementspots(s)
    Local base = 8 * (s - 1)
    For screeny = 0 To 5
        For screenx = 0 To 7
            If isspot(s, screenx, screeny)
                Local x = spotx(screenx)
                Local y = spoty(screeny)
                If x <> powerupx(s) And y <> powerupy(s)
                    elementtempx(elementtemp) = x
                    elementtempy(elementtemp) = y
                    Local column = base + screenx
                    If map(column, screeny - 2) = 0 Or mapcell(column - 1, screeny) = 0 Or map(column + 1, screeny) = 0
                        elementtemp = elementtemp + 1
                    EndIf
                EndIf
            EndIf
        Next
    Next
End Function

Function alldifferent()
    For a = 1 To 8
        For b = a + 1 To 9
            If core(a) = core(b) Then Return 0
        Next
    Next
    Return 1
End Function

Function putelement(i, item, x, y)
    element(i) = 9
    elementtype(i) = item
    elementx(i) = x
    elementy(i) = y
End Function

Function coreelements()
    For i = 1 To 20
        If element(i) = screennumber And hasposition(i) Then DrawImage coreelements, elementx(i), elementy(i), elementtype(i) - 1
    Next
End Function

; Each press of the pick-up key shifts the inventory by one slot, drops the fourth item where the player
; stands and puts the item touched (or nothing) in slot 1.
Function blobsinventory()
    If KeyDown(bkc) And blobonpad = 0 And activateinventory = 0
        activateinventory = 1
        For i = 1 To 4
            oldinventory(i) = inventory(i)
            oldelementinventory(i) = elementinventory(i)
            inventory(i) = 0
            elementinventory(i) = 0
        Next
        For i = 1 To 20
            If element(i) = screennumber And elementcollected = 0
                If ImageRectCollide(blob, blobx, bloby, blobframe, elementx(i), elementy(i), 32, 32)
                    elementcollected = 1
                    inventory(1) = elementtype(i)
                    elementinventory(1) = i
                    elementtype(i) = 0
                    elementx(i) = 0
                    elementy(i) = 0
                EndIf
            EndIf
        Next
        If oldinventory(4) > 0
            Local record = oldelementinventory(4)
            element(record) = screennumber
            elementx(record) = blobx
            elementy(record) = bloby
            elementtype(record) = oldinventory(4)
        EndIf
        For i = 2 To 4
            inventory(i) = oldinventory(i - 1)
            elementinventory(i) = oldelementinventory(i - 1)
        Next
        DebugLog "inventory " + inventory(1) + " " + inventory(2) + " " + inventory(3) + " " + inventory(4)
    EndIf
    If KeyDown(bkc) = 0 And blobonpad = 0
        activateinventory = 0
        elementcollected = 0
    EndIf
End Function

Function carrieselement()
    For i = 1 To 4
        If inventory(i) >= 1 And inventory(i) <= 24 Then Return 1
    Next
    Return 0
End Function

; The core sequence on screen 200: every carried element that a slot needs is scanned, shown and fitted,
; slot by slot; then the player is put on screen 199.
Function corescreen()
    screenvisited(200) = 1
    Viewport 0, 0, 640, 480
    For n = 1 To 9
        coreflash(n) = Int(Rnd(1))
    Next
    Local scanslot = 1
    Local scaninventory = 1
    Local pending = 0
    Local pendingslot = 0
    Local pendinginventory = 0
    Local pendingframes = 0
    Local scanframes = 0
    Local scanline = 0
    Local linecounter = 0
    Local lineblue = 0
    Local ending = 0
    Local carrying = carrieselement()
    While ending < 250
        Local placing = pending = 1 And pendingframes = 51
        Cls
        If placing = 0 Then statuspanel
        drawscreen

        For n = 1 To 9
            Local x = 240 + 32 * corecolumn(n)
            Local y = 185 + 32 * corerow(n)
            If corecomplete(n) = 1
                DrawImage coreelements, x, y, n - 1
            Else
                DrawImage coreelements, x, y, core(n) - 1 + 26 * coreflash(n)
            EndIf
        Next

        If ending > 0
            If ending Mod 6 = 0
                For n = 1 To 9
                    coreflash(n) = Int(Rnd(1))
                Next
            EndIf
        Else
            For n = 1 To 9
                coreflash(n) = 1
            Next
            If pending = 0 And scanslot <= 9
                Local scanx = 406 + 32 * (scaninventory - 1)
                If lineblue Then Color 0, 0, 255 Else Color 255, 255, 255
                Line scanx, 30 + scanline, scanx + 32, 30 + scanline
                If inventory(scaninventory) > 0 Then DrawBlockRect coreelements, scanx, 30, 0, 0, 32, scanline, inventory(scaninventory) - 1 + 26
                linecounter = linecounter + 1
                If linecounter = 3
                    lineblue = 1 - lineblue
                    linecounter = 0
                EndIf
                scanline = scanline + 2
                scanframes = scanframes + 1
                If scanframes = 16
                    scanframes = 0
                    scanline = 0
                    If inventory(scaninventory) = core(scanslot) And corecomplete(scanslot) = 0
                        pending = 1
                        pendingslot = scanslot
                        pendinginventory = scaninventory
                        pendingframes = 0
                    EndIf
                    scaninventory = scaninventory + 1
                    If scaninventory > 4
                        scaninventory = 1
                        scanslot = scanslot + 1
                    EndIf
                EndIf
            EndIf
            If scanslot <= 9 Then coreflash(scanslot) = 2
            If pending = 1
                coreflash(pendingslot) = 2
                If placing
                    fitelement pendingslot
                    inventory(pendinginventory) = 0
                    pending = 0
                    scanslot = pendingslot + 1
                    scaninventory = 1
                Else
                    pendingframes = pendingframes + 1
                EndIf
            EndIf
            carrying = carrieselement()
        EndIf
        ; A match found at the last slot is fitted before the sequence starts to end.
        If pending = 0 And (scanslot > 9 Or carrying = 0) Then ending = ending + 1
        resetvariables
        Flip 1
    Wend
    blobx = 532
    bloby = 328
    screennumber = 199
    blobframe = 1
    placeblob blobx, bloby
    Viewport 60, 120, 512, 288
    DebugLog "screen " + screennumber
End Function

; Core slot n fills row by row under a white line, then holds its own piece of the core.
Function fitelement(n)
    Local x = 240 + 32 * corecolumn(n)
    Local y = 185 + 32 * corerow(n)
    For k = 1 To 32
        Viewport x, y, 32, 32
        Cls
        DrawBlockRect coreelements, x, y, 0, 0, 32, k, n - 1
        Color 255, 255, 255
        Line x, y + k, x + 31, y + k
        Flip 1
    Next
    Viewport 0, 0, 640, 480
    corecomplete(n) = 1
    core(n) = 0
    DebugLog "core slot " + n + " filled"
End Function
