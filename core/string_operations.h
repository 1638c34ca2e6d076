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
