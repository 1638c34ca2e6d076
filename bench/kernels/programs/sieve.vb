; Array access: the sieve of Eratosthenes over an array of flags, several passes.
DebugLog "start"
n = 4000000
Dim flags(n)
total = 0
For pass = 1 To 6
    For i = 2 To n : flags(i) = 1 : Next
    count = 0
    For i = 2 To n
        If flags(i)
            count = count + 1
            j = i + i
            While j <= n : flags(j) = 0 : j = j + i : Wend
        EndIf
    Next
    total = total + count
Next
DebugLog "result " + total
