/*
 * Makes a uniquely named folder, moves into it and back out again, and reports trouble through an
 * empty path or a false result.
 */
#include "tests/fake/ScratchDir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

cScratchDir::cScratchDir() {
    std::error_code error;
    previous = std::filesystem::current_path(error).string();
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "tavorrin-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
        std::filesystem::current_path(path, error);
    }
}

cScratchDir::~cScratchDir() {
    std::error_code error;
    std::filesystem::current_path(previous, error);
    if (!path.empty()) {
        std::filesystem::remove_all(path, error);
    }
}

bool cScratchDir::WriteFile(const std::string& file, const std::string& bytes) const {
    std::filesystem::path full = std::filesystem::path(path) / file;
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    std::FILE* stream = std::fopen(full.c_str(), "wb");
    if (stream == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    // fclose writes out what is still buffered and can fail too; it comes first so that the stream
    // is closed even after a short write.
    return std::fclose(stream) == 0 && written;
}
