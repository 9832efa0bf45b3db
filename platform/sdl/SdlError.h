#pragma once

#include <string>

// A failure of the backend, for the user to read: "tavorrin: <what>: <SDL's
// error text>" on stderr. SDL's own log would hide it: its categories show
// only critical messages unless told otherwise.
void ReportSdlError(const std::string& what);

// SDL's error text at the last ReportSdlError; empty before the first.
const std::string& LastReportedSdlError();
