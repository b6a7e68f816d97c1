/*
 * Formats and parses numbers and dates in one fixed style, and converts dates to and from a
 * running count of seconds. The formatters turn a value into plain digits first and then place
 * sign, commas, point or exponent by hand. The parsers shorten a string_view from the front with
 * small Take helpers; a parse succeeds only when the whole trimmed text has been accounted for,
 * and otherwise gives nullopt. Nothing is kept between calls.
 */
#include "platform/io/Culture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

// Everything here uses to_chars/from_chars and hand-written digit handling: printf, strtod and
// iostreams follow the process locale and would write "1234,5" under a German one.

namespace hw {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysToUnixEpoch = 719162;

// Days since 1970-01-01 (Howard Hinnant's civil-calendar algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // From March onwards the -3 is converted to unsigned and the sum wraps round to the wanted
    // month number, counted from March as 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil by peeling off 400-year eras of 146097 days, then the year, then the month.
// For z 0 it finds era 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1 January 1970.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days passed so far; without them the division by 365 would
    // reach the next year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// C++ division rounds towards zero, this rounds down: FloorDiv(-1, 86400) is -1, so the rest that
// FromSeconds derives from it is 86399 and not negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; ParseDateTime checks that before calling.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// "1234567" → "1,234,567"
std::string Group(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // The i > 0 test keeps "123" from becoming ",123". Callers pass digits only, because a
        // minus sign would be counted as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The general form with up to `precision` significant digits: fixed notation while the
// decimal exponent is in [-4, precision), else "d.dddE+xx" with at least two exponent digits.
std::string GeneralForm(double value, int precision) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return "0";  // also -0: players never need to see a negative zero
    char buffer[64];
    // One digit stands before the point, so precision - 1 decimals give the wanted count. Rounding
    // happens here and the exponent is read afterwards: with 15 digits, 999999999999999.9 arrives
    // as 1.00000000000000e+15 and comes out as "1E+15".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, precision - 1);
    if (ec != std::errc()) return "0";
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars refuses a leading '+', so it is skipped by hand.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < precision) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // 1234.5 has digits "12345" and exponent 3, so four digits go before the point. 1200
            // has only "12" left after its zeros were stripped and gets two back.
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out.append(digits, 0, whole);
                out += '.';
                out.append(digits, whole, std::string::npos);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads digits with optional "," grouping from the front of `text` into `out`. Groups after
// the first must have exactly three digits, so "1234,5" (a comma used as the decimal mark) is
// refused rather than read as 12345.
bool TakeGroupedDigits(std::string_view& text, std::string& out) {
    // Reading stops at the first character that is neither digit nor comma. Finding no digits
    // still counts as success, so callers check for that themselves. On failure the text is
    // unchanged, but out may already hold some digits.
    size_t i = 0, groupLength = 0;
    bool grouped = false;
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            out += text[i];
            ++groupLength;
        } else if (text[i] == ',') {
            // A comma needs one to three digits before it in the first group and exactly three in
            // later ones: "1,234,567" passes, "1234,567" and ",123" are refused.
            if (groupLength == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3))
                return false;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
        ++i;
    }
    if (grouped && groupLength != 3) return false;
    text.remove_prefix(i);
    return true;
}

// Strips a leading sign; true when it was '-'.
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// Reads an unsigned number of 1 to maxDigits digits.
bool TakeNumber(std::string_view& text, int maxDigits, int& out) {
    int value = 0, count = 0;
    while (!text.empty() && IsDigit(text.front()) && count < maxDigits) {
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++count;
    }
    // A further digit means the number is too long: "123" with maxDigits 2 is refused, not split
    // into 12 and 3.
    if (count == 0 || (!text.empty() && IsDigit(text.front()))) return false;
    out = value;
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

bool TakeSpaces(std::string_view& text) {
    if (text.empty() || text.front() != ' ') return false;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return true;
}

void AppendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

// 1970-01-01 00:00:00 gives 719162 * 86400 = 62135596800. The fields are not checked; an hour of
// 24 simply counts as midnight of the next day.
std::int64_t DateTime::ToSeconds() const {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kDaysToUnixEpoch;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t rest = seconds - days * kSecondsPerDay;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days - kDaysToUnixEpoch, y, m, d);
    DateTime t;
    t.year = static_cast<int>(y);
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

namespace culture {

std::string Thousands(std::int64_t value) {
    // Through the unsigned magnitude so the smallest int64 has a positive counterpart.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string grouped = Group(std::to_string(magnitude));
    return value < 0 ? "-" + grouped : grouped;
}

std::string Thousands(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    const double rounded = std::round(value);  // half away from zero
    // Catches values such as -0.4, which round to negative zero, so that no "-0" appears.
    if (rounded == 0) return "0";
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded),
                                   std::chars_format::fixed, 0);
    if (ec != std::errc()) return "0";
    std::string grouped = Group(std::string_view(buffer, static_cast<size_t>(end - buffer)));
    return rounded < 0 ? "-" + grouped : grouped;
}

// Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3". The text therefore need
// not read back as exactly the same double.
std::string General(double value) {
    return GeneralForm(value, 15);
}

// Widening is exact but exposes digits beyond a float's precision: 0.1f would print as
// 0.100000001490116 with 15 digits, while seven give "0.1".
std::string General(float value) {
    return GeneralForm(static_cast<double>(value), 7);
}

std::optional<double> ParseDouble(const std::string& input) {
    std::string_view text = Trim(input);
    const bool negative = TakeSign(text);
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity" || text == "\xE2\x88\x9E") {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    std::string plain;
    if (!TakeGroupedDigits(text, plain)) return std::nullopt;
    bool anyDigits = !plain.empty();
    if (TakeChar(text, '.')) {
        plain += '.';
        while (!text.empty() && IsDigit(text.front())) {
            plain += text.front();
            text.remove_prefix(1);
            anyDigits = true;
        }
    }
    // A lone "." or sign stops here, while ".5" and "5." are both accepted.
    if (!anyDigits) return std::nullopt;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        plain += 'e';
        if (TakeSign(text)) plain += '-';
        // Only one sign is taken, so "1E+-5" ends here, and so does "1E".
        if (text.empty() || !IsDigit(text.front())) return std::nullopt;
        while (!text.empty() && IsDigit(text.front())) {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    if (!text.empty()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An exponent beyond the range of a double, as in "1E999", makes from_chars report an error,
    // and the input is refused rather than read as infinity.
    if (ec != std::errc() || ptr != plain.data() + plain.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> ParseInt(const std::string& input) {
    std::string_view text = Trim(input);
    const bool negative = TakeSign(text);
    // The minus goes in before the conversion, so the smallest int64 parses although its magnitude
    // alone would not fit.
    std::string digits = negative ? "-" : "";
    if (!TakeGroupedDigits(text, digits) || !text.empty()) return std::nullopt;
    if (digits.empty() || digits == "-") return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string FormatDateTime(const DateTime& t) {
    std::string out;
    out += std::to_string(t.month);
    out += '/';
    out += std::to_string(t.day);
    out += '/';
    AppendPadded(out, t.year, 4);
    out += ' ';
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    out += std::to_string(hour12);
    out += ':';
    AppendPadded(out, t.minute, 2);
    out += ':';
    AppendPadded(out, t.second, 2);
    out += t.hour < 12 ? " AM" : " PM";
    return out;
}

// Reads "M/d/yyyy h:mm:ss tt" as written above, and also the shorter forms people and older
// files use: without seconds, without a time (midnight), or with a 24-hour clock and no AM/PM.
std::optional<DateTime> ParseDateTime(const std::string& input) {
    std::string_view text = Trim(input);
    DateTime t;
    if (!TakeNumber(text, 2, t.month) || !TakeChar(text, '/') || !TakeNumber(text, 2, t.day) ||
        !TakeChar(text, '/') || !TakeNumber(text, 4, t.year))
        return std::nullopt;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month))
        return std::nullopt;
    if (text.empty()) return t;

    if (!TakeSpaces(text)) return std::nullopt;
    if (!TakeNumber(text, 2, t.hour) || !TakeChar(text, ':') || !TakeNumber(text, 2, t.minute))
        return std::nullopt;
    if (TakeChar(text, ':') && !TakeNumber(text, 2, t.second)) return std::nullopt;
    // The hour is checked later, because its range depends on what follows: 0 to 23 without AM/PM,
    // 1 to 12 with it.
    if (t.minute > 59 || t.second > 59) return std::nullopt;

    if (text.empty()) {
        if (t.hour > 23) return std::nullopt;
        return t;
    }
    if (!TakeSpaces(text) || text.size() != 2) return std::nullopt;
    const char a = text[0] & ~0x20, m = text[1] & ~0x20;  // either case
    if ((a != 'A' && a != 'P') || m != 'M') return std::nullopt;
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0, so 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
    t.hour = t.hour % 12 + (a == 'P' ? 12 : 0);
    return t;
}

}  // namespace culture
}  // namespace hw
