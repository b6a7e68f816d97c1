/*
 * Builds the attack screen's controls under one overlay object and stores the parts that change
 * later in the SceneBattle, so that they can be filled and shown as the battle goes on. The gold
 * stars, the next-opponent button and the skip start hidden. Button handlers keep plain pointers
 * to the scene and the raid skip, so both have to outlive the buttons.
 */
#include "battle/BattleControls.h"

#include "battle/SceneBattle.h"
#include "battle/UIDialogBattleResult.h"
#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "opponents/VorganAttackSkip.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"

namespace hw {

GameObject* MakeStarRow(GameObject* parent, const std::string& name, const ui::Place& place,
                        float size, float step) {
    using namespace ui;
    // The dim row is made first, so the gold one, a later sibling in the same place, is drawn over
    // it.
    GameObject* slots = MakeObject(parent, name + "Slots", place);
    GameObject* row = MakeObject(parent, name, place);
    for (int i = 0; i < 3; ++i) {
        // Offsets run from the left edge: with a step of 50 the stars start at 0, 50 and 100, so
        // the place needs a width of 150 to hold them.
        const Place at = At(Anchor::Left, {i * step, 0}, {step, place.size.y});
        MakeText(slots, "Slot" + std::to_string(i), "\xE2\x98\x85", size, at,  // ★
                 TextAnchor::MiddleCenter, Color(1, 1, 1, 0.18f))
            ->raycastTarget = false;
        MakeText(row, "Star" + std::to_string(i), "\xE2\x98\x85", size, at,
                 TextAnchor::MiddleCenter, Color::FromBytes(255, 206, 64));
    }
    return row;
}

void BuildBattleControls(SceneBattle& battle, GameObject* top) {
    using namespace ui;
    SceneBattle* b = &battle;
    battle.trRootButtonUnit = MakeObject(top, "Units", Fill(0));
    battle.trRootButtonItem = MakeObject(top, "Items", Fill(0));
    BuildRewardList(battle, top);
    // Energy for the items, over the item row.
    Image* energy = MakePanel(top, "Energy", At(Anchor::BottomRight, {-16, 232}, {212, 36}));
    battle.textEnergy = MakeText(energy->gameObject(), "Text", "", 18, Fill(8, 0, 8, 0));
    // Destruction and stars, top right.
    Image* stars = MakePanel(top, "Stars", At(Anchor::TopRight, {-16, -14}, {250, 76}));
    battle.textStars =
        MakeText(stars->gameObject(), "Text", "", 18, At(Anchor::StretchTop, {0, -4}, {-20, 26}));
    GameObject* row =
        MakeStarRow(stars->gameObject(), "stars", At(Anchor::Top, {0, -32}, {150, 40}), 34, 50);
    // Only the gold stars are hidden, as the row returned holds no slots; the dim ones stay in
    // sight from the start.
    for (int i = 0; i < row->childCount(); ++i) row->child(i)->SetActive(false);
    battle.goStars = row;
    // The next opponent, with its price, while the battle has not started.
    Button* next = MakeButton(
        top, "NextOpponent", Localisation::GetString("battle_next"),
        At(Anchor::BottomRight, {-16, 300}, {212, 64}), [b] { b->nextgame(); },
        theme::kButtonGreen);
    battle.nextGameButton = next->gameObject();
    // Its price under it, as a price reads everywhere else: the amount, then the currency.
    battle.nextWarCost =
        MakeText(next->gameObject(), "Price", "", 16, At(Anchor::Bottom, {-40, -22}, {100, 20}),
                 TextAnchor::MiddleRight, Color::FromBytes(190, 240, 60));
    MakeImage(next->gameObject(), "PriceIcon", TBDatabase::GetPayDefIcon(0),
              At(Anchor::Bottom, {24, -22}, {20, 20}));
    // Hidden at first; battle.nextGameButton is the handle for showing it.
    next->gameObject()->SetActive(false);
    // The skip of an announced raid, offered while it runs.
    if (GameObject* go = GameObject::Find("VorganAttackSkip"))
        if (auto* skip = go->GetComponent<VorganAttackSkip>()) {
            Button* button = MakeButton(
                top, "Skip", Localisation::GetString("battle_skip"),
                At(Anchor::BottomRight, {-16, 124}, {220, 56}), [skip] { skip->EndAttack(); },
                theme::kButtonRed);
            // The skip gets the button before it is hidden, so it holds what it needs to show it
            // again.
            skip->buttonSkip = button->gameObject();
            button->gameObject()->SetActive(false);
        }
    UIDialogBattleResult::Create();
}

}  // namespace hw
