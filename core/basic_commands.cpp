// RuntimeStats: the language core's counters of live strings and objects, for finding leaks.
#include "core/basic_commands.h"

#include "core/number_text.h"
#include "core/objects.h"
#include "core/rt_string.h"
#include "host/host_runtime.h"

// The counters go through the debugging host's log.
void RuntimeStats() {
    HostRuntime* host = currentHost();
    if (!host) return;
    host->debugLog(("Active strings :" + formatInt(activeStringCount())).c_str());
    host->debugLog(("Active objects :" + formatInt(activeObjectCount())).c_str());
    host->debugLog(("Unreleased objs:" + formatInt(unreleasedObjectCount())).c_str());
}
