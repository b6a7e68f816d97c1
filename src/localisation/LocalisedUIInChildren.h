#pragma once
// Translates a list of interface texts (usually below its object) when it is created; each
// text it carries is taken as an id. In a template the field "texts" lists the texts' objects
// as paths from this object, separated by ";".
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace hw {

class LocalisedUIInChildren : public Component {
    HW_COMPONENT(LocalisedUIInChildren)
  public:
    LocalisedUIInChildren() = default;
    explicit LocalisedUIInChildren(std::vector<Ref<Text>> list) : texts(std::move(list)) {}

    std::vector<Ref<Text>> texts;

    void Configure(const Fields& fields) override;
    void Awake() override;

  private:
    std::vector<std::string> textPaths_;
};

}  // namespace hw
