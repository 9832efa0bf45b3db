#pragma once

#include <cstdint>

#include "platform/InputDevice.h"
#include "platform/InputSystem.h"

// What the keyboard and the mouse share: the set-up steps and the read that
// re-acquires once, each failure logged with the device's own words.
struct DeviceWords {
    const char* create;
    const char* format;
    const char* cooperative;
    const char* acquire;
    const char* read;
    const char* unacquire;
};

// Creates the device and tries the remaining steps in order, logging each
// failure and going on; null when the creation itself fails.
cInputDevice* SetUpDevice(cInputSystem* directInput, InputDeviceKind kind, InputDataFormat format,
                          cWindow* window, uint32_t flags, const DeviceWords& words);

// The device state into data; on failure logs, acquires and reads once more.
// data changes only on success.
bool ReadDevice(cInputDevice* device, uint32_t size, void* data, const DeviceWords& words);

// Logs a failed unacquire; true without a device.
bool UnacquireDevice(cInputDevice* device, const DeviceWords& words);
