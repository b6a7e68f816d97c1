/*
 * Holds the figures of one building level and shows its price in the interface. Comma-separated
 * texts and an XML element are the two sources, and both end in Init, which stores the raw numbers
 * and derives the reward, the production currency and the per-second rates from them. The text
 * route logs a malformed triple and carries on with zeros, while the element route raises an
 * error. The price methods walk a three-entry array whose position is the currency number. Save
 * writes back the raw figures that FromElement reads, so derived ones are worked out again on
 * loading.
 */
#include "definitions/BuildingDef.h"

#include <cmath>

#include "definitions/DefinitionReader.h"
#include "definitions/TBDatabase.h"
#include "platform/core/Log.h"
#include "platform/io/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hw {
namespace {

constexpr Color kAffordable = Color::White();
constexpr Color kUnaffordable{1, 0, 0, 1};

std::array<int, 3> ParseOrZero(const std::string& text, const char* what) {
    std::array<int, 3> out{};
    if (!BuildingDef::ParseStringToArray(out, text)) {
        Log::Error(std::string("BuildingDef: ") + what + " '" + text +
                   "' is not three whole numbers joined by ','");
        // ParseStringToArray fills the array as it goes, so "5,x,7" would leave 5 in the first
        // slot. Clearing it makes a bad text read as zeros throughout instead of as half a price.
        out = {};
    }
    return out;
}

}  // namespace

BuildingDef::BuildingDef(int hitPoint, const std::string& buildPrice, int buildTime,
                         int townHallLevelRequired, const std::string& capacity,
                         const std::string& production, int trainingQueueMax, int troopCapacity) {
    Init(hitPoint, ParseOrZero(buildPrice, "price"), buildTime, townHallLevelRequired,
         ParseOrZero(capacity, "capacity"), ParseOrZero(production, "production"), trainingQueueMax,
         troopCapacity);
}

BuildingDef BuildingDef::FromElement(const pugi::xml_node& e) {
    BuildingDef d;
    // All eight attributes are required. The first one that is missing or malformed raises out of
    // here, before Init has run, so no half-filled level is returned.
    int hitPoint = defs::Int(e, "HitPoint");
    std::array<int, 3> price = defs::Int3(e, "BuildPrice");
    int buildTime = defs::Int(e, "BuildTime");
    int townHall = defs::Int(e, "TownHallLevelRequired");
    std::array<int, 3> capacity = defs::Int3(e, "Capacity");
    std::array<int, 3> production = defs::Int3(e, "Production");
    int queueMax = defs::Int(e, "TrainingQueueMax");
    int troopCapacity = defs::Int(e, "TroopCapacity");
    d.Init(hitPoint, price, buildTime, townHall, capacity, production, queueMax, troopCapacity);
    return d;
}

// Both construction routes share this, so derived fields follow the same rules whatever the
// source. A build time of 90 seconds gives a reward of 9, because the root 9.48 loses its
// fraction.
void BuildingDef::Init(int hitPoint, const std::array<int, 3>& price, int buildTime,
                       int townHallLevelRequired, const std::array<int, 3>& capacity,
                       const std::array<int, 3>& production, int trainingQueueMax,
                       int troopCapacity) {
    HitPoint = hitPoint;
    BuildPrice = price;
    BuildTime = buildTime;
    // Single precision, as the experience table was balanced with it; a negative time gives 0.
    RewardExp = buildTime > 0 ? static_cast<int>(std::sqrt(static_cast<float>(buildTime))) : 0;
    TownHallLevelRequired = townHallLevelRequired;
    Capacity = capacity;
    ProductionPerHour = production;
    TrainingQueueMax = trainingQueueMax;
    TroopCapacity = troopCapacity;
    for (int i = 0; i < 3; ++i) {
        // A later currency overwrites an earlier one, so {200,0,5} ends as Gem. When all three are
        // zero nothing is assigned, and the type stays None because Init runs on a freshly built
        // object.
        if (ProductionPerHour[i] != 0) eProductionType = static_cast<PayType>(i);
        // The figure is per hour and the rate per second: 1800 becomes 0.5. Dividing as integers
        // would turn any figure below 3600 into 0.
        ProductionRate[i] = static_cast<float>(ProductionPerHour[i]) / 3600.0f;
    }
}

bool BuildingDef::ParseStringToArray(std::array<int, 3>& array, const std::string& strValue) {
    std::vector<std::string_view> pieces = defs::Split(strValue, ',');
    // Pieces after the third are ignored, so "1,2,3,x" is accepted as 1, 2, 3.
    if (pieces.size() < 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<int> n = defs::ParseInt(pieces[i]);
        if (!n) return false;
        array[i] = *n;
    }
    return true;
}

bool BuildingDef::HasCapacity() const {
    return Capacity[0] != 0 || Capacity[1] != 0 || Capacity[2] != 0;
}

int BuildingDef::GetProductionPerHour() const {
    // None is -1 and would index in front of the array, so it has to be caught before the lookup.
    return eProductionType == PayType::None ? 0 : ProductionPerHour[Index(eProductionType)];
}

float BuildingDef::GetProductionRate() const {
    return eProductionType == PayType::None ? 0.0f : ProductionRate[Index(eProductionType)];
}

void BuildingDef::SetTower(float _DamagePerSecond, float _DamagePerShot, float _Range,
                           float _AttackSpeed, DamageType _eDamageType, TargetMove _eTagetType) {
    // These values last only as long as the object, since Save writes none of them.
    DamagePerSecond = _DamagePerSecond;
    DamagePerShot = _DamagePerShot;
    Range = _Range;
    AttackSpeed = _AttackSpeed;
    eDamageType = _eDamageType;
    eTagetType = _eTagetType;
}

int BuildingDef::GetPriceType() const {
    for (int i = 0; i < 3; ++i)
        if (BuildPrice[i] != 0) return i;
    // Zero is also the number of Gold, so a free building and one priced in Gold give the same
    // answer.
    return 0;
}

void BuildingDef::PriceInfoApply(Image* _PriceIcon, Text* _Price) const {
    for (int i = 0; i < 3; ++i) {
        // The first non-zero entry is shown and the loop ends there: {0,500,20} shows 500 with the
        // icon of currency 1. For a free building the widgets keep what they showed before.
        if (BuildPrice[i] == 0) continue;
        if (_PriceIcon) _PriceIcon->setSprite(TBDatabase::GetPayDefIcon(i));
        if (_Price) _Price->setText(culture::Thousands(static_cast<std::int64_t>(BuildPrice[i])));
        return;
    }
}

bool BuildingDef::PriceInfoCheck(Text* _Price) const {
    bool result = false;
    for (int i = 0; i < 3; ++i) {
        if (BuildPrice[i] == 0) continue;
        const PayDef* pay = TBDatabase::GetPayDef(i);
        // A currency the database does not return counts as not payable. One whose amount is still
        // unbound reads as 0, so a positive price shows red until a number is bound.
        result = pay && pay->Amount() >= BuildPrice[i];
        if (_Price) {
            _Price->setText(culture::Thousands(static_cast<std::int64_t>(BuildPrice[i])));
            _Price->color = result ? kAffordable : kUnaffordable;
        }
    }
    return result;
}

void BuildingDef::Save(pugi::xml_document& /*d*/, pugi::xml_node parent) const {
    pugi::xml_node e = parent.append_child("BuildingDef");
    // pugixml copies the characters on assignment, so the temporary string may die at the end of
    // the statement.
    e.append_attribute("HitPoint") = std::to_string(HitPoint).c_str();
    e.append_attribute("BuildPrice") = defs::FormatInt3(BuildPrice).c_str();
    e.append_attribute("BuildTime") = std::to_string(BuildTime).c_str();
    e.append_attribute("TownHallLevelRequired") = std::to_string(TownHallLevelRequired).c_str();
    e.append_attribute("Capacity") = defs::FormatInt3(Capacity).c_str();
    e.append_attribute("Production") = defs::FormatInt3(ProductionPerHour).c_str();
    e.append_attribute("TrainingQueueMax") = std::to_string(TrainingQueueMax).c_str();
    e.append_attribute("TroopCapacity") = std::to_string(TroopCapacity).c_str();
}

}  // namespace hw
