// Kept apart from Builders.cpp so that only code which looks sprites up by name needs the atlas.
#include "platform/ui/Builders.h"

namespace hw::ui {

Image* MakeImage(GameObject* parent, const std::string& name, const std::string& spriteName,
                 const Place& place, Color color) {
    return MakeImage(parent, name, SpriteAtlas::Get(spriteName), place, color);
}

}  // namespace hw::ui
