/*
 * Keeps one process-wide list of layer names, where a name's position is its drawing rank, and a
 * set of names already warned about. Lookups search the list by exact name. Inserting in the
 * middle raises the rank of the layers behind, so a rank remembered from before an Add or Reset
 * can be out of date.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"

namespace hw {
namespace {
std::vector<std::string> Defaults() {
    return {"undergame", "Default", "game", "overgame"};
}
std::vector<std::string>& List() {
    static std::vector<std::string> list = Defaults();
    return list;
}
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}
int Find(std::string_view name) {
    auto& l = List();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}
}  // namespace

const std::vector<std::string>& SortingLayers::names() {
    return List();
}

int SortingLayers::IndexOf(std::string_view name) {
    int i = Find(name);
    if (i >= 0) return i;
    // insert().second is true just for a name not yet in the set, which limits the warning to one
    // per name until Reset.
    if (Warned().insert(std::string(name)).second)
        Log::Warning("SortingLayers: unknown sorting layer '" + std::string(name) +
                     "', drawn as \"Default\"");
    return Find("Default");
}

bool SortingLayers::Exists(std::string_view name) {
    return Find(name) >= 0;
}

void SortingLayers::Add(const std::string& name, std::string_view after) {
    // A name already listed keeps its place, whatever `after` says.
    if (name.empty() || Find(name) >= 0) return;
    auto& l = List();
    int at = after.empty() ? -1 : Find(after);
    // On the default list, adding after "Default" (1) inserts at 2 and moves "game" from 2 to 3.
    if (at < 0)
        l.push_back(name);
    else
        l.insert(l.begin() + at + 1, name);
}

void SortingLayers::Reset() {
    List() = Defaults();
    Warned().clear();
}

}  // namespace hw
