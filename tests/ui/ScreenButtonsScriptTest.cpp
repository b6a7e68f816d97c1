// The town's screen buttons as a player meets them on a fresh start; the pictures are kept in
// artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/SceneTown.h"

using namespace hw;

namespace {

class ScreenButtonsScript : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.ok());
        std::filesystem::create_directories("artefacts");
    }
    void Play(const std::string& lines, const std::function<void()>& look) {
        const std::string script = temp_.path() + "/script.txt";
        std::ofstream(script) << lines;
        SceneTown::ResetStatics();
        Random::InitState(7);
        test::PlayScript(script, temp_.path() + "/data", look);
    }
    test::TempFolder temp_{"buttons"};
};

// Whether a text laid out at its own size stays inside its rectangle.
void ExpectFits(const Text& text) {
    const RectTransform* rt = text.gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    const Vec2 size = rt->size();
    const TextLayout layout = text.LayoutFor(text.wrap ? size.x : 0);
    EXPECT_LE(layout.width, size.x + 0.5f) << "\"" << text.text() << "\" runs off its button";
    EXPECT_LE(layout.height, size.y + 0.5f) << "\"" << text.text() << "\" is too tall";
}

TEST_F(ScreenButtonsScript, TheAttackButtonsQuestionStaysOnTheButton) {
    Play(R"(wait 20
tap 115 652                  # Attack: the war cost first
wait 20
shot artefacts/buttons-attack-asks.png
)",
         [] {
             GameObject* label = GameObject::Find("ButtonAttack")->FindChild("Text");
             ASSERT_NE(label, nullptr);
             const Text* text = label->GetComponent<Text>();
             EXPECT_EQ(text->text(), "Attack for 20 Gold?");
             ExpectFits(*text);
         });
}

}  // namespace
