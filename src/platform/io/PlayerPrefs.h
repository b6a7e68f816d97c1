#pragma once
// The key-value preference store: ints, floats and strings in one file in the documents
// folder ("prefs.xml"), written atomically on Flush (and on Save). A corrupt or unreadable file
// is logged, kept aside as "prefs.corrupt.xml", and the store starts empty.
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
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();  // writes the file now (the engine's flush)
    // Forgets what is in memory and reads the file again (after the documents folder changed).
    static void Reload();
};

}  // namespace hw
