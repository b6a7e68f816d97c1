#pragma once
// Registers the drawing components with the template registry under their class names:
// Camera, ShadedBox, GroundQuad, GroundDisc, Prism, LineRenderer, SpriteRenderer, TextLabel3D,
// SortingGroup and FpsCounter.
namespace hw {
void RegisterRenderComponents();
}  // namespace hw
