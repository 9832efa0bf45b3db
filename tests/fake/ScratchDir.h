#pragma once

#include <string>

// A fresh directory under the system's temporary folder that becomes the
// working directory while the object lives, so that a test can lay out its
// own "./resources/..." files and read its own "log.txt". The previous
// working directory comes back and the directory is removed on destruction.
class cScratchDir {
public:
    cScratchDir();
    ~cScratchDir();
    cScratchDir(const cScratchDir&) = delete;
    cScratchDir& operator=(const cScratchDir&) = delete;

    const std::string& Path() const { return path; }
    // Writes the bytes to a path relative to the directory, making the folders
    // on the way; false when it cannot.
    bool WriteFile(const std::string& file, const std::string& bytes) const;

private:
    std::string path;
    std::string previous;
};
