#pragma once
// Turns the frame's pointer, touch and wheel input into interface events on the element under
// each pointer: the top-most raycast target (see UI::Raycast), handed to the nearest object at
// or above it that has a handler.
//
//   down   the press goes to the nearest IPointerHandler; up goes to the same one later
//   click  when the release happens over the object that took the press
//   drag   once the pointer has moved dragThreshold pixels, the nearest IDragHandler at or above
//          the pressed element takes the drag (a scroll view, a slider); if that is another
//          object than the one pressed, the press is let go and no click follows
//   scroll the wheel goes to the nearest IScrollHandler under the mouse
//   hover  enter and exit as the mouse moves (touch screens: while a finger is down)
//   select the pressed object becomes the selected one (input fields take focus through it)
//
// One EventSystem component in the scene does this in its Update; ui::MakeCanvas adds one
// when there is none.
#include <map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;

struct PointerEventData {
    int pointerId = -1;   // -1 the mouse, otherwise the finger id
    Vec2 position{0, 0};  // screen pixels
    Vec2 delta{0, 0};     // movement since the last frame, pixels
    Vec2 pressPosition{0, 0};
    float scrollDelta = 0;          // wheel steps, positive away from the user
    GameObject* hovered = nullptr;  // element under the pointer
    GameObject* pressed = nullptr;  // object that took the press
    bool dragging = false;
};

class IPointerHandler {
  public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) = 0;
};

class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

class EventSystem : public Component {
    HW_COMPONENT(EventSystem)
  public:
    float dragThreshold = 10;  // pixels

    static EventSystem* current();

    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* go);
    // A pointer (-1 the mouse, or a finger id) is pressed on an interface element.
    bool IsPointerPressing(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~EventSystem() override;

    // One frame of input handling (what Update does).
    void Process();

  private:
    struct Sample {
        int id;
        Vec2 position;
        bool down, up, held;
    };
    struct PointerState {
        bool pressed = false;
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
        Ref<GameObject> press;          // took the press
        Ref<GameObject> dragCandidate;  // would take a drag
        Ref<GameObject> hover;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void ProcessPointer(const Sample& s, bool trackHover);
    void UpdateHover(PointerState& st, int id, Vec2 position, GameObject* hit);
    PointerEventData Data(int id, const PointerState& st, Vec2 position, GameObject* hit) const;

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
};

// The object at or above `from` with an active component implementing I, or none.
template <class I>
GameObject* FindEventHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent()) {
        if (!g->activeInHierarchy() || g->isDestroying()) continue;
        for (const auto& c : g->components())
            if (c->enabled() && !c->isDestroying() && dynamic_cast<I*>(c.get())) return g;
    }
    return nullptr;
}
}  // namespace hw
