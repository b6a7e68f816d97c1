// What the battle is fought for. The loot on offer before the battle starts: a panel at the top
// left with one row per loot kind, the currency's icon and its amount in the currency's colour;
// at the start of the battle it gives way to the loot counters in the same place. The medal
// stake, under the clock: what a victory gains and a defeat costs.
#include <string>

#include "battle/BattleControls.h"
#include "battle/SceneBattle.h"
#include "definitions/PayDef.h"
#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "ui/ReadingSide.h"

namespace hw {

namespace {
constexpr float kWidth = 250, kCaption = 30, kRow = 42, kMargin = 8;

int Entries(GameObject* root) {
    int n = 0;
    for (int i = 0; i < root->childCount(); ++i)
        if (!root->child(i)->isDestroying()) ++n;
    return n;
}
}  // namespace

void BuildRewardList(SceneBattle& battle, GameObject* overlay) {
    using namespace ui;
    Image* panel =
        MakePanel(overlay, "Reward", At(Anchor::TopLeft, {16, -14}, {kWidth, kCaption + kMargin}));
    // Its text comes with the battle's mode; either reads in the game's language.
    const std::string language = Localisation::GetString("battle_loot_available");
    MakeReadingText(panel->gameObject(), "Caption", "", 16,
                    At(Anchor::TopLeft, {12, -6}, {kWidth - 24, 22}), TextAnchor::MiddleLeft,
                    Color(1, 1, 1, 0.75f), language);
    battle.trRootRewardList =
        MakeObject(panel->gameObject(), "List", Fill(12, kCaption, 14, kMargin));
    battle.goReward = panel->gameObject();

    Image* stake = MakePanel(overlay, "Stake", At(Anchor::Top, {0, -84}, {260, 40}));
    GameObject* cup = stake->gameObject();
    MakeText(cup, "Icon", "\xE2\x98\x85", 24, At(Anchor::Left, {6, 0}, {26, 36}),  // ★
             TextAnchor::MiddleCenter, Color::FromBytes(246, 206, 70));
    const Color dim(1, 1, 1, 0.75f);
    MakeText(cup, "WinCaption", Localisation::GetString("victory"), 16,
             At(Anchor::Left, {28, 0}, {70, 36}), TextAnchor::MiddleRight, dim);
    MakeText(cup, "win", "", 20, At(Anchor::Left, {106, 0}, {40, 36}), TextAnchor::MiddleLeft,
             Color::FromBytes(120, 230, 90));
    MakeText(cup, "LostCaption", Localisation::GetString("defeat"), 16,
             At(Anchor::Left, {146, 0}, {62, 36}), TextAnchor::MiddleRight, dim);
    MakeText(cup, "lost", "", 20, At(Anchor::Left, {216, 0}, {40, 36}), TextAnchor::MiddleLeft,
             Color::FromBytes(255, 138, 98));
    battle.cupfab = cup;
}

void SceneBattle::ShowOffer() {
    if (GameObject* panel = goReward.get()) {
        if (GameObject* caption = panel->FindChild("Caption"))
            if (Text* t = caption->GetComponent<Text>())
                t->setText(Localisation::GetString(isattacker ? "battle_loot_at_stake"
                                                              : "battle_loot_available"));
        panel->SetActive(true);
    }
    if (GameObject* root = trRootRewardList.get())
        for (int i = root->childCount() - 1; i >= 0; --i) GameObject::Destroy(root->child(i));
    AddRewardItem(0, Gold.Target());
    AddRewardItem(1, Elixir.Target());
    // The raiders play for less: a defence gains or loses two thirds of the stake.
    const int s = cucRealEmtiyaz();
    const int stake = isattacker ? 2 * (s / 3) : s;
    if (GameObject* cup = cupfab.get())
        for (auto [child, sign] : {std::pair{"win", "+"}, std::pair{"lost", "-"}})
            if (GameObject* go = cup->FindChild(child))
                if (Text* t = go->GetComponent<Text>()) t->setText(sign + std::to_string(stake));
    // The destruction display reads 0 % from the start rather than standing empty until its
    // first update a few seconds in.
    setStars();
}

void SceneBattle::AddRewardItem(int ID, double Value) {
    GameObject* root = trRootRewardList.get();
    if (!root) return;
    using namespace ui;
    const int n = Entries(root);
    GameObject* e = MakeObject(root, "Item" + std::to_string(n),
                               At(Anchor::StretchTop, {0, -kRow * n}, {0, kRow}));
    MakeImage(e, "Icon", TBDatabase::GetPayDefIcon(ID), At(Anchor::Left, {0, 0}, {34, 34}));
    const PayDef* pd = TBDatabase::GetPayDef(ID);
    const std::string amount = culture::Thousands(Value);
    MakeText(e, "Text", pd ? pd->textColor + amount + "</color>" : amount, 26, Fill(44, 0, 0, 0),
             TextAnchor::MiddleRight);
    if (GameObject* panel = goReward.get())
        RectOf(panel)->setSize({kWidth, kCaption + kRow * static_cast<float>(n + 1) + kMargin});
}

}  // namespace hw
