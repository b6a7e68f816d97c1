/*
 * Builds interface elements as GameObjects whose components are set up in code. Spec and Apply
 * turn a Place into anchors and sizes, NewElement makes the object with its RectTransform, and the
 * Make functions add graphics, children and controls. Larger controls are assembled from the
 * smaller ones, then wired to their parts. Children are created back to front, because the canvas
 * draws in tree order. Callers' value listeners are added after the starting value, so building a
 * control does not call them.
 */
#include "platform/ui/Builders.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/RichText.h"

namespace hw::ui {

namespace {
// Anchors and pivot as fractions of a rectangle, from (0, 0) at the bottom left to (1, 1) at the
// top right.
struct AnchorSpec {
    Vec2 min, max, pivot;
};

// Equal min and max on an axis pin the element to a point; 0 and 1 stretch it with the parent.
// StretchTop gives (0, 1) to (1, 1) with pivot (0.5, 1): full width, hung from the top edge. The
// return after the switch gives the centre for a value outside the enum.
AnchorSpec Spec(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return {{0, 1}, {0, 1}, {0, 1}};
        case Anchor::Top:
            return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
        case Anchor::TopRight:
            return {{1, 1}, {1, 1}, {1, 1}};
        case Anchor::Left:
            return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
        case Anchor::Center:
            return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        case Anchor::Right:
            return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
        case Anchor::BottomLeft:
            return {{0, 0}, {0, 0}, {0, 0}};
        case Anchor::Bottom:
            return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
        case Anchor::BottomRight:
            return {{1, 0}, {1, 0}, {1, 0}};
        case Anchor::StretchTop:
            return {{0, 1}, {1, 1}, {0.5f, 1}};
        case Anchor::StretchMiddle:
            return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
        case Anchor::StretchBottom:
            return {{0, 0}, {1, 0}, {0.5f, 0}};
        case Anchor::StretchLeft:
            return {{0, 0}, {0, 1}, {0, 0.5f}};
        case Anchor::StretchCenter:
            return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
        case Anchor::StretchRight:
            return {{1, 0}, {1, 1}, {1, 0.5f}};
        case Anchor::Stretch:
            return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
    }
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

GameObject* NewElement(GameObject* parent, const std::string& name, const Place& place) {
    GameObject* go = GameObject::Create(name, parent);
    Apply(go->AddComponent<RectTransform>(), place);
    return go;
}
}  // namespace

// Overwrites anchors, pivot, size and position, so it can also move an element that already had a
// place; a null rt is ignored.
void Apply(RectTransform* rt, const Place& place) {
    if (!rt) return;
    AnchorSpec s = Spec(place.anchor);
    rt->anchorMin = s.min;
    rt->anchorMax = s.max;
    rt->pivot = place.pivot.value_or(s.pivot);
    RectTransform::SameParentRect sameParent(*rt);
    if (place.margins) {
        rt->sizeDelta = {0, 0};
        rt->setAnchoredPosition({0, 0});
        // In a margins place, position holds left and bottom, and size holds right and top. The
        // far corner moves inwards, hence the minus: Fill(6, 2, 6, 2) gives offsets (6, 2) and
        // (-6, -2).
        rt->setOffsetMin(place.position);
        rt->setOffsetMax(-place.size);
        return;
    }
    rt->sizeDelta = place.size;
    rt->setAnchoredPosition(place.position);
}

RectTransform* RectOf(GameObject* go) {
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    // An event system is made only when none is current, so several canvases share one.
    if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* MakeObject(GameObject* parent, const std::string& name, const Place& place) {
    return NewElement(parent, name, place);
}

Image* MakePanel(GameObject* parent, const std::string& name, const Place& place, Color color,
                 float cornerRadius) {
    auto* img = NewElement(parent, name, place)->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    return img;
}

Image* MakeBackdrop(GameObject* parent, const std::string& name, Color color) {
    return MakePanel(parent, name, Fill(), color, 0);
}

Image* MakeImage(GameObject* parent, const std::string& name, const Sprite* sprite,
                 const Place& place, Color color) {
    auto* img = NewElement(parent, name, place)->AddComponent<Image>();
    img->setSprite(sprite);
    img->color = color;
    // With no sprite there are no proportions to keep.
    img->preserveAspect = sprite != nullptr;
    return img;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float size,
               const Place& place, TextAnchor alignment, Color color) {
    auto* t = NewElement(parent, name, place)->AddComponent<Text>();
    t->setText(text);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;  // labels let taps through to what they label
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   const Place& place, std::function<void()> onClick, Color color, float fontSize) {
    Image* bg = MakePanel(parent, name, place, color, theme::kButtonRadius);
    GameObject* go = bg->gameObject();
    auto* button = go->AddComponent<Button>();
    button->setTargetGraphic(bg);
    // An empty std::function throws when called, so it is not registered.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    MakeText(go, "Text", label, fontSize, Fill(6, 2, 6, 2));
    return button;
}

Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label,
                   const Place& place, bool isOn, std::function<void(bool)> onValueChanged,
                   ToggleGroup* group) {
    Image* bg = MakePanel(parent, name, place, theme::kPanelLight, theme::kButtonRadius);
    GameObject* go = bg->gameObject();
    // Made before the label so the label draws over it; with raycastTarget off, presses land on
    // the background, whose object carries the Toggle.
    auto* check = MakePanel(go, "Checkmark", Fill(3), theme::kButton, theme::kButtonRadius - 2);
    check->raycastTarget = false;
    MakeText(go, "Label", label, theme::kFontSize, Fill(6, 2, 6, 2));
    auto* toggle = go->AddComponent<Toggle>();
    toggle->setTargetGraphic(bg);
    toggle->setGraphic(check);
    // The state is set once the checkmark is attached, and the listener comes last, so neither the
    // starting state nor joining a group reaches the caller's function.
    toggle->SetIsOnWithoutNotify(isOn);
    if (group) toggle->setGroup(group);
    if (onValueChanged) toggle->onValueChanged.AddListener(std::move(onValueChanged));
    return toggle;
}

Slider* MakeSlider(GameObject* parent, const std::string& name, const Place& place, float minValue,
                   float maxValue, float value, std::function<void(float)> onValueChanged,
                   bool interactable, Color fill) {
    Image* bg = MakePanel(parent, name, place, theme::kFillBack, 6);
    GameObject* go = bg->gameObject();
    GameObject* area = NewElement(go, "Fill Area", Fill(2));
    Image* fillImage = MakePanel(area, "Fill", Fill(0), fill, 5);
    fillImage->raycastTarget = false;
    auto* slider = go->AddComponent<Slider>();
    slider->interactable = interactable;
    // A display-only slider gets no target graphic, no transition and no handle, so it shows a
    // value without reacting like a control.
    slider->setTargetGraphic(interactable ? bg : nullptr);
    if (!interactable) slider->transition = SelectableTransition::None;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    slider->setFillRect(RectOf(fillImage->gameObject()));
    if (interactable) {
        GameObject* handleArea = NewElement(go, "Handle Slide Area", Fill(0));
        // Centered supplies the 24 width, then the anchor is changed to full height: a size of
        // (24, 0) on StretchCenter is 24 wide and as tall as the slide area.
        Place handlePlace = Centered({24, 0});
        handlePlace.anchor = Anchor::StretchCenter;
        Image* handle = MakePanel(handleArea, "Handle", handlePlace, theme::kText, 8);
        handle->raycastTarget = false;
        slider->setHandleRect(RectOf(handle->gameObject()));
    }
    // Set after the range and both rects, so the value meets its final limits and parts.
    slider->SetValueWithoutNotify(value);
    if (onValueChanged) slider->onValueChanged.AddListener(std::move(onValueChanged));
    return slider;
}

// Returns the fill, not the background; the background is on its parent object.
Image* MakeFillBar(GameObject* parent, const std::string& name, const Place& place, Color fill,
                   Color back) {
    Image* bg = MakePanel(parent, name, place, back, 0);
    Image* f = MakePanel(bg->gameObject(), "Fill", Fill(2), fill, 0);
    f->type = ImageType::Filled;
    f->raycastTarget = false;
    return f;
}

InputField* MakeInputField(GameObject* parent, const std::string& name, const Place& place,
                           const std::string& placeholder, InputContentType type,
                           int characterLimit, float fontSize) {
    Image* bg = MakePanel(parent, name, place, theme::kPanelLight, 8);
    GameObject* go = bg->gameObject();
    // A hint in a right-to-left language starts at the right, where its reader looks first.
    Text* hint =
        MakeText(go, "Placeholder", placeholder, fontSize, Fill(12, 4, 12, 4),
                 IsRightToLeftText(placeholder) ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft,
                 theme::kTextDim);
    // Created after the hint, so typed text lies above it.
    Text* text = MakeText(go, "Text", "", fontSize, Fill(12, 4, 12, 4), TextAnchor::MiddleLeft);
    text->wrap = false;
    auto* field = go->AddComponent<InputField>();
    field->contentType = type;
    field->characterLimit = characterLimit;
    field->setTargetGraphic(bg);
    field->setTextComponent(text);
    field->setPlaceholder(hint);
    return field;
}

ScrollView MakeScrollView(GameObject* parent, const std::string& name, const Place& place,
                          bool horizontal, bool vertical, Vec2 contentSize, Color background) {
    ScrollView v;
    Image* bg =
        MakePanel(parent, name, place, background, background.a > 0 ? theme::kCornerRadius : 0);
    v.root = bg->gameObject();
    GameObject* viewport = NewElement(v.root, "Viewport", Fill(0));
    viewport->AddComponent<RectMask>();
    // An invisible target so that a drag anywhere in the view scrolls it.
    viewport->AddComponent<Image>()->color = Color::Clear();
    v.viewport = RectOf(viewport);
    // The viewport already has its place, so its size can stand in for a zero in contentSize. In a
    // 600 by 260 viewport, (1600, 0) gives content 1600 by 260. The size is read once, at
    // creation.
    Vec2 viewSize = v.viewport->rect().size();
    Vec2 size{contentSize.x > 0 ? contentSize.x : viewSize.x,
              contentSize.y > 0 ? contentSize.y : viewSize.y};
    // A single scrolling axis starts at its own edge; both or neither start at the top left.
    Anchor a = horizontal && !vertical   ? Anchor::Left
               : vertical && !horizontal ? Anchor::Top
                                         : Anchor::TopLeft;
    // The content must sit under the viewport object, because a RectMask clips what is below it in
    // the tree.
    GameObject* content = NewElement(viewport, "Content", At(a, {0, 0}, size));
    v.content = RectOf(content);
    v.scroll = v.root->AddComponent<ScrollRect>();
    v.scroll->horizontal = horizontal;
    v.scroll->vertical = vertical;
    v.scroll->setViewport(v.viewport);
    v.scroll->setContent(v.content);
    return v;
}

}  // namespace hw::ui
