#include "ui/GameUI.h"

#include "definitions/BuildingType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "town/Building.h"

namespace hw::ui {

std::function<void(const MessageRequest&, std::function<void(int)>)> messageBox;
bool tutorialPresent = false;

namespace {
bool modalShown = false;
constexpr int kWorkerHut = 1;
}  // namespace

void Ask(const MessageRequest& request, std::function<void(int)> answer) {
    if (messageBox) {
        messageBox(request, std::move(answer));
        return;
    }
    Log::Info("message: " + request.title + ": " + request.text);
    if (answer) answer(-1);
}

bool ModalShown() {
    return modalShown;
}

void SetModalShown(bool shown) {
    modalShown = shown;
}

bool TutorialRunning() {
    return tutorialPresent && prefs::tutfinished.Get() < 100;
}

bool Alive(const Building* b) {
    return b && !b->isDestroying() && IsAlive(b->gameObject());
}

BuildingDef PurchaseDef(int type, int others) {
    BuildingType* bt = TBDatabase::GetBuildingType(type);
    const BuildingDef* def = bt ? bt->GetDefine(1) : nullptr;
    BuildingDef out = def ? *def : BuildingDef();
    if (type == kWorkerHut) {
        static constexpr int kHutGems[] = {250, 1000, 2000};
        if (others >= 1 && others <= 3) out.BuildPrice[2] = kHutGems[others - 1];
    }
    return out;
}

int CountOthers(const Building& b) {
    BEGround* g = b.ground ? b.ground : BEGround::instance;
    if (!g || b.Type < 0 || b.Type >= static_cast<int>(g->Buildings.size())) return 0;
    int n = 0;
    for (const auto& r : g->Buildings[static_cast<std::size_t>(b.Type)])
        if (r && r.get() != &b) ++n;
    return n;
}

void AddOutline(Text* text) {
    if (!text) return;
    auto* o = text->gameObject()->AddComponent<Outline>();
    o->effectColor = Color(0, 0, 0, 0.75f);
}

}  // namespace hw::ui

namespace hw::ui {

void PopUp(GameObject* go, Vec2 /*from*/, Vec2 to, float /*time*/, float /*delay*/) {
    if (go) go->transform().setLocalPosition(Vec3(to, 0));
}

void SlideTo(GameObject* go, Vec2 /*from*/, Vec2 to, float /*time*/) {
    if (RectTransform* rt = RectOf(go)) rt->setAnchoredPosition(to);
}

void FadeImage(Image* image, float /*from*/, float to, float /*time*/) {
    if (image) image->color = image->color.WithAlpha(to);
}

void SwitchOffAfter(GameObject* go, float /*delay*/) {
    if (go) go->SetActive(false);
}

void CardArrive(GameObject*, float) {}
void CancelAnimations(GameObject*) {}

GameObject* DialogCanvas() {
    static Ref<GameObject> canvas;
    if (!canvas) canvas = MakeCanvas("DialogCanvas", 20)->gameObject();
    return canvas.get();
}

bool BackKeyDown() {
    return false;
}
void UseBackKey() {}
bool MessageBoxShown() {
    return false;
}

void ShowInfo(Building*) {}
void ShowUpgrade(Building*) {}
void ShowTraining(Building*) {}

}  // namespace hw::ui
