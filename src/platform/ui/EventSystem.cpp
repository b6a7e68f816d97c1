/*
 * Gathers touches and the mouse into one sample per pointer, then runs each sample through a
 * press, drag and release state kept by pointer id in pointers_. Objects are found by raycasting
 * and climbing to the nearest handler, and events reach them through Send, which skips null,
 * inactive and dying objects. Hover and the wheel come after the samples, and finger states that
 * are finished are dropped last. The most recently enabled system is the current one, and Update
 * works for that one only.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UI.h"

namespace hw {

namespace {
EventSystem* g_current = nullptr;

// Sends to every active handler on the object. Handlers run game code: a throw is logged
// rather than let into the frame loop.
template <class I, class F>
void Send(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy() || go->isDestroying()) return;
    // Handlers are collected before the first call, so one that adds or removes components does
    // not disturb the loop over the component list.
    std::vector<I*> handlers;
    for (const auto& c : go->components())
        if (c->enabled() && !c->isDestroying())
            if (auto* h = dynamic_cast<I*>(c.get())) handlers.push_back(h);
    for (I* h : handlers) {
        try {
            f(*h);
        } catch (const std::exception& e) {
            Log::Error(std::string("interface event on '") + go->name() + "' failed: " + e.what());
        } catch (...) {
            Log::Error("interface event on '" + go->name() + "' failed");
        }
    }
}

GameObject* HitObject(Vec2 screen) {
    Graphic* g = UI::Raycast(screen);
    return g ? g->gameObject() : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    return g_current;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

void EventSystem::OnEnable() {
    g_current = this;
}

void EventSystem::OnDisable() {
    // Another system may have been enabled since; its claim must survive this one going away.
    if (g_current == this) g_current = nullptr;
    // Forgets presses without sending up or exit. A finger still down afterwards is ignored until
    // it begins a new touch.
    pointers_.clear();
}

void EventSystem::Update() {
    if (g_current == this) Process();
}

bool EventSystem::IsPointerPressing(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // False for a press that landed on no handler, and from the moment a drag by another object
    // takes the press away.
    return it != pointers_.end() && it->second.pressed && it->second.press;
}

void EventSystem::SetSelected(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Stored before the events go out, so a handler asking for selected() sees the new object, and
    // selecting that object again from inside a handler returns at once.
    selected_ = go;
    Send<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

PointerEventData EventSystem::Data(int id, const PointerState& st, Vec2 position,
                                   GameObject* hit) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = position;
    // Measured from the position saved at the end of the pointer's previous step, so lastPosition
    // must be updated only after the events are sent.
    d.delta = position - st.lastPosition;
    d.pressPosition = st.pressPosition;
    d.hovered = hit;
    d.pressed = st.press.get();
    d.dragging = st.dragging;
    return d;
}

void EventSystem::UpdateHover(PointerState& st, int id, Vec2 position, GameObject* hit) {
    // Compares handlers rather than raw hits: moving from a button's label to its background sends
    // neither exit nor enter.
    GameObject* now = FindEventHandler<IPointerHandler>(hit);
    GameObject* before = st.hover.get();
    if (now == before) return;
    PointerEventData d = Data(id, st, position, hit);
    Send<IPointerHandler>(before, [&](IPointerHandler& h) { h.OnPointerExit(d); });
    st.hover = now;
    Send<IPointerHandler>(now, [&](IPointerHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::ProcessPointer(const Sample& s, bool trackHover) {
    PointerState& st = pointers_[s.id];
    GameObject* hit = HitObject(s.position);

    if (s.down && !st.pressed) {
        // A new press starts from a blank state, with both positions set to the press point, so
        // its first delta is zero.
        st = PointerState{};
        st.pressed = true;
        st.pressPosition = st.lastPosition = s.position;
        if (trackHover) UpdateHover(st, s.id, s.position, hit);
        GameObject* target = FindEventHandler<IPointerHandler>(hit);
        st.press = target;
        st.eligibleForClick = target != nullptr;
        st.dragCandidate = FindEventHandler<IDragHandler>(hit);
        PointerEventData d = Data(s.id, st, s.position, hit);
        Send<IPointerHandler>(target, [&](IPointerHandler& h) { h.OnPointerDown(d); });
        // A press over no handler passes null here, which clears the selection.
        SetSelected(target);
        return;
    }
    if (!st.pressed) {
        st.lastPosition = s.position;
        return;
    }

    if (trackHover && s.held) UpdateHover(st, s.id, s.position, hit);
    bool moved = s.position != st.lastPosition;
    // Straight distance from the press point, not the path travelled: with a threshold of 10, a
    // move of (6, 8) starts the drag and (6, 7) does not.
    if (!st.dragging && st.dragCandidate &&
        glm::length(s.position - st.pressPosition) >= dragThreshold) {
        st.dragging = true;
        PointerEventData d = Data(s.id, st, s.position, hit);
        GameObject* drag = st.dragCandidate.get();
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnBeginDrag(d); });
        if (st.press.get() != drag) {
            // The scroll view (or slider) above takes over: the button lets go without a click.
            GameObject* press = st.press.get();
            Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerUp(d); });
            st.press.reset();
            st.eligibleForClick = false;
        }
    }
    // Also runs in the frame the drag began, so OnBeginDrag can be followed at once by OnDrag. A
    // pointer held still sends nothing.
    if (st.dragging && moved) {
        PointerEventData d = Data(s.id, st, s.position, hit);
        Send<IDragHandler>(st.dragCandidate.get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }

    if (s.up) {
        PointerEventData d = Data(s.id, st, s.position, hit);
        // Null once a drag on another object took over; its OnPointerUp has been sent already, and
        // only OnEndDrag remains.
        GameObject* press = st.press.get();
        Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerUp(d); });
        // The release hit is climbed to its handler just as the press was, so releasing over a
        // different child of the same button still clicks.
        if (st.eligibleForClick && press && FindEventHandler<IPointerHandler>(hit) == press)
            Send<IPointerHandler>(press, [&](IPointerHandler& h) { h.OnPointerClick(d); });
        if (st.dragging)
            Send<IDragHandler>(st.dragCandidate.get(), [&](IDragHandler& h) { h.OnEndDrag(d); });
        // A null hit makes the lifted pointer leave whatever it was hovering.
        if (trackHover) UpdateHover(st, s.id, s.position, nullptr);
        st.pressed = false;
        st.dragging = false;
        st.press.reset();
        st.dragCandidate.reset();
    }
    st.lastPosition = s.position;
}

void EventSystem::Process() {
    // Touches are the pointers: on desktop the mouse shows as touch 0 while its button is held.
    std::vector<Sample> samples;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        samples.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended});
    }
    // A finger that vanished without ending still lets go.
    for (auto& [id, st] : pointers_) {
        // Negative ids are the mouse, whose release is worked out below.
        if (id < 0 || !st.pressed) continue;
        const int finger = id;  // a structured binding cannot be captured before clang 16
        bool seen = std::any_of(samples.begin(), samples.end(),
                                [&](const Sample& s) { return s.id == finger; });
        // Released at its last known position through the normal path, so up, click and end of
        // drag follow as usual.
        if (!seen) samples.push_back({id, st.lastPosition, false, true, false});
    }
    // A mouse with no stand-in touch (a desktop with a touch screen) presses as itself.
    Vec2 mouse = Input::mousePosition();
    // The count test comes first because indexing the map would create the entry.
    bool mousePressed = pointers_.count(-1) && pointers_[-1].pressed;
    bool mouseHeld = Input::GetMouseButton(0);
    if (mousePressed || (n == 0 && Input::GetMouseButtonDown(0)))
        samples.push_back({-1, mouse, !mousePressed, mousePressed && !mouseHeld, mouseHeld});

    // On a touch screen fingers hover while down; with a mouse, the mouse hovers.
    const bool touchScreen = Input::touchSupported();
    for (const Sample& s : samples) ProcessPointer(s, touchScreen || s.id < 0);
    if (!touchScreen) {
        PointerState& st = pointers_[-1];
        UpdateHover(st, -1, mouse, HitObject(mouse));
        // While pressed, ProcessPointer keeps this position itself.
        if (!st.pressed) st.lastPosition = mouse;
    }

    float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel != 0) {
        GameObject* hit = HitObject(mouse);
        GameObject* target = FindEventHandler<IScrollHandler>(hit);
        PointerEventData d;
        d.position = mouse;
        d.scrollDelta = wheel;
        d.hovered = hit;
        Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
    }

    // Finger entries go once they neither press nor hover; the mouse entry stays, as it carries
    // hover and position between frames.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool idle = !it->second.pressed && !it->second.hover;
        it = (idle && it->first >= 0) ? pointers_.erase(it) : std::next(it);
    }
}

}  // namespace hw
