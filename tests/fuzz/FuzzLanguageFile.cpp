// The language file reader: any text gives a table (English when it does not read), never a
// crash; look-ups and placeholders answer.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "localisation/Localisation.h"
#include "platform/core/Resources.h"

using namespace hw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string root;
    if (root.empty()) {
        root = fuzz::ScratchFolder("lang");
        std::filesystem::create_directories(root + "/Localisation");
        std::filesystem::copy_file(HW_RESOURCE_DIR "/Localisation/English.xml",
                                   root + "/Localisation/English.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        Resources::SetRoot(root);
        Localisation::SetDeviceLanguage(SystemLanguage::Persian);
    }
    fuzz::WriteFile(root + "/Localisation/Persian.xml", data, size);
    Localisation::ForgetTable();
    Localisation::GetString("yes");
    for (const auto& [id, text] : Localisation::stringsDict) {
        Localisation::GetStringWithValues(id, 1, "two", 3.5);
        break;
    }
    return 0;
}
