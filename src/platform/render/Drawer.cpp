/*
 * Keeps one process-wide list of drawers in registration order; it does not own them, and adding
 * one again leaves its first place unchanged.
 */
#include "platform/render/Drawer.h"

#include <algorithm>

namespace hw {
namespace {
std::vector<Drawer*>& List() {
    static std::vector<Drawer*> list;
    return list;
}
}  // namespace

void Drawers::Add(Drawer* d) {
    if (std::find(List().begin(), List().end(), d) == List().end()) List().push_back(d);
}
void Drawers::Remove(Drawer* d) {
    List().erase(std::remove(List().begin(), List().end(), d), List().end());
}
const std::vector<Drawer*>& Drawers::all() {
    return List();
}

}  // namespace hw
