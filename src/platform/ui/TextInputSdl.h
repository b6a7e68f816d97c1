#pragma once
// The SDL side of TextInputHook, for the application host: text entry (and the on-screen
// keyboard on phones) runs only while an input field has focus, with the field's area given to
// the input method. Call once after the window is open.
namespace hw {

void InstallSdlTextInput();

}  // namespace hw
