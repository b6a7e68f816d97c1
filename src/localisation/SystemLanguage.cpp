#include "localisation/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace hw {
namespace {

constexpr std::array<std::string_view, 44> kNames{"Afrikaans",
                                                  "Arabic",
                                                  "Basque",
                                                  "Belarusian",
                                                  "Bulgarian",
                                                  "Catalan",
                                                  "Chinese",
                                                  "Czech",
                                                  "Danish",
                                                  "Dutch",
                                                  "English",
                                                  "Estonian",
                                                  "Faroese",
                                                  "Finnish",
                                                  "French",
                                                  "German",
                                                  "Greek",
                                                  "Hebrew",
                                                  "Hungarian",
                                                  "Icelandic",
                                                  "Indonesian",
                                                  "Italian",
                                                  "Japanese",
                                                  "Korean",
                                                  "Latvian",
                                                  "Lithuanian",
                                                  "Norwegian",
                                                  "Polish",
                                                  "Portuguese",
                                                  "Romanian",
                                                  "Russian",
                                                  "SerboCroatian",
                                                  "Slovak",
                                                  "Slovenian",
                                                  "Spanish",
                                                  "Swedish",
                                                  "Thai",
                                                  "Turkish",
                                                  "Ukrainian",
                                                  "Vietnamese",
                                                  "ChineseSimplified",
                                                  "ChineseTraditional",
                                                  "Unknown",
                                                  "Persian"};

// ISO 639-1 codes of the languages above.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"fa", SystemLanguage::Persian},
};

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    auto i = static_cast<std::size_t>(language);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.")
        return SystemLanguage::English;
    std::string code(locale.substr(0, locale.find_first_of("_.@-")));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [iso, language] : kCodes)
        if (iso == code) return language;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

}  // namespace hw
