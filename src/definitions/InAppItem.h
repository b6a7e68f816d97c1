#pragma once
// One Gem pack of the shop: its shown title, the Gems it gives and its price as shown.
#include <string>

namespace hw {

struct InAppItem {
    std::string Name;
    int Gem = 0;
    std::string Price;
};

}  // namespace hw
