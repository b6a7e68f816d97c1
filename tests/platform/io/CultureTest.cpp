/*
 * Checks the text forms of numbers and dates in both directions: what General, Thousands and
 * FormatDateTime write, and what the parsers accept or refuse. It also covers the calendar
 * arithmetic of DateTime and the replaceable source of UtcClock. The last two tests repeat a
 * sample of the conversions while the process runs under a locale with a decimal comma, since the
 * text must stay the same there. Locale and clock source belong to the whole process, so a test
 * that changes one must put it back.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <locale>
#include <sstream>

#include "IoFixture.h"
#include "platform/io/Culture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"

using namespace hw;
using namespace hw::culture;

TEST(Culture, ThousandsOfWholeNumbers) {
    // -100 guards against a comma right after the minus sign. The smallest 64-bit value has no
    // positive counterpart, so code that negates first and then groups the digits would overflow
    // on it.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {-1234, "-1,234"},
        {-100, "-100"},
        {1234567890, "1,234,567,890"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Thousands(value), text) << value;
}

TEST(Culture, ThousandsOfDecimalsRoundHalfAwayFromZero) {
    // 2.5 tells this rule from rounding half to even, which would give 2. 999.5 gains a digit
    // group by rounding, -0.4 loses its sign along with its digits, and 1e20 is too large to pass
    // through a 64-bit integer.
    const std::pair<double, const char*> cases[] = {
        {0.5, "1"},
        {1.5, "2"},
        {2.5, "3"},
        {-2.5, "-3"},
        {1234.4999, "1,234"},
        {999.5, "1,000"},
        {-0.4, "0"},
        {12345.0, "12,345"},
        {1e20, "100,000,000,000,000,000,000"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(Thousands(value), text) << value;
}

TEST(Culture, GeneralFormOfDoublesAndFloats) {
    // Doubles keep at most 15 significant digits, so 0.1 + 0.2 reads 0.3. The exponent form starts
    // at 1E+15 and, for small values, at 1E-05, while 0.0001 stays plain. Rounding comes before
    // that choice: 999999999999999.9 rounds up to 1E+15.
    const std::pair<double, const char*> doubles[] = {
        {1234.5, "1234.5"},
        {3, "3"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {-2.5e-7, "-2.5E-07"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (auto [value, text] : doubles) EXPECT_EQ(General(value), text) << value;

    // Floats keep 7 digits, and the exponent form starts at 1E+07: 9999999 stays plain, while
    // 16777216 has 8 digits and becomes 1.677722E+07.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},           {1234.5f, "1234.5"},     {3.0f, "3"},
        {1.0f / 3, "0.3333333"}, {9999999.0f, "9999999"}, {16777216.0f, "1.677722E+07"},
        {1e-5f, "1E-05"},        {-0.75f, "-0.75"},
    };
    for (auto [value, text] : floats) EXPECT_EQ(General(value), text) << value;
}

TEST(Culture, ParseNumbers) {
    const std::pair<const char*, double> good[] = {
        {"1234.5", 1234.5}, {"1,234.5", 1234.5},      {"  -12  ", -12}, {"+7", 7},
        {"1E+15", 1e15},    {"-2.5E-07", -2.5e-7},    {"1e3", 1000},    {".5", 0.5},
        {"5.", 5},          {"12,345,678", 12345678}, {"0", 0},
    };
    for (auto [text, value] : good) EXPECT_EQ(ParseDouble(text), value) << text;

    // "1234,5" is how a German player writes 1234.5; reading it as 12345 would be worse than
    // refusing it.
    const char* bad[] = {"",       "  ",    "abc", "1.2.3", "1234,5", ",5",    "1,23",
                         "1,,234", "12 34", "1e",  "e5",    "-",      "1e400", "--1"};
    // 1e400 is well formed but beyond the range of a double; it is refused instead of becoming
    // infinity.
    for (const char* text : bad) EXPECT_FALSE(ParseDouble(text).has_value()) << text;

    const std::pair<const char*, std::int64_t> ints[] = {
        {"12,345", 12345},
        {" -42 ", -42},
        {"+0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9,223,372,036,854,775,808", std::numeric_limits<std::int64_t>::min()},
    };
    for (auto [text, value] : ints) EXPECT_EQ(ParseInt(text), value) << text;
    // 9223372036854775808 is one more than the largest value and must be refused, not wrapped
    // round to a negative number.
    for (const char* text : {"", "1.5", "9223372036854775808", "1,2345", "x1", "1 2"})
        EXPECT_FALSE(ParseInt(text).has_value()) << text;
}

TEST(Culture, GeneralFormReadsBackToTheSameValue) {
    for (double value : {1234.5, -0.001, 1e15, 6.02214076e23, 0.1, 1e-300}) {
        auto back = ParseDouble(General(value));
        ASSERT_TRUE(back.has_value()) << General(value);
        // Fifteen digits do not identify every double, so a difference of a few units in the last
        // place is allowed here. The floats below are compared exactly.
        EXPECT_DOUBLE_EQ(*back, value);
    }
    // Seven digits do not always pin a float down (that is why the preference store writes
    // its own floats in shortest round-trip form), but they do for these.
    for (float value : {0.1f, 1234.5f, 3.4e38f, 2.5e-38f}) {
        auto back = ParseDouble(General(value));
        ASSERT_TRUE(back.has_value()) << General(value);
        EXPECT_EQ(static_cast<float>(*back), value) << General(value);
    }
}

TEST(Culture, DateTimeBothWays) {
    // Hour 0 is written as 12 AM and hour 12 as 12 PM. The year is padded to four digits, month
    // and day are not. Each row is checked in both directions.
    const std::pair<DateTime, const char*> cases[] = {
        {{2024, 12, 31, 23, 5, 9}, "12/31/2024 11:05:09 PM"},
        {{2025, 1, 2, 9, 5, 0}, "1/2/2025 9:05:00 AM"},
        {{2025, 1, 2, 0, 0, 0}, "1/2/2025 12:00:00 AM"},
        {{2025, 1, 2, 12, 0, 0}, "1/2/2025 12:00:00 PM"},
        {{2024, 2, 29, 12, 59, 59}, "2/29/2024 12:59:59 PM"},
        {{2000, 2, 29, 1, 0, 0}, "2/29/2000 1:00:00 AM"},
        {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},
        {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(FormatDateTime(time), text);
        EXPECT_EQ(ParseDateTime(text), time) << text;
    }

    // These are read but would be written differently, so they are checked one way. Without AM or
    // PM the hour counts from 0 to 23, without seconds they are 0, and a date alone means
    // midnight.
    const std::pair<const char*, DateTime> lenient[] = {
        {"  12/31/2024 11:05:09 pm ", {2024, 12, 31, 23, 5, 9}},
        {"01/02/2025 09:05:00 AM", {2025, 1, 2, 9, 5, 0}},
        {"1/2/2025 9:05 PM", {2025, 1, 2, 21, 5, 0}},
        {"1/2/2025 21:05:07", {2025, 1, 2, 21, 5, 7}},
        {"1/2/2025", {2025, 1, 2, 0, 0, 0}},
    };
    for (const auto& [text, time] : lenient) EXPECT_EQ(ParseDateTime(text), time) << text;

    // With AM or PM the hour must lie between 1 and 12, so 0 and 13 both fail; without it 24
    // fails. 2023 is no leap year, and years of one or five digits are refused.
    const char* bad[] = {"",
                         "2/29/2023 1:00:00 AM",
                         "2/30/2024 1:00:00 AM",
                         "4/31/2024 1:00:00 AM",
                         "13/1/2024 1:00:00 AM",
                         "0/1/2024 1:00:00 AM",
                         "1/0/2024 1:00:00 AM",
                         "1/1/0 1:00:00 AM",
                         "1/1/2024 0:00:00 AM",
                         "1/1/2024 13:00:00 PM",
                         "1/1/2024 24:00:00",
                         "1/1/2024 1:60:00 AM",
                         "1/1/2024 1:00:60 AM",
                         "1/1/2024 1:00:00 XM",
                         "1/1/2024 1:00:00 AM later",
                         "2024-01-01 01:00:00",
                         "31.12.2024 23:05:09",
                         "1/1/20245 1:00:00 AM"};
    for (const char* text : bad) EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
}

TEST(Culture, SecondsSinceYearOne) {
    EXPECT_EQ((DateTime{1, 1, 1, 0, 0, 0}.ToSeconds()), 0);
    // 719162 days lie between the two dates, and 719162 * 86400 = 62135596800.
    EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}.ToSeconds()), 62135596800);
    EXPECT_EQ((DateTime{2024, 12, 31, 23, 59, 59}.ToSeconds() + 1),
              (DateTime{2025, 1, 1, 0, 0, 0}.ToSeconds()));
    EXPECT_EQ(DateTime::FromSeconds(DateTime{2024, 2, 28, 23, 0, 0}.ToSeconds() + 3600),
              (DateTime{2024, 2, 29, 0, 0, 0}));

    // Every day of a span with ordinary, leap and century years, at a time late in the day.
    DateTime day{1899, 12, 31, 23, 59, 58};
    std::int64_t s = day.ToSeconds();
    // 366 * 202 is 73932 days, which reaches into 2102. The span therefore holds 1900 and 2100,
    // which are not leap years, and 2000, which is.
    for (int i = 0; i < 366 * 202; ++i, s += 86400) {
        DateTime back = DateTime::FromSeconds(s);
        ASSERT_EQ(back.ToSeconds(), s);
        // 23:59:58 is 82800 + 3540 + 58 = 86398 seconds. The steps are whole days, so the time of
        // day must not move.
        ASSERT_EQ(back.hour * 3600 + back.minute * 60 + back.second, 86398);
        ASSERT_GE(back.day, 1);
        ASSERT_EQ(ParseDateTime(FormatDateTime(back)), back);
    }
}

TEST(UtcClock, SystemTimeByDefaultAndReplaceableSource) {
    // The default source is the system clock: only its plausibility is checked, since reading
    // a second clock to compare with would race it.
    const DateTime madeAt{2026, 1, 1, 0, 0, 0};
    EXPECT_GT(UtcClock::Now().ToSeconds(), madeAt.ToSeconds());

    DateTime fixed{1999, 6, 1, 8, 0, 0};
    // The source holds a reference to the local variable, so the change of hour below shows that
    // Now asks the source again on each call.
    UtcClock::SetSource([&] { return fixed; });
    EXPECT_EQ(UtcClock::Now(), fixed);
    fixed.hour = 9;
    EXPECT_EQ(UtcClock::Now(), fixed);
    // Must happen before the test ends, as the source refers to a local variable that is gone
    // afterwards.
    UtcClock::SetSource(nullptr);
    EXPECT_GT(UtcClock::Now().ToSeconds(), madeAt.ToSeconds());
}

// ---- Under a process locale that writes 1.234,5 ----

namespace {

// Switches the C and C++ locales for one test and back to "C" afterwards.
class ProcessLocale {
  public:
    // Returns false when the system lacks the locale. The C++ locale follows for LC_ALL alone;
    // with LC_NUMERIC, streams keep their old form. The constructor of std::locale throws for a
    // name it does not know, which counts as not installed.
    bool Set(int category, const char* name) {
        if (!std::setlocale(category, name)) return false;
        if (category == LC_ALL) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                return false;
            }
        }
        return true;
    }
    // Runs on early exits too: a failed ASSERT and GTEST_SKIP both return from the test body, and
    // later tests must not inherit the comma.
    ~ProcessLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

bool CommaIsDecimalMark() {
    // Reads the C locale in force at the moment of the call, so Set has to come first.
    return std::localeconv()->decimal_point == std::string(",");
}

// Installed locales, as `locale -a` names them.
std::vector<std::string> InstalledLocales() {
    std::vector<std::string> names;
    // If the command cannot be started the list stays empty, and the test that asks for it is
    // skipped.
    if (FILE* p = popen("locale -a 2>/dev/null", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p)) {
            // fgets leaves the line end in the buffer, and setlocale would not find a name that
            // carries it.
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            if (!name.empty()) names.push_back(name);
        }
        pclose(p);
    }
    return names;
}

// What a game would write and read while the locale is switched.
void ExpectEnUsForms() {
    EXPECT_EQ(General(1234.5), "1234.5");
    EXPECT_EQ(General(1234.5f), "1234.5");
    EXPECT_EQ(General(1.5e20), "1.5E+20");
    EXPECT_EQ(Thousands(std::int64_t{12345}), "12,345");
    EXPECT_EQ(Thousands(12345.6), "12,346");
    EXPECT_EQ(ParseDouble("1234.5"), 1234.5);
    EXPECT_EQ(ParseDouble("1,234.5"), 1234.5);
    EXPECT_EQ(ParseInt("12,345"), 12345);
    EXPECT_EQ(FormatDateTime({2024, 12, 31, 23, 5, 9}), "12/31/2024 11:05:09 PM");
    EXPECT_EQ(ParseDateTime("12/31/2024 11:05:09 PM"), (DateTime{2024, 12, 31, 23, 5, 9}));
}

// The base provides the documents folder in which the preference store keeps prefs.xml.
class CultureUnderLocale : public test::DocumentsFolderTest {};

}  // namespace

TEST_F(CultureUnderLocale, GermanProcessLocale) {
    ProcessLocale locale;
    if (!locale.Set(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps generates it)";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1234.5);
    std::ostringstream stream;
    stream << 1234.5;
    // Without these two probes the test could pass under a locale that changed nothing. printf
    // does not group digits by default and gives 1234,5; the stream does and gives 1.234,5.
    ASSERT_EQ(std::string(probe), "1234,5") << "the locale did not take effect";
    ASSERT_EQ(stream.str(), "1.234,5") << "the C++ locale did not take effect";

    ExpectEnUsForms();

    // The preference store writes its floats in the same invariant form.
    PlayerPrefs::SetFloat("warcost", 1234.5f);
    PlayerPrefs::Save();
    // Looks at the raw file, because a comma both written and read back under the same locale
    // would go unnoticed in the round trip below.
    EXPECT_NE(ReadRaw(Doc("prefs.xml")).find("\"1234.5\""), std::string::npos);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetFloat("warcost"), 1234.5f);
}

TEST_F(CultureUnderLocale, AnyCommaDecimalNumericLocale) {
    ProcessLocale locale;
    std::string chosen;
    for (const std::string& name : InstalledLocales()) {
        // The order matters: the decimal mark is looked at after the switch has succeeded. Leaving
        // the loop at the first match keeps that locale in force for the checks below.
        if (locale.Set(LC_NUMERIC, name.c_str()) && CommaIsDecimalMark()) {
            chosen = name;
            break;
        }
    }
    if (chosen.empty()) GTEST_SKIP() << "no installed locale uses a decimal comma";
    SCOPED_TRACE(chosen);
    ExpectEnUsForms();
}
