#include "io/stream_argument.h"

#include "startup/runtime_error.h"

Stream* streamArgument(int32_t handle) {
    Stream* stream = findStream(handle);
    if (!stream && debugMode) raiseRuntimeError("Stream does not exist");
    return stream;
}
