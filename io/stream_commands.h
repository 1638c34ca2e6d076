// The commands that work on any stream, whatever its kind.
#pragma once
#include <cstdint>

struct RtString;

int Eof(int stream);
int ReadAvail(int stream);
int ReadByte(int stream);
int ReadShort(int stream);
int ReadInt(int stream);
float ReadFloat(int stream);
RtString* ReadString(int stream);
RtString* ReadLine(int stream);
void WriteByte(int stream, int value);
void WriteShort(int stream, int value);
void WriteInt(int stream, int value);
void WriteFloat(int stream, float value);
void WriteString(int stream, RtString* string);
void WriteLine(int stream, RtString* string);
void CopyStream(int srcStream, int destStream, int bufferSize);

// Lets go of the buffers the stream commands keep between calls.
void stopStreams();
