// Runtime services: program control, timing, environment and the debugging hooks compiled code calls.
#pragma once

// Only declared: the commands pass string pointers along without looking inside.
struct RtString;

void End();
void Stop();
void AppTitle(RtString* title, RtString* closePrompt);
void RuntimeError(RtString* message);
void ExecFile(RtString* command);
void Delay(int milliseconds);
int MilliSecs();
RtString* CommandLine();
RtString* SystemProperty(RtString* property);
RtString* GetEnv(RtString* name);
void SetEnv(RtString* name, RtString* value);
int CreateTimer(int hertz);
int WaitTimer(int timer);
void FreeTimer(int timer);
void DebugLog(RtString* text);
// The hooks compiled code calls at each statement and on entering and leaving a scope; they report
// positions to the host.
void _vnDebugStmt(int position, const char* file);
void _vnDebugEnter(void* frame, const char* function, const char* file);
void _vnDebugLeave();
