#pragma once

#include "platform/Result.h"

// The failure log, "log.txt" in the working directory. The first GetInstance
// of a run empties the file; every entry then opens, appends and closes it,
// so an entry is on disk as soon as its call returns. An entry that cannot be
// written to the file is written to stderr instead.
class cLog {
public:
    // Makes the log object at the first call of the run and empties the file.
    // Every writer calls it before its first entry.
    static cLog* GetInstance();
    // One line: the message as text ("%" has no meaning), then a newline.
    static void Write(const char* message);
    // Three lines: "Error: " what, "Code: " the code's name, "Description: "
    // its description; "Unknown" and "n/a" for a code the platform does not
    // list.
    static void WriteDXError(Result code, const char* what);

private:
    cLog() = default;

    static cLog* instance;
};
