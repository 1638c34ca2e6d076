; expect exit 1
zero = 0
DebugLog "before"
x = 10 / zero
