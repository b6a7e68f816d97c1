#pragma once
// One member of the player's league: place, name, medals and reward (children "Pos", "Name",
// "Credit", "Gem"); the background marks promotion and relegation places, the player's own
// name takes its own colour.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

class userleg : public Component {
    HW_COMPONENT(userleg)
  public:
    Ref<Text> pos, name, credit, getgem;
    Color wincolor{0.20f, 0.55f, 0.25f, 0.9f};
    Color looscolor{0.65f, 0.20f, 0.18f, 0.9f};
    Color mycolor{1.0f, 0.85f, 0.25f, 1};
    Ref<Image> backimg;

    void Awake() override { Bind(); }
    // Finds the row's texts and images among its children (also before it is first live).
    void Bind();
    void Start() override;
};

}  // namespace hw
