#include "core/Log.h"

#include <cstdio>
#include <string>

namespace {

const char* const kLogFile = "log.txt";

// One open, one write and one close per entry, so nothing stays buffered.
// An entry is composed whole, whatever its length.
void Append(const std::string& entry) {
    std::FILE* file = std::fopen(kLogFile, "a+");
    if (file == nullptr) {
        return;
    }
    std::fwrite(entry.data(), 1, entry.size(), file);
    std::fclose(file);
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
