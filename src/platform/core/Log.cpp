/*
 * Hands each log line to every live LogCapture, or prints it to stderr when there is none.
 * Captures put themselves in a shared list on construction and leave it on destruction, so nested
 * ones all receive the line.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace hw {
namespace {
LogLevel g_printLevel = LogLevel::Info;
// Function-local static, so the list is built on first use even if that happens during static
// initialisation.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(message)});
    // A single live capture silences stderr for lines of every level.
    if (level >= g_printLevel && Captures().empty()) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

}  // namespace hw
