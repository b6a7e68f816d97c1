#pragma once
// A headless town for tests: a fresh engine, a temporary documents folder, a seeded random
// source, a fixed UTC clock, the game's own Database.xml and templates, and the town scene as
// the game builds it. Restart() ends the program and starts it again on the same folder.
//
//   class MyTest : public hw::test::TownTest {};
//   TEST_F(MyTest, Something) {
//       StartTown();                       // builds the scene and runs its first frame
//       BEGround& g = Ground();
//       Step(1.0f, 10);                    // ten frames of one second
//   }
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "support/TempFolder.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/SceneTown.h"
#include "town/TownScene.h"

namespace hw::test {

class TownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        root_ = temp_.path();
        docs_ = root_ + "/docs";
        Files::SetDocumentsFolder(docs_);
        PlayerPrefs::DeleteAll();
        Resources::SetRoot(HW_RESOURCE_DIR);
        Localisation::SetDeviceLanguage(SystemLanguage::English);
        Localisation::ForgetTable();
        UtcClock::SetSource([this] { return now_; });
        RegisterGameComponents();
        Resources::ClearCache();  // templates are built with every component known
        ResetProgram();
    }

    void TearDown() override {
        engine_.reset();
        SceneTown::ResetStatics();
        BETime::ResetStatics();
        UtcClock::SetSource(nullptr);
        Localisation::SetDeviceLanguage(std::nullopt);
        Localisation::ForgetTable();
        PlayerPrefs::DeleteAll();
    }

    // Builds the town scene and runs its first frame (the town loads or is created then).
    SceneTown* StartTown(TownSceneOptions options = {false}) {
        town_ = BuildTownScene(options);
        EXPECT_NE(town_, nullptr) << "the town scene could not be built";
        if (town_) Step();
        return town_;
    }

    // Ends the program (what was not saved is lost, unflushed preferences too) and starts a
    // fresh one on the same documents folder; StartTown() then loads the town again.
    void Restart() {
        engine_.reset();
        PlayerPrefs::Reload();
        ResetProgram();
    }

    void Step(float dt = 1.0f / 60.0f, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Step(dt);
    }

    BEGround& Ground() { return *BEGround::instance; }
    SceneTown& Town() { return *town_; }

    std::string Doc(const std::string& name) const { return docs_ + "/" + name; }
    std::string ConfigPath() const { return Doc("Config.xml"); }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

    // The buildings of one type, in creation order.
    std::vector<Building*> Of(int type) {
        std::vector<Building*> out;
        for (auto& r : Ground().Buildings[static_cast<std::size_t>(type)])
            if (r) out.push_back(r.get());
        return out;
    }

    std::string root_, docs_;
    TempFolder temp_{"town"};
    DateTime now_{2024, 6, 1, 12, 0, 0};
    std::unique_ptr<Engine> engine_;
    SceneTown* town_ = nullptr;

  private:
    void ResetProgram() {
        SceneTown::ResetStatics();
        BETime::ResetStatics();
        Random::InitState(12345);
        engine_ = std::make_unique<Engine>();
        town_ = nullptr;
    }
};

}  // namespace hw::test
