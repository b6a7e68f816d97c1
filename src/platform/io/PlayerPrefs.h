#pragma once
// The key-value preference store: ints, floats and strings in one file in the documents
// folder ("prefs.xml"), written atomically on Save. A file that is not a preference file at all
// is logged, kept aside as "prefs.corrupt.xml" (then "prefs.corrupt-2.xml" …, never over an
// earlier one), and the store starts empty; single entries that do not read are dropped, the
// rest kept, and the file as it was is copied aside the same way.
#include <string>

namespace hw {

class PlayerPrefs {
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // Like SetInt, but the change never asks for a save by itself: for counters that every
    // scene sets afresh when it starts, so their copy on disk is never read. The value is
    // written with the next save that happens anyway.
    static void SetIntWithoutSave(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now (the engine's flush); false (logged) when the disk refused, the values
    // stay in memory then.
    static bool Save();
    // Writes the file only when something changed since it was read or last written (changes
    // made with SetIntWithoutSave alone do not count).
    static bool SaveIfChanged();
    static bool HasUnsavedChanges();
    // Forgets what is in memory and reads the file again (after the documents folder changed).
    static void Reload();
};

}  // namespace hw
