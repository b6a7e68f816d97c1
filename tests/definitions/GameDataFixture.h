#pragma once
// A fresh engine, documents folder, preference store and English texts for each test; the
// resources are the game's own unless a test writes its own resource folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/UtcClock.h"
#include "support/TempFolder.h"
#include "town/BETime.h"

namespace hw::test {

class GameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        root_ = temp_.path();
        Files::SetDocumentsFolder(root_ + "/docs");
        Resources::SetRoot(HW_RESOURCE_DIR);
        Localisation::SetDeviceLanguage(SystemLanguage::English);
        Localisation::ForgetTable();
        BETime::ResetStatics();
        Random::InitState(7);
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine_.reset();
        UtcClock::SetSource(nullptr);
        Resources::SetRoot(HW_RESOURCE_DIR);
        Localisation::SetDeviceLanguage(std::nullopt);
        Localisation::ForgetTable();
    }

    // Switches the resources to a folder of the test's own and writes `name`.xml into it.
    void WriteResource(const std::string& name, const std::string& text) {
        const std::string folder = root_ + "/res";
        std::filesystem::create_directories(
            std::filesystem::path(folder + "/" + name).parent_path());
        std::ofstream(folder + "/" + name + ".xml", std::ios::binary) << text;
        if (Resources::root() != folder) Resources::SetRoot(folder);
    }

    std::string root_;
    TempFolder temp_{"defs"};
    std::unique_ptr<Engine> engine_;
};

}  // namespace hw::test
