#pragma once
// The job parts of a building's floating label: the progress group (remaining time and a bar)
// and the collect group (a bubble with the currency icon), drawn at the building in screen
// pixels so they read the same at any zoom. The label of the base template carries the empty
// groups "Progress" and "Collect"; their parts are made here the first time a job needs them.
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace hw {

class Building;
class GameObject;
class TextLabel3D;
struct Sprite;

// A rectangle at a world point: a dark back, a front bar filled from the left (progress bars)
// and an icon inside (the collect bubble). Sizes in screen pixels; the tint multiplies all.
class LabelPanel3D : public Renderer {
    HW_COMPONENT(LabelPanel3D)
  public:
    Vec3 center{0, 0, 0};     // local offset of the anchor
    Vec2 screenOffset{0, 0};  // pixels, y down
    Vec2 size{64, 8};         // pixels
    Color backColor{0, 0, 0, 0.6f};
    Color fillColor{0.4f, 0.85f, 0.3f, 1};
    float fill = -1;  // 0 … 1; below 0 no front bar
    float inset = 1;  // pixels between the back's edge and the bar or icon
    const Sprite* icon = nullptr;

    void Render(RenderContext& ctx) override;
    // Fields: center, screenOffset, size, backColor, fillColor, fill, inset, icon (atlas name).
    void Configure(const Fields& f) override;
};

// Opacity of a label group: every visual below it takes the group's alpha. Fades run on engine
// time, like the interface's tweens.
class LabelGroup : public Component {
    HW_COMPONENT(LabelGroup)
  public:
    float alpha = 1;

    void SetAlpha(float a);
    // From `from` to `to` over `seconds`; with switchOffAtEnd the group is hidden at the end.
    void Fade(float from, float to, float seconds, bool switchOffAtEnd);
    bool fading() const { return fading_; }
    void Update() override;

  private:
    float from_ = 0, to_ = 1, duration_ = 0, age_ = 0;
    bool fading_ = false, switchOff_ = false;
};

namespace joblabel {

struct ProgressParts {
    GameObject* group = nullptr;
    TextLabel3D* time = nullptr;
    LabelPanel3D* bar = nullptr;
};
struct CollectParts {
    GameObject* group = nullptr;
    LabelPanel3D* dialog = nullptr;  // the bubble, tinted red while the storage is full
    GameObject* info = nullptr;      // the label's information group
};

// The parts of the building's label, made when missing; all none without a label.
ProgressParts Progress(Building& b);
CollectParts Collect(Building& b);

// Shows a group, fading it in from 0 over `seconds`.
void FadeIn(GameObject* group, float seconds);
// Fades a shown group out over `seconds` and switches it off at the end.
void FadeOut(GameObject* group, float seconds);
// Shown at full opacity at once (stops any fade).
void ShowNow(GameObject* group);
void Hide(GameObject* group);

}  // namespace joblabel
}  // namespace hw
