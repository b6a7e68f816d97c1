/*
 * Keeps typed settings by key in memory and stores them as one XML file in the documents folder.
 * The first access goes through Loaded, which reads the file into the shared Store; later reads
 * and changes touch only memory until Save writes the whole map through Files::WriteAllAtomic.
 * Reload empties the store so that the next access reads again. The store has no lock, so calls
 * must not overlap between threads.
 */
#include "platform/io/PlayerPrefs.h"

#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace hw {
namespace {

constexpr const char* kFileName = "prefs.xml";
constexpr const char* kCorruptName = "prefs.corrupt.xml";

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool changed = false;  // something that must reach the file differs from it
    std::map<std::string, Value> values;
};

// Gives the store without reading the file, which lets HasUnsavedChanges and Reload run without
// loading. Code that needs the values goes through Loaded instead.
Store& State() {
    static Store store;
    return store;
}

// The path is built on each call, so it follows a change of the documents folder.
std::string FilePath() {
    return Files::Join(Files::DocumentsFolder(), kFileName);
}

template <typename T>
std::optional<T> ParseNumber(const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    // The whole text must be used up: "12abc", " 12", "+12" and an empty text are refused, as
    // from_chars skips neither spaces nor a plus sign.
    if (ec != std::errc() || ptr != end || ptr == text) return std::nullopt;
    return value;
}

template <typename T>
std::string WriteNumber(T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value:
    // 0.1f becomes "0.1".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// Attribute whitespace and line ends are kept as written, so strings with tabs and line
// breaks read back unchanged.
constexpr unsigned kParseOptions =
    pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol;

// Reads one entry into `out`; an empty string on success, otherwise what is wrong with it.
std::string ParseEntry(const pugi::xml_node& node, std::map<std::string, Value>& out) {
    pugi::xml_attribute key = node.attribute("key");
    pugi::xml_attribute value = node.attribute("value");
    if (!key || !value) return std::string("<") + node.name() + "> without key or value";
    std::string name = node.name();
    if (name == "int") {
        auto v = ParseNumber<int>(value.value());
        if (!v) return "bad int for key '" + std::string(key.value()) + "'";
        // When a key appears twice in the file, the later entry wins, whatever its type.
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
    return {};
}

struct ParsedFile {
    std::string fault;                 // the whole file does not read: not XML, not <prefs>
    std::vector<std::string> dropped;  // entries that do not read; the others are kept
};

ParsedFile ParseFile(const std::string& text, std::map<std::string, Value>& out) {
    ParsedFile result;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed) {
        result.fault = parsed.description();
        return result;
    }
    pugi::xml_node root = doc.child("prefs");
    if (!root) {
        result.fault = "no <prefs> root element";
        return result;
    }
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        std::string problem = ParseEntry(node, out);
        if (!problem.empty()) result.dropped.push_back(std::move(problem));
    }
    return result;
}

// The first free name for a damaged file, so an earlier one kept aside is never overwritten.
std::string AsideName() {
    std::string name = kCorruptName;
    // With prefs.corrupt.xml taken, n = 2 tries prefs.corrupt-2.xml, then prefs.corrupt-3.xml and
    // so on.
    for (int n = 2; Files::Exists(Files::Join(Files::DocumentsFolder(), name)) && n < 100; ++n)
        name = "prefs.corrupt-" + std::to_string(n) + ".xml";
    return Files::Join(Files::DocumentsFolder(), name);
}

void KeepAside(const std::string& path, const std::string& reason) {
    const std::string aside = AsideName();
    Log::Error("PlayerPrefs: " + path + " is unreadable (" + reason + "); kept as " + aside +
               ", starting with empty preferences");
    Files::Rename(path, aside);
}

Store& Loaded() {
    Store& store = State();
    if (store.loaded) return store;
    // Set before reading, so that a file that fails to read is not tried again on each access; the
    // early returns below leave an empty but loaded store.
    store.loaded = true;
    store.values.clear();
    store.changed = false;
    const std::string path = FilePath();
    // A missing file is no error: the store simply starts empty.
    if (!Files::Exists(path)) return store;
    std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        KeepAside(path, "cannot be read");
        return store;
    }
    std::map<std::string, Value> values;
    ParsedFile parsed = ParseFile(*text, values);
    if (!parsed.fault.empty()) {
        KeepAside(path, parsed.fault);
        return store;
    }
    if (!parsed.dropped.empty()) {
        // The entries that read are kept; the file as it was is kept aside once, and the next
        // flush writes it without the bad entries.
        const std::string aside = AsideName();
        std::string list;
        for (const std::string& d : parsed.dropped) list += (list.empty() ? "" : "; ") + d;
        Log::Error("PlayerPrefs: " + path + ": dropped what does not read (" + list +
                   "); the file as it was is kept as " + aside);
        // A copy and not a rename: the original stays in place until the next save replaces it.
        Files::Copy(path, aside);
        store.changed = true;
    }
    store.values = std::move(values);
    return store;
}

template <typename T>
void Set(const std::string& key, T value, bool asksForSave = true) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it != store.values.end()) {
        // get_if gives null when the key holds another type; the assignment below then replaces
        // the value together with its type.
        const T* old = std::get_if<T>(&it->second);
        // NaN never equals itself, so storing one always counts as a change.
        if (old && *old == value) return;
        it->second = std::move(value);
    } else {
        store.values.emplace(key, std::move(value));
    }
    // Without this mark the new value is in memory only, and it reaches the file when a save
    // happens for some other reason.
    if (asksForSave) store.changed = true;
}

template <typename T>
const T* Find(const std::string& key) {
    // The result is null for an absent key and for one of another type. The pointer leads into the
    // map and stays good only while the entry does, so the getters copy the value at once.
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

}  // namespace

// A key stored as another type gives the default; nothing is converted between int and float.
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
    Set(key, value);
}

void PlayerPrefs::SetIntWithoutSave(const std::string& key, int value) {
    Set(key, value, false);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

// True for a key of any type, so a getter may still return its default.
bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& store = Loaded();
    if (store.values.erase(key) > 0) store.changed = true;
}

void PlayerPrefs::DeleteAll() {
    Store& store = Loaded();
    // Tested before the clear, which would hide whether there was anything to delete.
    if (!store.values.empty()) store.changed = true;
    store.values.clear();
}

bool PlayerPrefs::HasUnsavedChanges() {
    return State().loaded && State().changed;
}

// Having nothing to write counts as success.
bool PlayerPrefs::SaveIfChanged() {
    if (!HasUnsavedChanges()) return true;
    return Save();
}

// Writes whether or not anything has changed. The map is walked in key order, so the same settings
// give the same file.
bool PlayerPrefs::Save() {
    Store& store = Loaded();
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("prefs");
    for (const auto& [key, value] : store.values) {
        pugi::xml_node node;
        if (const int* i = std::get_if<int>(&value)) {
            node = root.append_child("int");
            node.append_attribute("key") = key.c_str();
            // pugixml copies the text on assignment, so the temporary string may end with the
            // statement.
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
        return false;
    }
    // Cleared only after a successful write, so after a failure SaveIfChanged still sees the
    // pending changes and tries again.
    store.changed = false;
    return true;
}

// Changes not yet saved are lost. Nothing is read here; the next access does that, from whichever
// folder is set by then.
void PlayerPrefs::Reload() {
    Store& store = State();
    store.loaded = false;
    store.changed = false;
    store.values.clear();
}

}  // namespace hw
