/*
 * Translates result codes into text for the failure log. Both public functions look the code up
 * through Find in one constant table and return a pointer to a string literal, which the caller
 * must not free and which stays valid for the whole run.
 */
#include "platform/Result.h"

namespace {

struct ResultText {
    Result code;
    const char* name;
    const char* description;
};

// A code added to the header needs a row here too, or its name and description come back null.
constexpr ResultText kResults[] = {
    {RESULT_OK, "RESULT_OK", "The call succeeded."},
    {RESULT_NOTHING_TO_DO, "RESULT_NOTHING_TO_DO", "The call succeeded; there was nothing to do."},
    {ERROR_FAILED, "ERROR_FAILED", "The call failed for an unspecified reason."},
    {ERROR_INVALID_CALL, "ERROR_INVALID_CALL",
     "The call is not valid in the object's current state."},
    {ERROR_INVALID_ARGUMENT, "ERROR_INVALID_ARGUMENT", "An argument is out of range or missing."},
    {ERROR_OUT_OF_MEMORY, "ERROR_OUT_OF_MEMORY", "Not enough memory to complete the call."},
    {ERROR_NOT_AVAILABLE, "ERROR_NOT_AVAILABLE", "The device or its driver is not available."},
    {ERROR_NO_DISPLAY, "ERROR_NO_DISPLAY", "No video output could be opened."},
    {ERROR_NOT_ACQUIRED, "ERROR_NOT_ACQUIRED", "The input device is not acquired."},
    {ERROR_INPUT_LOST, "ERROR_INPUT_LOST",
     "Access to the input device was lost; it must be acquired again."},
    {ERROR_NO_AUDIO_DEVICE, "ERROR_NO_AUDIO_DEVICE", "No sound output could be opened."},
    {ERROR_BAD_FORMAT, "ERROR_BAD_FORMAT", "The sound or pixel format cannot be used."},
    {ERROR_BUFFER_LOST, "ERROR_BUFFER_LOST", "The sound buffer's memory was lost."},
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND", "The file could not be opened."},
    {ERROR_BAD_FILE, "ERROR_BAD_FILE", "The file's content could not be decoded."},
    {ERROR_NOT_SUPPORTED, "ERROR_NOT_SUPPORTED", "The platform does not offer this call."},
};

// Scans for an exact match, so the sign plays no part: -7 finds ERROR_NOT_ACQUIRED, while 5 finds
// nothing although Succeeded accepts it.
const ResultText* Find(Result code) {
    for (const auto& r : kResults) {
        if (r.code == code) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

const char* ResultName(Result code) {
    const ResultText* r = Find(code);
    // An unlisted code passes on as null, so callers must test before printing.
    return r ? r->name : nullptr;
}

const char* ResultDescription(Result code) {
    const ResultText* r = Find(code);
    return r ? r->description : nullptr;
}
