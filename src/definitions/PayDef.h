#pragma once
// One currency: its number (= PayType value and position in the database's list), its name
// (also its icon's atlas name), its icon, the town's live amount and the colour tag that goes in
// front of amounts of it in rich text (closed by "</color>").
#include <string>

#include "platform/render/Sprite.h"

namespace hw {

class BENumber;

struct PayDef {
    int ID = 0;
    std::string Name;
    const Sprite* Icon = nullptr;
    BENumber* Number = nullptr;  // none until a scene controller binds its amounts
    std::string textColor;

    // The live amount, 0 while unbound.
    double Amount() const;
};

}  // namespace hw
