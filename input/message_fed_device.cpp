#include "input/message_fed_device.h"

#include "host/host_runtime.h"
#include "startup/runtime_error.h"

void MessageFedDevice::update() {
    if (!host_.pumpMessages()) endProgram();
}
