/*
 * Looks up interface texts by id and fills their numbered placeholders. The first GetString
 * detects the language and loads its table into the shared dictionary; later calls read from there
 * until ForgetTable drops it. Loading falls back to English when the language's file is missing or
 * does not parse, but leaves CurrentLanguage as detected. GetStringWithValues passes the found
 * text through Format, which works on any text and touches no shared state.
 */
#include "localisation/Localisation.h"

#include <pugixml.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace hw {

SystemLanguage Localisation::CurrentLanguage = SystemLanguage::English;
std::map<std::string, std::string> Localisation::stringsDict;
bool Localisation::isLanguageLoaded = false;

namespace {

// Empty means the device is asked. As a local static it is built on first use, whatever order
// other globals are set up in.
std::optional<SystemLanguage>& DeviceOverride() {
    static std::optional<SystemLanguage> language;
    return language;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not replaced again. The searched text must not be empty, as that would match at each
    // position.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Which object a log line is about, when the caller named one.
std::string ContextName(const Object* context) {
    if (!context) return "";
    if (auto* go = dynamic_cast<const GameObject*>(context)) return " (" + go->name() + ")";
    if (auto* c = dynamic_cast<const Component*>(context); c && c->gameObject())
        return " (" + c->gameObject()->name() + ")";
    return "";
}

// All the text inside an element, nested elements included.
std::string InnerText(const pugi::xml_node& e) {
    std::string out;
    for (pugi::xml_node n : e.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            out += n.value();
        else if (n.type() == pugi::node_element)
            out += InnerText(n);
    }
    return out;
}

}  // namespace

std::string Localisation::GetString(const std::string& searchString, const Object* context) {
    // The flag, not an empty dictionary, decides this, so a load that found nothing is not
    // repeated on each look-up.
    if (!isLanguageLoaded) {
        DetectLanguage();
        LoadLanguage();
    }
    auto it = stringsDict.find(searchString);
    if (it != stringsDict.end()) return it->second;
    Log::Error("Unknown string: '" + searchString + "'" + ContextName(context));
    return "^" + searchString;
}

std::string Localisation::GetStringWithValues(const std::string& searchString,
                                              const std::vector<std::string>& values) {
    return Format(GetString(searchString), values);
}

std::string Localisation::Format(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    // One pass from left to right; inserted values are not scanned again, so braces inside a value
    // stay as they are. "{0}/{1}" with 3 and 5 gives "3/5", "{{0}}" gives "{0}", and "{2}" with
    // two values stays "{2}".
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // {index} or {index:format}; the format part is not used by our texts and is dropped.
        std::size_t close = text.find('}', i);
        std::size_t j = i + 1;
        std::size_t index = 0;
        bool digits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(text[j] - '0');
            digits = true;
            ++j;
        }
        // The digits must be followed directly by the closing brace, a comma or a colon: "{0}" and
        // "{0:N0}" pass, "{0x}" and "{}" do not.
        bool wellFormed = close != std::string::npos && digits &&
                          (j == close || text[j] == ',' || text[j] == ':');
        if (wellFormed && index < values.size()) {
            out += values[index];
            // The loop's own ++i then steps past the closing brace.
            i = close;
        } else {
            // Just the brace is copied here; the following characters go through the loop as
            // usual, so in "{a{0}" the inner placeholder is still filled.
            out += c;  // not a placeholder we can fill: left as written
        }
    }
    return out;
}

void Localisation::DetectLanguage() {
    CurrentLanguage = DeviceOverride() ? *DeviceOverride() : DeviceLanguage();
    Log::Info("LoadLanguage: " + std::string(LanguageName(CurrentLanguage)));
}

void Localisation::LoadLanguage() {
    stringsDict.clear();
    const std::string language(LanguageName(CurrentLanguage));
    std::optional<std::string> text = Resources::LoadText("Localisation/" + language);
    if (!text) {
        Log::Error(
            Replace("Файл с языком {0} не найден, загружен стандартный: English", "{0}", language));
        text = Resources::LoadText("Localisation/English");
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    // Without a text, parsed keeps its default state, which counts as a failure.
    if (text) parsed = doc.load_string(text->c_str());
    // English is left out because loading the same file again would fail the same way.
    if (text && !parsed && language != "English") {
        // A file that does not read would show every text as ^id: English serves instead.
        Log::Error("Localisation: the language file of " + language + " is not well-formed XML (" +
                   parsed.description() + "); loaded the standard one: English");
        text = Resources::LoadText("Localisation/English");
        if (text) parsed = doc.load_string(text->c_str());
    }
    // The missing text is tested first, since parsed may be false in that case too and the log
    // would blame the XML.
    if (!text) {
        Log::Error("Localisation: no language file at all (Localisation/English is missing)");
    } else if (!parsed) {
        Log::Error("Localisation: the English language file is not well-formed XML (" +
                   std::string(parsed.description()) + ")");
    } else {
        for (pugi::xpath_node n : doc.select_nodes("//string")) {
            pugi::xml_node e = n.node();
            std::string id = e.attribute("name").value();
            // The first entry with an id wins, and reading goes on with the next one, unlike in
            // Lang::Parse.
            if (stringsDict.count(id)) {
                Log::Error(Replace(Replace("Alias '{0}' уже существует в файле {1}", "{0}", id),
                                   "{1}", language));
                continue;
            }
            stringsDict.emplace(id, InnerText(e));
        }
    }
    // Set after a failed load as well: look-ups then answer "^" + id until ForgetTable clears the
    // flag.
    isLanguageLoaded = true;
}

void Localisation::SetDeviceLanguage(std::optional<SystemLanguage> language) {
    DeviceOverride() = language;
}

void Localisation::ForgetTable() {
    // CurrentLanguage keeps its old value until the next GetString detects it anew.
    stringsDict.clear();
    isLanguageLoaded = false;
}

}  // namespace hw
