// Integer handles of instances: handed out in increasing order from 1, never reused during a run.
#pragma once
#include "core/objects.h"

// Drops the handle of an instance being deleted, if it has one.
void forgetHandle(RtObject* object);

// Empties both tables and restarts the numbering.
void clearHandles();
