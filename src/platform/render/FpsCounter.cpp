/*
 * Averages the frame rate over short stretches of unscaled time and shows it as white text on a
 * translucent box. Update does the counting and rebuilds the label, so Draw only measures and
 * places the text it finds. Enabling registers the object with Drawers; disabling and destruction
 * both take it out.
 */
#include "platform/render/FpsCounter.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"

namespace hw {

// Only the settings are copied: counts, reading and label start from their defaults, so a copy
// shows "-- FPS" until its own first reading.
FpsCounter::FpsCounter(const FpsCounter& o)
    : Component(o),
      Drawer(),
      fontSize(o.fontSize),
      margin(o.margin),
      rightAligned(o.rightAligned) {}

FpsCounter::~FpsCounter() {
    Drawers::Remove(this);
}

void FpsCounter::OnEnable() {
    Drawers::Add(this);
}
void FpsCounter::OnDisable() {
    Drawers::Remove(this);
}

void FpsCounter::Update() {
    frames_ += 1;
    elapsed_ += Time::unscaledDeltaTime();
    // The first reading comes after one frame, then twice a second over the frames between.
    if (elapsed_ >= 0.5f || (!measured_ && elapsed_ > 0)) {
        // Frames over total time, so 30 frames in 0.5 s read 60; both ways into this branch need
        // elapsed_ above zero, which keeps the division defined.
        fps_ = static_cast<float>(frames_) / elapsed_;
        label_ = std::to_string(static_cast<int>(std::lround(fps_))) + " FPS";
        frames_ = 0;
        elapsed_ = 0;
        measured_ = true;
    }
}

void FpsCounter::Draw(DrawList& list) {
    Vec2 size = TextMetrics::Get().Measure(label_, fontSize);
    float padX = 8, padY = 3;
    float w = size.x + padX * 2, h = size.y + padY * 2;
    // Right-aligned, the margin is kept from the box's right edge: width 1280, margin 10 and a box
    // of 80 give x = 1190.
    float x = rightAligned ? static_cast<float>(Screen::width()) - margin.x - w : margin.x;
    float y = margin.y;
    // Over everything the interface draws.
    constexpr double kOrder = 1e12;
    list.AddRect(x, y, w, h, Color(0, 0, 0, 0.45f), DrawPass::Interface, kOrder);
    TextRun run;
    run.utf8 = label_;
    run.position = {x + padX, y + padY};
    run.pixelSize = fontSize;
    run.color = Color::White();
    list.AddText(std::move(run), DrawPass::Interface, kOrder + 1);
}

void FpsCounter::Configure(const Fields& f) {
    f.Get("fontSize", fontSize);
    f.Get("margin", margin);
    f.Get("rightAligned", rightAligned);
}

}  // namespace hw
