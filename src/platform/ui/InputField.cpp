/*
 * Edits one line of UTF-8 text and mirrors it into a text component and a placeholder. Keyboard
 * input, text set from code and configured text are filtered by Accept before they reach text_,
 * and Refresh then pushes the state out to the display. While focused_ is set, Update takes each
 * frame's typing and keys and LateUpdate redraws the caret. Focus is opened by ActivateInputField
 * and closed by DeactivateInputField, which keep the platform's text entry in step with focused_.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInputHook.h"

namespace hw {

namespace {
// Byte length of a UTF-8 character, judged by its first byte. A stray continuation or invalid byte
// yields 1, so a loop stepping by the result moves on.
std::size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
int CountChars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Pops continuation bytes until a byte that starts a character has gone too: for "aé" both bytes
// of "é" are removed and "a" stays. Empty text is left alone.
void RemoveLastChar(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

// Appends to a copy of current, which is itself neither filtered nor shortened. With DecimalNumber
// and an empty start, "1-2.5.3" becomes "12.53": the minus is not first and the second point is
// refused.
std::string InputField::Accept(const std::string& current, const std::string& typed) const {
    std::string out = current;
    int count = CountChars(out);
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t len =
            std::min(CharLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string ch = typed.substr(i, len);
        i += len;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c < 0x20 || c == 0x7F) continue;  // control characters, line breaks
        bool ok = true;
        switch (contentType) {
            case InputContentType::IntegerNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty());
                break;
            case InputContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty()) ||
                     (c == '.' && out.find('.') == std::string::npos);
                break;
            case InputContentType::Alphanumeric:
                ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                break;
            default:
                break;
        }
        if (!ok) continue;
        // Tested after the filter, so refused characters use up none of the limit. With a limit of
        // 3, "ab" plus "cde" gives "abc".
        if (characterLimit > 0 && count >= characterLimit) break;
        out += ch;
        ++count;
    }
    return out;
}

// Unchanged text ends here, without an event. Otherwise the display is refreshed before listeners
// run, so they find both the text and its component up to date.
void InputField::Set(std::string t, bool notify) {
    std::string accepted = Accept("", t);
    if (accepted == text_) return;
    text_ = std::move(accepted);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::setText(std::string t) {
    Set(std::move(t), true);
}
void InputField::SetTextWithoutNotify(std::string t) {
    Set(std::move(t), false);
}

void InputField::setTextComponent(Text* t) {
    textLink_.Set(gameObject(), t);
    Refresh();
}

void InputField::setPlaceholder(Graphic* g) {
    placeholder_.Set(gameObject(), g);
    Refresh();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before the calls below, so a nested activation returns at the guard.
    focused_ = true;
    // The blink is timed from this moment, which makes the caret start out visible.
    focusTime_ = Time::realtimeSinceStartup();
    if (EventSystem* es = EventSystem::current()) es->SetSelected(gameObject());
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    TextInputHook::Request(true, rt ? rt->GetScreenRect() : UiRect{});
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a second call, such as one through OnDeselect, returns at the guard and
    // onEndEdit fires once per edit.
    focused_ = false;
    TextInputHook::Request(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const std::string& typed = Input::textInput();
    std::string next = typed.empty() ? text_ : Accept(text_, typed);
    // Works on the text after this frame's typing, so the two together remove the character just
    // typed.
    if (Input::GetKeyDown(Key::Backspace)) RemoveLastChar(next);
    if (next != text_) {
        text_ = std::move(next);
        focusTime_ = Time::realtimeSinceStartup();  // the caret shows while typing
        Refresh();
        onValueChanged.Invoke(text_);
    }
    // Handled after the change above, so onValueChanged comes before onEndEdit. The direct
    // DeactivateInputField also ends the edit when this object is not the selected one.
    if (Input::GetKeyDown(Key::Enter)) {
        if (EventSystem* es = EventSystem::current(); es && es->selected() == gameObject())
            es->SetSelected(nullptr);  // deselecting ends the edit
        DeactivateInputField();
    }
}

void InputField::Refresh() {
    if (Text* t = textComponent()) {
        t->richText = false;  // typed text shows as typed
        // One star per character, not per byte, so an accented letter shows as one star.
        if (contentType == InputContentType::Password)
            t->setText(std::string(static_cast<std::size_t>(CountChars(text_)), '*'));
        else
            t->setText(text_);
        bool blinkOn = true;
        if (focused_ && caretBlinkRate > 0) {
            // At 0.85 blinks per second a period lasts about 1.18 s and the caret shows for its
            // first half. A rate of 0 or less gives a steady caret.
            double period = 1.0 / caretBlinkRate;
            double phase = std::fmod(Time::realtimeSinceStartup() - focusTime_, period);
            blinkOn = phase < period * 0.5;
        }
        t->SetCaret(focused_, blinkOn);
    }
    if (Graphic* p = placeholder()) p->setEnabled(text_.empty());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated each frame because the blink depends on time; it also shows text that Configure
    // stored without a refresh.
    Refresh();
}

void InputField::OnDisable() {
    // Ends the edit before the base class is disabled, which closes text entry and reports
    // onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Configure(const Fields& f) {
    Selectable::Configure(f);
    std::string s;
    if (f.Get("text", s)) text_ = Accept("", s);
    f.Get("characterLimit", characterLimit);
    if (f.Get("contentType", s)) {
        if (s == "Standard")
            contentType = InputContentType::Standard;
        else if (s == "IntegerNumber")
            contentType = InputContentType::IntegerNumber;
        else if (s == "DecimalNumber")
            contentType = InputContentType::DecimalNumber;
        else if (s == "Alphanumeric")
            contentType = InputContentType::Alphanumeric;
        else if (s == "Password")
            contentType = InputContentType::Password;
        else
            Log::Warning("InputField: unknown contentType '" + s + "'");
    }
    if (f.Get("textComponent", s)) textLink_.SetPath(s);
    if (f.Get("placeholder", s)) placeholder_.SetPath(s);
}

}  // namespace hw
