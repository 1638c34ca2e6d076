; A sound toy: the keys A S D F G H J K play a scale on a plucked string that the program makes itself, as
; a WAV file written byte by byte and loaded back as a sound. The cursor keys move the sound left and right.
; Escape quits.
;
; Shows: writing a binary file format with the stream commands, LoadSound, pitch and pan, channels.
;
; "vorn run soundtoy.vb demo" plays a short tune by itself and writes what it played to the debug log (run
; with --debug to see it); the tests use it.

Const RATE = 22050, SECONDS# = 0.6
Const KEY_ESCAPE = 1, KEY_LEFT = 203, KEY_RIGHT = 205

; The tune of the demo: semitones above the key note, and frames to wait after each; -1 ends it.
.tune
Data 0, 8, 2, 8, 4, 8, 5, 8, 7, 16, 7, 16, 9, 8, 9, 8, 7, 24, -1, 0

Global demo = (CommandLine() = "demo")
Dim keyCodes(7)
Dim semitones(7)
Dim labels$(7)
For i = 0 To 7
    Read keyCodes(i), semitones(i), labels(i)
Next
Data 30, 0, "A", 31, 2, "S", 32, 4, "D", 33, 5, "F", 34, 7, "G", 35, 9, "H", 36, 11, "J", 37, 12, "K"

AppTitle "Sound toy"
Graphics 640, 300, 32, 2
SetBuffer BackBuffer()
file$ = SystemProperty("tempdir") + "vorn-soundtoy.wav"
bytes = WritePluck(file, 220)
DebugLog "soundtoy: wrote " + bytes + " bytes to " + file
pluck = LoadSound(file)
DeleteFile file
If pluck = 0 Then DebugLog "soundtoy: no sound device, playing silently"

pan# = 0
lastChannel = 0
lastNote = -1
If demo
    PlayTune(pluck)
Else
    While Not KeyHit(KEY_ESCAPE)
        If KeyDown(KEY_LEFT) And pan > -1 Then pan = pan - 0.02
        If KeyDown(KEY_RIGHT) And pan < 1 Then pan = pan + 0.02
        For i = 0 To 7
            If KeyHit(keyCodes(i))
                lastChannel = Pluck(pluck, semitones(i), pan)
                lastNote = i
            EndIf
        Next
        DrawKeys(lastNote, pan, ChannelPlaying(lastChannel))
        Flip
    Wend
EndIf
FreeSound pluck
End

; Writes a 16-bit mono WAV file of one plucked note at frequency hertz; returns the bytes written.
Function WritePluck(name$, frequency)
    samples = RATE * SECONDS
    out = WriteFile(name)
    If out = 0 Then RuntimeError "Cannot write " + name
    WriteTag out, "RIFF"
    WriteInt out, 36 + samples * 2
    WriteTag out, "WAVE"
    WriteTag out, "fmt "
    WriteInt out, 16          ; size of the format block
    WriteShort out, 1         ; PCM samples
    WriteShort out, 1         ; one channel
    WriteInt out, RATE
    WriteInt out, RATE * 2    ; bytes a second
    WriteShort out, 2         ; bytes a sample
    WriteShort out, 16        ; bits a sample
    WriteTag out, "data"
    WriteInt out, samples * 2
    For i = 0 To samples - 1
        t# = Float(i) / RATE
        ; A string: the note and its octave, dying away.
        wave# = Sin(360 * frequency * t) + 0.5 * Sin(720 * frequency * t)
        WriteShort out, Int(wave * 14000 * Exp(-t * 6))
    Next
    CloseFile out
    Return FileSize(name)
End Function

Function WriteTag(out, tag$)
    For i = 1 To Len(tag)
        WriteByte out, Asc(Mid(tag, i, 1))
    Next
End Function

; Plays the pluck a number of semitones higher, panned; returns its channel.
Function Pluck(sound, semitone, pan#)
    SoundPitch sound, RATE * 2 ^ (semitone / 12.0)
    SoundPan sound, pan
    Return PlaySound(sound)
End Function

Function PlayTune(sound)
    Restore tune
    played = 0 : heard = 0
    Repeat
        Read semitone, frames
        If semitone < 0 Then Exit
        channel = Pluck(sound, semitone, Sin(played * 45) * 0.8)
        played = played + 1
        heard = heard + ChannelPlaying(channel)
        DebugLog "note " + played + ": " + semitone + " semitones up, pitch " + Int(RATE * 2 ^ (semitone / 12.0)) + ", playing " + ChannelPlaying(channel)
        For f = 1 To frames
            DrawKeys(-1, 0, ChannelPlaying(channel))
            Flip
        Next
    Forever
    DebugLog "soundtoy: played " + played + " notes, " + heard + " heard"
End Function

Function DrawKeys(pressed, pan#, playing)
    ClsColor 20, 20, 30
    Cls
    For i = 0 To 7
        If i = pressed Then Color 255, 220, 80 Else Color 230, 230, 230
        Rect 40 + i * 70, 60, 60, 160
        Color 0, 0, 0
        Text 70 + i * 70, 190, labels(i), True
    Next
    Color 255, 255, 255
    Text 320, 20, "Keys A to K play; cursor keys pan; Escape quits", True
    state$ = "silent"
    If playing Then state = "playing"
    Text 320, 250, "Pan " + Left(Str(pan), 5) + "    " + state, True
End Function
