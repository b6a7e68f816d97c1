/*
 * Generates an opponent's town as an XML document. Build first sets a budget per building type,
 * then walks the spiral; addobject picks a type and level for a place, scatters walls around it
 * and records what lies on the field. The loot is drawn last and savemap writes the records out.
 * maxBD carries the remaining budgets between these steps, and the order and number of random
 * draws decide the town a seed gives.
 */
#include "opponents/aibuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "definitions/BuildingType.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "opponents/SpiralWalk.h"
#include "platform/core/Log.h"
#include "platform/core/RandomStream.h"
#include "platform/io/Culture.h"
#include "platform/io/XmlDocument.h"
#include "town/BETime.h"

namespace hw {
namespace {
// The types drawn for every place but the town hall's: worker hut, the four economy buildings,
// barracks, army camp and the three towers.
constexpr std::array<int, 10> kDrawnTypes{1, 3, 4, 5, 6, 7, 8, 11, 12, 13};

// One stream serves all builders that were given none. It starts from seed 1 and runs on between
// builds, so a second town continues the sequence rather than repeating the first.
RandomStream& FallbackStream() {
    static RandomStream stream(1);
    return stream;
}
}  // namespace

RandomStream& aibuilder::rng() {
    return random ? *random : FallbackStream();
}

bool aibuilder::OnField(int x, int y, int w, int h) {
    // The far edges may touch the border: a building 4 tiles wide fits at x = 28 but not at 29.
    return x >= 0 && y >= 0 && x + w <= kTiles && y + h <= kTiles;
}

void aibuilder::Start() {
    std::unique_ptr<pugi::xml_document> doc = Build(prefs::maxcapacity.Get());
    if (onBuilt) onBuilt(std::move(doc));
}

std::unique_ptr<pugi::xml_document> aibuilder::Build(int maxcapacity) {
    buildings.clear();
    walls.clear();
    // Must come before the layout, which takes maxbuild as its number of places and spends from
    // maxBD.
    setMaxBD();
    mainaddbuilding(16, maxbuild, 5);
    // Gold and elixir are separate draws in separate statements, which fixes their order.
    const int aiGold = getresource(maxcapacity);
    const int aiElixir = getresource(maxcapacity);
    std::unique_ptr<pugi::xml_document> doc = savemap(aiGold, aiElixir);
    buildings.clear();
    buildings.shrink_to_fit();
    return doc;
}

void aibuilder::setMaxBD() {
    const int count = TBDatabase::GetBuildingCount();
    maxBD.assign(static_cast<std::size_t>(count), 0);
    maxbuild = 0;
    for (int t = 0; t < count; ++t) {
        const BuildingType* bt = TBDatabase::GetBuildingType(t);
        if (!bt) continue;
        // MaxCount is indexed from town-hall level 1 at 0; a level past the end of the list gives
        // no budget.
        const std::size_t at = static_cast<std::size_t>(std::max(THLevel - 1, 0));
        int budget = at < bt->MaxCount.size() ? bt->MaxCount[at] : 0;
        // Takes off 0 or 1. A type with a single building is spared, so chance cannot remove it
        // altogether.
        if (budget >= 2) budget -= rng().Range(0, 2);
        maxBD[static_cast<std::size_t>(t)] = budget;
        // The town hall has the origin to itself and walls are laid beside the buildings, so
        // neither adds a place to the walk.
        if (t != 0 && bt->Category != TargetType::Wall) maxbuild += budget;
    }
}

void aibuilder::mainaddbuilding(int gridlengh, int gridcount, int gridsize) {
    // The walk charges two for the origin and still visits at a count of zero, so a maxbuild of 5
    // gives the origin and four places around it. The first of those, (1, 0), lands at offset (5,
    // 0).
    SpiralWalk(gridlengh, gridcount, [&](Vec2i p) { addobject(p.x * gridsize, p.y * gridsize); });
}

void aibuilder::addobject(int posx, int posy) {
    // The town hall's corner is tile 14, 14; offset (5, 0) becomes tile 19, 14.
    const int x = posx + 14, y = posy + 14;
    const int type = (posx == 0 && posy == 0) ? 0 : getbuildingtype();
    const int level = getbuildinglevel(type);
    // Walls come before the field check, so a building that is left out can still leave pieces on
    // the field. Its type's budget has been spent by then as well.
    addwalls(x, y, type);
    const BuildingType* bt = TBDatabase::GetBuildingType(type);
    if (!bt) return;
    // The outer rings reach past the field on both sides; such a building is left out.
    if (!OnField(x, y, bt->TileX, bt->TileZ)) {
        Log::Debug("aibuilder: building of type " + std::to_string(type) + " at " +
                   std::to_string(x) + "," + std::to_string(y) + " is off the field");
        return;
    }
    buildings.push_back({type, level, x, y});
}

int aibuilder::getbuildingtype() {
    // Shuffles the types and takes the first with budget left, so kinds are equally likely however
    // many of each remain. The shuffle makes ten draws whatever the budgets are.
    std::array<int, kDrawnTypes.size()> order = kDrawnTypes;
    const int n = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(rng().Range(i, n))]);
    for (int type : order) {
        if (type >= static_cast<int>(maxBD.size())) continue;
        int& budget = maxBD[static_cast<std::size_t>(type)];
        if (budget > 0) {
            --budget;
            return type;
        }
    }
    // With every drawn type used up the place becomes type 1, without a budget being charged.
    return 1;
}

int aibuilder::getbuildinglevel(int type) {
    if (type == 0) return THLevel;
    const BuildingType* bt = TBDatabase::GetBuildingType(type);
    const int levels = bt ? static_cast<int>(bt->Defs.size()) : 1;
    const int r = rng().Range(0, 2);
    int level = levels - r;
    // Looks for the first level that asks for a higher town hall. If the levels need 1, 2, 3 and 4
    // and the town hall is 2, it stops at L = 3 and gives level 2 or 1, depending on r.
    for (int L = 1; bt && L <= levels; ++L)
        if (bt->Defs[static_cast<std::size_t>(L - 1)].TownHallLevelRequired > THLevel) {
            level = L - 1 - r;
            break;
        }
    // Raises the result to 1 when the first level is already out of reach or r took the last one
    // away.
    return std::clamp(level, 1, std::max(levels, 1));
}

void aibuilder::addwalls(int fposx, int fposy, int btype) {
    const BuildingType* bt = TBDatabase::GetBuildingType(btype);
    int w = 4, h = 4;
    // The draw stands before the test of bt, so a missing type uses as many random numbers as a
    // known one.
    if (rng().value() < 0.1f && bt) w = bt->TileX;
    if (rng().value() < 0.1f && bt) h = bt->TileZ;
    const int wlevel = getbuildinglevel(kWallType);
    // Each side appears with a chance of 0.6. For a building at 14, 14 with w = h = 4 this one is
    // column 13, rows 13 to 17.
    if (rng().value() > 0.4f)
        for (int k = 0; k <= h; ++k) addwallobject(fposx - 1, fposy - 1 + k, wlevel);
    if (rng().value() > 0.4f)
        for (int k = 0; k <= w; ++k) addwallobject(fposx - 1 + k, fposy - 1, wlevel);
    if (rng().value() > 0.4f)
        for (int k = 0; k <= w; ++k) addwallobject(fposx - 1 + k, fposy + h, wlevel);
    if (rng().value() > 0.4f) {
        for (int k = 0; k <= h; ++k) addwallobject(fposx + w, fposy - 1 + k, wlevel);
        // The loops stop one short of the far corner, here 18, 18, so the right side adds it.
        addwallobject(fposx + w, fposy + h, wlevel);
    }
}

void aibuilder::addwallobject(int posx, int posy, int wlevel) {
    // Drawn before the other checks, so a piece takes one random number whether or not it is
    // placed. A gap made here costs no budget.
    if (rng().value() < 0.1f) return;
    const Vec2i at{posx, posy};
    // Neighbours five tiles apart share a wall line: the right side of a building at 14 and the
    // left side of one at 19 are both column 18. The shared piece is charged once.
    if (std::find(walls.begin(), walls.end(), at) != walls.end()) return;
    if (maxBD.size() <= static_cast<std::size_t>(kWallType)) return;
    int& budget = maxBD[static_cast<std::size_t>(kWallType)];
    if (budget <= 0) return;
    --budget;
    // A piece off the field uses its budget but is not placed.
    if (!OnField(posx, posy, 1, 1)) return;
    walls.push_back(at);
    buildings.push_back({kWallType, wlevel, posx, posy});
}

int aibuilder::getresource(int maxcapacity) {
    const double m = maxcapacity;
    // A capacity of 100000 draws between 8000 and 20000; 5000000 uses the smaller share and draws
    // between 200000 and 500000. The clamp below still gives 500 for a capacity of 0.
    const double f = m <= 2999999 ? 0.2 : 0.1;
    const double x = f * m;
    const double drawn = rng().Range(static_cast<float>(x / 2.5), static_cast<float>(x));
    const double rounded = std::round(drawn);
    return static_cast<int>(std::clamp(rounded, 500.0, 1000000.0));
}

std::unique_ptr<pugi::xml_document> aibuilder::savemap(int aiGold, int aiElixir) const {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = xml::StartDocument(*doc, "Map");
    auto add = [&](const char* name, const std::string& value) {
        // pugixml copies the text, so the temporary strings here and below may go at the end of
        // their statements.
        root.append_child(name).append_attribute("value") = value.c_str();
    };
    add("ConfigVersion", "1");
    add("Time", culture::FormatDateTime(BETime::getrealtime()));
    add("ExpTotal", "1");
    add("Gem", "1");
    add("Gold", std::to_string(aiGold));
    add("Elixir", std::to_string(aiElixir));
    add("Shield", "0");
    for (const Record& r : buildings) {
        pugi::xml_node e = root.append_child("Building");
        e.append_attribute("Type") = std::to_string(r.Type).c_str();
        e.append_attribute("Level") = std::to_string(r.Level).c_str();
        e.append_attribute("TilePosX") = std::to_string(r.TilePosX).c_str();
        e.append_attribute("TilePosY") = std::to_string(r.TilePosY).c_str();
        e.append_attribute("InUpgrade") = "False";
        e.append_attribute("UpgradeCompleted") = "False";
        e.append_attribute("UpgradeTimeLeft") = "0";
        e.append_attribute("Production") = "0";
    }
    return doc;
}

}  // namespace hw
