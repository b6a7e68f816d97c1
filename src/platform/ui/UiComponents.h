#pragma once
// Makes the interface components known to templates by their type names ("Image", "Text",
// "Button", "RectTransform", …). References to parts of a widget are written as paths from the
// component's object: <Component type="Button" targetGraphic="Background"/>.
namespace hw {

void RegisterUiComponents();

}  // namespace hw
