#include "platform/io/PlayerPrefs.h"

#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <variant>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace hw {
namespace {

constexpr const char* kFileName = "prefs.xml";
constexpr const char* kCorruptName = "prefs.corrupt.xml";

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    std::map<std::string, Value> values;
};

Store& State() {
    static Store store;
    return store;
}

std::string FilePath() {
    return Files::Join(Files::DocumentsFolder(), kFileName);
}

template <typename T>
std::optional<T> ParseNumber(const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) return std::nullopt;
    return value;
}

template <typename T>
std::string WriteNumber(T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// Attribute whitespace and line ends are kept as written, so strings with tabs and line
// breaks read back unchanged.
constexpr unsigned kParseOptions =
    pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol;

// Reads the file into `out`; an empty string on success, otherwise what is wrong with it.
std::string ParseFile(const std::string& text, std::map<std::string, Value>& out) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed) return parsed.description();
    pugi::xml_node root = doc.child("prefs");
    if (!root) return "no <prefs> root element";
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        if (!key || !value) return std::string("<") + node.name() + "> without key or value";
        std::string name = node.name();
        if (name == "int") {
            auto v = ParseNumber<int>(value.value());
            if (!v) return "bad int for key '" + std::string(key.value()) + "'";
            out[key.value()] = *v;
        } else if (name == "float") {
            auto v = ParseNumber<float>(value.value());
            if (!v) return "bad float for key '" + std::string(key.value()) + "'";
            out[key.value()] = *v;
        } else if (name == "string") {
            out[key.value()] = std::string(value.value());
        } else {
            return "unknown value type <" + name + ">";
        }
    }
    return {};
}

void KeepAside(const std::string& path, const std::string& reason) {
    const std::string aside = Files::Join(Files::DocumentsFolder(), kCorruptName);
    Log::Error("PlayerPrefs: " + path + " is unreadable (" + reason + "); kept as " + aside +
               ", starting with empty preferences");
    Files::Rename(path, aside);
}

Store& Loaded() {
    Store& store = State();
    if (store.loaded) return store;
    store.loaded = true;
    store.values.clear();
    const std::string path = FilePath();
    if (!Files::Exists(path)) return store;
    std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        KeepAside(path, "cannot be read");
        return store;
    }
    std::map<std::string, Value> values;
    std::string problem = ParseFile(*text, values);
    if (!problem.empty()) {
        KeepAside(path, problem);
        return store;
    }
    store.values = std::move(values);
    return store;
}

template <typename T>
const T* Find(const std::string& key) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Loaded().values[key] = value;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Loaded().values[key] = value;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Loaded().values.erase(key);
}

void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
}

void PlayerPrefs::Save() {
    Store& store = Loaded();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("prefs");
    for (const auto& [key, value] : store.values) {
        pugi::xml_node node;
        if (const int* i = std::get_if<int>(&value)) {
            node = root.append_child("int");
            node.append_attribute("key") = key.c_str();
            node.append_attribute("value") = WriteNumber(*i).c_str();
        } else if (const float* f = std::get_if<float>(&value)) {
            node = root.append_child("float");
            node.append_attribute("key") = key.c_str();
            node.append_attribute("value") = WriteNumber(*f).c_str();
        } else {
            node = root.append_child("string");
            node.append_attribute("key") = key.c_str();
            node.append_attribute("value") = std::get<std::string>(value).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    if (!Files::WriteAllAtomic(FilePath(), out.str())) {
        Log::Error("PlayerPrefs: preferences not saved; they stay in memory");
    }
}

void PlayerPrefs::Reload() {
    Store& store = State();
    store.loaded = false;
    store.values.clear();
}

}  // namespace hw
