#pragma once
// en-US number and date forms, whatever the process locale.
#include <cstdint>
#include <optional>
#include <string>

namespace hw {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Seconds since 0001-01-01 00:00:00 (proleptic Gregorian), for arithmetic.
    std::int64_t ToSeconds() const;
    static DateTime FromSeconds(std::int64_t seconds);
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

namespace culture {
std::string Thousands(std::int64_t value);       // "#,##0": 12345 → "12,345", -1234 → "-1,234"
std::string Thousands(double value);             // rounded half away from zero first
std::string General(double value);               // up to 15 significant digits: 1234.5, 3
std::string General(float value);                // up to 7 significant digits
std::optional<double> ParseDouble(const std::string& text);  // "1234.5", "1,234.5", "1E+20"
std::optional<std::int64_t> ParseInt(const std::string& text);
// "12/31/2024 11:05:09 PM"
std::string FormatDateTime(const DateTime& t);
std::optional<DateTime> ParseDateTime(const std::string& text);
}  // namespace culture

}  // namespace hw
