// The town's screen buttons and heads-up texts as a player meets them on a fresh start, in
// English and Persian; the pictures are kept in artefacts/ of the test's working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/ScriptRun.h"
#include "support/TempFolder.h"
#include "town/SceneTown.h"
#include "ui/UIShop.h"
#include "ui/UIShopItem.h"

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
    // The same in the Persian game; the device language is given back afterwards.
    void PlayInPersian(const std::string& lines, const std::function<void()>& look) {
        Localisation::SetDeviceLanguage(SystemLanguage::Persian);
        Localisation::ForgetTable();
        Play(lines, look);
        Localisation::SetDeviceLanguage(std::nullopt);
        Localisation::ForgetTable();
    }
    test::TempFolder temp_{"buttons"};
};

// Whether a text stays inside its rectangle at the size it is drawn: its own, or with best fit
// the largest one down to its smallest that fits.
void ExpectFits(const Text& text) {
    const RectTransform* rt = text.gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    const Vec2 size = rt->size();
    const float smallest = text.bestFit ? text.minFontSize : text.fontSize;
    bool fits = false;
    for (float font = text.fontSize; font >= smallest && !fits; font -= 1) {
        const TextLayout layout = text.LayoutFor(text.wrap ? size.x : 0, 1, font);
        fits = layout.width <= size.x + 0.5f && layout.height <= size.y + 0.5f;
    }
    EXPECT_TRUE(fits) << "\"" << text.text() << "\" runs off its button";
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

// The experience bar's caption lies in the band under the bar, not across it.
void ExpectCaptionUnderTheBar() {
    GameObject* exp = GameObject::Find("PanelOverlay")->FindChild("LabelExp");
    ASSERT_NE(exp, nullptr);
    const Text* caption = exp->FindChild("Caption")->GetComponent<Text>();
    const UiRect box = caption->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    const UiRect bar = exp->FindChild("Track")->GetComponent<RectTransform>()->GetWorldRect();
    const float textTop = box.y + 0.5f * box.height + 0.5f * caption->LayoutFor(0).height;
    EXPECT_LE(textTop, bar.y + 0.5f) << "\"" << caption->text() << "\" reaches into the bar";
    // It starts under the bar's end its language reads from.
    EXPECT_EQ(caption->alignment, IsRightToLeftText(caption->text()) ? TextAnchor::MiddleRight
                                                                     : TextAnchor::MiddleLeft);
}

TEST_F(ScreenButtonsScript, ScreenTextsStayInTheirPlacesInEachLanguage) {
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Persian}) {
        SCOPED_TRACE(language == SystemLanguage::English ? "English" : "Persian");
        Localisation::SetDeviceLanguage(language);
        Localisation::ForgetTable();
        const std::string shot = language == SystemLanguage::English
                                     ? "artefacts/buttons-english.png"
                                     : "artefacts/buttons-persian.png";
        Play("wait 20\nshot " + shot + "\n", [] {
            GameObject* canvas = GameObject::Find("ScreenButtons");
            ASSERT_NE(canvas, nullptr);
            int labels = 0;
            for (Text* text : canvas->GetComponentsInChildren<Text>()) {
                ExpectFits(*text);
                ++labels;
            }
            EXPECT_GE(labels, 5);
            ExpectCaptionUnderTheBar();
        });
    }
    Localisation::SetDeviceLanguage(std::nullopt);
    Localisation::ForgetTable();
}

// A shop card's rows and the raid timer name what they show at the side reading starts from:
// caption left and value right in English, the other way round in Persian.
TEST_F(ScreenButtonsScript, CaptionsStartWhereTheirLanguageIsRead) {
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Persian}) {
        const bool persian = language == SystemLanguage::Persian;
        SCOPED_TRACE(persian ? "Persian" : "English");
        Localisation::SetDeviceLanguage(language);
        Localisation::ForgetTable();
        auto mid = [](GameObject* go) {
            const UiRect r = go->GetComponent<RectTransform>()->GetScreenRect();
            return r.x + r.width / 2;
        };
        float timeCaption = 0, time = 0, countCaption = 0, count = 0, raidCaption = 0, raid = 0;
        Play(std::string("wait 20\ntap 1170 650\nwait 40\n") +
                 (persian ? "shot artefacts/buttons-shop-persian.png\n" : ""),
             [&] {
                 ASSERT_NE(UIShop::instance, nullptr);
                 const std::vector<UIShopItem*> cards = UIShop::instance->Cards(1);
                 ASSERT_FALSE(cards.empty());
                 const UIShopItem& card = *cards[0];
                 timeCaption = mid(card.BuildTimeInfo->gameObject());
                 time = mid(card.BuildTime->gameObject());
                 countCaption = mid(card.BuildCountInfo->gameObject());
                 count = mid(card.BuildCount->gameObject());
                 GameObject* timer = GameObject::Find("PanelOverlay/RaidTimer");
                 ASSERT_NE(timer, nullptr);
                 raidCaption = mid(timer->FindChild("Caption"));
                 raid = mid(timer->FindChild("Text"));
             });
        EXPECT_EQ(timeCaption > time, persian);
        EXPECT_EQ(countCaption > count, persian);
        EXPECT_EQ(raidCaption > raid, persian);
    }
    Localisation::SetDeviceLanguage(std::nullopt);
    Localisation::ForgetTable();
}

// The Gem shop opened from its screen button names the packs in the player's language.
TEST_F(ScreenButtonsScript, TheGemShopNamesItsPacksInPersian) {
    std::vector<std::string> names;
    PlayInPersian(R"(wait 20
tap 1000 665                 # Gems
wait 60
shot artefacts/buttons-gem-shop-persian.png
)",
                  [&] {
                      ASSERT_NE(UIShop::instance, nullptr);
                      for (UIShopItem* card : UIShop::instance->Cards(0))
                          names.push_back(card->Name->text());
                  });
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "تودهٔ الماس");
    for (const std::string& name : names)
        EXPECT_EQ(name.find("Diamonds"), std::string::npos) << name;
}

// The league opened offline in the Persian game: its title, tabs and account form are Persian,
// and the form's hints start at the right.
TEST_F(ScreenButtonsScript, TheLeagueSpeaksPersianOffline) {
    std::vector<std::string> texts;
    std::vector<TextAnchor> hints;
    PlayInPersian(R"(wait 20
tap 1174 503                 # League
wait 60
shot artefacts/buttons-league-persian.png
)",
                  [&] {
                      GameObject* league = GameObject::Find("tablecontroler");
                      ASSERT_NE(league, nullptr);
                      for (Text* t : league->GetComponentsInChildren<Text>()) {
                          if (t->gameObject()->activeInHierarchy() && !t->text().empty())
                              texts.push_back(t->text());
                          if (t->gameObject()->name() == "Placeholder")
                              hints.push_back(t->alignment);
                      }
                  });
    EXPECT_EQ(hints, std::vector<TextAnchor>(3, TextAnchor::MiddleRight));
    EXPECT_GE(texts.size(), 6u);
    for (const std::string& text : texts) {
        // Only the information button's letter is Latin.
        if (text == "i") continue;
        EXPECT_EQ(
            std::count_if(text.begin(), text.end(),
                          [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }),
            0)
            << "English in the Persian league: " << text;
    }
}

}  // namespace
