#pragma once
// Frames per second in a corner of the screen, over the interface: measured on real (unscaled)
// frame times and refreshed twice a second so it can be read.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Drawer.h"

namespace hw {

class FpsCounter : public Component, public Drawer {
    HW_COMPONENT(FpsCounter)
  public:
    FpsCounter() = default;
    FpsCounter(const FpsCounter& other);
    FpsCounter& operator=(const FpsCounter&) = delete;
    ~FpsCounter() override;

    float fontSize = 16;
    Vec2 margin{10, 8};
    bool rightAligned = true;

    float fps() const { return fps_; }
    const std::string& label() const { return label_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(DrawList& list) override;
    // Fields: fontSize, margin, rightAligned.
    void Configure(const Fields& f) override;

  private:
    float fps_ = 0;
    float elapsed_ = 0;
    int frames_ = 0;
    bool measured_ = false;
    std::string label_ = "-- FPS";
};

}  // namespace hw
