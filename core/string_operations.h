// The internal string operations compiled code calls. Arguments are consumed and results are new, as for
// every command; a string variable is a 32-bit slot holding an RtString pointer or null.
#pragma once
#include "core/rt_string.h"

RtString* _vnStrConst(const char* text);                 // copy of a NUL-terminated text of the module
RtString* _vnStrLoad(RtString* const* variable);         // copy of the variable's string, never null
void _vnStrRelease(RtString* string);                    // null is ignored
void _vnStrStore(RtString** variable, RtString* string); // the variable owns string from now on
int _vnStrCompare(RtString* a, RtString* b);             // -1, 0, 1 by unsigned bytes; releases both
RtString* _vnStrConcat(RtString* a, RtString* b);        // b appended to a, which is returned
int _vnStrToInt(RtString* string);
RtString* _vnStrFromInt(int value);
float _vnStrToFloat(RtString* string);
RtString* _vnStrFromFloat(float value);
// a with a constant text or a number's text appended, a returned (a new string when a is null): what
// joining a string with a text constant, _vnStrFromInt or _vnStrFromFloat gives, without making a string of
// the piece first.
RtString* _vnStrAppendText(RtString* a, const char* text);
RtString* _vnStrAppendInt(RtString* a, int value);
RtString* _vnStrAppendFloat(RtString* a, float value);
// a with several pieces appended, one after the other, as that many appends would: kinds has a letter for
// each piece, and each piece a 32-bit argument after it: 'T' a text constant, 'I' an int, 'F' a float's bits,
// 'S' a string, which is consumed.
RtString* _vnStrAppendPieces(RtString* a, const char* kinds, ...);
