#pragma once
// Reading the service's answers: splitting at a separator (empty parts kept, so positions hold)
// and whole numbers that must be nothing but digits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Culture.h"

namespace hw::online {

std::vector<std::string> SplitKeep(const std::string& text, char separator);
// "-12", "7"; none for "", "1.5", "1,000", " 3" or a number beyond 64 bits.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text);

// The service's time, "2024-06-01T12:00:00Z" (UTC); none when it is not that form.
std::optional<DateTime> ParseIsoTime(const std::string& text);

}  // namespace hw::online
