/*
 * Shows a small bubble with a currency's storage capacity and hides it again after a delay. Create
 * builds it hidden, oninfoclick fills and shows it, and HideLater takes it away, with hide_
 * holding the pending routine between them.
 */
#include "ui/cucMaxResClick.h"

#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/io/Culture.h"
#include "platform/ui/Builders.h"
#include "town/SceneTown.h"

namespace hw {

cucMaxResClick* cucMaxResClick::Create(GameObject* hud) {
    using namespace ui;
    GameObject* holder =
        MakeObject(hud, "StorageInfo", At(Anchor::TopRight, {-16, -140}, {250, 70}));
    // The component sits on the holder, not on the bubble, so hiding the bubble does not
    // deactivate the object that runs the timer.
    auto* info = holder->AddComponent<cucMaxResClick>();
    Image* bubble = MakePanel(holder, "Bubble", Fill(), theme::kPanel);
    bubble->raycastTarget = false;
    Text* caption = MakeText(
        bubble->gameObject(), "Caption", Localisation::GetString("storage_capacity"), 15,
        At(Anchor::StretchTop, {0, -6}, {-24, 22}), TextAnchor::MiddleCenter, theme::kTextDim);
    caption->raycastTarget = false;
    Text* amount = MakeText(bubble->gameObject(), "Text", "", 24,
                            At(Anchor::StretchBottom, {0, 8}, {-24, 32}));
    amount->raycastTarget = false;
    Image* icon = MakeImage(bubble->gameObject(), "Icon", static_cast<const Sprite*>(nullptr),
                            At(Anchor::BottomLeft, {40, 24}, {30, 30}));
    icon->raycastTarget = false;
    info->showinfo = bubble->gameObject();
    info->infoText = amount;
    info->infoIcon = icon;
    bubble->gameObject()->SetActive(false);
    return info;
}

void cucMaxResClick::oninfoclick(int type) {
    if (Text* t = infoText.get()) {
        if (type == 1) t->setText(culture::Thousands(SceneTown::Gold.Max()));
        if (type == 2) t->setText(culture::Thousands(SceneTown::Elixir.Max()));
    }
    if (Image* i = infoIcon.get())
        if (type == 1 || type == 2) i->setSprite(TBDatabase::GetPayDefIcon(type - 1));
    if (GameObject* bubble = showinfo.get()) bubble->SetActive(true);
    // Without this, the timer of an earlier tap would hide the bubble too early.
    if (hide_) StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

Routine cucMaxResClick::HideLater() {
    co_await WaitForSeconds(kShowTime);
    if (GameObject* bubble = showinfo.get()) bubble->SetActive(false);
    // Marks that no routine is pending, so the next tap doesn't try to stop a finished one.
    hide_ = 0;
}

}  // namespace hw
