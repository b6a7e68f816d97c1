#pragma once
// What the service accepts from a request, field by field, and the text forms it answers in.
#include <cstdint>
#include <optional>
#include <string>

namespace hw::service::rules {

inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxPasswordBytes = 1024;
inline constexpr double kMaxMedals = 900000000.0;

// A name is valid UTF-8, not blank, at most kMaxNameBytes, and holds none of / , ; : | < >
// nor control characters (they would break the league answer or a row of the table).
bool ValidName(const std::string& name);
// The form two names share when they differ only in case (ASCII letters).
std::string NameKey(const std::string& name);
// A medal score as the game writes it ("150", "12.5"): finite, 0 … 900,000,000; truncated.
std::optional<std::int64_t> ParseMedals(const std::string& text);
// Well-formed XML whose root is Map (a packed one's text must be well-formed too).
bool LooksLikeTown(const std::string& text);
// "2024-06-01T12:00:00Z".
std::string IsoTime(std::int64_t unixSeconds);

}  // namespace hw::service::rules
