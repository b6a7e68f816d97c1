#pragma once
// One row of the league list: tier icon, league name, division sign and reward; the player's
// league stands out on a white background. Its texts are the row's children "Logo", "Name",
// "Gem" and "Sign".
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

class leghandler : public Component {
    HW_COMPONENT(leghandler)
  public:
    std::vector<Color> legimages;
    std::vector<std::string> legnames;
    bool myleg = false;
    int leglevel = 1;
    Ref<Image> logo;
    Ref<Text> name, gemtext, sign;
    Ref<Image> back;

    void Awake() override { Bind(); }
    // Finds the row's texts and images among its children (also before it is first live).
    void Bind();
    void Start() override;
};

}  // namespace hw
