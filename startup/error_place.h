// Where a runtime error or a processor fault happened in the program: the source line and the chain of
// calls that led there, found through the program's line table only when something goes wrong, so that a
// build without checks or statement reports still names FILE:LINE.
//
// The chain follows the frame pointers of the compiled code, whose every function keeps the caller's EBP
// at [EBP] and its return address at [EBP + 4]. A fault gives the faulting instruction and EBP from the
// signal context; a runtime error raised inside the runtime reaches the innermost compiled frame through
// the unwinder, whose call-frame information restores EBP across the runtime's own frames.
#pragma once
#include <sys/ucontext.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "startup/line_table.h"

// The linked code of the program being run and its line table; the table may be empty (an image without
// one). Also notes the bounds of the calling thread's stack, which the chain may not leave.
void setProgramLines(const uint8_t* code, size_t size, LineTable table);
void clearProgramLines();

// Notes the place of a runtime error raised now on the program's thread.
void notePlaceOfError();
// Notes the place of a processor fault; safe inside the signal handler.
void notePlaceOfFault(const ucontext_t& context);
void forgetPlace();

// "FILE:LINE: TEXT" followed by "    in FUNCTION (FILE:LINE)" for each call, innermost first, a long chain
// shortened in the middle; TEXT alone when no place was noted.
std::string describeWithPlace(const char* text);
