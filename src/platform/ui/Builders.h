#pragma once
// Short calls for laying out interface trees in C++ (every dialog of the game is built here).
//
//   Canvas* canvas = ui::MakeCanvas("UI");                       // 1280×720, scaled to the window
//   GameObject* root = canvas->gameObject();
//   Image* panel = ui::MakePanel(root, "Dialog", ui::Centered({640, 420}));
//   ui::MakeText(panel->gameObject(), "Title", "Barracks", 30,
//                ui::At(ui::Anchor::Top, {0, -16}, {600, 40}));
//   ui::MakeButton(panel->gameObject(), "Ok", "OK", ui::At(ui::Anchor::Bottom, {0, 20}, {160, 56}),
//                  [] { /* … */ });
//   ui::ScrollView strip = ui::MakeScrollView(panel->gameObject(), "Strip",
//                                             ui::Fill(20, 70, 20, 90), true, false);
//   strip.content->setSize({320 * 5, 440});
//
// Places: ui::At(anchor, position, size) hangs an element from a point of its parent (TopLeft,
// Top, …, Center, …, BottomRight) with its own matching point there, so positions read like a
// layout drawing: At(Anchor::TopLeft, {20, -20}, …) is 20 in from the left and 20 down from the
// top (units are y up). Stretched anchors (StretchTop, StretchLeft, Stretch, …) follow the
// parent's size; their size is added to the stretch (At(Anchor::StretchTop, {0, 0}, {-40, 60}):
// full width less 40, 60 high, at the top). ui::Fill(margins) stretches over the whole parent
// less margins. Centered(size, position) is the usual centred element.
//
// Everything made here is a plain GameObject with components: change anything afterwards
// (colours, anchors, onClick …). Names matter where other code looks children up: a button's
// label is the child "Text", a toggle's label "Label", a slider's fill "Fill Area/Fill".
#include <functional>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hw::ui {

// The game's interface look: dark translucent panels, white text.
namespace theme {
inline constexpr Color kPanel{0.07f, 0.08f, 0.11f, 0.86f};
// Dialogs stand over other dialogs and busy screens: nearly opaque so nothing reads through.
inline constexpr Color kDialogPanel{0.07f, 0.08f, 0.11f, 0.97f};
inline constexpr Color kPanelLight{0.17f, 0.19f, 0.24f, 0.92f};
inline constexpr Color kBackdrop{0, 0, 0, 0.5f};
inline constexpr Color kButton{0.20f, 0.42f, 0.72f, 1};
inline constexpr Color kButtonGreen{0.20f, 0.60f, 0.28f, 1};
inline constexpr Color kButtonRed{0.72f, 0.22f, 0.20f, 1};
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kTextDim{0.72f, 0.75f, 0.80f, 1};
inline constexpr Color kUnaffordable{1, 0.22f, 0.22f, 1};  // prices the player cannot pay
inline constexpr Color kFill{0.35f, 0.80f, 0.30f, 1};
inline constexpr Color kFillBack{0, 0, 0, 0.55f};
inline constexpr float kCornerRadius = 12;
inline constexpr float kButtonRadius = 10;
inline constexpr float kFontSize = 22;
}  // namespace theme

enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,
    StretchMiddle,
    StretchBottom,  // full width
    StretchLeft,
    StretchCenter,
    StretchRight,  // full height
    Stretch,
};

struct Place {
    Anchor anchor = Anchor::Center;
    Vec2 position{0, 0};
    Vec2 size{100, 100};
    std::optional<Vec2> pivot;  // default: the anchor's own point
    bool margins = false;       // Fill(): position/size hold (left, bottom) / (right, top)
    Place& Pivot(Vec2 p) {
        pivot = p;
        return *this;
    }
};

inline Place At(Anchor anchor, Vec2 position, Vec2 size) {
    return {anchor, position, size};
}
inline Place Centered(Vec2 size, Vec2 position = {0, 0}) {
    return {Anchor::Center, position, size};
}
inline Place Fill(float left, float top, float right, float bottom) {
    Place p{Anchor::Stretch, {left, bottom}, {right, top}};
    p.margins = true;
    return p;
}
inline Place Fill(float margin = 0) {
    return Fill(margin, margin, margin, margin);
}

// Anchors, pivot, position and size of an element from a place.
void Apply(RectTransform* rt, const Place& place);
RectTransform* RectOf(GameObject* go);

// A canvas at the top of the scene (and the scene's EventSystem when it has none).
Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// An empty element (a group to lay others out in).
GameObject* MakeObject(GameObject* parent, const std::string& name, const Place& place);
// A rounded panel in a plain colour.
Image* MakePanel(GameObject* parent, const std::string& name, const Place& place,
                 Color color = theme::kPanel, float cornerRadius = theme::kCornerRadius);
// A full-screen dimmed backdrop that also stops taps reaching what lies below.
Image* MakeBackdrop(GameObject* parent, const std::string& name = "Backdrop",
                    Color color = theme::kBackdrop);
Image* MakeImage(GameObject* parent, const std::string& name, const Sprite* sprite,
                 const Place& place, Color color = Color::White());
// The same with a sprite from the atlas by name ("Gold", "Heart", …).
Image* MakeImage(GameObject* parent, const std::string& name, const std::string& spriteName,
                 const Place& place, Color color = Color::White());
Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float size,
               const Place& place, TextAnchor alignment = TextAnchor::MiddleCenter,
               Color color = theme::kText);
// A rounded button with its label in the child "Text".
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   const Place& place, std::function<void()> onClick = {},
                   Color color = theme::kButton, float fontSize = theme::kFontSize);
// A tab or switch: background, the child "Checkmark" shown while on, the label "Label".
Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label,
                   const Place& place, bool isOn = false,
                   std::function<void(bool)> onValueChanged = {}, ToggleGroup* group = nullptr);
// A bar with a fill ("Fill Area/Fill") following the value; with a handle when interactable.
Slider* MakeSlider(GameObject* parent, const std::string& name, const Place& place,
                   float minValue = 0, float maxValue = 1, float value = 0,
                   std::function<void(float)> onValueChanged = {}, bool interactable = true,
                   Color fill = theme::kFill);
// A progress bar: a dark back with a horizontally filled image ("Fill"), returned for binding.
Image* MakeFillBar(GameObject* parent, const std::string& name, const Place& place,
                   Color fill = theme::kFill, Color back = theme::kFillBack);
// A one-line entry with its text in "Text" and the hint in "Placeholder".
InputField* MakeInputField(GameObject* parent, const std::string& name, const Place& place,
                           const std::string& placeholder = "",
                           InputContentType type = InputContentType::Standard,
                           int characterLimit = 0, float fontSize = theme::kFontSize);

struct ScrollView {
    GameObject* root = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;  // "Viewport": clips the content
    RectTransform* content = nullptr;   // "Viewport/Content": put the entries here
};
// A scroll view. The content hangs from the viewport's start: its left edge for a horizontal
// strip, its top for a vertical list (top-left for both); its size is contentSize, where 0
// takes the viewport's size along that axis.
ScrollView MakeScrollView(GameObject* parent, const std::string& name, const Place& place,
                          bool horizontal, bool vertical, Vec2 contentSize = {0, 0},
                          Color background = Color::Clear());

}  // namespace hw::ui
