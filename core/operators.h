// The operator functions compiled code calls for Abs, Sgn, Mod and the power operator.
#pragma once

int _vnAbs(int value);
int _vnSgn(int value);
int _vnMod(int a, int b);
float _vnFAbs(float value);
float _vnFSgn(float value);
float _vnFMod(float a, float b);
float _vnFPow(float a, float b);
