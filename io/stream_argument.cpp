#include "io/stream_argument.h"

Stream* streamArgument(int32_t handle) { return liveStreams().argument(handle, "Stream does not exist"); }
