#pragma once
// Rows laid out for left-to-right reading, turned round for a caption that reads from the right
// (Persian): a caption that starts a row at its left stands at its right end instead, aligned
// to the right, and the value beside it moves to the left.
//
//   ui::MakeReadingText(card, "Caption", caption, 16, At(Anchor::TopLeft, {16, -4}, {150, 26}),
//                       TextAnchor::MiddleLeft);
#include <string>
#include <string_view>

#include "platform/ui/Builders.h"
#include "platform/ui/Text.h"

namespace hw::ui {

// The place as given, or mirrored across its parent when `text` reads from right to left.
Place ForReading(const Place& place, std::string_view text);
// The alignment as given, or with left and right swapped when `text` reads from right to left.
TextAnchor ForReading(TextAnchor alignment, std::string_view text);
// MakeText with its place and alignment turned round when `language` (the text itself when
// empty: pass a sample when the text comes later) reads from right to left.
Text* MakeReadingText(GameObject* parent, const std::string& name, const std::string& text,
                      float size, const Place& place, TextAnchor alignment,
                      Color color = theme::kText, std::string_view language = {});

}  // namespace hw::ui
