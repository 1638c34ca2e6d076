; expect exit 1
Type Thing
    Field value
End Type
t.Thing = New Thing
t\value = 1
Delete t
DebugLog "deleted"
t\value = 2
