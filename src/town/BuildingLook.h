#pragma once
// How the building code touches the look of its objects: tints, sorting layers and label texts.
// Kept apart so the rules above stay free of the drawing components' details.
#include <string>

#include "platform/core/Math.h"

namespace hw {

class GameObject;

namespace look {
// Sets the tint colour of every visual under `root` (the footprint grid's green or red).
void Tint(GameObject* root, const Color& color);
// Multiplies every visual under `root` by `color` (the selection pulse; white undoes it).
void Shade(GameObject* root, const Color& color);
// Draws every standing visual under `root` in the named sorting layer; the flat ones on the
// ground (shadows, patches) keep theirs.
void SetSortingLayer(GameObject* root, const std::string& layer);
// How high the shown parts of a model reach above `baseY`: the top of its tallest box or roof
// (0 when it shows none).
float ModelTop(const GameObject* model, float baseY);
// Sets the text of a world label on `go` (or of its first text child).
void SetLabel(GameObject* go, const std::string& text);
}  // namespace look

}  // namespace hw
