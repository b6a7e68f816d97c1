#pragma once
// One row of the ranking list: place, name, medals and league (children "Pos", "Name",
// "Credit", "LegImg", "LegSign"); the player's own row takes its own colour.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

class userui : public Component {
    HW_COMPONENT(userui)
  public:
    Ref<Text> pos, name, credit;
    bool myui = false;
    bool friendlist = false;
    bool toplist = false;
    Ref<Image> back;
    int leglevel = 1;
    std::vector<Color> legimages;
    std::vector<std::string> legnames;
    Ref<Text> legsign;
    Color mycolor{0.85f, 0.65f, 0.15f, 0.9f};
    Ref<Image> legimg;

    void Awake() override { Bind(); }
    // Finds the row's texts and images among its children (also before it is first live).
    void Bind();
    void Start() override;
};

}  // namespace hw
