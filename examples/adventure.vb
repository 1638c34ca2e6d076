; The Star Gem: a text adventure on the text console. Type commands such as LOOK, NORTH (or N), TAKE LAMP,
; DROP KEY, INVENTORY (or I), LIGHT LAMP, UNLOCK DOOR and QUIT.
;
;   vorn run adventure.vb                 play, typing the commands
;   vorn run adventure.vb WALKTHROUGH     play the commands of a text file, one a line
;
; Every line the game says is also written to the debug log, so "vorn run --debug" shows the whole story in
; the terminal; the tests play adventure-walkthrough.txt that way.
;
; Shows: Input and Print, user types for rooms and items, Data statements, string commands, reading a
; text file line by line.

Const NORTH = 0, SOUTH = 1, EAST = 2, WEST = 3, UP = 4, DOWN = 5
Const CARRIED = -1

Type Room
    Field number, name$, description$
    Field exits[5]
End Type

Type Item
    Field name$, description$, place
End Type

; Rooms: number, name, description, then the room reached going north, south, east, west, up, down (0: none).
.rooms
Data 1, "Hall", "You stand in the hall of an old observatory. Doors lead north and east.", 2, 0, 3, 0, 0, 0
Data 2, "Library", "Shelves of star charts line the walls. A stair leads down; the hall is south.", 0, 1, 0, 0, 0, 4
Data 3, "Garden", "An overgrown garden under a violet sky. The hall is west.", 0, 0, 0, 1, 0, 0
Data 4, "Cellar", "A damp cellar under the library. A heavy door leads east; the stair leads up.", 0, 0, 5, 0, 2, 0
Data 5, "Vault", "The vault of the observatory, round and silent.", 0, 0, 0, 4, 0, 0
Data 0, "", "", 0, 0, 0, 0, 0, 0

; Items: name, description, the room it starts in.
.items
Data "lamp", "a brass lamp", 2
Data "key", "an iron key", 3
Data "gem", "the star gem, glowing blue", 5
Data "", "", 0

Global here.Room
Global lampLit, doorLocked = True, won, quit
Global script

AppTitle "The Star Gem"
Graphics 640, 480, 32, 2
LoadWorld()
If CommandLine() <> ""
    script = ReadFile(CommandLine())
    If script = 0 Then RuntimeError "Cannot read the walkthrough " + CommandLine()
EndIf

Say("THE STAR GEM")
Say("Find the star gem and take it. Type HELP for the commands.")
Say("")
Describe()
While won = 0 And quit = 0
    command$ = NextCommand()
    If script Then If command = "" And Eof(script) Then Exit
    Obey(Lower(Trim(command)))
Wend
If won Then Say("You have won. Well done!")
If script Then CloseFile script
Delete Each Room
Delete Each Item
If script = 0 Then Print "Press a key" : WaitKey
End

; Says a line of the story: on the console, and in the debug log.
Function Say(line$)
    Print line
    DebugLog line
End Function

; The next command: typed, or the next line of the walkthrough, shown as if typed.
Function NextCommand$()
    If script = 0 Then Return Input("> ")
    If Eof(script) Then Return ""
    command$ = ReadLine(script)
    Say("> " + command)
    Return command
End Function

Function LoadWorld()
    Restore rooms
    Repeat
        Read number, name$, description$, n, s, e, w, u, d
        If number = 0 Then Exit
        r.Room = New Room
        r\number = number : r\name = name : r\description = description
        r\exits[NORTH] = n : r\exits[SOUTH] = s : r\exits[EAST] = e
        r\exits[WEST] = w : r\exits[UP] = u : r\exits[DOWN] = d
    Forever
    Restore items
    Repeat
        Read itemName$, itemText$, place
        If itemName = "" Then Exit
        i.Item = New Item
        i\name = itemName : i\description = itemText : i\place = place
    Forever
    here = RoomNumbered(1)
End Function

Function RoomNumbered.Room(number)
    For r.Room = Each Room
        If r\number = number Then Return r
    Next
    Return Null
End Function

Function ItemNamed.Item(name$)
    For i.Item = Each Item
        If i\name = name Then Return i
    Next
    Return Null
End Function

Function Dark()
    Return here\number = 4 And Not lampLit
End Function

Function Describe()
    If Dark()
        Say("It is too dark to see. You feel a stair leading up.")
        Return
    EndIf
    Say(here\name)
    Say(here\description)
    For i.Item = Each Item
        If i\place = here\number Then Say("You see " + i\description + ".")
    Next
End Function

Function Obey(command$)
    space = Instr(command, " ")
    verb$ = command : noun$ = ""
    If space > 0 Then verb = Left(command, space - 1) : noun = Trim(Mid(command, space + 1))
    Select verb
        Case "n", "north" : Go(NORTH)
        Case "s", "south" : Go(SOUTH)
        Case "e", "east" : Go(EAST)
        Case "w", "west" : Go(WEST)
        Case "u", "up" : Go(UP)
        Case "d", "down" : Go(DOWN)
        Case "go" : Go(DirectionNamed(noun))
        Case "l", "look" : Describe()
        Case "take", "get" : Take(noun)
        Case "drop" : Drop(noun)
        Case "i", "inventory" : Inventory()
        Case "light" : Light(noun)
        Case "unlock" : Unlock(noun)
        Case "help" : Say("Commands: LOOK, N, S, E, W, UP, DOWN, TAKE, DROP, INVENTORY, LIGHT, UNLOCK, QUIT.")
        Case "quit" : quit = True
        Case "" : Say("Say something.")
        Default : Say("I do not know how to " + verb + ".")
    End Select
End Function

Function DirectionNamed(name$)
    Select name
        Case "north" : Return NORTH
        Case "south" : Return SOUTH
        Case "east" : Return EAST
        Case "west" : Return WEST
        Case "up" : Return UP
        Case "down" : Return DOWN
    End Select
    Return -1
End Function

Function Go(direction)
    If direction < 0
        Say("Go where?")
        Return
    EndIf
    If Dark() And direction <> UP
        Say("You stumble in the dark and find nothing.")
        Return
    EndIf
    target = here\exits[direction]
    If target = 0
        Say("You cannot go that way.")
        Return
    EndIf
    If target = 5 And doorLocked
        Say("The heavy door is locked.")
        Return
    EndIf
    here = RoomNumbered(target)
    Describe()
End Function

Function Take(name$)
    i.Item = ItemNamed(name)
    If i = Null Or Dark()
        Say("You see no " + name + " here.")
    ElseIf i\place = CARRIED
        Say("You already have it.")
    ElseIf i\place <> here\number
        Say("You see no " + name + " here.")
    Else
        i\place = CARRIED
        Say("You take " + i\description + ".")
        If i\name = "gem" Then won = True
    EndIf
End Function

Function Drop(name$)
    i.Item = ItemNamed(name)
    If i = Null
        Say("You have no " + name + ".")
    ElseIf i\place <> CARRIED
        Say("You have no " + name + ".")
    Else
        i\place = here\number
        Say("You put down " + i\description + ".")
    EndIf
End Function

Function Inventory()
    count = 0
    For i.Item = Each Item
        If i\place = CARRIED
            Say("You carry " + i\description + ".")
            count = count + 1
        EndIf
    Next
    If count = 0 Then Say("You carry nothing.")
End Function

Function Carrying(name$)
    i.Item = ItemNamed(name)
    If i = Null Then Return False
    Return i\place = CARRIED
End Function

Function Light(name$)
    If name <> "lamp" Or Not Carrying("lamp")
        Say("You have nothing like that to light.")
    ElseIf lampLit
        Say("The lamp is already burning.")
    Else
        lampLit = True
        Say("The lamp flickers into life.")
        If here\number = 4 Then Describe()
    EndIf
End Function

Function Unlock(name$)
    If name <> "door" Or here\number <> 4 Or Dark()
        Say("There is nothing here to unlock.")
    ElseIf Not Carrying("key")
        Say("You have no key.")
    ElseIf Not doorLocked
        Say("The door is already open.")
    Else
        doorLocked = False
        Say("The key turns with a groan. The door swings open.")
    EndIf
End Function
