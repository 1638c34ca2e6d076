// String commands: characters are bytes, positions count from 1, arguments are consumed.
#pragma once

// Declared only; each command consumes the string pointers it receives, and a null pointer stands
// for the empty string.
struct RtString;

RtString* String(RtString* string, int repeat);
RtString* Left(RtString* string, int count);
RtString* Right(RtString* string, int count);
RtString* Replace(RtString* string, RtString* from, RtString* to);
int Instr(RtString* string, RtString* find, int from);
// A count below 0 keeps the rest of the string from start, and a start beyond the end gives an
// empty string.
RtString* Mid(RtString* string, int start, int count);
RtString* Upper(RtString* string);
RtString* Lower(RtString* string);
RtString* Trim(RtString* string);
RtString* LSet(RtString* string, int size);
RtString* RSet(RtString* string, int size);
RtString* Chr(int ascii);
int Asc(RtString* string);
int Len(RtString* string);
RtString* Hex(int value);
RtString* Bin(int value);
RtString* CurrentDate();
RtString* CurrentTime();
