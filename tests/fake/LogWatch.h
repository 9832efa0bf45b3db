#pragma once

// What the code under test appends to "log.txt" in the working directory.
// Header-only, for tests that link the log: it starts the log first, so that
// the first GetInstance of the run cannot empty the file under the watch.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"

class cLogWatch {
public:
    cLogWatch() {
        cLog::GetInstance();
        start = Whole().size();
    }

    // The text appended since the watch began (or since Restart).
    std::string Text() const {
        std::string all = Whole();
        return all.size() >= start ? all.substr(start) : all;
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(Text());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    void Restart() { start = Whole().size(); }

private:
    static std::string Whole() {
        std::ifstream file("log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string::size_type start = 0;
};
