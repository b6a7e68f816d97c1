#pragma once
// Rows laid out for left-to-right reading, turned round for a caption that reads from the right
// (Persian): a caption that starts a row at its left stands at its right end instead, aligned
// to the right, and the value beside it moves to the left.
//
//   MakeText(card, "Caption", caption, 16, ui::ForReading(At(Anchor::TopLeft, {16, -4},
//            {150, 26}), caption), ui::ForReading(TextAnchor::MiddleLeft, caption));
#include <string_view>

#include "platform/ui/Builders.h"
#include "platform/ui/Text.h"

namespace hw::ui {

// The place as given, or mirrored across its parent when `text` reads from right to left.
Place ForReading(const Place& place, std::string_view text);
// The alignment as given, or with left and right swapped when `text` reads from right to left.
TextAnchor ForReading(TextAnchor alignment, std::string_view text);

}  // namespace hw::ui
