/*
 * Checks a program's stream handle against the live streams through handleArgument.
 */
#include "io/stream_argument.h"

#include "core/handle_argument.h"

Stream* streamArgument(int32_t handle) { return handleArgument(liveStreams(), handle, "Stream does not exist"); }
