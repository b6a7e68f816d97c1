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
// Whether every standing visual under the template `tmpl` is in the named sorting layer already,
// so that SetSortingLayer would change nothing on a copy fresh from it. Kept per template.
bool StandsIn(const GameObject* tmpl, const std::string& layer);
// How high the shown parts of a model reach above `baseY`: the top of its tallest box or roof
// (0 when it shows none).
float ModelTop(const GameObject* model, float baseY);
// ModelTop of `model`, a copy of the template `tmpl` that differs from it only in its own
// place and turn and in which of its parts show, above its parent. While the parent stands
// upright at height 0 (a building as it is built or read from the town file) every such copy
// reaches exactly as high, so the answer is kept per template and parts shown: a load asks it
// of every building, and the world matrices it would need are thrown away when the building
// is moved into place. Otherwise it is ModelTop itself.
float FreshModelTop(const GameObject* model, const GameObject* tmpl);
// Sets the text of a world label on `go` (or of its first text child).
void SetLabel(GameObject* go, const std::string& text);
}  // namespace look

}  // namespace hw
