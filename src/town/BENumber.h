#pragma once
// A bounded number (minimum, maximum, current) that keeps an interface text and a fill image
// in step with its value, shown as an amount, an amount with its maximum, or a duration. Every
// currency, the experience bar, the shield time and the medal score are BENumbers.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {

enum class IncType { NONE = -1, VALUE = 0, VALUEwithMAX = 1, TIME = 2 };

class BENumber {
  public:
    BENumber() = default;
    // The value is taken as passed, not clamped.
    BENumber(IncType type, double min, double max, double current);
    void Init(IncType type, double min, double max, double current);

    // Sets the value, raised to the minimum and lowered to the maximum, and refreshes the UI.
    void ChangeTo(double target);
    // ChangeTo(value + delta).
    void ChangeDelta(double delta);
    // New maximum; the value is left as it is (it may now lie above it).
    void MaxSet(double value);

    double Target() const { return value_; }
    double Current() const { return value_; }
    double Min() const { return fMin; }
    double Max() const { return fMax; }
    // (value - min) / (max - min).
    float Ratio() const;

    void TypeSet(IncType type) { eType = type; }
    IncType Type() const { return eType; }
    bool InChange() const { return false; }

    // Bind a text / a fill image (none unbinds) and show the value in it at once.
    void AddUIText(Text* ui);
    void AddUIImage(Image* ui);
    void UpdateUI();

    std::string ToString() const;
    // As ToString, but an amount shows _mulValue × the truncated value.
    std::string ToStringAddValue(double _mulValue) const;
    // The game's one duration form: "1D 2H", "3M 5S", "45S"; the space after the first unit
    // stays when the second is zero ("1M ").
    static std::string SecToString(std::int64_t sec);

    void SetReceiver(GameObject* target, std::string functionName, GameObject* parameter);

    // Carried for compatibility with the rest of the record; only the bounds, the kind and the
    // bound elements take part in the behaviour.
    bool bInChange = false;
    float fAge = 0;
    float fInc = 1;
    double fTarget = 0;  // start value
    double fMin = 0;
    double fMax = 1;
    double fCurrent = 0;  // start value
    IncType eType = IncType::NONE;
    Ref<GameObject> m_EventTarget;
    std::string m_EventFunction;
    Ref<GameObject> m_EventParameter;
    Ref<Text> UIText;
    Ref<Image> UIImage;

  private:
    std::string Format(double shownValue) const;
    double value_ = 0;
};

}  // namespace hw
