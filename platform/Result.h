#pragma once

#include <cstdint>

// Result code of a platform call: 0 or above is success, below 0 a failure.
using Result = int32_t;

constexpr Result RESULT_OK = 0;
// Success, but the call had nothing to do (for example an unacquire of a
// device that was not acquired).
constexpr Result RESULT_NOTHING_TO_DO = 1;

constexpr Result ERROR_FAILED = -1;            // unspecified failure
constexpr Result ERROR_INVALID_CALL = -2;      // wrong order of calls or bad object state
constexpr Result ERROR_INVALID_ARGUMENT = -3;  // an argument is out of range or null
constexpr Result ERROR_OUT_OF_MEMORY = -4;     // an allocation failed
constexpr Result ERROR_NOT_AVAILABLE = -5;     // the device or driver is not there
constexpr Result ERROR_NO_DISPLAY = -6;        // no video output can be opened
constexpr Result ERROR_NOT_ACQUIRED = -7;      // an input device is not acquired
constexpr Result ERROR_INPUT_LOST = -8;        // an input device was lost (focus gone)
constexpr Result ERROR_NO_AUDIO_DEVICE = -9;   // no sound output can be opened
constexpr Result ERROR_BAD_FORMAT = -10;       // a sound or pixel format cannot be used
constexpr Result ERROR_BUFFER_LOST = -11;      // a sound buffer's memory was lost
constexpr Result ERROR_FILE_NOT_FOUND = -12;   // a file cannot be opened
constexpr Result ERROR_BAD_FILE = -13;         // a file's content cannot be decoded
constexpr Result ERROR_NOT_SUPPORTED = -14;    // the backend does not offer this

inline bool Failed(Result r) {
    return r < 0;
}
inline bool Succeeded(Result r) {
    return r >= 0;
}

// Symbolic name and description of a code, for the failure log; null for a
// code that the platform does not list.
const char* ResultName(Result code);
const char* ResultDescription(Result code);
