; Include compiles another file in place; a file included twice is compiled once.
Include "include/shapes.vbi"
Include "include/shapes.vbi"
Include "include/../include/shapes.vbi"
RuntimeStats
DebugLog "area " + area(3, 4) + " " + SHAPES
RuntimeStats
