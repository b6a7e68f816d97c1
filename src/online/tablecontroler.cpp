/*
 * Turns the text blocks of the service's answer into the rows of the two tabs. setleg and settops
 * split a block on commas, then its list on semicolons and an entry on colons, and copy a row
 * template for an entry through addScroll and PlaceRow. Both empty their lists before filling
 * them, so a new answer replaces the old rows. The static instance points at the live dialog, and
 * StartConnect supplies the reward texts, the info text and the permission to switch tabs.
 */
#include "online/tablecontroler.h"

#include <algorithm>

#include "definitions/PrefKeys.h"
#include "localisation/Localisation.h"
#include "online/LeagueLook.h"
#include "online/OnlineText.h"
#include "online/StartConnect.h"
#include "online/leghandler.h"
#include "online/legtop.h"
#include "online/userleg.h"
#include "online/userui.h"
#include "platform/io/Culture.h"
#include "town/BENumber.h"
#include "town/SceneTown.h"
#include "ui/DialogSlot.h"
#include "ui/UIDialogMessage.h"

namespace hw {

tablecontroler* tablecontroler::instance = nullptr;

namespace {

// Rows hang downwards from the top of the list, and the list grows with them so that it can hold
// the last one. With a height of 46, index 2 sits at y = -92 and makes the list 138 high.
void PlaceRow(GameObject* row, int index, float height, RectTransform* list) {
    if (auto* rt = row->GetComponent<RectTransform>())
        rt->setAnchoredPosition({0, -static_cast<float>(index) * height});
    if (list) list->setSize({list->size().x, std::max(height, (index + 1) * height)});
}

// Text references may be unset, for example when a row has no such child, so a missing one is
// skipped.
void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

void tablecontroler::Awake() {
    instance = this;
    UIDialogBase::Awake();
}

void tablecontroler::OnDestroy() {
    // A newer dialog may already have taken the pointer in Awake; only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

bool tablecontroler::Show() {
    tablecontroler* table = ui::OnFirstOpen<tablecontroler>();
    // Without a dialog the account side is left alone too: Onshow runs only after ShowProcess has
    // opened the table.
    if (!table) return false;
    table->ShowProcess();
    if (StartConnect::instance) StartConnect::instance->Onshow();
    return true;
}

void tablecontroler::Hide() {
    if (instance) instance->_Hide();
}

GameObject* tablecontroler::addScroll(GameObject* theFap, RectTransform* theParent) {
    if (!theFap || !theParent) return nullptr;
    GameObject* row = GameObject::Instantiate(theFap, theParent->gameObject());
    // The copy is reset to full scale under its new parent and switched on, because the templates
    // are inactive.
    row->transform().setLocalScale({1, 1, 1});
    row->SetActive(true);
    return row;
}

void tablecontroler::ClearRows(RectTransform* parent) {
    if (!parent) return;
    GameObject* go = parent->gameObject();
    // Walking upwards by index relies on Destroy leaving the child list unchanged until the loop
    // is over.
    for (int i = 0; i < go->childCount(); ++i) GameObject::Destroy(go->child(i));
}

void tablecontroler::CategorySelected() {
    // Tabs stay as they are until StartConnect allows switching. Contents and buttons are paired
    // by index, and the shorter list sets the limit.
    if (!StartConnect::instance || !StartConnect::instance->cantoggle) return;
    for (std::size_t i = 0; i < togglecontents.size() && i < toggleButtons.size(); ++i)
        if (togglecontents[i] && toggleButtons[i])
            togglecontents[i]->SetActive(toggleButtons[i]->isOn());
}

void tablecontroler::SwitchFirstTab() {
    if (toggleButtons.empty() || !toggleButtons[0]) return;
    toggleButtons[0]->setIsOn(true);
    // Called directly so that the contents follow the button here; it still does nothing while
    // cantoggle is off.
    CategorySelected();
}

// The block reads "seconds,league,places,members", for example "3600,3,2,a:50:10;b:40:5": one hour
// left, third league, two places at either end, and two members with name, medals and reward.
bool tablecontroler::setleg(const std::string& legstr) {
    const std::vector<std::string> parts = online::SplitKeep(legstr, ',');
    if (parts.size() < 4) return false;
    const auto seconds = online::ParseWholeNumber(parts[0]);
    const auto league = online::ParseWholeNumber(parts[1]);
    const auto places = online::ParseWholeNumber(parts[2]);
    // The three numbers are checked before anything is cleared, so a block with a bad header
    // leaves the old rows standing.
    if (!seconds || !league || !places) return false;
    // Clamping in 64 bits first keeps the casts to int within range; 1 << 30 still fits.
    LeftLegTimeSec = static_cast<int>(std::clamp<std::int64_t>(*seconds, 0, 1 << 30));
    const int c = static_cast<int>(std::clamp<std::int64_t>(*league, -1, 1000));
    const int p = static_cast<int>(std::clamp<std::int64_t>(*places, 0, 1000));

    ClearRows(parentLeg);
    ClearRows(parentLeguser);
    const std::vector<std::string> rewards =
        StartConnect::instance ? StartConnect::instance->legrewords : std::vector<std::string>{};
    for (int i = 0; i < online::kLeagueCount; ++i) {
        GameObject* row = addScroll(fableg, parentLeg);
        if (!row) break;
        PlaceRow(row, i, kLeagueRowHeight, parentLeg);
        leghandler* h = row->GetComponent<leghandler>();
        if (!h) continue;
        h->Bind();
        h->leglevel = i + 1;
        // A league without a reward in the list gets an empty value in its text, so the row is
        // still made.
        const std::string reward = Localisation::GetStringWithValues(
            "online_league_reward", static_cast<std::size_t>(i) < rewards.size()
                                        ? rewards[static_cast<std::size_t>(i)]
                                        : std::string());
        SetText(h->gemtext, reward);
        // The league number counts from 1 and rows from 0. A value of 0 or -1 matches no row,
        // which leaves the header untouched.
        if (i == c - 1) {
            h->myleg = true;
            if (legtop* top = legtopHeader.get()) {
                top->Bind();
                top->leglevel = c;
                SetText(top->gemtext, reward);
                top->topRes();
            }
        }
    }

    std::vector<std::string> entries;
    // Empty entries, such as the one after a closing semicolon, are dropped first, because n
    // decides where the relegation places begin.
    for (std::string& e : online::SplitKeep(parts[3], ';'))
        if (!e.empty()) entries.push_back(std::move(e));
    const int n = static_cast<int>(entries.size());
    for (int k = 0; k < n; ++k) {
        GameObject* row = addScroll(fabuserleg, parentLeguser);
        if (!row) break;
        PlaceRow(row, k, kMemberRowHeight, parentLeguser);
        userleg* u = row->GetComponent<userleg>();
        if (!u) continue;
        u->Bind();
        const std::vector<std::string> f =
            online::SplitKeep(entries[static_cast<std::size_t>(k)], ':');
        SetText(u->pos, std::to_string(k + 1) + ".");
        SetText(u->name, f[0]);
        SetText(u->credit, f.size() > 1 ? f[1] : "");
        SetText(u->getgem, f.size() > 2 ? f[2] : "");
        if (u->backimg) {
            // With n = 10 and p = 3, rows 0 to 2 take the winning colour and 7 to 9 the losing
            // one. In a small group the winning test goes first: n = 3 and p = 2 gives two winners
            // and one loser.
            if (k < p)
                u->backimg->color = u->wincolor;
            else if (k >= n - p)
                u->backimg->color = u->looscolor;
        }
    }

    // Without this, a second answer would leave two timers running and the countdown would lose
    // two seconds per second.
    if (countdown_) CancelInvoke(countdown_);
    countdown_ = InvokeRepeating([this] { legLeftTime(); }, 1, 1);
    return true;
}

bool tablecontroler::settops(const std::string& userstr) {
    const std::vector<std::string> parts = online::SplitKeep(userstr, ',');
    if (parts.size() < 2) return false;
    SetText(yourRank, parts[0]);
    SetText(youremtiyaz, culture::General(SceneTown::emtiyaz.Target()));
    ClearRows(parentTops);
    const std::string me = prefs::username.Get();
    int k = 0;
    for (const std::string& entry : online::SplitKeep(parts[1], ';')) {
        if (entry.empty()) continue;
        const std::vector<std::string> f = online::SplitKeep(entry, ':');
        // A missing league field counts as league 1, while one that is present but unreadable ends
        // the whole block.
        std::optional<std::int64_t> league =
            f.size() > 2 ? online::ParseWholeNumber(f[2]) : std::optional<std::int64_t>(1);
        if (!league) return false;
        GameObject* row = addScroll(fabuser, parentTops);
        if (!row) break;
        PlaceRow(row, k, kTopRowHeight, parentTops);
        userui* u = row->GetComponent<userui>();
        if (u) {
            u->Bind();
            SetText(u->pos, std::to_string(k + 1) + ".");
            SetText(u->name, f[0]);
            SetText(u->credit, f.size() > 1 ? f[1] : "");
            u->leglevel = static_cast<int>(std::clamp<std::int64_t>(*league, -1, 1000));
            u->toplist = true;
            // The empty check keeps a player without a stored name from matching an entry whose
            // name is empty.
            u->myui = !me.empty() && f[0] == me;
        }
        // Advances only for entries that are not empty, so places and row positions have no gaps.
        ++k;
    }
    return true;
}

void tablecontroler::legLeftTime() {
    // Ticks while the dialog is inactive return before the decrement; at zero the count stays at
    // zero.
    if (!gameObject()->activeInHierarchy()) return;
    if (LeftLegTimeSec > 0) --LeftLegTimeSec;
    SetText(leginfoTime, BENumber::SecToString(LeftLegTimeSec));
}

void tablecontroler::leginfoclick() {
    std::string text = StartConnect::instance ? StartConnect::instance->leginfo : "";
    // The service's own text goes first; the localised one stands in when it is empty or there is
    // no StartConnect.
    if (text.empty()) text = Localisation::GetString("online_info_text");
    UIDialogMessage::Show(text, Localisation::GetString("online_info_button"),
                          Localisation::GetString("online_info_title"));
}

}  // namespace hw
