; Game structure: start-up, the assets, the top-level flow, one frame of play, screenshots and the reset
; for a new game.

Global screenoffsetx, screenoffsety
Global frametimer, timer1#, timer2#
Global animationframe, animationtime, animationtimer
Global titlemusic, gamemusic
Global tilecount

Global orbtiles, aliens, aliensdead, blob, blobpad, blobjump, statuspanel, blobfragments, blobfire1, blobfire2
Global aliendeath, powerups, tunnelpatch, orbfont, orbfont2, orbfont3, panellights, benergy, bpenergy, bfenergy
Global electrode, gate, coreelements, titleframe, titleframe2, rtag, ltag, sp, cheops
Global reportmusicloop, bloblazer, alienexpload

Const MUSIC$ = "music/music1.xm"
Const MAPFILE$ = "data/orbdata.dat"
Const TILECOLFILE$ = "data/tilecoldata.dat"

; Everything before the title menu: the loading screen, the state, the assets, the world and the any-key strip.
Function startup()
    Restore
    Graphics 640, 480, 32, 0
    SetBuffer BackBuffer()
    FlushKeys
    SeedRnd usableseed(MilliSecs())
    Cls
    Viewport 0, 0, 640, 480

    Local startscreen = needimage("gfx/startscreen.bmp")
    Local loading = needimage("gfx/obloading.bmp")
    Local anykey = needimage("gfx/obanykey.bmp")
    Local measure = needimage("gfx/orbtiles.bmp")
    tilecount = (ImageWidth(measure) Sar 6) * (ImageHeight(measure) / 48)
    If tilecount < 440 Then RuntimeError "gfx/orbtiles.bmp holds " + tilecount + " tiles of 64x48; the game needs 440"

    For pass = 1 To 2
        DrawImage startscreen, 60, 48
        DrawImage loading, 230, 440
        Flip 1
    Next
    Viewport 0, 440, 640, 480

    startstructure
    startworld
    startplayer
    startaliens
    startdevices
    startmenus
    startcore
    startpowerups

    loadassets
    readmap
    readtilecollisions

    initpowerups
    initcoreelements
    initcheops

    titlemusic = PlayMusic(MUSIC)

    Repeat
        Cls
        DrawImage anykey, 220, 440
        pressed = anykeydown()
        Flip 1
    Until pressed
    keywait

    Viewport 0, 0, 640, 480
    frametimer = CreateTimer(75)
End Function

; A seed whose low 31 bits are all ones would leave the generator at a state of 0, where it stays, and every
; random draw would give the same value (the pyramid placement would never end).
Function usableseed(seed)
    If (seed And $7FFFFFFF) = $7FFFFFFF Then Return seed Xor 1
    Return seed
End Function

; Title, play, report and high scores, until Escape is down when the table has been left.
Function playgames()
    Repeat
        titlescreen
        gameloop
        gameover
        keywait
        reset
        highscores
        keywait
    Until KeyDown(1)
End Function

Function startstructure()
    screenoffsetx = 60
    screenoffsety = 120
    animationframe = 0
    animationtime = 7
    animationtimer = 0
End Function

Function loadassets()
    orbtiles = needanimimage("gfx/orbtiles.bmp", 64, 48, tilecount)
    aliens = needanimimage("gfx/aliens.bmp", 32, 32, 72)
    aliensdead = needanimimage("gfx/aliensdead.bmp", 32, 32, 72)
    blob = needanimimage("gfx/blob.bmp", 32, 32, 11)
    blobpad = needimage("gfx/blobpad.bmp")
    blobjump = needanimimage("gfx/jumpplat.bmp", 32, 16, 4)
    statuspanel = needimage("gfx/statuspanel.bmp")
    blobfragments = needanimimage("gfx/blobfrags.bmp", 32, 32, 4)
    blobfire1 = needanimimage("gfx/blobfire1.bmp", 32, 32, 4)
    blobfire2 = needanimimage("gfx/blobfire2.bmp", 32, 32, 4)
    aliendeath = needanimimage("gfx/aliendeath.bmp", 32, 32, 4)
    powerups = needanimimage("gfx/powerups.bmp", 32, 32, 8)
    tunnelpatch = needanimimage("gfx/tunnelpatch.bmp", 64, 48, 8)
    orbfont = needanimimage("gfx/orbfont.bmp", 16, 16, 42)
    orbfont2 = needanimimage("gfx/orbfont2.bmp", 16, 16, 42)
    orbfont3 = needanimimage("gfx/orbfont3.bmp", 16, 16, 42)
    panellights = needanimimage("gfx/panellights.bmp", 92, 50, 5)
    benergy = needimage("gfx/benergy.bmp")
    bpenergy = needimage("gfx/bpenergy.bmp")
    bfenergy = needimage("gfx/bfenergy.bmp")
    electrode = needanimimage("gfx/electrodeanim.bmp", 64, 48, 4)
    gate = needanimimage("gfx/gateanim.bmp", 64, 48, 4)
    coreelements = needanimimage("gfx/coreelements.bmp", 32, 32, 78)
    titleframe = needimage("gfx/titleframe.bmp")
    titleframe2 = needimage("gfx/titleframe2.bmp")
    rtag = needanimimage("gfx/rtag.bmp", 64, 48, 4)
    ltag = needanimimage("gfx/ltag.bmp", 64, 48, 4)
    sp = needanimimage("gfx/secretpassages.bmp", 64, 48, 20)
    cheops = needimage("gfx/cheops.bmp")
    reportmusicloop = needsound("music/reportmusic.mp3")
    bloblazer = needsound("sfx/blobfire.wav")
    alienexpload = needsound("sfx/bomb.wav")
    needfile MUSIC, 1
End Function

; The game cannot run without any of its files: a missing or damaged one stops it here, named, rather than
; failing later in play.
Function needimage(file$)
    Local image = LoadImage(file)
    If image = 0 Then RuntimeError "Cannot load " + file + ": the game's picture is missing or damaged"
    Return image
End Function

Function needanimimage(file$, cellwidth, cellheight, frames)
    Local measure = needimage(file)
    Local cells = (ImageWidth(measure) / cellwidth) * (ImageHeight(measure) / cellheight)
    FreeImage measure
    If cells < frames Then RuntimeError file + " holds " + cells + " pictures of " + cellwidth + "x" + cellheight + "; the game needs " + frames
    Return LoadAnimImage(file, cellwidth, cellheight, 0, frames)
End Function

; Without a sound device no sound loads, so only the file itself is checked; the handle may then be 0,
; which the sound commands ignore.
Function needsound(file$)
    needfile file, 1
    Return LoadSound(file)
End Function

Function needfile(file$, size)
    If FileType(file) <> 1 Then RuntimeError "Cannot find " + file + ": run the game in its folder"
    If FileSize(file) < size Then RuntimeError file + " is damaged: " + FileSize(file) + " bytes, the game needs " + size
End Function

Function anykeydown()
    For k = 1 To 237
        If KeyDown(k) Then Return 1
    Next
    Return 0
End Function

Function keywait()
    Repeat
    Until anykeydown() = 0
End Function

; One game, frame by frame, until the last life is gone.
Function gameloop()
    timer1 = MilliSecs()
    Local shot = 0
    blobresetx = blobx
    blobresety = bloby
    DebugLog "game starts on screen " + screennumber
    While lives > -1
        WaitTimer frametimer
        Cls
        If ChannelPlaying(gamemusic) = 0 Then gamemusic = PlayMusic(MUSIC)
        Viewport 0, 0, 640, 480

        access = 0
        keycard = 0
        For i = 1 To 4
            If inventory(i) = 25 Then access = 1
            If inventory(i) = 26 Then keycard = 1
        Next

        statuspanel
        Viewport screenoffsetx, screenoffsety, 640, 288
        drawscreen

        electricnodegates
        powercheops
        coreelements
        alienroutines aliennumber
        blobsinventory
        moveblob
        fireblob
        aliencollisioncheck
        screenchange
        blobdies
        animate

        If (blobhasdied = 0 Or blobhasdied = -1) And blobflash = 0
            DrawImage blob, blobx, bloby, blobframe
            If blobonpad = 1 Then DrawImage blobpad, blobx, bloby + 32, 0
        EndIf

        While KeyDown(8)
            gameover
        Wend

        If intunnellift = 1 Then entrylevel = entrylevel + 1
        If screennumber = 200 Then corescreen

        drawtunnelpatches
        resetvariables
        Viewport 0, 0, 640, 480
        If KeyDown(31) Then shot = screenshot(shot)
        If KeyDown(1) Then End
        screenvisited(screennumber) = 1
        Flip 1
    Wend
End Function

; Saves the picture on show as screenshots/screenshotN.bmp in the game's folder, N the first number from n on
; that no file has yet, and returns the number after it.
Function screenshot(n)
    If FileType("screenshots") <> 2 Then CreateDir "screenshots"
    While FileType("screenshots/screenshot" + n + ".bmp") <> 0
        n = n + 1
    Wend
    SaveBuffer FrontBuffer(), "screenshots/screenshot" + n + ".bmp"
    Return n + 1
End Function

; The per-frame collision flags, set again by the next frame's drawscreen.
Function resetvariables()
    For i = 1 To aliennumber
        aliencolleft(i) = 0
        aliencolright(i) = 0
        aliencolup(i) = 0
        aliencoldown(i) = 0
    Next
    For i = 1 To blobfrags
        fragcolleft(i) = 0
        fragcolright(i) = 0
        fragcolup(i) = 0
        fragcoldown(i) = 0
    Next
    clearblobflags
    blobdir = 0
    actionx = 0
    actiony = 0
    actiontile = 0
End Function

Function clearblobflags()
    blobcolup = 0
    blobcoldown = 0
    blobcolleft = 0
    blobcolright = 0
    blobfallcol = 0
    blobheadcol = 0
    blobcolleft1 = 0
    blobcolleft2 = 0
    blobcolright1 = 0
    blobcolright2 = 0
    blobactcolup = 0
    blobactcoldown = 0
    blobactcolleft = 0
    blobactcolright = 0
    blobfirecolup = 0
    blobfirecoldown = 0
    blobfirecolleft = 0
    blobfirecolright = 0
End Function

; The state of a new game. Jump platforms, the shot, the electric nodes, the alien screen records, the
; element records of the inventory, the core and the high-score table are left as they are.
Function reset()
    score = 0
    lives = 4
    scores = ""
    live = ""
    finalcode = ""
    bjp = 24
    bli = 64
    bfp = 64
    screennumber = 9
    blobx = 334
    bloby = 280
    blobspeed = 2
    blobgravity = 0.1
    blobsdir = 7
    blobframe = 5
    blobflashtime2 = 2

    blobonpad = 0
    blobanimwait = 0
    blobfallcol = 0
    blobfirecount = 0
    blobhasdied = 0
    blobdir = 0
    blobdeathtimer = 0
    blobflash = 0
    blobflashtimer = 0
    blobflashtimer2 = 0
    panelpause = 0
    animationframe = 0
    animationtimer = 0
    actionx = 0
    actiony = 0
    actiontile = 0
    blobaliencol = 0
    clearblobflags

    For i = 1 To 4
        alien(i) = -1
        alienspeed(i) = Rnd(3)
        aliendead(i) = 0
        aliendeadtime(i) = 50
    Next

    screens = 0
    poweruptemp = 0
    secretpassagel = 0
    secretpassager = 0
    intunnellift = 0
    entrylevel = 0
    entryletter = 0
    teleported = 0
    activateinventory = 0
    elementcollected = 0
    doorentryside = 0
    access = 0
    dooropen = 0

    For k = 1 To 3
        For s = 1 To 512
            keycode(k, s) = -1
        Next
    Next
    For i = 1 To 16
        elementx(i) = 0
        elementy(i) = 0
        elementtype(i) = 0
    Next
    For s = 1 To 512
        powerupx(s) = 0
        powerupy(s) = 0
        powerup(s) = 0
        screenvisited(s) = 0
        cheopx(s) = 0
        cheopy(s) = 0
    Next
    For i = 1 To 4
        inventory(i) = 0
    Next
    For i = 1 To 9
        corecomplete(i) = 0
    Next

    initpowerups
    initcoreelements
    initcheops
End Function
