/*
 * Reads and writes stored preferences through small typed handles that carry a key name and pass
 * the work on to PlayerPrefs. Integer handles have two extras: an empty name makes them inert, and
 * sceneOnly selects the write that does not save. Dates are kept as text and parsed again on
 * reading. The unit function picks the handle for a troop type, and Flush saves explicitly.
 */
#include "definitions/PrefKeys.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"

namespace hw::prefs {
namespace {

// The position is the troop type, so reordering the names would attach stored values to other
// troops.
constexpr std::array<std::string_view, kUnitKeyCount> kUnitNames{
    "unit_0", "unit_1", "unit_2",  "unit_3",  "unit_4",  "unit_5",  "unit_6",  "unit_7",
    "unit_8", "unit_9", "unit_10", "unit_11", "unit_12", "unit_13", "unit_14", "unit_15"};

std::string Key(std::string_view name) {
    return std::string(name);
}

}  // namespace

int IntPref::Get(int otherDefault) const {
    // An empty name marks a handle without a key, as unit returns for a bad type. Reading it gives
    // the caller's default, and writing or deleting does nothing.
    return name.empty() ? otherDefault : PlayerPrefs::GetInt(Key(name), otherDefault);
}
void IntPref::Set(int value) const {
    if (name.empty()) return;
    // A sceneOnly value is set without a save, so a caller that needs it kept at once has to call
    // Flush.
    if (sceneOnly)
        PlayerPrefs::SetIntWithoutSave(Key(name), value);
    else
        PlayerPrefs::SetInt(Key(name), value);
}
bool IntPref::Has() const {
    return !name.empty() && PlayerPrefs::HasKey(Key(name));
}
void IntPref::Delete() const {
    if (!name.empty()) PlayerPrefs::DeleteKey(Key(name));
}

float FloatPref::Get(float otherDefault) const {
    return PlayerPrefs::GetFloat(Key(name), otherDefault);
}
void FloatPref::Set(float value) const {
    PlayerPrefs::SetFloat(Key(name), value);
}
bool FloatPref::Has() const {
    return PlayerPrefs::HasKey(Key(name));
}
void FloatPref::Delete() const {
    PlayerPrefs::DeleteKey(Key(name));
}

std::string StringPref::Get(const std::string& otherDefault) const {
    return PlayerPrefs::GetString(Key(name), otherDefault);
}
void StringPref::Set(const std::string& value) const {
    PlayerPrefs::SetString(Key(name), value);
}
bool StringPref::Has() const {
    return PlayerPrefs::HasKey(Key(name));
}
void StringPref::Delete() const {
    PlayerPrefs::DeleteKey(Key(name));
}

std::optional<DateTime> DatePref::Get() const {
    // Checking for the key first keeps the normal case, no date stored yet, silent; the warning
    // below is left for text that is present but unreadable.
    if (!Has()) return std::nullopt;
    std::string text = PlayerPrefs::GetString(Key(name), "");
    std::optional<DateTime> t = culture::ParseDateTime(text);
    if (!t) Log::Warning("prefs: \"" + Key(name) + "\" holds '" + text + "', not a date; ignored");
    return t;
}
void DatePref::Set(const DateTime& value) const {
    // The format must stay one that ParseDateTime accepts, or Get would ignore the stored date.
    PlayerPrefs::SetString(Key(name), culture::FormatDateTime(value));
}
bool DatePref::Has() const {
    return PlayerPrefs::HasKey(Key(name));
}
void DatePref::Delete() const {
    PlayerPrefs::DeleteKey(Key(name));
}

IntPref unit(int type) {
    // The check keeps the index inside kUnitNames. A type of -1 is logged and gets the inert
    // handle, so the caller can go on using the result.
    if (type < 0 || type >= kUnitKeyCount) {
        Log::Error("prefs: no unit key for troop type " + std::to_string(type));
        return IntPref{"", 0};
    }
    return IntPref{kUnitNames[static_cast<std::size_t>(type)], 0, true};
}

void Flush() {
    PlayerPrefs::Save();
}

}  // namespace hw::prefs
