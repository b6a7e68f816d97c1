#pragma once
// The documents folder and whole-file access. Every write is atomic: the text goes to a
// temporary file beside the target, which is then renamed over it, so a crash leaves either
// the old file or the new one, never half of one.
#include <optional>
#include <string>
#include <vector>

namespace hw {

class Files {
  public:
    // The per-user data folder: the SDL pref path unless one was given (tests always give one).
    static const std::string& DocumentsFolder();
    static void SetDocumentsFolder(const std::string& folder);
    // True when there was no per-user data folder and the working folder stands in for it.
    static bool DocumentsFolderIsFallback();

    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadAll(const std::string& path);
    static bool WriteAllAtomic(const std::string& path, const std::string& contents);
    static bool Rename(const std::string& from, const std::string& to);  // replaces `to`
    static bool Remove(const std::string& path);
    static bool Copy(const std::string& from, const std::string& to);  // atomic at `to`
    // Full paths of the files in folder whose names match mask ("*.xml", "map?.xml"), sorted.
    static std::vector<std::string> List(const std::string& folder, const std::string& mask);
    static std::string Join(const std::string& folder, const std::string& name);
    static bool MakeFolders(const std::string& folder);
};

}  // namespace hw
