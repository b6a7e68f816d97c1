#pragma once
// Levelled log lines. Tests capture them with LogCapture; the game prints them to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are not printed (captures still see every line).
    static void SetPrintLevel(LogLevel level);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// While alive, collects every log line written on this thread. Nestable.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace hw
