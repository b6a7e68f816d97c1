// A definition file that does not read: the window says which file and element failed and that
// the game cannot start, instead of staying blank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/GameSetup.h"
#include "app/StartFailure.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

using namespace hw;

TEST(StartFailure, ABrokenDatabaseShowsWhatFailedInTheWindow) {
    test::TempFolder temp("startfail");
    ASSERT_TRUE(temp.ok());
    std::ifstream in(std::string(HW_RESOURCE_DIR) + "/Database.xml");
    std::string db((std::istreambuf_iterator<char>(in)), {});
    // The fourth building type's second level gets a build time that is not a number.
    std::size_t at = db.find("Name=\"Gold Quarry\"");
    ASSERT_NE(at, std::string::npos);
    at = db.find("<BuildingDef", at);
    at = db.find("<BuildingDef", at + 1);
    at = db.find("BuildTime=\"", at) + 11;
    db.insert(at, "6x");
    std::filesystem::copy(HW_RESOURCE_DIR "/Localisation", temp.path() + "/Localisation");
    std::ofstream(temp.path() + "/Database.xml") << db;

    Files::SetDocumentsFolder(temp.path() + "/docs");
    Resources::SetRoot(temp.path());
    Resources::ClearCache();
    Localisation::SetDeviceLanguage(SystemLanguage::English);
    Localisation::ForgetTable();
    {
        Engine engine;
        auto offscreen = OffscreenBackend::Create(1280, 720);
        ASSERT_NE(offscreen, nullptr);
        RenderSystem render(offscreen.get());
        engine.AddSystem(&render);
        RegisterGameComponents();
        RegisterGameScenes();
        InstallStartFailureScreen();
        SceneManager::LoadScene("Town");
        engine.Step(1.0f / 60);
        EXPECT_TRUE(StartFailed());
        GameObject* message = GameObject::Find("StartFailure/Panel/Message");
        ASSERT_NE(message, nullptr);
        const std::string text = message->GetComponent<Text>()->text();
        EXPECT_NE(text.find("cannot start"), std::string::npos) << text;
        EXPECT_NE(text.find("Database.xml"), std::string::npos) << text;
        EXPECT_NE(text.find("Gold Quarry"), std::string::npos) << text;
        EXPECT_NE(text.find("BuildTime"), std::string::npos) << text;
        // The picture the player sees, kept as an artefact.
        std::filesystem::create_directories("artefacts");
        engine.Step(1.0f / 60);
        EXPECT_TRUE(offscreen->SavePng("artefacts/start-failure.png"));
        // No town was built behind it, and nothing was written.
        EXPECT_EQ(GameObject::Find("SceneTown"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(temp.path() + "/docs/Config.xml"));
    }
    Resources::SetRoot(HW_RESOURCE_DIR);
    Resources::ClearCache();
    Localisation::SetDeviceLanguage(std::nullopt);
    Localisation::ForgetTable();
}
