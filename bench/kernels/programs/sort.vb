; Sorting: rounds of filling an array with pseudo-random numbers (xorshift) and sorting it with quicksort.
Const N = 200000
Dim a(N - 1)

Function quicksort(lo, hi)
    While lo < hi
        pivot = a((lo + hi) Shr 1)
        i = lo : j = hi
        While i <= j
            While a(i) < pivot : i = i + 1 : Wend
            While a(j) > pivot : j = j - 1 : Wend
            If i <= j
                t = a(i) : a(i) = a(j) : a(j) = t
                i = i + 1 : j = j - 1
            EndIf
        Wend
        ; The smaller part recursively, the larger one in this loop.
        If j - lo < hi - i
            quicksort(lo, j) : lo = i
        Else
            quicksort(i, hi) : hi = j
        EndIf
    Wend
End Function

DebugLog "start"
seed = $92D68CA2
check = 0
For round = 1 To 12
    For k = 0 To N - 1
        seed = seed Xor (seed Shl 13) : seed = seed Xor (seed Shr 17) : seed = seed Xor (seed Shl 5)
        a(k) = seed Shr 1
    Next
    quicksort 0, N - 1
    For k = 0 To N - 1 Step 1000 : check = check + a(k) : Next
Next
DebugLog "result " + check
