/*
 * Fills a dictionary from a scene's XML table and answers look-ups from it through the current
 * instance. Awake works out the table's path when none was configured, loads the text and hands it
 * to Parse. Without an instance, a table or a matching entry, showtext gives back the key, so a
 * name is still shown.
 */
#include "localisation/Lang.h"

#include <pugixml.hpp>

#include "localisation/Localisation.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace hw {

Lang* Lang::instance = nullptr;

std::string Lang::showtext(const std::string& langkey) {
    if (!instance) return langkey;
    auto it = instance->dictionary.find(langkey);
    return it == instance->dictionary.end() ? langkey : it->second;
}

void Lang::Configure(const Fields& fields) {
    fields.Get("trans", trans);
}

void Lang::Awake() {
    SetInstance(instance, this);
    if (trans.empty()) {
        // CurrentLanguage is just its English starting value until detection has run, so the path
        // below must wait for it.
        if (!Localisation::isLanguageLoaded) {
            Localisation::DetectLanguage();
            Localisation::LoadLanguage();
        }
        trans = "Localisation/Lang_" + std::string(LanguageName(Localisation::CurrentLanguage));
    }
    std::optional<std::string> text = Resources::LoadText(trans);
    if (!text) {
        Log::Warning("Lang: no table '" + trans + "'; names are shown as they are");
        return;
    }
    Parse(*text, trans);
}

void Lang::Parse(const std::string& text, const std::string& source) {
    pugi::xml_document doc;
    if (pugi::xml_parse_result r = doc.load_string(text.c_str()); !r) {
        Log::Error("Lang: '" + source + "' is not well-formed XML (" + r.description() + ")");
        return;
    }
    for (pugi::xml_node e : doc.document_element().children()) {
        if (e.type() != pugi::node_element) continue;
        std::string key = e.attribute("key").value();
        // Entries read so far stay, and the first value wins. Elements without a "key" attribute
        // share the empty key, so a second one also stops the reading.
        if (dictionary.count(key)) {
            Log::Error("Lang: key '" + key + "' appears twice in '" + source +
                       "'; the rest of the table is not read");
            return;
        }
        dictionary.emplace(key, e.attribute("text").value());
    }
}

}  // namespace hw
