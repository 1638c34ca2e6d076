// Memory banks and CallDLL.
#pragma once

struct RtString;

// A handle for the new bank, or 0 when its memory cannot be had.
int CreateBank(int size);
// A handle that names no live bank is ignored without an error.
void FreeBank(int bank);
int BankSize(int bank);
void ResizeBank(int bank, int size);
void CopyBank(int srcBank, int srcOffset, int destBank, int destOffset, int count);
int PeekByte(int bank, int offset);
int PeekShort(int bank, int offset);
int PeekInt(int bank, int offset);
float PeekFloat(int bank, int offset);
void PokeByte(int bank, int offset, int value);
void PokeShort(int bank, int offset, int value);
void PokeInt(int bank, int offset, int value);
void PokeFloat(int bank, int offset, float value);
// The count of bytes the stream moved, or 0 when the range from offset does not lie inside the
// bank.
int ReadBytes(int bank, int file, int offset, int count);
int WriteBytes(int bank, int file, int offset, int count);
int CallDLL(RtString* dllName, RtString* funcName, int inBank, int outBank);

// Frees every bank and unloads the libraries CallDLL loaded.
void stopBanks();
