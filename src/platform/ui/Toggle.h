#pragma once
// An on/off control (tabs, option switches). A tap flips it; its graphic (a check mark, a tab's
// highlight) shows while it is on. Toggles in one ToggleGroup behave as tabs: turning one on
// turns the others off (their change events run first), and unless the group allows it the
// last one on cannot be turned off.
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hw {

class ToggleGroup;

class Toggle : public Selectable {
    HW_COMPONENT(Toggle)
  public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.Get(gameObject()); }
    void setGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(gameObject()); }
    void setGroup(ToggleGroup* g);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Configure(const Fields& f) override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    UiLink<Graphic> graphic_;
    UiLink<ToggleGroup> group_;
};

class ToggleGroup : public Component {
    HW_COMPONENT(ToggleGroup)
  public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // A copied group starts empty: its toggles join it when they are enabled.
    ToggleGroup(const ToggleGroup& other)
        : Component(other), allowSwitchOff(other.allowSwitchOff) {}

    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* on, bool notify = true);

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void Configure(const Fields& f) override;

  private:
    friend class Toggle;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace hw
