#pragma once
// What the fuzz harnesses share: a scratch folder on a memory file system when there is one
// (the readers under test write files with fsync), and quiet logs.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace hw::fuzz {

inline std::string ScratchFolder(const char* name) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/hw-fuzz-" + name + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    Log::SetPrintLevel(LogLevel::Error);
    return folder;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A fault the harness found: printed and stopped on, so libFuzzer keeps the input.
[[noreturn]] inline void Found(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace hw::fuzz
