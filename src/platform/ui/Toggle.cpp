/*
 * Keeps a toggle's state, its graphic and its group in step. Changes by tap or by code go through
 * Set, which applies the group's rule, stores the state, has the group turn the others off and
 * only then raises the toggle's own event. A group lists toggles only while they are enabled:
 * OnEnable and OnDisable add and remove them.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace hw {

void Toggle::setGraphic(Graphic* g) {
    graphic_.Set(gameObject(), g);
    ShowGraphic();
}

void Toggle::setGroup(ToggleGroup* g) {
    // The old group is left before the link changes, since group() would no longer find it
    // afterwards.
    if (ToggleGroup* old = group()) old->Unregister(this);
    group_.Set(gameObject(), g);
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic()) g->setEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        // The last toggle on stays on.
        bool othersOn = false;
        for (const Ref<Toggle>& t : g->toggles_)
            if (t && t.get() != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one as on.
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::setIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group()) {
        g->Register(this);
        // When several toggles of a group start on, each one enabled turns off those before it, so
        // the last one enabled stays on.
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group()) g->Unregister(this);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::Configure(const Fields& f) {
    Selectable::Configure(f);
    // Written directly, without an event or the group's rule; OnEnable settles the group later.
    f.Get("isOn", isOn_);
    std::string path;
    if (f.Get("graphic", path)) graphic_.SetPath(path);
    if (f.Get("group", path)) group_.SetPath(path);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop, as Set would otherwise refuse to turn off the last toggle.
    allowSwitchOff = true;
    std::vector<Ref<Toggle>> copy = toggles_;
    for (const Ref<Toggle>& t : copy)
        if (t) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Works on a copy because a listener may disable a toggle, which removes it from toggles_ in
    // the middle of the loop.
    std::vector<Ref<Toggle>> copy = toggles_;
    for (const Ref<Toggle>& t : copy) {
        if (!t || t.get() == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Register(Toggle* t) {
    // Drops dead references first, then ignores a toggle already listed, so registering twice does
    // no harm.
    toggles_.erase(
        std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return !r; }),
        toggles_.end());
    for (const Ref<Toggle>& r : toggles_)
        if (r.get() == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& r) { return !r || r.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::Configure(const Fields& f) {
    f.Get("allowSwitchOff", allowSwitchOff);
}

}  // namespace hw
