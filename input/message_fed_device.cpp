/*
 * Brings keyboard and mouse up to date by pumping host messages, then running the input feed's
 * read with the host's input driver, when there is one.
 */
#include "input/message_fed_device.h"

#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "input/input_feed.h"
#include "startup/runtime_error.h"

void MessageFedDevice::update() {
    if (!host_.pumpMessages()) endProgram();
    if (InputDriver* input = host_.input()) inputFeed().read(*input);
}
