; A small file tool on the text console.
;
;   vorn run filetool.vb list FOLDER [REPORT]    the folder's entries, sorted, with their sizes
;   vorn run filetool.vb count FILE [REPORT]     lines, words and characters of a text file
;   vorn run filetool.vb hex FILE [REPORT]       the first 256 bytes of a file, in hexadecimal
;
; Without arguments it asks for the command and the name. The results are printed, and also written to the
; REPORT file when one is named; the tool then ends without waiting for a key.
;
; Shows: the command line, the text console (Print, Input), folders, text and binary reading, arrays,
; and string commands.

Const MAX_ENTRIES = 500, DUMP_BYTES = 256

Dim words$(3)
Dim names$(MAX_ENTRIES)
Global report

AppTitle "File tool"
Graphics 640, 480, 32, 2
count = SplitWords(CommandLine())
If count = 0
    words(0) = Lower(Trim(Input("Command (list, count or hex): ")))
    words(1) = Trim(Input("File or folder: "))
    count = 2
EndIf
If count >= 3
    report = WriteFile(words(2))
    If report = 0 Then RuntimeError "Cannot write the report " + words(2)
EndIf

Select words(0)
    Case "list" : ListFolder(words(1))
    Case "count" : CountFile(words(1))
    Case "hex" : HexDump(words(1))
    Default : Say("Unknown command '" + words(0) + "': use list, count or hex")
End Select

If report
    CloseFile report
Else
    Print
    Print "Press a key"
    WaitKey
EndIf
End

; Prints a line, and writes it to the report when there is one.
Function Say(line$)
    Print line
    If report Then WriteLine report, line
End Function

; Splits text at its blanks into words(0) to words(3); a word may be put in double quotes to hold blanks.
; Returns how many words there were.
Function SplitWords(text$)
    quote$ = Chr(34)
    count = 0
    at = 1
    While at <= Len(text) And count <= 3
        If Mid(text, at, 1) = " "
            at = at + 1
        ElseIf Mid(text, at, 1) = quote
            finish = Instr(text, quote, at + 1)
            If finish = 0 Then finish = Len(text) + 1
            words(count) = Mid(text, at + 1, finish - at - 1)
            count = count + 1
            at = finish + 1
        Else
            finish = Instr(text, " ", at)
            If finish = 0 Then finish = Len(text) + 1
            words(count) = Mid(text, at, finish - at)
            count = count + 1
            at = finish
        EndIf
    Wend
    Return count
End Function

Function ListFolder(folder$)
    dir = ReadDir(folder)
    If dir = 0
        Say("No folder " + folder)
        Return
    EndIf
    total = 0
    Repeat
        name$ = NextFile(dir)
        If name <> "" And name <> "." And name <> ".." And total < MAX_ENTRIES
            names(total) = name
            total = total + 1
        EndIf
    Until name = ""
    CloseDir dir
    SortNames(total)
    Say(folder + ": " + total + " entries")
    For i = 0 To total - 1
        path$ = folder + "/" + names(i)
        If FileType(path) = 2
            Say(LSet(names(i) + "/", 40) + RSet("folder", 12))
        Else
            Say(LSet(names(i), 40) + RSet(FileSize(path), 12))
        EndIf
    Next
End Function

; Insertion sort of names(0) to names(total - 1), ignoring case.
Function SortNames(total)
    For i = 1 To total - 1
        held$ = names(i)
        j = i - 1
        While j >= 0
            If Lower(names(j)) <= Lower(held) Then Exit
            names(j + 1) = names(j)
            j = j - 1
        Wend
        names(j + 1) = held
    Next
End Function

Function CountFile(file$)
    in = ReadFile(file)
    If in = 0
        Say("No file " + file)
        Return
    EndIf
    lines = 0 : wordCount = 0
    While Not Eof(in)
        line$ = ReadLine(in)
        lines = lines + 1
        inWord = False
        For i = 1 To Len(line)
            blank = Asc(Mid(line, i, 1)) <= 32
            If blank = 0 And inWord = 0 Then wordCount = wordCount + 1
            inWord = Not blank
        Next
    Wend
    CloseFile in
    Say(file + ": " + lines + " lines, " + wordCount + " words, " + FileSize(file) + " characters")
End Function

Function HexDump(file$)
    in = ReadFile(file)
    If in = 0
        Say("No file " + file)
        Return
    EndIf
    offset = 0
    While offset < DUMP_BYTES And Not Eof(in)
        hexText$ = "" : shown$ = ""
        For i = 0 To 15
            If Eof(in) Then Exit
            byte = ReadByte(in)
            hexText = hexText + Right(Hex(byte), 2) + " "
            If byte >= 32 And byte < 127 Then shown = shown + Chr(byte) Else shown = shown + "."
        Next
        Say(Right(Hex(offset), 4) + "  " + LSet(hexText, 48) + " " + shown)
        offset = offset + 16
    Wend
    CloseFile in
End Function
