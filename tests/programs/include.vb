; Include compiles another file in place; a file included twice is compiled once, however its name is
; written (a program may separate folders with \ and spell names in any case).
Include "include/shapes.vbi"
Include "include/shapes.vbi"
Include "include/../include/shapes.vbi"
Include "Include\Shapes.VBI"
RuntimeStats
DebugLog "area " + area(3, 4) + " " + SHAPES
RuntimeStats
