// The preference store's reader: any file loads what reads, and what it then writes reads
// back cleanly.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string folder;
    if (folder.empty()) {
        folder = fuzz::ScratchFolder("prefs");
        Files::SetDocumentsFolder(folder);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e);
    fuzz::WriteFile(folder + "/prefs.xml", data, size);
    auto keptAside = [] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("prefs.corrupt", 0) == 0) ++n;
        return n;
    };
    PlayerPrefs::Reload();
    PlayerPrefs::HasKey("tutfinished");
    if (!PlayerPrefs::Save()) fuzz::Found("the store could not write its file");
    const int before = keptAside();
    PlayerPrefs::Reload();
    PlayerPrefs::HasKey("tutfinished");
    // The file the store wrote must read whole: nothing set aside, nothing dropped.
    if (keptAside() != before) fuzz::Found("the store's own file did not read back");
    if (PlayerPrefs::HasUnsavedChanges()) fuzz::Found("the store's own file dropped entries");
    return 0;
}
