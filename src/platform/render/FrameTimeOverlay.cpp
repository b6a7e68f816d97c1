/*
 * Shows two lines of text about where the frame's time goes, on a translucent box. Sample adds the
 * render system's times to running totals and turns them into the two strings, and Draw only lays
 * those strings out, so the two meet in nothing but the text. Visibility decides whether the
 * object is registered with Drawers; Sample does not look at it.
 */
#include "platform/render/FrameTimeOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"

namespace hw {
namespace {
constexpr double kRefreshSeconds = 0.5;
constexpr float kFontSize = 14;

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds * 1e3);
    return text;
}
}  // namespace

FrameTimeOverlay::FrameTimeOverlay(const RenderSystem& render) : render_(render) {}

FrameTimeOverlay::~FrameTimeOverlay() {
    Drawers::Remove(this);
}

void FrameTimeOverlay::setVisible(bool visible) {
    // Asking for the present state does nothing, so Drawers hears of a change only, and the same
    // object is not added twice from here.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible_)
        Drawers::Add(this);
    else
        Drawers::Remove(this);
}

void FrameTimeOverlay::Sample() {
    const RenderSystem::FrameTimes& t = render_.frameTimes();
    // Written as a negation so that NaN is turned away along with zero; the totals then stay
    // positive for the divisions below.
    if (!(t.frame > 0)) return;
    ++frames_;
    frame_ += t.frame;
    logic_ += t.logic;
    drawing_ += t.drawing;
    present_ += t.present;
    if (frame_ < kRefreshSeconds && frames_ > 1) return;
    const double n = frames_;
    // With n = 1 and frame_ = 0.0167 this gives "16.7 ms  60 fps".
    frameLine_ = Milliseconds(frame_ / n) + " ms  " +
                 std::to_string(static_cast<int>(std::lround(n / frame_))) + " fps";
    splitLine_ = "logic " + Milliseconds(logic_ / n) + "  drawing " + Milliseconds(drawing_ / n) +
                 "  present " + Milliseconds(present_ / n) + " ms";
    frames_ = 0;
    frame_ = logic_ = drawing_ = present_ = 0;
}

void FrameTimeOverlay::Draw(DrawList& list) {
    const TextMetrics& metrics = TextMetrics::Get();
    const Vec2 a = metrics.Measure(frameLine_, kFontSize + 2);
    const Vec2 b = metrics.Measure(splitLine_, kFontSize);
    const float pad = 8;
    // The height also limits how low the box sits: in a window 130 high, a box of 50 starts at 80
    // instead of 104.
    const float w = std::max(a.x, b.x) + pad * 2, h = a.y + b.y + pad * 2;
    // Left, under the panels a town shows in the top corner and clear of the buttons below.
    const float x = 16, y = std::min(104.0f, static_cast<float>(Screen::height()) - h);
    // Over everything the interface draws.
    constexpr double kOrder = 2e12;
    list.AddRect(x, y, w, h, Color(0, 0, 0, 0.6f), DrawPass::Interface, kOrder);
    TextRun run;
    run.utf8 = frameLine_;
    run.position = {x + pad, y + pad};
    run.pixelSize = kFontSize + 2;
    run.color = Color::White();
    // Passed without a move because run is filled again for the second line; only its last use
    // gives it away.
    list.AddText(run, DrawPass::Interface, kOrder + 1);
    run.utf8 = splitLine_;
    run.position = {x + pad, y + pad + a.y};
    run.pixelSize = kFontSize;
    run.color = Color(0.85f, 0.9f, 1.0f);
    list.AddText(std::move(run), DrawPass::Interface, kOrder + 2);
}

}  // namespace hw
