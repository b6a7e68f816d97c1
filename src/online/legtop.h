#pragma once
// The header of the league tab: the player's current league with its icon, name, division
// sign and reward (children "Logo", "Name", "Gem", "Sign").
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

class legtop : public Component {
    HW_COMPONENT(legtop)
  public:
    std::vector<Color> legimages;
    std::vector<std::string> legnames;
    int leglevel = 1;
    Ref<Image> logo;
    Ref<Text> name, gemtext, sign;

    void Awake() override { Bind(); }
    // Finds the row's texts and images among its children (also before it is first live).
    void Bind();
    void topRes();
};

}  // namespace hw
