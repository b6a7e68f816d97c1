#pragma once
// A one-line text entry. A tap focuses it (and asks the platform for text entry, see
// TextInputHook); typed text is appended, Backspace removes the last character, Enter or a press
// elsewhere ends the edit. The text component shows the text (as typed: tags are not
// interpreted; stars for passwords) with a blinking caret while focused; the placeholder shows
// while the text is empty.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace hw {

class Text;

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

class InputField : public Selectable, public ISelectHandler {
    HW_COMPONENT(InputField)
  public:
    int characterLimit = 0;  // characters (not bytes); 0: no limit
    InputContentType contentType = InputContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (limited and filtered as typing would be).
    void setText(std::string t);
    void SetTextWithoutNotify(std::string t);

    Text* textComponent() const { return textLink_.Get(gameObject()); }
    void setTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(gameObject()); }
    void setPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // What typing `typed` would leave (filter and limit applied).
    std::string Accept(const std::string& current, const std::string& typed) const;

    void OnPointerClick(const PointerEventData&) override;
    void OnDeselect() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Configure(const Fields& f) override;

  private:
    void Set(std::string t, bool notify);
    void Refresh();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
    UiLink<Text> textLink_;
    UiLink<Graphic> placeholder_;
};

}  // namespace hw
