// The layout of the league dialog, its row templates and the account panel.
#include "localisation/Localisation.h"
#include "online/LeagueLook.h"
#include "online/StartConnect.h"
#include "online/leghandler.h"
#include "online/legtop.h"
#include "online/mybuy.h"
#include "online/tablecontroler.h"
#include "online/userleg.h"
#include "online/userui.h"
#include "platform/ui/Builders.h"
#include "ui/DialogSlot.h"
#include "ui/GameUI.h"

namespace hw {

namespace {

using ui::Anchor;
using ui::At;

// The pages below are inset by 20 on the left and right, which leaves 1020 of these 1060. That
// 1020 is written out again where the league list is placed, so a new width has to be changed in
// both places.
constexpr Vec2 kPanelSize{1060, 640};
// Shared by the header and the league list under it; the group list starts 20 to the right of it.
constexpr float kListWidth = 470;

// The cell takes the row's full height, so a caller gives only its distance from the left edge and
// its width. The text starts empty and is filled by the row's component.
Text* Cell(GameObject* row, const char* name, float x, float width, TextAnchor align,
           float size = 20) {
    return ui::MakeText(row, name, "", size, At(Anchor::StretchLeft, {x, 0}, {width, 0}), align);
}

// A row template: a full-width strip hanging from the top of its list, inactive until cloned.
GameObject* RowTemplate(GameObject* parent, const char* name, float height, Color back) {
    // The strip is 4 lower than the height passed in and 8 narrower than its list, which leaves a
    // gap between rows set at that height.
    Image* row =
        ui::MakePanel(parent, name, At(Anchor::StretchTop, {0, 0}, {-8, height - 4}), back, 6);
    row->gameObject()->SetActive(false);
    return row->gameObject();
}

// The columns end at 290 + 170 = 460, just inside the 462 that a row has in the 470 wide list. The
// child names are the ones leghandler looks for, so renaming a cell here breaks its binding.
GameObject* LeagueRowTemplate(GameObject* parent) {
    GameObject* row =
        RowTemplate(parent, "fableg", tablecontroler::kLeagueRowHeight, ui::theme::kPanelLight);
    ui::MakeImage(row, "Logo", online::TierBadge(), At(Anchor::Left, {8, 0}, {34, 34}));
    Cell(row, "Name", 52, 190, TextAnchor::MiddleLeft);
    Cell(row, "Sign", 240, 50, TextAnchor::MiddleCenter);
    Cell(row, "Gem", 290, 170, TextAnchor::MiddleRight, 18);
    auto* h = row->AddComponent<leghandler>();
    h->legimages = online::TierIcons();
    h->legnames = online::LeagueNames();
    return row;
}

// The last column ends at 370 + 120 = 490. The group list is 1020 - 490 = 530 wide and its rows
// 522, so 32 stay free on the right.
GameObject* MemberRowTemplate(GameObject* parent) {
    GameObject* row =
        RowTemplate(parent, "fabuserleg", tablecontroler::kMemberRowHeight, ui::theme::kPanelLight);
    Cell(row, "Pos", 8, 50, TextAnchor::MiddleLeft);
    Cell(row, "Name", 60, 220, TextAnchor::MiddleLeft);
    Cell(row, "Credit", 280, 80, TextAnchor::MiddleRight);
    Cell(row, "Gem", 370, 120, TextAnchor::MiddleRight, 18);
    row->AddComponent<userleg>();
    return row;
}

// The ranking list spans the whole page, so its rows are 1012 wide and the columns, which end at
// 680 + 200 = 880, have room to spare. Unlike a member row, this one shows a league badge and
// sign, and so its component needs the tier icons and league names.
GameObject* TopRowTemplate(GameObject* parent) {
    GameObject* row =
        RowTemplate(parent, "fabuser", tablecontroler::kTopRowHeight, ui::theme::kPanelLight);
    Cell(row, "Pos", 8, 60, TextAnchor::MiddleLeft);
    ui::MakeImage(row, "LegImg", online::TierBadge(), At(Anchor::Left, {72, 0}, {30, 30}));
    Cell(row, "LegSign", 104, 44, TextAnchor::MiddleCenter, 18);
    Cell(row, "Name", 160, 480, TextAnchor::MiddleLeft);
    Cell(row, "Credit", 680, 200, TextAnchor::MiddleRight);
    auto* u = row->AddComponent<userui>();
    u->legimages = online::TierIcons();
    u->legnames = online::LeagueNames();
    return row;
}

// Returns the scrolled content rather than the view: rows have to be parented to the content to
// move with it.
RectTransform* List(GameObject* parent, const char* name, const ui::Place& place) {
    ui::ScrollView view =
        ui::MakeScrollView(parent, name, place, false, true, {0, 0}, Color{0, 0, 0, 0.25f});
    return view.content;
}

// The account form and the connection notice lie over the league page and over each other, so
// nothing beneath may read through them.
const Color kOpaquePanel = ui::theme::kDialogPanel.WithAlpha(1);

// Builds the form, the connection notice and the update bar, and hands their elements to
// StartConnect. Each starts hidden, and StartConnect decides when it shows. The notice is made
// after the form because it has to cover it: setusername raises it while the form is still active.
void BuildAccountPanel(GameObject* panel, StartConnect* sc) {
    Image* reg = ui::MakePanel(panel, "reg", ui::Centered({560, 400}), kOpaquePanel);
    GameObject* r = reg->gameObject();
    ui::MakeText(r, "Title", Localisation::GetString("online_account_title"), 24,
                 At(Anchor::Top, {0, -20}, {520, 40}));
    // The three fields are 70 apart and 52 high, so 18 lies between them. The last ends 272 below
    // the top, and the button begins at 400 - 28 - 58 = 314.
    sc->userinput = ui::MakeInputField(r, "userinput", At(Anchor::Top, {0, -80}, {440, 52}),
                                       Localisation::GetString("online_account_name"),
                                       InputContentType::Standard, 20);
    sc->userPass = ui::MakeInputField(r, "userPass", At(Anchor::Top, {0, -150}, {440, 52}),
                                      Localisation::GetString("online_account_password"),
                                      InputContentType::Password, 64);
    sc->userPassRe = ui::MakeInputField(r, "userPassRe", At(Anchor::Top, {0, -220}, {440, 52}),
                                        Localisation::GetString("online_account_password_again"),
                                        InputContentType::Password, 64);
    // The buttons can outlive the StartConnect they were made for, so they hold a reference and
    // test it on each click.
    Ref<StartConnect> self(sc);
    ui::MakeButton(
        r, "Register", Localisation::GetString("online_account_register"),
        At(Anchor::Bottom, {0, 28}, {220, 58}),
        [self] {
            if (self) self->setusername();
        },
        ui::theme::kButtonGreen);
    sc->reg = r;
    r->SetActive(false);

    Image* nonet = ui::MakePanel(panel, "nonet", ui::Centered({640, 120}), kOpaquePanel);
    sc->nonettext =
        ui::MakeText(nonet->gameObject(), "Text",
                     Localisation::GetString(StartConnect::kConnecting), 22, ui::Fill(20));
    sc->nonet = nonet->gameObject();
    nonet->gameObject()->SetActive(false);

    // The text ends at 16 + 430 = 446 and the button starts at 640 - 12 - 150 = 478, so a longer
    // text has 32 to grow before they meet.
    Image* update = ui::MakePanel(panel, "uiupdate", At(Anchor::Bottom, {0, 16}, {640, 64}),
                                  ui::theme::kPanelLight);
    ui::MakeText(update->gameObject(), "Text", Localisation::GetString("online_update_available"),
                 20, At(Anchor::StretchLeft, {16, 0}, {430, 0}), TextAnchor::MiddleLeft);
    ui::MakeButton(update->gameObject(), "Update", Localisation::GetString("online_update"),
                   At(Anchor::Right, {-12, 0}, {150, 46}), [self] {
                       if (self) self->onUpdateClick();
                   });
    sc->uiupdate = update->gameObject();
    update->gameObject()->SetActive(false);
}

// Reuses the live StartConnect if there is one, so Reserve and Create work with the same object.
// Only a new one brings mybuy with it, and Ensure adds none when one exists.
StartConnect* ServiceSide() {
    if (StartConnect::instance) return StartConnect::instance;
    auto* sc = GameObject::Create("StartConnect")->AddComponent<StartConnect>();
    mybuy::Ensure();
    return sc;
}

}  // namespace

void tablecontroler::Reserve() {
    ui::ReserveDialog<tablecontroler>();
    // Made here as well as in Create, so the uploads in StartConnect's Start do not wait for the
    // dialog to be built.
    ServiceSide();
}

tablecontroler* tablecontroler::Create() {
    UIDialogBase::Frame f = UIDialogBase::MakeFrame("tablecontroler", kPanelSize);
    auto* d = f.root->AddComponent<tablecontroler>();
    GameObject* panel = f.panel->gameObject();
    ui::MakeText(panel, "Title", Localisation::GetString("online_title"), 30,
                 At(Anchor::Top, {0, -14}, {400, 44}));
    ui::MakeButton(
        panel, "Close", ui::kCloseMark, At(Anchor::TopRight, {-12, -12}, {52, 52}),
        [] { tablecontroler::Hide(); }, ui::theme::kButtonRed);

    // Tabs: 0 the league, 1 the ranking.
    auto* group = ui::MakeObject(panel, "Tabs", At(Anchor::TopLeft, {20, -16}, {360, 50}))
                      ->AddComponent<ToggleGroup>();
    Ref<tablecontroler> self(d);
    const char* tabs[] = {"league", "ranking"};
    const char* tabTexts[] = {"online_tab_league", "online_tab_ranking"};
    // A step of 176 is a tab of 168 and a gap of 8; two tabs end at 344 in the 360 wide group. The
    // first starts switched on, which matches the ranking page being hidden below.
    for (int i = 0; i < 2; ++i)
        d->toggleButtons.push_back(ui::MakeToggle(
            group->gameObject(), tabs[i], Localisation::GetString(tabTexts[i]),
            At(Anchor::Left, {i * 176.0f, 0}, {168, 46}), i == 0,
            [self](bool) {
                // Both tabs make the same call and pass neither their index nor their state, so
                // the handler has to find the chosen tab itself.
                if (self) self->CategorySelected();
            },
            group));

    GameObject* templates = ui::MakeObject(panel, "Templates", ui::Fill());
    GameObject* league = ui::MakeObject(panel, "LeaguePage", ui::Fill(20, 80, 20, 20));
    GameObject* ranking = ui::MakeObject(panel, "RankingPage", ui::Fill(20, 80, 20, 20));
    // Same order as toggleButtons: the index of a tab is the index of its page.
    d->togglecontents = {league, ranking};

    // League tab: the header, the leagues on the left, the group on the right.
    GameObject* header =
        ui::MakePanel(league, "legtop", At(Anchor::TopLeft, {0, 0}, {kListWidth, 84}),
                      ui::theme::kPanelLight)
            ->gameObject();
    ui::MakeImage(header, "Logo", online::TierBadge(), At(Anchor::Left, {12, 0}, {60, 60}));
    ui::MakeText(header, "Name", "", 26, At(Anchor::TopLeft, {84, -8}, {260, 36}),
                 TextAnchor::MiddleLeft);
    ui::MakeText(header, "Sign", "", 26, At(Anchor::TopLeft, {344, -8}, {110, 36}));
    ui::MakeText(header, "Gem", "", 20, At(Anchor::BottomLeft, {84, 8}, {370, 32}),
                 TextAnchor::MiddleLeft, ui::theme::kTextDim);
    auto* top = header->AddComponent<legtop>();
    top->legimages = online::TierIcons();
    top->legnames = online::LeagueNames();
    d->legtopHeader = top;
    // A right inset of 1020 - 470 = 550 leaves the list exactly as wide as the header. The top
    // inset of 96 clears the header's 84 by 12.
    d->parentLeg = List(league, "Leagues", ui::Fill(0, 96, 1020 - kListWidth, 0));
    d->parentLeguser = List(league, "Group", ui::Fill(kListWidth + 20, 96, 0, 0));
    // Ends 70 from the right edge, which leaves 18 beside the 52 wide info button.
    d->leginfoTime =
        ui::MakeText(league, "leginfoTime", "", 22, At(Anchor::TopRight, {-70, -6}, {300, 40}),
                     TextAnchor::MiddleRight);
    ui::MakeButton(league, "Info", "i", At(Anchor::TopRight, {0, -4}, {52, 46}), [self] {
        if (self) self->leginfoclick();
    });
    ui::MakeText(league, "GroupTitle", Localisation::GetString("online_your_group"), 22,
                 At(Anchor::TopLeft, {kListWidth + 20, -50}, {300, 40}), TextAnchor::MiddleLeft,
                 ui::theme::kTextDim);

    // Ranking tab.
    ui::MakeText(ranking, "RankTitle", Localisation::GetString("online_your_rank"), 22,
                 At(Anchor::TopLeft, {0, 0}, {140, 40}), TextAnchor::MiddleLeft,
                 ui::theme::kTextDim);
    d->yourRank = ui::MakeText(ranking, "yourRank", "", 26,
                               At(Anchor::TopLeft, {140, 0}, {160, 40}), TextAnchor::MiddleLeft);
    ui::MakeText(ranking, "MedalTitle", Localisation::GetString("online_medals"), 22,
                 At(Anchor::TopLeft, {320, 0}, {120, 40}), TextAnchor::MiddleLeft,
                 ui::theme::kTextDim);
    d->youremtiyaz = ui::MakeText(ranking, "youremtiyaz", "", 26,
                                  At(Anchor::TopLeft, {440, 0}, {200, 40}), TextAnchor::MiddleLeft);
    d->parentTops = List(ranking, "Tops", ui::Fill(0, 52, 0, 0));
    ranking->SetActive(false);

    d->fableg = LeagueRowTemplate(templates);
    d->fabuserleg = MemberRowTemplate(templates);
    d->fabuser = TopRowTemplate(templates);

    // The account panel and the notices of StartConnect sit over both tabs.
    StartConnect* sc = ServiceSide();
    BuildAccountPanel(panel, sc);
    // The same object as the second entry of togglecontents, so Onshow hides the ranking page when
    // it resets the panels.
    sc->tops = ranking;

    // The finished dialog is handed back hidden; showing it is left to the caller.
    f.root->SetActive(false);
    return d;
}

}  // namespace hw
