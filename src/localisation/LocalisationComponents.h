#pragma once
#include <string>
#include <vector>

#include "platform/render/TextLabel3D.h"

namespace hw {
// Makes the localisation components known to templates: Lang, LocalisedUIText,
// LocalisedTextMesh, LocalisedUIInChildren, FixPersian; and lets world labels lay out
// right-to-left text through SplitDirections.
void RegisterLocalisationComponents();

// A line of text as runs of one direction in visual order from the left, as interface texts
// lay it out (Persian words right to left and joined, numbers and Latin words left to right).
std::vector<TextLabel3D::Run> SplitDirections(const std::string& text);
}  // namespace hw
