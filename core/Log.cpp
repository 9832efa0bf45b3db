#include "core/Log.h"

#include <cstdio>
#include <string>

namespace {

const char* const kLogFile = "log.txt";

// One open, one write and one close per entry, so nothing stays buffered.
// An entry is composed whole, whatever its length. An entry that the file
// does not take (it cannot be opened, or a full disk fails the write or the
// flush at the close) goes to stderr, so that it is not lost.
void Append(const std::string& entry) {
    bool written = false;
    if (std::FILE* file = std::fopen(kLogFile, "a+")) {
        written = std::fwrite(entry.data(), 1, entry.size(), file) == entry.size();
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        std::fwrite(entry.data(), 1, entry.size(), stderr);
        std::fflush(stderr);  // stderr need not be unbuffered (redirected to a file)
    }
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

cLog* cLog::instance = nullptr;

cLog* cLog::GetInstance() {
    if (instance == nullptr) {
        instance = new cLog();
        std::FILE* file = std::fopen(kLogFile, "w");
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    return instance;
}

void cLog::Write(const char* message) {
    std::string entry = OrEmpty(message);
    entry += '\n';
    Append(entry);
}

void cLog::WriteDXError(Result code, const char* what) {
    const char* name = ResultName(code);
    const char* description = ResultDescription(code);
    std::string entry = "Error: ";
    entry += OrEmpty(what);
    entry += "\nCode: ";
    entry += name != nullptr ? name : "Unknown";
    entry += "\nDescription: ";
    entry += description != nullptr ? description : "n/a";
    entry += '\n';
    Append(entry);
}
