; expect exit 1
Local v[3]
For i = 0 To 4
    v[i] = i
Next
