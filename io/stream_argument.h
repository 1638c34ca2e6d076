// Stream arguments of commands. A handle that names no live stream is the run-time error
// "Stream does not exist" in debug mode; otherwise the command gets null and does nothing harmful.
#pragma once
#include <cstdint>

#include "io/stream.h"

Stream* streamArgument(int32_t handle);
