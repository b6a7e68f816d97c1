#pragma once
// Lays out copies of one object on the generated towns' spiral, to look at the layout.
#include <string>

#include "platform/core/Component.h"

namespace hw {

class testbuilder : public Component {
    HW_COMPONENT(testbuilder)
  public:
    std::string prefab;  // template path of the object to copy
    int gridlengh = 4;
    int gridcount = 4;
    int gridsize = 2;

    void Configure(const Fields& fields) override;
    void Start() override;
};

}  // namespace hw
