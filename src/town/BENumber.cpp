/*
 * Keeps a number within its bounds and shows it as text and as a bar. Changes to the value go
 * through ChangeTo, which clamps and then refreshes the bound elements by way of UpdateUI. value_
 * is the live figure; Init also copies the start value into fTarget and fCurrent, which later
 * changes leave alone. Init does not refresh elements that are already bound.
 */
#include "town/BENumber.h"

#include <cmath>

#include "platform/io/Culture.h"

namespace hw {
namespace {

// Converting a double outside the 64-bit range is undefined, so large values stop at ±9.0e18, just
// inside the limit of about 9.22e18. NaN and infinity become 0.
std::int64_t Truncate(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 9.0e18) return static_cast<std::int64_t>(9.0e18);
    if (v <= -9.0e18) return static_cast<std::int64_t>(-9.0e18);
    return static_cast<std::int64_t>(v);
}

}  // namespace

BENumber::BENumber(IncType type, double min, double max, double current) {
    Init(type, min, max, current);
}

void BENumber::Init(IncType type, double min, double max, double current) {
    eType = type;
    fMin = min;
    fMax = max;
    fTarget = current;
    fCurrent = current;
    value_ = current;
}

void BENumber::ChangeTo(double target) {
    // NaN would spread into every sum and be written into the town file; it changes nothing.
    if (std::isnan(target)) return;
    if (target < fMin) target = fMin;
    // Tested last, so the maximum wins should the bounds ever cross.
    if (target > fMax) target = fMax;
    value_ = target;
    UpdateUI();
}

// Clamped like a direct change: 100 plus 50 with a maximum of 120 gives 120.
void BENumber::ChangeDelta(double delta) {
    ChangeTo(value_ + delta);
}

void BENumber::MaxSet(double value) {
    fMax = value;
    UpdateUI();
}

// Not clamped: it exceeds 1 when MaxSet has put the maximum below the value. With equal bounds it
// divides by zero.
float BENumber::Ratio() const {
    return static_cast<float>((value_ - fMin) / (fMax - fMin));
}

void BENumber::AddUIText(Text* ui) {
    UIText = ui;
    if (ui) ui->setText(ToString());
}

void BENumber::AddUIImage(Image* ui) {
    UIImage = ui;
    if (ui) ui->setFillAmount(Ratio());
}

void BENumber::UpdateUI() {
    if (Text* t = UIText.get()) t->setText(ToString());
    if (Image* i = UIImage.get()) {
        // An empty range (no storage yet) has no share; show an empty bar rather than NaN.
        float r = Ratio();
        // With equal bounds the ratio is infinite or NaN; a value above the minimum then shows a
        // full bar, otherwise an empty one.
        i->setFillAmount(std::isfinite(r) ? r : (value_ > fMin ? 1.0f : 0.0f));
    }
}

// Only VALUE uses shownValue; the amount with its maximum and the duration read value_ itself.
std::string BENumber::Format(double shownValue) const {
    switch (eType) {
        case IncType::VALUE:
            return culture::Thousands(Truncate(shownValue));
        case IncType::VALUEwithMAX:
            return culture::Thousands(Truncate(value_)) + " / " +
                   culture::Thousands(Truncate(fMax));
        case IncType::TIME:
            return SecToString(Truncate(value_));
        default:
            return "";
    }
}

std::string BENumber::ToString() const {
    return Format(value_);
}

std::string BENumber::ToStringAddValue(double _mulValue) const {
    // Truncated before multiplying, so the result matches the whole amount on display: 10.9 times
    // 1.5 shows 15, not 16.
    return Format(_mulValue * static_cast<double>(Truncate(value_)));
}

// Shows the two largest units and drops the rest: 93784 seconds is 1 day, 2 hours, 3 minutes and 4
// seconds, and gives "1D 2H".
std::string BENumber::SecToString(std::int64_t sec) {
    const std::int64_t d = sec / 86400, h = (sec % 86400) / 3600, m = (sec % 3600) / 60,
                       s = sec % 60;
    auto part = [](std::int64_t n, const char* unit) { return std::to_string(n) + unit; };
    if (sec >= 86400) return part(d, "D ") + (h ? part(h, "H") : "");
    if (sec >= 3600) return part(h, "H ") + (m ? part(m, "M") : "");
    if (sec >= 60) return part(m, "M ") + (s ? part(s, "S") : "");
    return part(s, "S");
}

void BENumber::SetReceiver(GameObject* target, std::string functionName, GameObject* parameter) {
    m_EventTarget = target;
    m_EventFunction = std::move(functionName);
    m_EventParameter = parameter;
}

}  // namespace hw
