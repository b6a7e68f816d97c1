/*
 * Feeds handwritten league answers straight into StartConnect::setData, with no service behind it,
 * and checks what the dialog makes of them. An accepted answer fills the league, member and
 * ranking rows, starts the countdown and may grant gems; a refused one makes setData return false.
 * The dialog has to be open first, a Step follows each answer before rows are read, and the
 * ranking rows also need their tab shown. The last two tests check the sign, tier and time helpers
 * without a town.
 */
#include "OnlineFixture.h"
#include "online/LeagueLook.h"
#include "online/OnlineText.h"
#include "online/leghandler.h"
#include "online/legtop.h"
#include "online/userleg.h"
#include "online/userui.h"
#include "platform/ui/Builders.h"

using namespace hw;
using namespace hw::test;

namespace {

// One reward text per league, "10 gem;20 gem;" up to "180 gem", so league 5 must show 50. The
// answer needs 18 of them, and a smaller n builds one that is refused.
std::string Rewards(int n = 18) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? ";" : "") + std::to_string(i * 10) + " gem";
    return out;
}

// Entries are name:score:reward with falling scores, as in "p0:1000:5 gem;Me:999:5 gem;p2:998:5
// gem". The player is second whenever n is at least 2.
std::string Members(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? ";" : "") + std::string(i == 1 ? "Me" : "p" + std::to_string(i)) + ":" +
               std::to_string(1000 - i) + ":5 gem";
    return out;
}

// Collects the components in child order, which is the order of places in the table. Children
// being destroyed are skipped, since rows of an earlier answer may still hang in the list.
template <class T>
std::vector<T*> Rows(RectTransform* list) {
    std::vector<T*> out;
    GameObject* go = list->gameObject();
    for (int i = 0; i < go->childCount(); ++i)
        if (!go->child(i)->isDestroying())
            if (T* c = go->child(i)->GetComponent<T>()) out.push_back(c);
    return out;
}

}  // namespace

class LeagueAnswer : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        PointAt("");
        StartOnlineTown();
        // The same name as in Members and in the ranking entries, which is how the dialog finds
        // the player's own rows.
        prefs::username.Set("Me");
        sc_ = StartConnect::instance;
        table_ = tablecontroler::instance;
        ASSERT_TRUE(sc_ && table_);
        tablecontroler::Show();  // answers arrive while the dialog is open
    }
    // The ranking tab's rows come alive when it is shown.
    void ShowRanking() {
        // Tabs do not switch while this is false. It is set by hand because these tests call
        // setData themselves.
        sc_->cantoggle = true;
        table_->toggleButtons[1]->setIsOn(true);
        Step();
    }
    StartConnect* sc_ = nullptr;
    tablecontroler* table_ = nullptr;
};

TEST_F(LeagueAnswer, FillsTheTableAndGrantsTheReward) {
    const double gems = SceneTown::Gem.Target();
    // Slashes part the answer into version 2, server time, league block, ranking block, reward
    // texts, 25 gems and a message. The league block starts with 3600 seconds left and league 5;
    // the ranking block starts with the player's rank, 7.
    ASSERT_TRUE(sc_->setData("2/2024-06-01T12:00:00Z/3600,5,3," + Members(10) +
                             "/7,Top:900:18;Me:999:5/" + Rewards() + "/25/well played"));
    Step();
    // The fixture sets the game's version to 1, so version 2 in the answer brings up the update
    // sign.
    EXPECT_TRUE(sc_->uiupdate->activeSelf());  // the service has a newer version
    EXPECT_EQ(sc_->servertime, "2024-06-01T12:00:00Z");
    EXPECT_EQ(table_->LeftLegTimeSec, 3600);

    std::vector<leghandler*> leagues = Rows<leghandler>(table_->parentLeg);
    ASSERT_EQ(leagues.size(), 18u);
    // Leagues count from 1 and rows from 0, so league 5 is row 4.
    for (int i = 0; i < 18; ++i) EXPECT_EQ(leagues[i]->myleg, i == 4) << i;
    EXPECT_EQ(leagues[4]->gemtext->text(), "50 gem reward");
    EXPECT_EQ(leagues[4]->back->color, Color::White());
    // League 1 "III" in the first tier, 5 "II" in the second, 18 "I" in the sixth.
    EXPECT_EQ(leagues[0]->sign->text(), "III");
    EXPECT_EQ(leagues[4]->sign->text(), "II");
    EXPECT_EQ(leagues[17]->sign->text(), "I");
    EXPECT_EQ(leagues[0]->logo->color, online::TierIcons()[0]);
    EXPECT_EQ(leagues[4]->logo->color, online::TierIcons()[1]);
    EXPECT_EQ(leagues[17]->logo->color, online::TierIcons()[5]);
    EXPECT_EQ(table_->legtopHeader->sign->text(), "II");
    EXPECT_EQ(table_->legtopHeader->gemtext->text(), "50 gem reward");

    std::vector<userleg*> members = Rows<userleg>(table_->parentLeguser);
    ASSERT_EQ(members.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        // Of ten members, places 1 to 3 get the winning colour, 8 to 10 the losing one, and 4 to 7
        // the plain panel colour.
        const Color expected = k < 3    ? members[k]->wincolor
                               : k >= 7 ? members[k]->looscolor
                                        : ui::theme::kPanelLight;
        EXPECT_EQ(members[k]->backimg->color, expected) << "place " << k + 1;
        EXPECT_EQ(members[k]->pos->text(), std::to_string(k + 1) + ".");
    }
    EXPECT_EQ(members[1]->name->color, members[1]->mycolor);  // the player's own name
    EXPECT_NE(members[0]->name->color, members[0]->mycolor);
    EXPECT_EQ(members[1]->credit->text(), "999");

    ShowRanking();
    std::vector<userui*> tops = Rows<userui>(table_->parentTops);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(table_->yourRank->text(), "7");
    // Top is in league 18, the last one, whose sign is "I".
    EXPECT_EQ(tops[0]->legsign->text(), "I");
    EXPECT_FALSE(tops[0]->myui);
    EXPECT_TRUE(tops[1]->myui);
    EXPECT_EQ(tops[1]->back->color, tops[1]->mycolor);

    EXPECT_EQ(SceneTown::Gem.Target(), gems + 25);
    // The alert is made from the number of gems; the answer's own "well played" does not appear
    // among the alerts.
    EXPECT_EQ(alerts_, (std::vector<std::string>{" 25 gem has been recived "}));
}

TEST_F(LeagueAnswer, FewMembersAndNoReward) {
    const double gems = SceneTown::Gem.Target();
    // Version 1 equals the game's own, the ranking block has a rank but no entries, and the gem
    // field is 0, so there is no update sign, no ranking row, no payment and no alert.
    ASSERT_TRUE(sc_->setData("1/t/10,1,3," + Members(4) + "/1,/" + Rewards() + "/0/"));
    Step();
    EXPECT_FALSE(sc_->uiupdate->activeSelf());
    std::vector<userleg*> members = Rows<userleg>(table_->parentLeguser);
    ASSERT_EQ(members.size(), 4u);
    // With only four members the winning places come first, which leaves just the fourth for the
    // losing colour.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(members[k]->backimg->color, members[k]->wincolor);
    EXPECT_EQ(members[3]->backimg->color, members[3]->looscolor);
    EXPECT_TRUE(Rows<userui>(table_->parentTops).empty());
    EXPECT_EQ(SceneTown::Gem.Target(), gems);
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(LeagueAnswer, AnswersThatDoNotReadStopWithoutHarm) {
    struct Case {
        std::string answer;
        bool reads;
    };
    // Each refused answer breaks one part of an otherwise readable one. The accepted ones at the
    // end show that an odd league number or short entries are no reason to refuse. The order
    // matters, because the checks after the loop read the rows of the last case.
    const std::vector<Case> cases = {
        {"", false},
        {"x/t/1,1,3,/1,/" + Rewards() + "/0/", false},       // version not a number
        {"1/t/1,1,3,/1,/" + Rewards(17) + "/0/", false},     // too few reward texts
        {"1/t/1,1,3/1,/" + Rewards() + "/0/", false},        // league block too short
        {"1/t/1,1.5,3,/1,/" + Rewards() + "/0/", false},     // not a whole number
        {"1/t/1,1,3,/1/" + Rewards() + "/0/", false},        // ranking block too short
        {"1/t/1,1,3,/1,a:1:x/" + Rewards() + "/0/", false},  // top league not a number
        {"1/t/1,1,3,/1,/" + Rewards(), false},               // no Gems field
        {"1/t/1,1,3,/1,/" + Rewards() + "/5", false},        // Gems without their message
        {"1/t/1,0,3,/1,/" + Rewards() + "/0/", true},        // league 0: no row is the player's
        {"1/t/1,19,3,/1,/" + Rewards() + "/0/", true},       // beyond the table
        {"1/t/1,-5,3,bob;;:;a:b:c:d/1,x:1:99;y/" + Rewards() + "/0/", true},  // short entries
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sc_->setData(c.answer), c.reads) << c.answer;
        Step();
    }
    // The last answer's rows: short member entries read as far as they go.
    std::vector<userleg*> members = Rows<userleg>(table_->parentLeguser);
    // The list "bob;;:;a:b:c:d" has four entries, but the empty one between the two semicolons
    // gives no row.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->name->text(), "bob");
    EXPECT_EQ(members[0]->credit->text(), "");
    // League -5 matches none of the rows, so no league is marked as the player's.
    for (leghandler* l : Rows<leghandler>(table_->parentLeg)) EXPECT_FALSE(l->myleg);
    ShowRanking();
    std::vector<userui*> tops = Rows<userui>(table_->parentTops);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0]->legsign->text(), "");  // league 99: no sign, no icon
    EXPECT_FALSE(tops[0]->legimg->gameObject()->activeSelf());
}

TEST_F(LeagueAnswer, CountdownAndTabs) {
    table_->toggleButtons[1]->setIsOn(true);  // before any answer the tabs do not switch
    EXPECT_TRUE(table_->togglecontents[0]->activeSelf());
    EXPECT_FALSE(table_->togglecontents[1]->activeSelf());
    ASSERT_TRUE(sc_->setData("1/t/2,1,3,/1,/" + Rewards() + "/0/"));
    sc_->cantoggle = true;
    // Going to the first tab while switching is allowed gives the next tap a known start.
    table_->SwitchFirstTab();
    EXPECT_TRUE(table_->togglecontents[0]->activeSelf());
    table_->toggleButtons[1]->setIsOn(true);
    EXPECT_TRUE(table_->togglecontents[1]->activeSelf());
    EXPECT_FALSE(table_->togglecontents[0]->activeSelf());
    // Twelve steps of half a second run well past the two seconds in the answer, so a countdown
    // without a floor would be at -4.
    Step(0.5f, 12);  // six seconds: the countdown stops at 0
    EXPECT_EQ(table_->LeftLegTimeSec, 0);
    EXPECT_EQ(table_->leginfoTime->text(), BENumber::SecToString(0));
}

TEST(LeagueLook, DivisionSignsAndTiers) {
    // Signs repeat in threes, III, II, I, so league 5 is the second of its group and gets "II".
    // League 0 still yields "I", while 19 and -1 yield no sign.
    const std::vector<std::pair<int, std::string>> signs = {
        {1, "III"}, {2, "II"}, {3, "I"}, {5, "II"}, {18, "I"}, {0, "I"}, {19, ""}, {-1, ""}};
    for (const auto& [league, sign] : signs)
        EXPECT_EQ(online::DivisionSign(league), sign) << league;
    // Three leagues share a tier, which makes six tiers, 0 to 5, for 18 leagues. Outside 1 to 18
    // the index is -1, also for league 0, which does have a sign.
    EXPECT_EQ(online::TierIndex(1), 0);
    EXPECT_EQ(online::TierIndex(18), 5);
    EXPECT_EQ(online::TierIndex(0), -1);
    EXPECT_EQ(online::TierIndex(19), -1);
}

TEST(OnlineText, ServiceTimeReadsOnlyInItsOwnForm) {
    EXPECT_EQ(online::ParseIsoTime("2024-06-01T12:30:05Z"), (DateTime{2024, 6, 1, 12, 30, 5}));
    // The separator T and the closing Z are both required, an offset does not replace the Z, and
    // month 13 or hour 25 is refused even in the right form. The form with slashes is the one the
    // town file uses for its own time.
    for (const char* bad :
         {"", "2024-06-01 12:30:05Z", "2024-06-01T12:30:05", "2024-13-01T12:30:05Z",
          "2024-06-01T25:00:00Z", "6/1/2024 12:30:05 PM", "2024-06-01T12:30:05+01"})
        EXPECT_FALSE(online::ParseIsoTime(bad)) << bad;
}
