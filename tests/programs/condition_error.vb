; expect exit 1
; A loop condition that fails after the loop body ran is reported on its own line, not the body's last.
Dim table(3)
i = 0
While table(i) = 0
    i = i + 1
    DebugLog "step " + i
Wend
