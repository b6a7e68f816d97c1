/*
 * Puts the town panels' shared requests into effect, so that a panel need not know the dialog
 * classes, the tween class or the pay definitions. Questions go through Ask, which picks one of
 * three receivers and hands the answer back through a callback. Purchases combine CountOthers,
 * PurchaseDef and, for plain Gem costs, SpendGems. The animation helpers accept a null object and
 * start BETween tweens that run on after the call returns.
 */
#include "ui/GameUI.h"

#include "definitions/BuildingType.h"
#include "definitions/PayDef.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "ui/BETween.h"
#include "ui/UIDialogBase.h"
#include "ui/UIDialogInfo.h"
#include "ui/UIDialogMessage.h"
#include "ui/UIDialogTraining.h"
#include "ui/UIDialogUpgradeAsk.h"

namespace hw::ui {

// While this is set it takes precedence in Ask, even when the message box exists.
std::function<void(const MessageRequest&, std::function<void(int)>)> messageBox;
bool tutorialPresent = false;

namespace {
constexpr int kWorkerHut = 1;
}  // namespace

// The callback may be empty, as it is for the building jobs' messages. On the logging path it runs
// before Ask returns, so a caller must be ready for an immediate answer.
void Ask(const MessageRequest& request, std::function<void(int)> answer) {
    if (messageBox) {
        messageBox(request, std::move(answer));
        return;
    }
    if (UIDialogMessage::instance) {
        UIDialogMessage::Show(request.text, request.buttons, request.title,
                              request.icon.empty() ? nullptr : SpriteAtlas::Get(request.icon),
                              std::move(answer));
        return;
    }
    Log::Info("message: " + request.title + ": " + request.text);
    if (answer) answer(-1);
}

bool ModalShown() {
    return UIDialogMessage::isModalShow;
}

void SetModalShown(bool shown) {
    UIDialogMessage::isModalShow = shown;
}

bool TutorialRunning() {
    return tutorialPresent && prefs::tutfinished.Get() < 100;
}

// With the tutorial present and progress 11, step 12 is not reached; at 12 it is.
bool TutorialReached(int step) {
    return !tutorialPresent || prefs::tutfinished.Get() >= step;
}

bool Alive(const Building* b) {
    return b && !b->isDestroying() && IsAlive(b->gameObject());
}

// A missing pay definition or number counts as too few Gems. The check and the deduction use the
// same number, and a cost equal to the balance is accepted.
bool SpendGems(int gems) {
    PayDef* pd = TBDatabase::GetPayDef(2);
    BENumber* n = pd ? pd->Number : nullptr;
    if (!n || n->Target() < gems) return false;
    n->ChangeDelta(-gems);
    return true;
}

BuildingDef PurchaseDef(int type, int others) {
    BuildingType* bt = TBDatabase::GetBuildingType(type);
    const BuildingDef* def = bt ? bt->GetDefine(1) : nullptr;
    // Works on a copy, so the hut price set below never alters the type's own level record.
    BuildingDef out = def ? *def : BuildingDef();
    if (type == kWorkerHut) {
        static constexpr int kHutGems[] = {250, 1000, 2000};
        // With two other huts the index is 1 and the price 1000. With none, or more than three,
        // the record's own price stays.
        if (others >= 1 && others <= 3) out.BuildPrice[2] = kHutGems[others - 1];
    }
    return out;
}

int CountOthers(const Building& b) {
    BEGround* g = b.Ground();
    // The type indexes the ground's lists, so a type outside them counts as no others.
    if (!g || b.Type < 0 || b.Type >= static_cast<int>(g->Buildings.size())) return 0;
    int n = 0;
    for (const auto& r : g->Buildings[static_cast<std::size_t>(b.Type)])
        if (r && r.get() != &b) ++n;
    return n;
}

void MakeCloseButton(GameObject* panel, const std::string& name, std::function<void()> onClick) {
    MakeButton(panel, name, kCloseMark, At(Anchor::TopRight, {-12, -12}, {56, 50}),
               std::move(onClick), theme::kButtonRed, 26);
}

void AddOutline(Text* text) {
    if (!text) return;
    auto* o = text->gameObject()->AddComponent<Outline>();
    o->effectColor = Color(0, 0, 0, 0.75f);
}

}  // namespace hw::ui

namespace hw::ui {

void PopUp(GameObject* go, Vec2 from, Vec2 to, float time, float delay) {
    if (!go) return;
    // Placed at the start at once, so that during the delay the element waits there and not at its
    // destination.
    go->transform().setLocalPosition(Vec3(from, 0));
    BETween* t = BETween::position(go, time, Vec3(from, 0), Vec3(to, 0));
    t->delay = delay;
}

void SlideTo(GameObject* go, Vec2 from, Vec2 to, float time) {
    if (!go) return;
    BETween::anchoredPosition(go, time, from, to)->method = BETweenMethod::easeOut;
}

void FadeImage(Image* image, float from, float to, float time) {
    if (!image) return;
    image->color = image->color.WithAlpha(from);
    BETween::alpha(image->gameObject(), time, from, to)->method = BETweenMethod::easeOut;
}

void SwitchOffAfter(GameObject* go, float delay) {
    if (go) BETween::enable(go, 0.01f, false)->delay = delay;
}

void CardArrive(GameObject* go, float delay) {
    if (!go) return;
    // Made transparent now, otherwise the card would be visible until its delayed fade begins.
    if (auto* group = go->GetComponent<CanvasGroup>()) group->alpha = 0;
    BETween::alpha(go, kCardFadeIn, 0, 1)->delay = delay;
    BETween* pulse = BETween::scale(go, 0.2f, Vec3(1), Vec3(1.1f));
    pulse->loopStyle = BETweenLoop::pingpong;
    pulse->delay = delay;
}

void CancelAnimations(GameObject* go) {
    BETween::ClearAll(go);
}

GameObject* DialogCanvas() {
    return UIDialogBase::DialogCanvas();
}

bool BackKeyDown() {
    return UIDialogBase::BackKeyDown();
}

void UseBackKey() {
    UIDialogBase::UseBackKey();
}

bool MessageBoxShown() {
    return UIDialogMessage::InShowing;
}

void ShowInfo(Building* b) {
    UIDialogInfo::Show(b);
}

void ShowUpgrade(Building* b) {
    UIDialogUpgradeAsk::Show(b);
}

void ShowTraining(Building* b) {
    UIDialogTraining::Show(b);
}

}  // namespace hw::ui
