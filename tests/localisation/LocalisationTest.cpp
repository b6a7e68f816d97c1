/*
 * Checks how interface texts are found by id and shown: lookup and placeholder filling, the
 * fallback to English, the ids carried by the language files, a second table keyed by fixed names,
 * and the components that swap an id for its text. The lookup tests write small resources, set the
 * device language where it matters, and then ask for a string. Log captures are opened just before
 * the step under test, so the expected message must come from that step. The component tests also
 * depend on timing, since some texts change only once the engine has stepped.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "definitions/GameDataFixture.h"
#include "definitions/TBDatabase.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "localisation/LocalisedTextMesh.h"
#include "localisation/LocalisedUIInChildren.h"
#include "localisation/LocalisedUIText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/Text.h"

using namespace hw;

namespace {

class LocalisationTest : public test::GameDataTest {};

// A resource that is absent or does not parse gives an empty set instead of an error. For English
// that still fails the test below, because each id asked for is then reported as absent.
std::set<std::string> IdsOf(const std::string& resource) {
    std::set<std::string> ids;
    std::optional<std::string> text = Resources::LoadText(resource);
    if (!text) return ids;
    pugi::xml_document doc;
    if (!doc.load_string(text->c_str())) return ids;
    // The query matches string elements at any depth, so ids nested inside groups are collected
    // too.
    for (pugi::xpath_node n : doc.select_nodes("//string"))
        ids.insert(n.node().attribute("name").value());
    return ids;
}

}  // namespace

TEST_F(LocalisationTest, LooksUpFillsPlaceholdersAndMarksMissingIds) {
    // One string sits inside a group and two directly under the root, so a lookup must not depend
    // on nesting.
    WriteResource("Localisation/English",
                  "<root><group><string name=\"need\">Need {0} gold</string></group>"
                  "<string name=\"two\">{1} then {0}, {{literal}} {2}</string>"
                  "<string name=\"plain\">Hello</string></root>");
    EXPECT_EQ(Localisation::GetString("plain"), "Hello");
    EXPECT_EQ(Localisation::GetStringWithValues("need", 300), "Need 300 gold");
    // Values are numbered from 0: {1} takes "b", {0} takes "a", the doubled braces come out as
    // single ones, and {2} has no value to take.
    EXPECT_EQ(Localisation::GetStringWithValues("two", "a", std::string("b")),
              "b then a, {literal} {2}");  // a placeholder without a value stays
    LogCapture log;
    // An absent id comes back with a caret in front, so it stands out on screen, and is logged as
    // well.
    EXPECT_EQ(Localisation::GetString("battle_damage"), "^battle_damage");
    EXPECT_TRUE(log.Contains("Unknown string: 'battle_damage'"));
}

TEST_F(LocalisationTest, DuplicateIdsKeepTheFirstText) {
    WriteResource("Localisation/English",
                  "<r><string name=\"a\">first</string><string name=\"a\">second</string></r>");
    LogCapture log;
    // The capture starts after the resource is written, so the duplicate is reported while this
    // lookup runs: the table is read on demand.
    EXPECT_EQ(Localisation::GetString("a"), "first");
    EXPECT_TRUE(log.Contains("Alias 'a' уже существует в файле English"));
}

TEST_F(LocalisationTest, ALanguageWithoutAFileGetsEnglish) {
    Localisation::SetDeviceLanguage(SystemLanguage::German);
    LogCapture log;
    EXPECT_EQ(Localisation::GetString("yes"), "Yes");
    // The fallback changes only the texts; the current language stays German.
    EXPECT_EQ(Localisation::CurrentLanguage, SystemLanguage::German);
    EXPECT_TRUE(log.Contains("LoadLanguage: German"));
    EXPECT_TRUE(log.Contains("Файл с языком German не найден, загружен стандартный: English"));
}

TEST_F(LocalisationTest, ALanguageFileThatDoesNotReadGetsEnglish) {
    WriteResource("Localisation/English", "<r><string name=\"yes\">Yes</string></r>");
    // The root element is left unclosed. The file exists but cannot be parsed, a different case
    // from having no file at all.
    WriteResource("Localisation/Persian", "<resources><string name=\"yes\">");
    Localisation::SetDeviceLanguage(SystemLanguage::Persian);
    LogCapture log;
    EXPECT_EQ(Localisation::GetString("yes"), "Yes");
    EXPECT_TRUE(log.Contains("the language file of Persian is not well-formed XML"));
    EXPECT_TRUE(log.Contains("English"));
}

TEST_F(LocalisationTest, PersianIsReadWhenTheDeviceSpeaksIt) {
    // Region and encoding are ignored, and the plain "C" locale counts as English. An unrecognised
    // code gives Unknown, not English.
    EXPECT_EQ(LanguageFromLocale("fa_IR.UTF-8"), SystemLanguage::Persian);
    EXPECT_EQ(LanguageFromLocale("en_US"), SystemLanguage::English);
    EXPECT_EQ(LanguageFromLocale("C.UTF-8"), SystemLanguage::English);
    EXPECT_EQ(LanguageFromLocale("xx_YY"), SystemLanguage::Unknown);
    Localisation::SetDeviceLanguage(SystemLanguage::Persian);
    EXPECT_EQ(Localisation::GetString("yes"), "بله");
}

TEST_F(LocalisationTest, TheLanguageFilesCarryEveryIdTheGameAsksFor) {
    std::vector<std::string> asked = {
        "alarm_begin_war", "alarm_cant_deploy_units", "alarm_found_blue_crystal", "alarm_found_gem",
        "alarm_found_green_crystal", "alarm_full_army_camp", "alarm_maxnum", "alarm_need_army_camp",
        "alarm_need_higher_warfactory", "alarm_need_more_army", "alarm_need_more_green",
        "alarm_small_storage", "alarm_upgrade", "battle_damage", "battle_end_time",
        "battle_retreat", "battle_retreat_confirm", "build_cost", "build_count",
        "build_nodrone_desc", "build_nodrone_title", "build_time", "button_cancel",
        "button_gem_instant", "button_info", "button_ok", "completed", "damage", "defeat",
        "economy_build", "exit_game_desc", "exit_game_title", "gem_resource_desc",
        "gem_resource_title", "hit_point", "level", "no", "per_hour", "vorgan_attack_msg",
        "vorgan_attack_view", "vorgan_invasion", "train_building", "train_capacity", "tut_next",
        "tut_title", "upgrade", "upgrade_build", "upgrade_complete", "upgrade_requires", "victory",
        "war_build", "yes",
        // labels of information rows, command bar and dialogs
        "capacity", "production_rate", "storage_capacity", "units_capacity", "build_capacity",
        "button_build", "button_remove", "tut_end", "upgrade_cancel_desc", "upgrade_cancel_title",
        "obstacle_cancel_desc", "obstacle_cancel_title"};
    // The remaining ids are built from numbers, so they are added in loops: tut_text_1 to
    // tut_text_18 here, and for building type 8 building_name_8, building_info_8 and
    // building_desc_8.
    for (int i = 1; i <= 18; ++i) asked.push_back("tut_text_" + std::to_string(i));
    ASSERT_NE(TBDatabase::CreateInScene(), nullptr);
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t)
        for (const char* kind : {"building_name_", "building_info_", "building_desc_"})
            asked.push_back(kind + std::to_string(t));
    // Army types store their string ids in Name and Info, so these are taken as they stand.
    for (int t = 0; t < TBDatabase::GetArmyTypeCount(); ++t) {
        asked.push_back(TBDatabase::GetArmyType(t)->Name);
        asked.push_back(TBDatabase::GetArmyType(t)->Info);
    }

    const std::set<std::string> english = IdsOf("Localisation/English");
    // English may hold more ids than were asked for, but Persian must match it exactly: an id
    // extra or absent on either side fails.
    for (const std::string& id : asked) EXPECT_TRUE(english.count(id)) << id;
    EXPECT_EQ(IdsOf("Localisation/Persian"), english);

    // One-button labels must not split into several buttons.
    for (const char* single : {"tut_next", "tut_end", "button_ok"})
        EXPECT_EQ(Localisation::GetString(single).find(','), std::string::npos) << single;
    EXPECT_EQ(Localisation::GetStringWithValues("upgrade_build", "Gold Vault", 3),
              "Upgrade Gold Vault to level 3?");
    EXPECT_EQ(TBDatabase::GetBuildingName(8), "Army Camp");
}

TEST_F(LocalisationTest, LangTranslatesFixedNamesAndStopsAtARepeatedKey) {
    // Parsing accepts any element name, as the x entry shows, and stops at the second "Box".
    // "Crate" is therefore kept, and "Late", which comes after it, is not read.
    WriteResource("Names",
                  "<t><e key=\"Gold Vault\" text=\"Treasury\"/><x key=\"Box\" text=\"Crate\"/>"
                  "<e key=\"Box\" text=\"again\"/><e key=\"Late\" text=\"never\"/></t>");
    EXPECT_EQ(Lang::showtext("Gold Vault"), "Gold Vault");  // no table in the scene
    LogCapture log;
    GameObject* go = GameObject::Create("Lang");
    go->AddComponent<Lang>();  // empty trans: the interface language's table
    EXPECT_TRUE(log.Contains("Lang_English"));
    Lang* lang = Lang::instance;
    ASSERT_NE(lang, nullptr);
    // Drops the entries loaded when the component was added, so the checks below see only the
    // sample table.
    lang->dictionary.clear();
    lang->Parse(*Resources::LoadText("Names"), "Names");
    EXPECT_EQ(Lang::showtext("Gold Vault"), "Treasury");
    EXPECT_EQ(Lang::showtext("Box"), "Crate");
    // A key without an entry is returned unchanged, with no caret, unlike a lookup by id.
    EXPECT_EQ(Lang::showtext("Late"), "Late");
    EXPECT_TRUE(log.Contains("key 'Box' appears twice"));
}

TEST_F(LocalisationTest, TextComponentsTranslateTheirIds) {
    GameObject* label = GameObject::Create("Label");
    Text* text = label->AddComponent<Text>();
    text->setText("button_ok");
    label->AddComponent<LocalisedUIText>();
    EXPECT_EQ(text->text(), "button_ok");  // translated when the object starts
    // The first step starts the new component, and that is when the id is replaced.
    engine_->Step(0.016f);
    EXPECT_EQ(text->text(), "OK");

    GameObject* sign = GameObject::Create("Sign");
    TextLabel3D* world = sign->AddComponent<TextLabel3D>();
    world->text = "victory";
    sign->AddComponent<LocalisedTextMesh>();
    engine_->Step(0.016f);
    EXPECT_EQ(world->text, Localisation::GetString("victory"));
    // Rules out a lookup that merely returns the id, which the line above would accept.
    EXPECT_NE(world->text, "victory");

    GameObject* panel = GameObject::Create("Panel");
    Text* a = GameObject::Create("A", panel)->AddComponent<Text>();
    Text* b = GameObject::Create("B", panel)->AddComponent<Text>();
    a->setText("yes");
    b->setText("no_such_id");
    // Given its list of texts, this component translates them as it is added; no engine step comes
    // before the checks.
    panel->AddComponent<LocalisedUIInChildren>(std::vector<Ref<Text>>{a, b});
    EXPECT_EQ(a->text(), "Yes");
    EXPECT_EQ(b->text(), "^no_such_id");

    LogCapture log;
    // Without a list there is nothing to translate, and the complaint is logged during the add
    // itself.
    GameObject::Create("Empty")->AddComponent<LocalisedUIInChildren>();
    EXPECT_TRUE(log.Contains("Не выставлен текст!"));
}
