#pragma once
// Every text the player reads, looked up by id in the table of the device's language (the text
// resource "Localisation/<language>"), loaded on the first look-up. A missing id shows as
// "^" + id.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "localisation/SystemLanguage.h"
#include "platform/io/Culture.h"

namespace hw {

class Object;

class Localisation {
  public:
    static SystemLanguage CurrentLanguage;
    static std::map<std::string, std::string> stringsDict;
    static bool isLanguageLoaded;

    // The text of `searchString`; an unknown id is logged (pointing at `context` when given)
    // and answers "^" + id.
    static std::string GetString(const std::string& searchString, const Object* context = nullptr);
    // GetString with "{0}", "{1}", … replaced by the values in order ("{{" and "}}" are
    // braces). A placeholder without a value stays as it is.
    static std::string GetStringWithValues(const std::string& searchString,
                                           const std::vector<std::string>& values);
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string
        GetStringWithValues(const std::string& searchString, const Args&... args) {
        return GetStringWithValues(searchString, std::vector<std::string>{ValueText(args)...});
    }
    // Composite formatting on its own, for texts that are already localised.
    static std::string Format(const std::string& text, const std::vector<std::string>& values);

    // CurrentLanguage = the device's language (or the one given to SetDeviceLanguage).
    static void DetectLanguage();
    // Loads the table of CurrentLanguage, falling back to English when it has none.
    static void LoadLanguage();

    // Makes detection answer `language` (none: ask the device again). Takes effect at the next
    // load; ForgetTable() makes the next look-up load again.
    static void SetDeviceLanguage(std::optional<SystemLanguage> language);
    static void ForgetTable();

  private:
    static std::string ValueText(const std::string& v) { return v; }
    static std::string ValueText(const char* v) { return v; }
    template <class T>
    requires std::is_integral_v<T>
    static std::string ValueText(T v) { return std::to_string(v); }
    static std::string ValueText(double v) { return culture::General(v); }
    static std::string ValueText(float v) { return culture::General(v); }
};

}  // namespace hw
