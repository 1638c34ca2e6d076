// The language core's command: RuntimeStats. Everything else compiled code calls in the core is an internal
// operation (startup/internal_operations.h).
#pragma once

void RuntimeStats();
