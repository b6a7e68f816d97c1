#pragma once
// The icons every scene can ask the atlas for (currencies, info rows, item buttons) and the
// generic "Unknown" icon. Called once, the first time the atlas is used.
namespace hw {
void AddBuiltinIcons();
}  // namespace hw
