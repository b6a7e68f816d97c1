/*
 * Drives the battle's buttons for troops and items: the base finds the button's images and text,
 * shows selection and runs the cooldown overlay. BattleUnit hands out a limited number of troops
 * through Commit, while BattleItem pays for each use with the battle's energy. Use sets Used,
 * which blocks further uses until Update has run the cooldown out.
 */
#include "battle/BattleButton.h"

#include <string>

#include "battle/SceneBattle.h"
#include "definitions/ArmyType.h"
#include "definitions/TBDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BETween.h"

namespace hw {

namespace {
template <class T>
T* On(GameObject* root, const char* path) {
    // Gives null for a missing root, child or component, which is why the parts are tested before
    // each use.
    GameObject* go = root ? root->FindChild(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

BattleButton::BattleButton(int _ID, GameObject* button, bool _UseCooltime)
    : ID(_ID), tr(button), UseCooltime(_UseCooltime) {
    if (!button) return;
    Border = button->GetComponent<Image>();
    Icon = On<Image>(button, "Background/Icon");
    Info = On<Text>(button, "Background/Text");
    Cooltime = On<Image>(button, "Background/CoolTime");
    if (Image* b = Border.get()) b->color = Color(1, 1, 1, 0);
}

bool BattleButton::selected() const {
    // The pulse tween doubles as the selection flag, so there is no second state to keep in step.
    return static_cast<bool>(bt);
}

void BattleButton::SelectToggle() {
    if (BETween* t = bt.get()) {
        GameObject::Destroy(t);
        bt.reset();
        // The tween can stop anywhere between scale 1 and 1.1, so the size is put back by hand.
        if (GameObject* go = tr.get()) go->transform().setLocalScale(Vec3(1));
        if (Image* b = Border.get()) b->color = Color(1, 1, 1, 0);
        return;
    }
    if (GameObject* go = tr.get()) {
        BETween* t = BETween::scale(go, 0.5f, Vec3(1), Vec3(1.1f));
        t->loopStyle = BETweenLoop::pingpong;
        t->loopCount = 100000;
        t->method = BETweenMethod::easeOut;
        bt = t;
    }
    if (Image* b = Border.get()) b->color = Color(1, 1, 1, 1);
}

void BattleButton::Update(float deltaTime) {
    // Used is cleared only past this check, so without UseCooltime it stays set here.
    if (!UseCooltime || !Used) return;
    timeAfterUse += deltaTime;
    if (timeAfterUse > CooltimePeriod) {
        timeAfterUse = 0;
        Used = false;
        if (Image* c = Cooltime.get()) c->setFillAmount(0);
    } else if (Image* c = Cooltime.get()) {
        // The overlay shrinks as time passes: with CooltimePeriod 10 and timeAfterUse 4 it is
        // filled to 0.6.
        c->setFillAmount((CooltimePeriod - timeAfterUse) / CooltimePeriod);
    }
}

BattleUnit::BattleUnit(int _ID, GameObject* button, int _Count)
    : BattleButton(_ID, button, false), CountMax(_Count), Count(_Count) {
    UpdateUI();
    if (Image* i = Icon.get())
        if (const ArmyType* at = TBDatabase::GetArmyType(_ID)) i->setSprite(at->Icon);
}

bool BattleUnit::Commit() {
    // At zero nothing is taken and false tells the caller that no troop was handed out.
    if (Count <= 0) return false;
    --Count;
    UpdateUI();
    return true;
}

void BattleUnit::UpdateUI() {
    if (Text* t = Info.get()) t->setText(Count > 0 ? "x" + std::to_string(Count) : "");
    // The grey tint goes on with the last troop, or from the start when the button is made with a
    // count of 0.
    if (Count == 0)
        if (Image* i = Icon.get()) i->color = Color(0.4f, 0.4f, 0.4f, 1);
}

BattleItem::BattleItem(int _ID, GameObject* button, bool _UseCooltime)
    : BattleButton(_ID, button, _UseCooltime) {
    UpdateUI();
    if (Image* i = Icon.get())
        i->setSprite(SpriteAtlas::GetOrFallback(_ID == 1 ? "MultiMissle" : "Bomb"));
}

bool BattleItem::Use() {
    if (Used) return false;
    SceneBattle* battle = SceneBattle::instance;
    // Payment comes before any change, so a refused one leaves Used, UseCount and Price untouched.
    if (!battle || !battle->EnergyDelta(-Price)) return false;
    Used = true;
    ++UseCount;
    // Raised only after paying, so the new price applies to the next use: one bought at 6 costs 10
    // the next time.
    Price += 4;
    UpdateUI();
    return true;
}

void BattleItem::UpdateUI() {
    // The energy mark tells the price from a count: it rises with each use.
    if (Text* t = Info.get()) t->setText(Price > 0 ? std::string(kEnergyMark) + std::to_string(Price) : "");
}

}  // namespace hw
