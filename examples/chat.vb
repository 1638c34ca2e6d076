; A chat room over a multiplayer session. One machine hosts it, the others join:
;
;   vorn run chat.vb host NAME
;   vorn run chat.vb join ADDRESS NAME     ADDRESS: a machine name or number, with :PORT when the host
;                                         uses another port; "" searches the local network
;
; Type a line and press Return to send it to everyone; /quit leaves. Every line shown is also written to
; the debug log, so "vorn run --debug" keeps a transcript in the terminal; the tests read it.
;
; Shows: HostNetGame and JoinNetGame, players, SendNetMsg and RecvNetMsg with the system messages, a list
; of objects, and typing a line with GetKey while the program goes on.

Const GAME$ = "Vorn chat"
Const MSG_TEXT = 1
Const LINES = 24
Const KEY_ESCAPE = 1

Type Member
    Field id, name$
End Type

Dim shown$(LINES - 1)
Global shownCount

AppTitle "Vorn chat"
Graphics 640, 480, 32, 2
SetBuffer BackBuffer()

arguments$ = CommandLine()
role$ = Lower(Word(arguments, 1))
If role = "host"
    name$ = Word(arguments, 2)
    If HostNetGame(GAME) = 0 Then RuntimeError "Cannot host the chat: is its port taken?"
    Say("Hosting '" + GAME + "' as " + name)
ElseIf role = "join"
    name = Word(arguments, 3)
    If Not JoinChat(Word(arguments, 2)) Then RuntimeError "Cannot find the chat at '" + Word(arguments, 2) + "'"
    Say("Joined as " + name)
Else
    RuntimeError "Start the chat with: host NAME, or join ADDRESS NAME"
EndIf
If name = "" Then name = "anonymous"
me = CreateNetPlayer(name)
If me = 0 Then RuntimeError "Cannot join the chat as " + name

timer = CreateTimer(30)
typed$ = ""
Repeat
    WaitTimer timer
    ReceiveAll()
    ; Typing: characters join the line, Backspace takes one away, Return sends it.
    key = GetKey()
    While key <> 0
        If key = 13
            If typed = "/quit" Then Exit
            If typed <> "" Then SendNetMsg MSG_TEXT, typed, me : Say(name + ": " + typed)
            typed = ""
        ElseIf key = 8
            If typed <> "" Then typed = Left(typed, Len(typed) - 1)
        ElseIf key >= 32
            typed = typed + Chr(key)
        EndIf
        key = GetKey()
    Wend
    Draw(typed)
Until typed = "/quit" Or KeyHit(KEY_ESCAPE)
Say("Leaving the chat")
StopNetGame
Delete Each Member
End

; Joins at an address, trying for a few seconds in case the host is still starting.
Function JoinChat(address$)
    For attempt = 1 To 10
        If JoinNetGame(GAME, address) Then Return True
        Delay 300
    Next
    Return False
End Function

Function ReceiveAll()
    While RecvNetMsg()
        Select NetMsgType()
            Case MSG_TEXT : Say(NetPlayerName(NetMsgFrom()) + ": " + NetMsgData())
            Case 100
                m.Member = New Member
                m\id = NetMsgFrom() : m\name = NetPlayerName(m\id)
                Say(m\name + " joined")
            Case 101
                For m.Member = Each Member
                    If m\id = NetMsgFrom() Then Say(m\name + " left") : Delete m
                Next
            Case 102 : Say("This machine hosts the chat now")
            Case 200 : Say("The chat is gone")
        End Select
    Wend
End Function

; Adds a line to those shown, scrolling the oldest away, and to the debug log.
Function Say(line$)
    DebugLog line
    If shownCount = LINES
        For i = 1 To LINES - 1
            shown(i - 1) = shown(i)
        Next
        shownCount = LINES - 1
    EndIf
    shown(shownCount) = line
    shownCount = shownCount + 1
End Function

Function Draw(typed$)
    Cls
    Color 200, 220, 255
    For i = 0 To shownCount - 1
        Text 8, 8 + i * FontHeight(), shown(i)
    Next
    Color 255, 255, 120
    Text 8, 480 - FontHeight() - 8, "> " + typed + "_"
    Flip
End Function

; Word number n (from 1) of a text, words separated by blanks; "" stands for an empty word.
Function Word$(text$, n)
    count = 0
    at = 1
    While at <= Len(text)
        While Mid(text, at, 1) = " "
            at = at + 1
        Wend
        If at > Len(text) Then Exit
        finish = Instr(text, " ", at)
        If finish = 0 Then finish = Len(text) + 1
        count = count + 1
        If count = n
            found$ = Mid(text, at, finish - at)
            If found = Chr(34) + Chr(34) Then found = ""
            Return found
        EndIf
        at = finish
    Wend
    Return ""
End Function
