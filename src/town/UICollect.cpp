/*
 * Floats a coloured text label up from an anchor object, fades it and then destroys it. Show makes
 * the object, sets its text and calls Init, which restarts the age. From then on Update hands the
 * frame time to UpdateMovement, which ages, fades and moves the pop-up until its life is over.
 */
#include "town/UICollect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/RichText.h"
#include "town/JobLabel.h"

namespace hw {

UICollect* UICollect::Show(const std::string& prefPath, GameObject* anchor,
                           const std::string& text) {
    GameObject* go = nullptr;
    if (!prefPath.empty())
        if (const GameObject* tmpl = Resources::Load(prefPath)) go = GameObject::Instantiate(tmpl);
    if (!go) {
        go = GameObject::Create("UICollect");
        // The group and the label are added before UICollect because its Awake looks both up.
        go->AddComponent<LabelGroup>();
        auto* label = GameObject::Create("Name", go)->AddComponent<TextLabel3D>();
        label->fontSize = 20;
        label->sortingLayerName = "overgame";
    }
    UICollect* popup = go->GetComponent<UICollect>();
    if (!popup) popup = go->AddComponent<UICollect>();
    popup->SetText(text);
    popup->Init(anchor, Vec3(0, 1, 0));
    return popup;
}

void UICollect::Awake() {
    tr = &transform();
    if (!groupRoot) groupRoot = gameObject()->GetComponent<LabelGroup>();
    if (!Name) Name = gameObject()->GetComponentInChildren<TextLabel3D>(true);
}

void UICollect::SetText(const std::string& richText) {
    text = richText;
    TextLabel3D* label = Name.get();
    if (!label) return;
    // The world label draws one colour: the tag's.
    label->text = StripRichText(richText);
    auto spans = ParseRichText(richText, Color::White(), label->fontSize);
    Color c = spans.empty() ? Color::White() : spans.front().color;
    label->setColor(c.WithAlpha(label->color().a));
}

void UICollect::Init(GameObject* trTarget, Vec3 offset) {
    vOffset = offset;
    trObject = trTarget;
    fAge = 0;
    // A zero step places the pop-up at once without ageing it.
    UpdateMovement(0);
}

void UICollect::Update() {
    UpdateMovement(Time::deltaTime());
}

// With a life of 1, age 0.5 gives 1.5, clamped to 1, and age 0.8 gives 0.6.
float UICollect::opacity() const {
    return std::clamp((1 - fAge / fLife) * 3, 0.0f, 1.0f);
}

void UICollect::UpdateMovement(float deltaTime) {
    fAge += deltaTime;
    if (fAge > fLife) {
        GameObject::Destroy(gameObject());
        return;
    }
    if (LabelGroup* g = groupRoot.get()) g->SetAlpha(opacity());
    // The offset itself grows, so the pop-up still follows an anchor that moves: from Show's
    // height of 1, at 3 units per second, it reaches 2.5 after half a second.
    vOffset += vSpeed * deltaTime;
    // An anchor that went away leaves the pop-up where it was.
    if (GameObject* anchor = trObject.get(); IsAlive(anchor))
        (tr ? *tr : transform()).setPosition(anchor->transform().position() + vOffset);
}

}  // namespace hw
