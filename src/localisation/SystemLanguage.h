#pragma once
// The device languages the game can tell apart. A language table is the text resource
// "Localisation/" + the language's name as spelt here ("Localisation/English").
#include <optional>
#include <string_view>

namespace hw {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
    Persian = 43,
};

std::string_view LanguageName(SystemLanguage language);
// From a POSIX locale name ("fa_IR.UTF-8", "en_US", "C"); "C", "POSIX" and an empty name are
// English, an unrecognised code is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The language of the device: the user's message locale (LC_ALL, LC_MESSAGES, LANG).
SystemLanguage DeviceLanguage();

}  // namespace hw
