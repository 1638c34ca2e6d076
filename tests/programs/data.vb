; Data, Read and Restore to labels.
RuntimeStats
Read a, b#, c$
DebugLog "first " + a + " " + b + " " + c
Restore colours
Read name$, red, green, blue
DebugLog name + " " + red + "," + green + "," + blue
Read name, red, green, blue
DebugLog name + " " + red + "," + green + "," + blue
Restore numbers
Read i, f#, s$, t$
DebugLog "converted " + i + " " + f + " " + s + " " + t
Restore
Read a
DebugLog "restart " + a
Restore .colours
Dim table(2)
For k = 0 To 2 : Read table(k) : Next
DebugLog "into array " + table(0) + table(1) + table(2)
name = "" : c = "" : s = "" : t = ""
RuntimeStats

Data 10, 2.5, "text"
.colours
Data "red", 255, 0, 0
Data "teal", 0, 128, 128
.numbers
Data 2.7, 3, 5, -1.5
