#include "online/OnlineText.h"

#include <charconv>

namespace hw::online {

std::vector<std::string> SplitKeep(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::optional<std::int64_t> ParseWholeNumber(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<DateTime> ParseIsoTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    static const char* form = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != 20) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (form[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != form[i])
            return std::nullopt;
    auto num = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    DateTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 60)
        return std::nullopt;
    return t;
}

}  // namespace hw::online
